#pragma once

#include "ledger/transactions/BookTransactionRemoteDataSource.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>

// An entry as a form gives it to be created or edited.
struct BookTransactionInput {
    QString partyId;
    std::optional<QString> bankId;
    std::optional<QJsonArray> commodities; // the lines' wire maps, in line order
    qint64 amount = 0; // as typed: Toman in a Toman book, else Rial
    bool amountInRial = false; // Rial whatever the book's currency
    std::optional<QString> dateText; // local ISO-8601; an edit may leave it out
    QString description;
    std::optional<QString> imageFile;
    bool removeImage = false; // edit only: the stored photo goes
    QString ioType; // "in" or "out"
    std::optional<bool> sendNotificationSms; // create only
    std::optional<QString> transferType; // create only
};

// The entry calls of the active book (the preference "activeBook", read at
// each call), as results with a Persian failure message.
class BookTransactionRepository {
public:
    virtual ~BookTransactionRepository() = default;

    // The active book's entries in the reverse of the service's order.
    virtual QCoro::Task<Result<BookTransactionList>> fetchBookTransactions() = 0;
    // One party's entries, newest first.
    virtual QCoro::Task<Result<BookTransactionList>> fetchPartyTransactions(QString partyId) = 0;
    // Sends the amount in Rial; on success keeps a local copy of the photo.
    // The session's SMS credit is the store's: it lowers it when it applies
    // an entry created with a notification SMS.
    virtual QCoro::Task<Result<BookTransaction>> createTransaction(BookTransactionInput input) = 0;
    virtual QCoro::Task<Result<BookTransaction>> editTransaction(QString entryId, BookTransactionInput input)
        = 0;
    // The deleted entry as the service returned it.
    virtual QCoro::Task<Result<BookTransaction>> deleteTransaction(QString entryId) = 0;
};
