#include "core/attachments/AttachmentCopy.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::optional<QString> documentsFilePath(const QString &id, const QString &suffix)
{
    const auto directories = platformPlugin<StandardDirectories>();
    if (!directories)
        return std::nullopt;
    const QString documents = (*directories)->documentsDirectory();
    // The id comes from the service: it may name a file in the documents
    // directory and nothing else.
    if (documents.isEmpty() || id.isEmpty() || id.startsWith(QLatin1Char('.'))
        || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')))
        return std::nullopt;
    return QDir(documents).filePath(suffix.isEmpty() ? id : id + QLatin1Char('.') + suffix);
}

std::optional<QString> saveAttachmentCopy(const QString &pickedFile, const QString &imageId)
{
    const auto target = documentsFilePath(imageId, QFileInfo(pickedFile).suffix());
    if (!target)
        return std::nullopt;
    QFile source(pickedFile);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = source.readAll();
    QFile copy(*target);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(bytes) != bytes.size())
        return std::nullopt;
    return target;
}
