#pragma once

#include "ledger/parties/AccountPartyRemoteDataSource.h"

class ApiHttpClient;

class AccountPartyRemoteDataSourceImpl : public AccountPartyRemoteDataSource {
public:
    explicit AccountPartyRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    QCoro::Task<Remote<AccountPartyList>> fetchParties(QString bookId) override;
    QCoro::Task<Remote<AccountParty>> postParty(QString bookId, QString name, QString phone) override;

private:
    std::shared_ptr<ApiHttpClient> m_client;
};
