#include "goods/documents/DocumentSaving.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

QCoro::Task<DocumentSaveResult> saveInvoicePdfAs(QString writtenFile, QString suggestedName)
{
    const auto saver = platformPlugin<FileSaver>();
    if (!saver)
        co_return std::unexpected(QStringLiteral("خطای نامشخص"));
    co_return co_await (*saver)->saveAs(std::move(writtenFile), std::move(suggestedName));
}
