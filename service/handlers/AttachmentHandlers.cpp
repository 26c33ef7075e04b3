#include "ApiException.h"
#include "AttachmentStore.h"
#include "Call.h"
#include "Database.h"
#include "Router.h"
#include "SqlTransaction.h"
#include "handlers/Handlers.h"

#include <QFile>

namespace {

// Only the owner may fetch a photo; the id and extension come from the path
// pattern (hex id, short lower-case extension), and the file is looked up
// by its record, never by the path as given.
Router::RawHandler serveFrom(AttachmentStore::Folder folder)
{
    return [folder](Call &call, httplib::Response &response) {
        const QString id = QString::fromStdString(call.request().matches[1]);
        const QString extension = QString::fromStdString(call.request().matches[2]);
        {
            SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
            const QString userId = call.requireUser();
            if (!sqlScalar(call.db(),
                    QStringLiteral(
                        "SELECT 1 FROM attachments WHERE id = ? AND user_id = ? AND folder = ? AND "
                        "extension = ?"),
                    { id, userId, AttachmentStore::folderName(folder), extension })
                     .isValid())
                throw ApiException(404, QStringLiteral("تصویر پیدا نشد"));
            tx.commit();
        }
        QFile file(call.attachments().filePath(folder, id, extension));
        if (!file.open(QIODevice::ReadOnly))
            throw ApiException(404, QStringLiteral("تصویر پیدا نشد"));
        const QByteArray bytes = file.readAll();
        response.status = 200;
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_content(bytes.toStdString(), AttachmentStore::mimeType(extension).toStdString());
    };
}

} // namespace

namespace Handlers {

void registerAttachments(Router &router)
{
    router.getRaw(R"(commodity/([0-9a-f]{24})(\.[a-z]{3,4}))", serveFrom(AttachmentStore::Folder::Commodity));
    router.getRaw(
        R"(transaction/([0-9a-f]{24})(\.[a-z]{3,4}))", serveFrom(AttachmentStore::Folder::Transaction));
}

} // namespace Handlers
