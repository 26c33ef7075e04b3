#include "core/network/ApiHttpClient.h"

#include "core/attachments/AttachmentCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <QCoro/QCoroNetworkReply>

namespace {

QString fieldText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// The parts in the call's order, file parts where the call puts them. None
// when a photo cannot be read: the entry must not be saved without it.
std::unique_ptr<QHttpMultiPart> buildMultipart(const MultipartBody &fields)
{
    auto multi = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto &field : fields) {
        QHttpPart part;
        if (const auto *file = std::get_if<MultipartFile>(&field.value)) {
            auto *device = new QFile(file->path, multi.get());
            if (!device->open(QIODevice::ReadOnly))
                return nullptr;
            part.setHeader(QNetworkRequest::ContentTypeHeader, file->contentType);
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                    .arg(field.key, uploadFileName(file->path)));
            part.setBodyDevice(device);
        } else {
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                QStringLiteral("form-data; name=\"%1\"").arg(field.key));
            part.setBody(fieldText(std::get<QVariant>(field.value)).toUtf8());
        }
        multi->append(part);
    }
    return multi;
}

bool isConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

bool isJsonReply(const QNetworkReply &reply)
{
    return reply.header(QNetworkRequest::ContentTypeHeader)
        .toString()
        .contains(QLatin1String("json"), Qt::CaseInsensitive);
}

HttpReply readReply(QNetworkReply &reply, int status)
{
    HttpReply out;
    out.status = status;
    const QByteArray body = reply.readAll();
    if (isJsonReply(reply)) {
        QJsonParseError error {};
        const auto doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError) {
            out.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
            return out;
        }
    }
    out.text = QString::fromUtf8(body);
    return out;
}

// A successful JSON reply's body taken as it arrives, into one buffer with
// room to spare: a long reply is neither copied whole on the UI thread once
// it is over, nor again to make the room. Another reply is left to be read
// when it is over.
class UnreadBody {
public:
    // No reading when `room` is negative.
    UnreadBody(QNetworkReply &reply, qsizetype room)
        : m_reply(reply)
        , m_room(room)
    {
        if (room >= 0)
            m_reading = QObject::connect(&reply, &QIODevice::readyRead, &reply, [this] { readArrived(); });
    }
    ~UnreadBody() { QObject::disconnect(m_reading); }
    UnreadBody(const UnreadBody &) = delete;
    UnreadBody &operator=(const UnreadBody &) = delete;

    // The whole body, once the reply is over.
    QByteArray take()
    {
        readArrived();
        if (m_body.capacity() - m_body.size() < m_room)
            m_body.reserve(m_body.size() + m_room);
        return std::move(m_body);
    }

private:
    void readArrived()
    {
        if (!m_taking) {
            const int status = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status > 299 || !isJsonReply(m_reply))
                return;
            m_taking = true;
            // The length the reply declares is what the buffer is made for;
            // one beyond any reply of the service is not believed, and the
            // buffer grows as the bytes come.
            constexpr qint64 believable = qint64(1) << 30;
            bool known = false;
            const qint64 length = m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && length > 0 && length <= believable)
                m_body.reserve(qsizetype(length) + m_room);
        }
        const qint64 available = m_reply.bytesAvailable();
        if (available <= 0)
            return;
        const qsizetype at = m_body.size();
        m_body.resize(at + qsizetype(available));
        const qint64 read = m_reply.read(m_body.data() + at, available);
        m_body.resize(at + qsizetype(std::max<qint64>(read, 0)));
    }

    QNetworkReply &m_reply;
    qsizetype m_room;
    QMetaObject::Connection m_reading;
    QByteArray m_body;
    bool m_taking = false;
};

} // namespace

ApiHttpClient::ApiHttpClient(QUrl baseAddress, const QString &token)
    : m_base(std::move(baseAddress))
    , m_authorization(QByteArrayLiteral("Bearer ") + token.toUtf8())
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // Certificates are checked the normal way for every host: the system's
    // trust store and the host-name check; nothing is exempted.
    m_network->setStrictTransportSecurityEnabled(true);
    m_network->setAutoDeleteReplies(false);
}

ApiHttpClient::~ApiHttpClient() = default;

QUrl ApiHttpClient::configuredBaseAddress()
{
    QString base = qEnvironmentVariable("NILAR_API_BASE");
    if (base.isEmpty())
        base = QStringLiteral(NILAR_DEFAULT_API_BASE);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base);
}

std::optional<QString> ApiHttpClient::refusedBaseAddress(const QUrl &base)
{
    const QString scheme = base.scheme();
    if (scheme == QLatin1String("https") && !base.host().isEmpty())
        return std::nullopt;
    // Plain HTTP would carry passwords and tokens in clear: only to this machine.
    const QString host = base.host();
    if (scheme == QLatin1String("http")
        && (host == QLatin1String("localhost") || QHostAddress(host).isLoopback()))
        return std::nullopt;
    return QStringLiteral("the service address %1 is refused: use https:// (plain http:// only for this "
                          "machine, 127.0.0.1 or localhost)")
        .arg(base.toString());
}

