#include "core/user/UserRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"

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
