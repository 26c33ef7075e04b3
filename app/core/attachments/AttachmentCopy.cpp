/*
 * Turns image ids and extensions into paths in the documents directory and stores photo bytes
 * there. A picked photo's copy takes its path from documentsFilePath and is written through
 * writeFileAtomically, so an id or suffix of another form ends the copy before the picked file is
 * opened. The upload helpers stand apart: they derive a name and a content type for the request
 * and write nothing.
 */
#include "core/attachments/AttachmentCopy.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QRegularExpression>
#include <QSaveFile>

bool isPlainImageId(const QString &id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return plain.match(id).hasMatch();
}

bool isPlainExtension(const QString &extension)
{
    static const QRegularExpression plain(QStringLiteral("^\\.[A-Za-z0-9]{1,8}$"));
    return plain.match(extension).hasMatch();
}

std::optional<QString> documentsFilePath(const QString &id, const QString &suffix)
{
    const auto directories = platformPlugin<StandardDirectories>();
    if (!directories)
        return std::nullopt;
    const QString documents = (*directories)->applicationDocumentsDirectory();
    // The id comes from the service: it may name a file in the documents
    // directory and nothing else.
    if (documents.isEmpty() || !isPlainImageId(id)
        || (!suffix.isEmpty() && !isPlainExtension(QLatin1Char('.') + suffix)))
        return std::nullopt;
    // A fresh installation has no folder yet.
    if (!QDir().mkpath(documents))
        return std::nullopt;
    // Id "a1" with suffix "jpg" gives "a1.jpg" in the documents directory; with an empty suffix it
    // gives "a1".
    return QDir(documents).filePath(suffix.isEmpty() ? id : id + QLatin1Char('.') + suffix);
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // QSaveFile collects the bytes in a temporary file, and commit() renames it over the target.
    // Returning early drops the temporary file, so an older file at the path stays intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

std::optional<QString> saveAttachmentCopy(const QString &pickedFile, const QString &imageId)
{
    const auto target = documentsFilePath(imageId, QFileInfo(pickedFile).suffix());
    if (!target)
        return std::nullopt;
    QFile source(pickedFile);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (!writeFileAtomically(*target, source.readAll()))
        return std::nullopt;
    return target;
}

QString uploadFileName(const QString &pickedFile)
{
    // "IMG.PNG" gives "image.png". A file without a suffix leaves a bare ".", which fails the
    // check and gives "image.jpg".
    const QString extension = QLatin1Char('.') + QFileInfo(pickedFile).suffix().toLower();
    return QStringLiteral("image") + (isPlainExtension(extension) ? extension : QStringLiteral(".jpg"));
}

QString uploadContentType(const QString &pickedFile)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(pickedFile);
    return type.name().startsWith(QLatin1String("image/")) ? type.name() : QStringLiteral("image/jpeg");
}
