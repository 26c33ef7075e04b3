#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <expected>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;

// A photo sent as a file part of a multipart body.
struct MultipartFile {
    QString path; // the picked file; its last component is the file name sent
    QString contentType; // "image/jpg" or "image/png", as the call says
};

// One field of a multipart body, in the order the call gives. A QVariant value
// is sent as text: a text unchanged, an integer in decimal, a boolean as
// "true"/"false", a null QVariant as the empty text.
struct MultipartField {
    QString key;
    std::variant<QVariant, MultipartFile> value;
};

using MultipartBody = QList<MultipartField>;
using QueryParams = QList<QPair<QString, QString>>;
using RequestBody = std::variant<std::monostate, QJsonObject, MultipartBody>;

// A reply that arrived, successful or not.
struct HttpReply {
    int status = 0;
    // The decoded JSON when the reply declared a JSON content type and parsed;
    // otherwise undefined, and `text` holds the body.
    QJsonValue json;
    QString text;
    // A successful JSON reply fetched with getUnread: its bytes, for a reader
    // that runs off the UI thread; `json` is then left undefined.
    QByteArray body;
};

// A failed call: the reply when there was one, and what went wrong.
struct HttpFailure {
    std::optional<HttpReply> reply;
    bool connectionError = false; // the service could not be reached at the socket level
    QNetworkReply::NetworkError cause = QNetworkReply::NoError;
};

using HttpResult = std::expected<HttpReply, HttpFailure>;

// The one client of the REST service. Its headers are fixed when it is built:
// the token read at that moment travels with every call until the registry
// builds a new client after the next sign-in.
class ApiHttpClient : public std::enable_shared_from_this<ApiHttpClient> {
public:
    ApiHttpClient(QUrl baseAddress, const QString &token);
    ~ApiHttpClient();
    ApiHttpClient(const ApiHttpClient &) = delete;
    ApiHttpClient &operator=(const ApiHttpClient &) = delete;

    QCoro::Task<HttpResult> get(
        QString path, QueryParams query = {}, std::optional<QJsonObject> body = std::nullopt);
    // A GET whose successful JSON reply comes back as its bytes, unparsed: a
    // long book's reply is read in a background job, not here. The bytes are
    // taken as they arrive into one buffer, sized from the reply's length,
    // with `room` bytes to spare beyond them (a parser's padding). A failed
    // call's reply is read as get() reads it.
    QCoro::Task<HttpResult> getUnread(QString path, qsizetype room = 0);
    QCoro::Task<HttpResult> post(QString path, RequestBody body = {});
    QCoro::Task<HttpResult> patch(QString path, QueryParams query, RequestBody body);
    QCoro::Task<HttpResult> del(
        QString path, QueryParams query = {}, std::optional<QJsonObject> body = std::nullopt);

    // After sign-out no call carries the old session's token any more.
    void forgetToken();

    [[nodiscard]] QUrl baseAddress() const { return m_base; }
    [[nodiscard]] QByteArray authorization() const { return m_authorization; }
    [[nodiscard]] QUrl urlFor(const QString &path, const QueryParams &query = {}) const;

    // The base address: NILAR_API_BASE when set, else the build's default.
    static QUrl configuredBaseAddress();
    // Why a base address cannot be used, or none when it can: https://, or
    // plain http:// to this machine only.
    static std::optional<QString> refusedBaseAddress(const QUrl &base);

private:
    // How a reply's body is read: whole once it is over, or (a successful
    // JSON reply left unread) as it arrives, with `room` to spare.
    struct Reading {
        bool unread;
        qsizetype room;
    };
    QCoro::Task<HttpResult> send(QByteArray verb, QString path, QueryParams query, RequestBody body,
        Reading reading = Reading { false, 0 });

    QUrl m_base;
    QByteArray m_authorization;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// Builds the client with the base address setting and the stored token.
std::shared_ptr<ApiHttpClient> createApiHttpClient(const QString &token);
