/*
 * Carries out the account and transaction operations as coroutines: each forwards its arguments to
 * the shared remote source, awaits the reply and returns it through toResult. The object holds
 * nothing but the source pointer, so the calls depend on no order among themselves.
 */
#include "banking/accounts/BankRepositoryImpl.h"

#include <algorithm>

BankRepositoryImpl::BankRepositoryImpl(std::shared_ptr<BankRemoteDataSource> source)
    : m_source(std::move(source))
{
}

QCoro::Task<Result<BankAccountList>> BankRepositoryImpl::fetchBanks()
{
    // The copy lives in the coroutine frame, so the source outlasts the suspension even if this
    // repository is destroyed while the request is under way.
    auto source = m_source;
    co_return toResult(co_await source->fetchBanksRequest());
}

QCoro::Task<Result<BankAccount>> BankRepositoryImpl::createBankAccount(
    std::optional<qint64> balance, QString description, QString name)
{
    auto source = m_source;
    // Name goes first here and last in the parameters; both texts are QString, so a swap would
    // compile unnoticed.
    co_return toResult(co_await source->postBankAccount(std::move(name), std::move(description), balance),
        BankTexts::duplicateAccountName);
}

QCoro::Task<Result<BankAccount>> BankRepositoryImpl::editBankAccount(
    QString id, QString description, QString name)
{
    auto source = m_source;
    co_return toResult(
        co_await source->patchBankAccount(std::move(id), std::move(description), std::move(name)));
}

QCoro::Task<Result<BankAccount>> BankRepositoryImpl::deleteBankAccount(QString id)
{
    auto source = m_source;
    co_return toResult(co_await source->deleteBankAccountRequest(std::move(id)));
}

QCoro::Task<Result<BankTransactionList>> BankRepositoryImpl::fetchBankTransactions(QString accountId)
{
    auto source = m_source;
    auto result = toResult(co_await source->fetchBankTransactionsRequest(std::move(accountId)));
    // A failed result holds no list to reverse and is returned as it came. Entries 1, 2, 3 leave
    // as 3, 2, 1.
    if (result)
        std::ranges::reverse(*result);
    co_return result;
}

QCoro::Task<Result<BankTransaction>> BankRepositoryImpl::addBankTransaction(NewBankTransaction transaction)
{
    auto source = m_source;
    co_return toResult(co_await source->postBankTransaction(std::move(transaction)));
}

QCoro::Task<Result<BankTransaction>> BankRepositoryImpl::deleteBankTransaction(
    QString accountId, QString transactionId)
{
    auto source = m_source;
    co_return toResult(
        co_await source->deleteBankTransactionRequest(std::move(accountId), std::move(transactionId)));
}
