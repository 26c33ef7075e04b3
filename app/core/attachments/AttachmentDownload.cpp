/*
 * Maps a photo's address to its path on the service and its file on the device, and fetches it
 * when the file is missing. loadAttachmentImage looks on disk first and hands over to
 * downloadAttachment on a miss; both find the file through localCopy(), so a finished download is
 * the next call's hit.
 */
#include "core/attachments/AttachmentDownload.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/network/ApiHttpClient.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoro/QCoroNetworkReply>

std::optional<AttachmentAddress> AttachmentAddress::of(
    const QString &imageId, const QString &imageType, bool transactionPhoto)
{
    AttachmentAddress address { imageId, imageType.isEmpty() ? QStringLiteral(".jpg") : imageType,
        transactionPhoto };
    if (!isPlainImageId(address.imageId) || !isPlainExtension(address.extension))
        return std::nullopt;
    return address;
}

std::optional<AttachmentAddress> AttachmentAddress::fromPath(const QString &path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    const QString folder = path.left(slash);
    if (folder != QLatin1String("transaction") && folder != QLatin1String("commodity"))
        return std::nullopt;
    const QString name = path.mid(slash + 1);
    // The last dot splits the name: "transaction/a1.jpg" gives id "a1" and extension ".jpg". A dot
    // at position 0 would mean an empty id, and -1 no extension, so both are refused. A further
    // slash stays in the id, which of() then rejects.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return std::nullopt;
    return of(name.left(dot), name.mid(dot), folder == QLatin1String("transaction"));
}

QString AttachmentAddress::path() const
{
    return (transactionPhoto ? QStringLiteral("transaction/") : QStringLiteral("commodity/")) + imageId
        + extension;
}

std::optional<QString> AttachmentAddress::localCopy() const
{
    // documentsFilePath puts in the dot itself, so ".jpg" is passed as "jpg".
    return documentsFilePath(imageId, extension.mid(1));
}

QCoro::Task<std::optional<QString>> downloadAttachment(
    std::shared_ptr<ApiHttpClient> client, AttachmentAddress address)
{
    const auto target = address.localCopy();
    if (!client || !target)
        co_return std::nullopt;
    // The manager lives in the coroutine frame and so stays alive across the await. The reply is
    // declared after it and is destroyed first.
    QNetworkAccessManager network;
    network.setStrictTransportSecurityEnabled(true);
    QNetworkRequest request(client->urlFor(address.path()));
    request.setRawHeader("Authorization", client->authorization());
    std::unique_ptr<QNetworkReply> reply(co_await network.get(request));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    // A reply without an HTTP status reads as 0 and fails the range check too.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || bytes.isEmpty())
        co_return std::nullopt;
    if (!writeFileAtomically(*target, bytes))
        co_return std::nullopt;
    co_return target;
}

QCoro::Task<std::optional<QString>> loadAttachmentImage(
    std::shared_ptr<ApiHttpClient> client, AttachmentAddress address)
{
    const auto local = address.localCopy();
    // A hit returns before the client is used, so a stored photo still shows with a null client.
    if (local && QFile::exists(*local))
        co_return local;
    co_return co_await downloadAttachment(std::move(client), std::move(address));
}
