/*
 * Keeps an attachment field's current photo in step with its record and the user's picks. Loads
 * and gallery picks run as coroutines that hold only a QPointer to the field, so they may end
 * after it is gone. Their results pass through setFile(), the one place that changes the file and
 * its pixel size. A load counter sorts out results that arrive for an earlier record.
 */
#include "core/attachments/ImageAttachment.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/attachments/AttachmentDownload.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>

#include <QCoro/QCoroTask>

namespace {

std::shared_ptr<ApiHttpClient> registeredClient()
{
    // Runs anew on each load, because a sign-in registers a new client with the new token.
    auto &locator = ServiceLocator::instance();
    return locator.isRegistered<ApiHttpClient>() ? locator.get<ApiHttpClient>() : nullptr;
}

// Hands the found file (empty when none) to `done` while the field lives.
QCoro::Task<> loadInto(QPointer<ImageAttachment> field, std::shared_ptr<ApiHttpClient> client,
    AttachmentAddress address, std::function<void(const QString &)> done)
{
    const auto file = co_await loadAttachmentImage(std::move(client), std::move(address));
    // `done` captures the raw field pointer, so it may run only while the field exists.
    if (field)
        done(file.value_or(QString()));
}

// Hands the picked image to the field while it lives.
QCoro::Task<> pickInto(QPointer<ImageAttachment> field, std::shared_ptr<FileSelector> selector)
{
    const std::optional<QString> picked = co_await selector->pickImage();
    if (field && picked)
        field->useGalleryFile(QUrl::fromLocalFile(*picked));
}

} // namespace

ImageAttachment::ImageAttachment(QObject *parent)
    : ImageAttachment(&registeredClient, parent)
{
}

ImageAttachment::ImageAttachment(ClientSource client, QObject *parent)
    : QObject(parent)
    , m_client(std::move(client))
{
}

void ImageAttachment::setImageId(const QString &imageId)
{
    if (m_imageId == imageId)
        return;
    m_imageId = imageId;
    showAnotherRecord();
}

void ImageAttachment::setImageType(const QString &imageType)
{
    if (m_imageType == imageType)
        return;
    m_imageType = imageType;
    showAnotherRecord();
}

// For the record already shown, both setters return early and the file stays; load() then finds
// the field filled and leaves it alone.
void ImageAttachment::showRecord(const QString &imageId, const QString &imageType)
{
    setImageId(imageId);
    setImageType(imageType);
    load();
}

void ImageAttachment::showAnotherRecord()
{
    // Makes loads under way stale: a load that started as number 1 finds the counter at 2 and does
    // not set its file.
    ++m_loads;
    setFile({});
    Q_EMIT imageChanged();
}

QUrl ImageAttachment::fileUrl() const
{
    return m_file.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_file);
}

void ImageAttachment::load()
{
    const auto address = AttachmentAddress::of(m_imageId, m_imageType, m_transactionPhoto);
    if (m_imageId.isEmpty() || !address) {
        // Here the signal comes before load() returns, so a listener must be connected beforehand.
        Q_EMIT loadFinished();
        return;
    }
    // Only the latest load may fill the field, and only while it is empty:
    // a photo the user picked meanwhile stays.
    const int load = ++m_loads;
    loadInto(QPointer(this), m_client(), *address, [this, load](const QString &file) {
        if (load == m_loads && m_file.isEmpty() && !file.isEmpty())
            setFile(file);
        // Stale and failed loads report too, so a waiting form gets its signal for each load while
        // the field lives.
        Q_EMIT loadFinished();
    });
}

// The desktop host offers no camera: the pick fails, and a failed pick
// leaves the field as it was.
bool ImageAttachment::takePhoto()
{
    return false;
}

void ImageAttachment::pickFromGallery()
{
    if (const auto selector = platformPlugin<FileSelector>())
        pickInto(QPointer(this), *selector);
}

bool ImageAttachment::useGalleryFile(const QUrl &chosen)
{
    const QString source = chosen.isLocalFile() ? chosen.toLocalFile() : chosen.toString();
    QImageReader reader(source);
    // Applies the orientation stored in the photo to the pixels, which are what gets written
    // below.
    reader.setAutoTransform(true);
    // Must be asked before read(): once the image has been read, the reader may report no format.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // The folder is made at the first pick and shared by later ones. It is deleted with the field,
    // so a path given out by picked() is good only while the field lives.
    if (!m_picks) {
        m_picks = std::make_unique<QTemporaryDir>();
        if (!m_picks->isValid()) {
            m_picks.reset();
            return false;
        }
    }
    // The name is ours; only the extension follows the picked file.
    QString extension = QFileInfo(source).suffix().toLower();
    if (!isPlainExtension(QLatin1Char('.') + extension))
        extension = QStringLiteral("jpg");
    // The counter gives each pick a new name, such as "pick-1.jpg" then "pick-2.png". The path
    // therefore differs from the last one, and setFile() announces the change even when the same
    // photo is picked twice.
    const QString target
        = QDir(m_picks->path()).filePath(QStringLiteral("pick-%1.%2").arg(++m_pickCount).arg(extension));
    QImageWriter writer(target, format == "png" ? QByteArray("png") : QByteArray("jpeg"));
    writer.setQuality(pickQuality);
    if (!writer.write(image))
        return false;
    setFile(target);
    Q_EMIT picked(target);
    return true;
}

// Empties the field only; the picked file and the copy in the documents directory stay on disk.
void ImageAttachment::remove()
{
    setFile({});
    Q_EMIT removed();
}

void ImageAttachment::setFile(const QString &file)
{
    if (file == m_file)
        return;
    m_file = file;
    // Set before the signal, so that listeners read a file and a size that belong together.
    m_pixelSize = file.isEmpty() ? QSize() : QImageReader(file).size();
    Q_EMIT fileChanged();
}
