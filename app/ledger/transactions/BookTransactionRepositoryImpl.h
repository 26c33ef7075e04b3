/*
 * Implements the active book's entry calls on top of a remote data source and the stored
 * preferences, and keeps no entries between calls.
 */
#pragma once

#include "ledger/transactions/BookTransactionRepository.h"

#include <memory>

class PreferencesStore;

class BookTransactionRepositoryImpl : public BookTransactionRepository {
public:
    BookTransactionRepositoryImpl(std::shared_ptr<BookTransactionRemoteDataSource> source,
        std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<Result<BookTransactionList>> fetchBookTransactions() override;
    QCoro::Task<Result<BookTransactionList>> fetchPartyTransactions(QString partyId) override;
    QCoro::Task<Result<BookTransaction>> createTransaction(BookTransactionInput input) override;
    QCoro::Task<Result<BookTransaction>> editTransaction(
        QString entryId, BookTransactionInput input) override;
    QCoro::Task<Result<BookTransaction>> deleteTransaction(QString entryId) override;

private:
    // The wire fields of an input, or the message when its amount cannot be
    // sent in Rial.
    [[nodiscard]] Result<BookTransactionFields> fieldsOf(const BookTransactionInput &input) const;

    // Shared, so that a call under way can hold the source for itself while it waits.
    std::shared_ptr<BookTransactionRemoteDataSource> m_source;
    // Asked at each call for the active book's id, and by fieldsOf() for its currency: a switch of
    // book takes effect from the next call.
    std::shared_ptr<PreferencesStore> m_preferences;
};
