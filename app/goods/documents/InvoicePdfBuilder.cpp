/*
 * Keeps one replaceable builder function for the process and sends each invoice request through
 * it, so callers need not know the code that draws the document.
 */
#include "goods/documents/InvoicePdfBuilder.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/network/ApiError.h"

#include <QDebug>

namespace {
InvoicePdfBuilder &installedBuilder()
{
    // Created on first use, so a builder can be installed even while other static objects are
    // being initialised.
    static InvoicePdfBuilder builder;
    return builder;
}
} // namespace

void setInvoicePdfBuilder(InvoicePdfBuilder builder)
{
    installedBuilder() = std::move(builder);
}

QCoro::Task<InvoicePdfResult> buildInvoicePdf(InvoicePdfRequest request)
{
    // A copy: the builder may be replaced while this build is suspended.
    const InvoicePdfBuilder builder = installedBuilder();
    if (!builder) {
        qWarning() << "buildInvoicePdf: no invoice document builder is installed";
        co_return std::unexpected(ApiTexts::unknownError);
    }
    co_return co_await builder(std::move(request));
}

std::optional<QString> invoicePdfPath(const QString &entryId)
{
    return documentsFilePath(entryId, QStringLiteral("pdf"));
}
