#include "core/user/UserRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/network/FreedMemory.h"
#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {
// The profile update's reply: the user's own fields only. Its credit is read
// but not taken as the session's.
std::optional<UserProfile> updatedProfileFromJson(const QJsonValue &json)
{
    using namespace Qt::StringLiterals;
    JsonObjectReader reader(json);
    UserProfile user;
    reader.requiredText("id"_L1);
    user.name = reader.requiredText("name"_L1);
    user.cardNumber = reader.optionalText("cardNumber"_L1);
    user.cardHolder = reader.optionalText("cardHolder"_L1);
    user.phoneNumber = reader.requiredText("phoneNumber"_L1);
    user.smsCredit = reader.requiredInteger("smsCredit"_L1);
    if (!reader.ok())
        return std::nullopt;
    return user;
}
// The user fetch's reply read into records, in a background job: the
// records are plain values (no QObject), so they may be made on a worker
// thread and handed to the UI thread.
std::optional<UserProfile> readUserReply(QByteArray body)
{
    std::optional<UserProfile> user = UserProfile::fromReply(std::move(body));
    // The parsed document is gone: what it held goes back to the system
    // here, where handing it back costs the UI thread nothing.
    returnFreedMemory();
    return user;
}
} // namespace

UserRemoteDataSourceImpl::UserRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<UserProfile>> UserRemoteDataSourceImpl::getUser()
{
    auto client = m_client;
    QString path = QStringLiteral("users");
    // Read with room for the reader's padding, so that it reads the bytes
    // where they lie.
    HttpResult reply = co_await client->getUnread(std::move(path), FastJsonDocument::padding);
    // An unreachable service here hints at a VPN, which the session check
    // tells apart from a dead connection.
    if (!reply || reply->body.isEmpty())
        co_return readRemote(
            reply, qOverload<const QJsonValue &>(&UserProfile::fromJson), ErrorRuleCall::userFetch);
    // A long book's reply is tens of megabytes: the UI thread stays free
    // while it is read, and the records come back to it.
    // Handed over by a lambda that moves it on: QtConcurrent passes its own
    // arguments on as copies, and a shared buffer is copied again when the
    // reader pads it. The job is named, not a temporary inside co_await:
    // GCC 12 destroys such temporaries twice.
    QFuture<std::optional<UserProfile>> reading = QtConcurrent::run(
        [body = std::move(reply->body)]() mutable { return readUserReply(std::move(body)); });
    std::optional<UserProfile> user = co_await reading;
    if (!user)
        co_return std::unexpected(unreadableReply());
    co_return std::move(*user);
}

QCoro::Task<Remote<void>> UserRemoteDataSourceImpl::postLogout()
{
    auto client = m_client;
    QString path = QStringLiteral("users/logout");
    const HttpResult reply = co_await client->post(std::move(path));
    if (!reply)
        co_return std::unexpected(applyErrorRule(reply.error()));
    co_return {};
}

QCoro::Task<Remote<UserProfile>> UserRemoteDataSourceImpl::patchUser(
    QString name, QString cardNumber, QString cardHolder)
{
    auto client = m_client;
    QString path = QStringLiteral("user");
    QJsonObject body { { QStringLiteral("name"), name }, { QStringLiteral("cardNumber"), cardNumber },
        { QStringLiteral("cardHolder"), cardHolder } };
    const HttpResult reply = co_await client->patch(std::move(path), {}, std::move(body));
    co_return readRemote(reply, &updatedProfileFromJson);
}
