#pragma once

#include "core/network/ApiError.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// A deposit or withdrawal to record on a bank account; always Rial.
struct NewBankTransaction {
    QString accountId;
    qint64 cost = 0;
    QString dateText; // local ISO-8601
    QString description;
    std::optional<QString> imageFile; // a picked photo, sent under its own image type
    QString ioType; // "in" or "out"
    QString type; // the transfer kind
};

using BankAccountList = QList<std::shared_ptr<BankAccount>>;
using BankTransactionList = QList<std::shared_ptr<BankTransaction>>;

// The bank calls of the REST service, one request each.
class BankRemoteDataSource {
public:
    virtual ~BankRemoteDataSource() = default;

    virtual QCoro::Task<Remote<BankAccountList>> fetchBanksRequest() = 0;
    virtual QCoro::Task<Remote<BankAccount>> postBankAccount(
        QString name, QString description, std::optional<qint64> balance)
        = 0;
    virtual QCoro::Task<Remote<BankAccount>> patchBankAccount(QString id, QString description, QString name)
        = 0;
    virtual QCoro::Task<Remote<BankAccount>> deleteBankAccountRequest(QString id) = 0;
    virtual QCoro::Task<Remote<BankTransactionList>> fetchBankTransactionsRequest(QString accountId) = 0;
    virtual QCoro::Task<Remote<BankTransaction>> postBankTransaction(NewBankTransaction transaction) = 0;
    virtual QCoro::Task<Remote<BankTransaction>> deleteBankTransactionRequest(
        QString accountId, QString transactionId)
        = 0;
};
