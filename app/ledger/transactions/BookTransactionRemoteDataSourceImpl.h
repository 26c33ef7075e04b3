/*
 * Implements the entry calls over an ApiHttpClient, with no state of its own beyond the client.
 */
#pragma once

#include "ledger/transactions/BookTransactionRemoteDataSource.h"

class ApiHttpClient;

class BookTransactionRemoteDataSourceImpl : public BookTransactionRemoteDataSource {
public:
    explicit BookTransactionRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    QCoro::Task<Remote<BookTransactionList>> fetchTransactions(QString bookId) override;
    QCoro::Task<Remote<BookTransactionList>> fetchPartyTransactionsRequest(
        QString bookId, QString partyId) override;
    QCoro::Task<Remote<BookTransaction>> postTransaction(BookTransactionFields fields) override;
    QCoro::Task<Remote<BookTransaction>> patchTransaction(
        QString entryId, BookTransactionFields fields) override;
    QCoro::Task<Remote<BookTransaction>> deleteTransactionRequest(QString bookId, QString entryId) override;

private:
    /* Shared, so that each call can hold its own reference while it waits for a reply, even if
       this object goes first. */
    std::shared_ptr<ApiHttpClient> m_client;
};
