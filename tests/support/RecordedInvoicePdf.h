#pragma once

#include "goods/documents/InvoicePdfBuilder.h"

#include <QFile>
#include <QList>

// Puts in place of the invoice document a small stand-in file, written where
// the real one would be, and keeps each request made for it in `requests`.
inline void recordInvoicePdfRequests(QList<InvoicePdfRequest> &requests)
{
    setInvoicePdfBuilder([&requests](InvoicePdfRequest request) -> QCoro::Task<InvoicePdfResult> {
        const QString path = invoicePdfPath(request.fileId).value_or(QString());
        requests.append(request);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            co_return std::unexpected(QStringLiteral("no file"));
        file.write("%PDF-1.4");
        co_return path;
    });
}
