/*
 * Stores uploaded images as files and keeps a database row for each, so that the two agree whether
 * a call succeeds or fails. The directories must exist before the first save, which is what
 * prepare is for. Saving writes the file first and the row second, with an undo step registered on
 * the Call in between; removing deletes the row first and leaves the file until after the commit.
 * Paths are built in one place, from the folder, the id and the extension.
 */
#include "AttachmentStore.h"

#include "ApiException.h"
#include "Call.h"
#include "Database.h"
#include "RandomIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

struct KnownType {
    const char *extension;
    const char *mime;
};

// Extensions are compared exactly, so entries need the leading dot and lower case. The table
// decides both which extensions an upload may keep and which content type mimeType returns.
const KnownType knownTypes[] = {
    { ".jpg", "image/jpeg" },
    { ".jpeg", "image/jpeg" },
    { ".png", "image/png" },
    { ".gif", "image/gif" },
    { ".webp", "image/webp" },
    { ".heic", "image/heic" },
};

// The extension the file is stored under: the picked file's own when it is
// a known image type, else one from the declared content type, else ".jpg".
QString extensionFor(const httplib::MultipartFormData &part)
{
    // "Photo.JPG" gives ".jpg"; a name without a suffix gives just ".", which matches no entry and
    // falls through to the declared type.
    const QString suffix
        = QLatin1Char('.') + QFileInfo(QString::fromStdString(part.filename)).suffix().toLower();
    if (AttachmentStore::knownExtension(suffix))
        return suffix;
    if (part.content_type == "image/png")
        return QStringLiteral(".png");
    return QStringLiteral(".jpg");
}

} // namespace

AttachmentStore::AttachmentStore(QString dataDirectory)
    : m_directory(std::move(dataDirectory))
{
}

bool AttachmentStore::prepare(QString *error) const
{
    // mkpath also succeeds for a directory that already exists, so this can run again on the same
    // data. The error text is set only on failure.
    for (const Folder folder : { Folder::Commodity, Folder::Transaction }) {
        if (!QDir().mkpath(m_directory + QLatin1Char('/') + folderName(folder))) {
            *error = QStringLiteral("cannot create the data directory ") + m_directory;
            return false;
        }
    }
    return true;
}

// The name serves both as the directory and as the value in the folder column, so changing it
// would part existing rows from their files.
QString AttachmentStore::folderName(Folder folder)
{
    return folder == Folder::Commodity ? QStringLiteral("commodity") : QStringLiteral("transaction");
}

bool AttachmentStore::knownExtension(const QString &extension)
{
    for (const auto &type : knownTypes) {
        if (extension == QLatin1String(type.extension))
            return true;
    }
    return false;
}

QString AttachmentStore::mimeType(const QString &extension)
{
    for (const auto &type : knownTypes) {
        if (extension == QLatin1String(type.extension))
            return QString::fromLatin1(type.mime);
    }
    return QStringLiteral("application/octet-stream");
}

QString AttachmentStore::filePath(Folder folder, const QString &id, const QString &extension) const
{
    return m_directory + QLatin1Char('/') + folderName(folder) + QLatin1Char('/') + id + extension;
}

AttachmentStore::StoredImage AttachmentStore::save(
    Call &call, const QString &userId, Folder folder, const httplib::MultipartFormData &part)
{
    StoredImage image { RandomIds::newId(), extensionFor(part) };
    const QString path = filePath(folder, image.id, image.extension);
    // QSaveFile puts the data under the final name only at commit, so a short write or failed
    // commit throws without leaving a partial image there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(part.content.data(), static_cast<qint64>(part.content.size()))
            != static_cast<qint64>(part.content.size())
        || !file.commit())
        throw ApiException(500, QStringLiteral("ذخیره تصویر ممکن نشد"));
    // Registered before the INSERT, so that a failure of that statement also takes the file away
    // again. The path is captured by value because the callback runs after this method has
    // returned or thrown.
    call.onFailure([path] { QFile::remove(path); });
    runSql(call.db(),
        QStringLiteral("INSERT INTO attachments (id, user_id, folder, extension) VALUES (?, ?, ?, ?)"),
        { image.id, userId, folderName(folder), image.extension });
    return image;
}

void AttachmentStore::remove(Call &call, Folder folder, const QString &id, const QString &extension)
{
    runSql(call.db(), QStringLiteral("DELETE FROM attachments WHERE id = ?"), { id });
    const QString path = filePath(folder, id, extension);
    // A rolled back transaction brings the row back but could not bring back a deleted file, so
    // the deletion waits for the commit.
    call.afterCommit([path] { QFile::remove(path); });
}

// Each pair is an id and its extension; every image gets its own DELETE and its own deferred file
// removal, and an empty list does nothing.
void AttachmentStore::removeAll(Call &call, Folder folder, const QList<std::pair<QString, QString>> &images)
{
    for (const auto &[id, extension] : images)
        remove(call, folder, id, extension);
}
