#pragma once

#include "ledger/parties/AccountPartyRemoteDataSource.h"

#include <QCoro/QCoroTask>

// The account-party calls of the active book (the preference "activeBook",
// read at each call), as results with a Persian failure message.
class AccountPartyRepository {
public:
    virtual ~AccountPartyRepository() = default;

    // The active book's parties, the last one the service sent first.
    virtual QCoro::Task<Result<AccountPartyList>> fetchBookParties() = 0;
    // The phone travels as given ("" when none was typed).
    virtual QCoro::Task<Result<AccountParty>> createParty(QString name, QString phone) = 0;

    // The party page's calls. The edit goes to the active book's party.
    virtual QCoro::Task<Result<AccountParty>> editParty(QString partyId, QString name, QString phone) = 0;
    // The deleted party as the service returned it.
    virtual QCoro::Task<Result<AccountParty>> deleteParty(QString partyId) = 0;
    // The party's notes, the last one the service sent first.
    virtual QCoro::Task<Result<AccountPartyNoteList>> fetchNotes(QString partyId) = 0;
    virtual QCoro::Task<Result<AccountPartyNote>> createNote(QString partyId, QString dateText, QString text)
        = 0;
    virtual QCoro::Task<Result<AccountPartyNote>> deleteNote(QString noteId) = 0;
};
