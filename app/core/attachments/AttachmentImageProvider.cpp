/*
 * Serves attachment pictures to QML without blocking its loader thread. Each request creates a
 * response there and queues run() on the UI thread, which tries the memory cache, then the disk or
 * the network, and ends in finish(). The cache is shared by the provider and its responses, hence
 * the mutex around it and the shared pointer that keeps it alive for a response that outlasts the
 * provider.
 */
#include "core/attachments/AttachmentImageProvider.h"

#include "core/attachments/AttachmentDownload.h"
#include "core/network/ApiHttpClient.h"
#include "core/registry/ServiceLocator.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickTextureFactory>

#include <QCoro/QCoroTask>

namespace {

class AttachmentImageResponse : public QQuickImageResponse {
public:
    AttachmentImageResponse(
        QString id, QSize requestedSize, std::shared_ptr<AttachmentImageProvider::Memory> memory)
        : m_id(std::move(id))
        , m_requestedSize(requestedSize)
        , m_memory(std::move(memory))
    {
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

    // Runs on the UI thread, where the client and the network live.
    QCoro::Task<> run()
    {
        const auto address = AttachmentAddress::fromPath(m_id);
        if (!address) {
            // A refused address must still finish, because the engine waits for the finished
            // signal.
            finish({}, QStringLiteral("not an attachment address"));
            co_return;
        }
        {
            QMutexLocker lock(&m_memory->mutex);
            // The cache owns this image and a later insert may evict it, so the pointer is used
            // only under the lock.
            if (const QImage *kept = m_memory->images.object(m_id)) {
                finish(*kept, {});
                co_return;
            }
        }
        auto &locator = ServiceLocator::instance();
        auto client = locator.isRegistered<ApiHttpClient>() ? locator.get<ApiHttpClient>() : nullptr;
        // The view may drop the response while the download runs.
        const QPointer<AttachmentImageResponse> alive(this);
        const auto file = co_await loadAttachmentImage(std::move(client), *address);
        // This check comes before any member is touched: `alive`, `address` and `file` live in the
        // coroutine frame, the members in the response.
        if (!alive)
            co_return;
        QImage image;
        if (file)
            image.load(*file);
        if (image.isNull()) {
            finish({}, QStringLiteral("attachment not loaded"));
            co_return;
        }
        {
            QMutexLocker lock(&m_memory->mutex);
            // The cache takes ownership of the copy. At the default cost of 1 each it holds 64
            // pictures and drops the least recently used. The unscaled picture is kept, so one
            // entry serves requests of different sizes.
            m_memory->images.insert(m_id, new QImage(image));
        }
        finish(image, {});
    }

private:
    void finish(const QImage &image, const QString &error)
    {
        // An 800x600 picture requested at 100x100 comes out as 100x75.
        m_image = m_requestedSize.isValid() && !image.isNull()
            ? image.scaled(m_requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
        m_error = error;
        // Emitted last, since the engine reads the texture and the error string once it hears this
        // signal.
        Q_EMIT finished();
    }

    QString m_id;
    QSize m_requestedSize;
    std::shared_ptr<AttachmentImageProvider::Memory> m_memory;
    QImage m_image;
    QString m_error;
};

} // namespace

AttachmentImageProvider::AttachmentImageProvider()
    : m_memory(std::make_shared<Memory>())
{
}

QQuickImageResponse *AttachmentImageProvider::requestImageResponse(
    const QString &id, const QSize &requestedSize)
{
    // Called on a loader thread: the work moves to the UI thread.
    auto *response = new AttachmentImageResponse(id, requestedSize, m_memory);
    // Only the thread that owns an object may move it away, so this happens here on the creating
    // thread, and before the call is queued so that run() lands on the UI thread.
    response->moveToThread(QCoreApplication::instance()->thread());
    QMetaObject::invokeMethod(
        response, [response] { response->run(); }, Qt::QueuedConnection);
    return response;
}
