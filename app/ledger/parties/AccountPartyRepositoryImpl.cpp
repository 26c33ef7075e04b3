/*
 * Adds the active book and the list order to the plain party and note calls. The methods that need
 * a book read its id from the preferences at each call, await the data source and turn the reply
 * into a Result with toResult. Fetched lists come back reversed.
 */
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
    // Without a book there are no parties; the service refuses an empty id.
    const QString bookId = m_preferences->readActiveBookId();
    if (bookId.isEmpty())
        co_return AccountPartyList {};
    auto source = m_source;
    auto result = toResult(co_await source->fetchParties(bookId));
    // Reversed in place: A, B, C from the service comes back as C, B, A.
    if (result)
        std::ranges::reverse(*result);
    co_return result;
}

QCoro::Task<Result<AccountParty>> AccountPartyRepositoryImpl::createParty(QString name, QString phone)
{
    // Only the data source needs a local copy: the book id is read as an argument, before the
    // co_await can suspend, so m_preferences isn't used after it.
    auto source = m_source;
    co_return toResult(
        co_await source->postParty(m_preferences->readActiveBookId(), std::move(name), std::move(phone)));
}

QCoro::Task<Result<AccountParty>> AccountPartyRepositoryImpl::editParty(
    QString partyId, QString name, QString phone)
{
    auto source = m_source;
    co_return toResult(co_await source->patchParty(
        std::move(partyId), m_preferences->readActiveBookId(), std::move(name), std::move(phone)));
}

QCoro::Task<Result<AccountParty>> AccountPartyRepositoryImpl::deleteParty(QString partyId)
{
    auto source = m_source;
    co_return toResult(co_await source->deletePartyRequest(std::move(partyId)));
}

QCoro::Task<Result<AccountPartyNoteList>> AccountPartyRepositoryImpl::fetchNotes(QString partyId)
{
    auto source = m_source;
    auto result = toResult(co_await source->fetchNotesRequest(std::move(partyId)));
    // A failed result holds no list to reverse, hence the check; the failure is passed on
    // unchanged.
    if (result)
        std::ranges::reverse(*result);
    co_return result;
}

QCoro::Task<Result<AccountPartyNote>> AccountPartyRepositoryImpl::createNote(
    QString partyId, QString dateText, QString text)
{
    auto source = m_source;
    co_return toResult(co_await source->postNote(std::move(partyId), std::move(dateText), std::move(text)));
}

QCoro::Task<Result<AccountPartyNote>> AccountPartyRepositoryImpl::deleteNote(QString noteId)
{
    auto source = m_source;
    co_return toResult(co_await source->deleteNoteRequest(std::move(noteId)));
}
