/*
 * Declares the implementation of the bank calls that works over an `ApiHttpClient`, one coroutine
 * for each request.
 */
#pragma once

#include "banking/accounts/BankRemoteDataSource.h"

class ApiHttpClient;

class BankRemoteDataSourceImpl : public BankRemoteDataSource {
public:
    /* The client must not be null, as the calls use it unchecked. */
    explicit BankRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    QCoro::Task<Remote<BankAccountList>> fetchBanksRequest() override;
    QCoro::Task<Remote<BankAccount>> postBankAccount(
        QString name, QString description, std::optional<qint64> balance) override;
    QCoro::Task<Remote<BankAccount>> patchBankAccount(QString id, QString description, QString name) override;
    QCoro::Task<Remote<BankAccount>> deleteBankAccountRequest(QString id) override;
    QCoro::Task<Remote<BankTransactionList>> fetchBankTransactionsRequest(QString accountId) override;
    QCoro::Task<Remote<BankTransaction>> postBankTransaction(NewBankTransaction transaction) override;
    QCoro::Task<Remote<BankTransaction>> deleteBankTransactionRequest(
        QString accountId, QString transactionId) override;

private:
    /* Shared rather than owned alone, so that each running call can hold its own reference. */
    std::shared_ptr<ApiHttpClient> m_client;
};
