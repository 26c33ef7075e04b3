#pragma once

#include "core/network/ApiError.h"
#include "core/records/AccountParty.h"
#include "core/records/AccountPartyNote.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

using AccountPartyNoteList = QList<AccountPartyNote>;

// The account-party and note calls of the REST service, one request each.
class AccountPartyRemoteDataSource {
public:
    virtual ~AccountPartyRemoteDataSource() = default;

    // A book's parties in the reply's order.
    virtual QCoro::Task<Remote<AccountPartyList>> fetchParties(QString bookId) = 0;
    virtual QCoro::Task<Remote<AccountParty>> postParty(QString bookId, QString name, QString phone) = 0;
    virtual QCoro::Task<Remote<AccountParty>> patchParty(
        QString partyId, QString bookId, QString name, QString phone)
        = 0;
    virtual QCoro::Task<Remote<AccountParty>> deletePartyRequest(QString partyId) = 0;
    // The party's notes in the reply's order.
    virtual QCoro::Task<Remote<AccountPartyNoteList>> fetchNotesRequest(QString partyId) = 0;
    virtual QCoro::Task<Remote<AccountPartyNote>> postNote(QString partyId, QString dateText, QString text)
        = 0;
    virtual QCoro::Task<Remote<AccountPartyNote>> deleteNoteRequest(QString noteId) = 0;
};
