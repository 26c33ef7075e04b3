#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickAsyncImageProvider>

#include <memory>

// Attachment pictures for lists and detail pages: "image://attachments/" +
// "transaction/<id><ext>" or "commodity/<id><ext>". A picture comes from the
// local copy, or is downloaded with the bearer header into it (the one path
// the attachment field uses too), and is kept in memory for the next row.
// An address that is not of the plain form loads nothing.
class AttachmentImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *providerId = "attachments";

    AttachmentImageProvider();
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // Decoded pictures kept by address; shared with the running responses.
    struct Memory {
        QMutex mutex;
        QCache<QString, QImage> images { 64 };
    };

private:
    std::shared_ptr<Memory> m_memory;
};
