#include "ledger/parties/AccountPartyRepositoryImpl.h"

#include "core/preferences/PreferencesStore.h"

#include <algorithm>

AccountPartyRepositoryImpl::AccountPartyRepositoryImpl(
    std::shared_ptr<AccountPartyRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences)
    : m_source(std::move(source))
    , m_preferences(std::move(preferences))
{
}

QCoro::Task<Result<AccountPartyList>> AccountPartyRepositoryImpl::fetchBookParties()
{
    auto source = m_source;
    auto result = toResult(co_await source->fetchParties(m_preferences->readActiveBookId()));
    if (result)
        std::ranges::reverse(*result);
    co_return result;
}

QCoro::Task<Result<AccountParty>> AccountPartyRepositoryImpl::createParty(QString name, QString phone)
{
    auto source = m_source;
    co_return toResult(
        co_await source->postParty(m_preferences->readActiveBookId(), std::move(name), std::move(phone)));
}
