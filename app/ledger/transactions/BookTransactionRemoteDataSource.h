#pragma once

#include "core/network/ApiError.h"
#include "core/records/BookTransaction.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The fields of an entry as they travel in the create and edit bodies.
struct BookTransactionFields {
    std::optional<QString> imageFile; // a picked photo, sent as image/jpg
    QString description;
    QString ioType; // "in" or "out"
    QString accountParty;
    qint64 cost = 0; // Rial
    std::optional<QString> date; // local ISO-8601; none sends an empty field
    QString book;
    std::optional<QString> type; // create only: the transfer kind
    std::optional<bool> sendNotificationSms; // create only
    std::optional<QString> bank;
    std::optional<QJsonArray> commodities; // sent only when not empty
    bool removeImage = false; // edit only, sent only when true
};

// The entry calls of the REST service, one request each.
class BookTransactionRemoteDataSource {
public:
    virtual ~BookTransactionRemoteDataSource() = default;

    virtual QCoro::Task<Remote<BookTransactionList>> fetchTransactions(QString bookId) = 0;
    virtual QCoro::Task<Remote<BookTransactionList>> fetchPartyTransactionsRequest(
        QString bookId, QString partyId)
        = 0;
    virtual QCoro::Task<Remote<BookTransaction>> postTransaction(BookTransactionFields fields) = 0;
    virtual QCoro::Task<Remote<BookTransaction>> patchTransaction(
        QString entryId, BookTransactionFields fields)
        = 0;
    virtual QCoro::Task<Remote<BookTransaction>> deleteTransactionRequest(QString bookId, QString entryId)
        = 0;
};
