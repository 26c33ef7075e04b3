/*
 * Gives the party and note calls as coroutines, with a Result that the caller must test before
 * reading the record in it. The object shares ownership of its remote source and preferences
 * store.
 */
#pragma once

#include "ledger/parties/AccountPartyRepository.h"

#include <memory>

class PreferencesStore;

// The account-party calls of the active book (the preference "activeBook",
// read at each call).
class AccountPartyRepositoryImpl : public AccountPartyRepository {
public:
    AccountPartyRepositoryImpl(
        std::shared_ptr<AccountPartyRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<Result<AccountPartyList>> fetchBookParties() override;
    // The strings are taken by value here and in the other calls, since a coroutine may outlive
    // its caller's own strings while it waits.
    QCoro::Task<Result<AccountParty>> createParty(QString name, QString phone) override;
    QCoro::Task<Result<AccountParty>> editParty(QString partyId, QString name, QString phone) override;
    QCoro::Task<Result<AccountParty>> deleteParty(QString partyId) override;
    QCoro::Task<Result<AccountPartyNoteList>> fetchNotes(QString partyId) override;
    QCoro::Task<Result<AccountPartyNote>> createNote(
        QString partyId, QString dateText, QString text) override;
    QCoro::Task<Result<AccountPartyNote>> deleteNote(QString noteId) override;

private:
    std::shared_ptr<AccountPartyRemoteDataSource> m_source;
    std::shared_ptr<PreferencesStore> m_preferences;
};
