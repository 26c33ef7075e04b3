#pragma once

#include "banking/accounts/BankRemoteDataSource.h"

#include <QCoro/QCoroTask>

// The bank calls as results with a Persian failure message.
class BankRepository {
public:
    virtual ~BankRepository() = default;

    virtual QCoro::Task<Result<BankAccountList>> fetchBanks() = 0;
    virtual QCoro::Task<Result<BankAccount>> createBankAccount(
        std::optional<qint64> balance, QString description, QString name)
        = 0;
    virtual QCoro::Task<Result<BankAccount>> editBankAccount(QString id, QString description, QString name)
        = 0;
    virtual QCoro::Task<Result<BankAccount>> deleteBankAccount(QString id) = 0;
    // The account's transactions in the reverse of the service's order.
    virtual QCoro::Task<Result<BankTransactionList>> fetchBankTransactions(QString accountId) = 0;
    virtual QCoro::Task<Result<BankTransaction>> addBankTransaction(NewBankTransaction transaction) = 0;
    virtual QCoro::Task<Result<BankTransaction>> deleteBankTransaction(
        QString accountId, QString transactionId)
        = 0;
};

namespace BankTexts {
// What a failed account creation says when the service gave no reason.
inline const QString duplicateAccountName
    = QStringLiteral("بانک با این نام قبلا ثبت شده، نام دیگری انتخاب کنید");
} // namespace BankTexts
