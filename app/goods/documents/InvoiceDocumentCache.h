#pragma once

#include "goods/documents/InvoicePdfBuilder.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// The invoice documents this session wrote, by path, so that sharing the
// same invoice again reuses its file. A file is reused only while it still
// holds what it was written from and nobody changed it since: an edited
// entry, or a document another screen wrote with other options, is built
// again. One per session, held by the registry; used on the UI thread only.
class InvoiceDocumentCache {
public:
    // What a document shows, to compare a request with what was written.
    [[nodiscard]] static QByteArray contentKey(const InvoicePdfRequest &request);

    [[nodiscard]] bool isCurrent(const QString &path, const QByteArray &contentKey) const;
    void remember(const QString &path, QByteArray contentKey);

private:
    struct Written {
        QByteArray contentKey;
        qint64 size = 0;
        QDateTime modified;
    };
    QHash<QString, Written> m_written;
};
