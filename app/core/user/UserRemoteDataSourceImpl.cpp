#include "core/user/UserRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/records/JsonObjectReader.h"

#include <QJsonObject>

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
} // namespace

UserRemoteDataSourceImpl::UserRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<UserProfile>> UserRemoteDataSourceImpl::getUser()
{
    auto client = m_client;
    QString path = QStringLiteral("users");
    const HttpResult reply = co_await client->get(std::move(path));
    // An unreachable service here hints at a VPN, which the session check
    // tells apart from a dead connection.
    co_return readRemote(reply, &UserProfile::fromJson, ErrorRuleCall::userFetch);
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
