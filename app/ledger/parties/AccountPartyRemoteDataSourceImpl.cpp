#include "ledger/parties/AccountPartyRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/records/JsonObjectReader.h"

#include <QJsonObject>

AccountPartyRemoteDataSourceImpl::AccountPartyRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<AccountPartyList>> AccountPartyRemoteDataSourceImpl::fetchParties(QString bookId)
{
    auto client = m_client;
    QueryParams query { { QStringLiteral("id"), bookId } };
    const HttpResult reply = co_await client->get(QStringLiteral("book/ap"), std::move(query));
    co_return readRemote(reply, &JsonObjectReader::readSharedArray<AccountParty>);
}

QCoro::Task<Remote<AccountParty>> AccountPartyRemoteDataSourceImpl::postParty(
    QString bookId, QString name, QString phone)
{
    auto client = m_client;
    RequestBody body = QJsonObject {
        { QStringLiteral("name"), name },
        { QStringLiteral("bookId"), bookId },
        { QStringLiteral("phoneNumber"), phone },
    };
    const HttpResult reply = co_await client->post(QStringLiteral("accountParty"), std::move(body));
    co_return readRemote(reply, &toAccountParty);
}
