#pragma once

#include "ledger/parties/AccountPartyRepository.h"

#include <memory>

class PreferencesStore;

class AccountPartyRepositoryImpl : public AccountPartyRepository {
public:
    AccountPartyRepositoryImpl(
        std::shared_ptr<AccountPartyRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<Result<AccountPartyList>> fetchBookParties() override;
    QCoro::Task<Result<AccountParty>> createParty(QString name, QString phone) override;

private:
    std::shared_ptr<AccountPartyRemoteDataSource> m_source;
    std::shared_ptr<PreferencesStore> m_preferences;
};
