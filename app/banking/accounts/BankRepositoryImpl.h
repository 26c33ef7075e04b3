/*
 * Declares the BankRepository that works through one shared remote source; its coroutines take
 * their arguments by value, since a reference could dangle while a call is suspended.
 */
#pragma once

#include "banking/accounts/BankRepository.h"

#include <memory>

class BankRepositoryImpl : public BankRepository {
public:
    explicit BankRepositoryImpl(std::shared_ptr<BankRemoteDataSource> source);

    QCoro::Task<Result<BankAccountList>> fetchBanks() override;
    QCoro::Task<Result<BankAccount>> createBankAccount(
        std::optional<qint64> balance, QString description, QString name) override;
    QCoro::Task<Result<BankAccount>> editBankAccount(QString id, QString description, QString name) override;
    QCoro::Task<Result<BankAccount>> deleteBankAccount(QString id) override;
    QCoro::Task<Result<BankTransactionList>> fetchBankTransactions(QString accountId) override;
    QCoro::Task<Result<BankTransaction>> addBankTransaction(NewBankTransaction transaction) override;
    QCoro::Task<Result<BankTransaction>> deleteBankTransaction(
        QString accountId, QString transactionId) override;

private:
    /* Set in the constructor and not replaced later; shared, so that a running call can hold its
       own reference. */
    std::shared_ptr<BankRemoteDataSource> m_source;
};