QUrl ApiHttpClient::urlFor(const QString &path, const QueryParams &query) const
{
    QUrl url = m_base.resolved(QUrl(path));
    if (!query.isEmpty()) {
        QUrlQuery q;
        for (const auto &[key, value] : query)
            q.addQueryItem(key, value);
        url.setQuery(q);
    }
    return url;
}

QCoro::Task<HttpResult> ApiHttpClient::get(QString path, QueryParams query, std::optional<QJsonObject> body)
{
    // Named, not a temporary inside co_await: GCC 12 destroys such
    // temporaries twice.
    RequestBody payload;
    if (body)
        payload = std::move(*body);
    co_return co_await send("GET", std::move(path), std::move(query), std::move(payload));
}

QCoro::Task<HttpResult> ApiHttpClient::getUnread(QString path, qsizetype room)
{
    co_return co_await send("GET", std::move(path), {}, {}, Reading { true, room });
}

QCoro::Task<HttpResult> ApiHttpClient::post(QString path, RequestBody body)
{
    co_return co_await send("POST", std::move(path), {}, std::move(body));
}

QCoro::Task<HttpResult> ApiHttpClient::patch(QString path, QueryParams query, RequestBody body)
{
    co_return co_await send("PATCH", std::move(path), std::move(query), std::move(body));
}

QCoro::Task<HttpResult> ApiHttpClient::del(QString path, QueryParams query, std::optional<QJsonObject> body)
{
    RequestBody payload;
    if (body)
        payload = std::move(*body);
    co_return co_await send("DELETE", std::move(path), std::move(query), std::move(payload));
}

QCoro::Task<HttpResult> ApiHttpClient::send(
    QByteArray verb, QString path, QueryParams query, RequestBody body, Reading reading)
{
    // A call in flight keeps its client (and so its replies) alive even when
    // the registry replaces the client after a sign-in.
    const auto self = weak_from_this().lock();
    // Nothing, the token least of all, goes to an address start-up refuses.
    if (refusedBaseAddress(m_base))
        co_return std::unexpected(HttpFailure { std::nullopt, false, QNetworkReply::ProtocolUnknownError });
    QNetworkRequest request(urlFor(path, query));
    request.setRawHeader("Authorization", m_authorization);
    // Qt sends the request's own headers again after a redirect: the token
    // may follow one only within the service's origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // No time-out: a call waits as long as the platform lets it.
    request.setTransferTimeout(0);

    QNetworkReply *raw = nullptr;
    if (auto *multipart = std::get_if<MultipartBody>(&body)) {
        // The multipart body sets its own content type with the boundary.
        std::unique_ptr<QHttpMultiPart> multi = buildMultipart(*multipart);
        if (!multi)
            co_return std::unexpected(
                HttpFailure { std::nullopt, false, QNetworkReply::ContentAccessDenied });
        raw = m_network->sendCustomRequest(request, verb, multi.get());
        multi.release()->setParent(raw);
    } else {
        request.setRawHeader("Content-Type", "Application/json");
        QByteArray data;
        if (auto *json = std::get_if<QJsonObject>(&body))
            data = QJsonDocument(*json).toJson(QJsonDocument::Compact);
        if (data.isEmpty())
            raw = m_network->sendCustomRequest(request, verb);
        else
            raw = m_network->sendCustomRequest(request, verb, data);
    }
    // The reply is read after the await, so it must outlive this frame's use
    // of it even if the client is replaced meanwhile: the frame owns it.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        raw, [](QNetworkReply *r) { r->deleteLater(); });
    // Declared after the reply: its reading stops before the reply goes.
    UnreadBody unread(*reply, reading.unread ? reading.room : -1);

    co_await qCoro(reply.get()).waitForFinished();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        HttpFailure failure;
        failure.cause = reply->error();
        failure.connectionError = isConnectionError(reply->error());
        co_return std::unexpected(failure);
    }
    const bool success = status.toInt() >= 200 && status.toInt() <= 299;
    if (success && reading.unread && isJsonReply(*reply))
        co_return HttpReply { status.toInt(), {}, {}, unread.take() };
    HttpReply out = readReply(*reply, status.toInt());
    if (success)
        co_return out;
    HttpFailure failure;
    failure.reply = std::move(out);
    failure.cause = reply->error();
    co_return std::unexpected(failure);
}

void ApiHttpClient::forgetToken()
{
    m_authorization = QByteArrayLiteral("Bearer ");
}

std::shared_ptr<ApiHttpClient> createApiHttpClient(const QString &token)
{
    return std::make_shared<ApiHttpClient>(ApiHttpClient::configuredBaseAddress(), token);
}
