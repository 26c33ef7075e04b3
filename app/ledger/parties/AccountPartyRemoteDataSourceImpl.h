/*
 * Declares the HTTP implementation of the party and note calls. The methods take their texts by
 * value, so a suspended call owns its arguments and doesn't depend on the caller's strings.
 */
#pragma once

#include "ledger/parties/AccountPartyRemoteDataSource.h"

class ApiHttpClient;

class AccountPartyRemoteDataSourceImpl : public AccountPartyRemoteDataSource {
public:
    explicit AccountPartyRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    QCoro::Task<Remote<AccountPartyList>> fetchParties(QString bookId) override;
    QCoro::Task<Remote<AccountParty>> postParty(QString bookId, QString name, QString phone) override;
    QCoro::Task<Remote<AccountParty>> patchParty(
        QString partyId, QString bookId, QString name, QString phone) override;
    QCoro::Task<Remote<AccountParty>> deletePartyRequest(QString partyId) override;
    QCoro::Task<Remote<AccountPartyNoteList>> fetchNotesRequest(QString partyId) override;
    QCoro::Task<Remote<AccountPartyNote>> postNote(QString partyId, QString dateText, QString text) override;
    QCoro::Task<Remote<AccountPartyNote>> deleteNoteRequest(QString noteId) override;

private:
    /* Shared rather than owned alone, so a call in progress can keep its own reference. */
    std::shared_ptr<ApiHttpClient> m_client;
};
