/*
 * Builds the HTTP requests for bank accounts and their transactions and reads each reply into
 * records. Every method follows the same path: copy the client pointer, prepare query and body,
 * await the call, then let `readRemote` turn the reply into a value or an error. No state is kept
 * between calls apart from the shared client.
 */
#include "banking/accounts/BankRemoteDataSourceImpl.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/records/JsonObjectReader.h"

#include <QJsonObject>

namespace {
// Listing, creating, editing and deleting accounts all use this path; the HTTP method tells them
// apart.
const QString bankPath = QStringLiteral("bank");
const QString bankTransactionPath = QStringLiteral("bank/transaction");

QueryParams idQuery(const QString &id)
{
    return { { QStringLiteral("id"), id } };
}
} // namespace

BankRemoteDataSourceImpl::BankRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<BankAccountList>> BankRemoteDataSourceImpl::fetchBanksRequest()
{
    // The copy in the coroutine's frame keeps the client alive until the reply is read, even if
    // this object is destroyed during the await. The other methods do the same.
    auto client = m_client;
    const HttpResult reply = co_await client->get(bankPath);
    co_return readRemote(reply, &JsonObjectReader::readSharedArray<BankAccount>);
}

// The balance key is present in every request: a missing balance is sent as JSON null, so it stays
// distinct from an opening balance of 0.
QCoro::Task<Remote<BankAccount>> BankRemoteDataSourceImpl::postBankAccount(
    QString name, QString description, std::optional<qint64> balance)
{
    auto client = m_client;
    QJsonObject body {
        { QStringLiteral("name"), name },
        { QStringLiteral("description"), description },
        { QStringLiteral("balance"), balance ? QJsonValue(*balance) : QJsonValue(QJsonValue::Null) },
    };
    const HttpResult reply = co_await client->post(bankPath, std::move(body));
    co_return readRemote(reply, &bankAccountFromJson);
}

// The id travels in the query and the new values in the body. Both name and description are sent
// even if only one changed.
QCoro::Task<Remote<BankAccount>> BankRemoteDataSourceImpl::patchBankAccount(
    QString id, QString description, QString name)
{
    auto client = m_client;
    QJsonObject body { { QStringLiteral("name"), name }, { QStringLiteral("description"), description } };
    QueryParams query = idQuery(id);
    const HttpResult reply = co_await client->patch(bankPath, std::move(query), std::move(body));
    co_return readRemote(reply, &bankAccountFromJson);
}

// The reply is read as an account record, which gives callers the deleted account.
QCoro::Task<Remote<BankAccount>> BankRemoteDataSourceImpl::deleteBankAccountRequest(QString id)
{
    auto client = m_client;
    QueryParams query = idQuery(id);
    const HttpResult reply = co_await client->del(bankPath, std::move(query));
    co_return readRemote(reply, &bankAccountFromJson);
}

QCoro::Task<Remote<BankTransactionList>> BankRemoteDataSourceImpl::fetchBankTransactionsRequest(
    QString accountId)
{
    auto client = m_client;
    QueryParams query = idQuery(accountId);
    // The plural path serves the list; `bankTransactionPath` is for single transactions.
    const HttpResult reply = co_await client->get(QStringLiteral("bank/transactions"), std::move(query));
    co_return readRemote(reply, &JsonObjectReader::readSharedArray<BankTransaction>);
}

// Sent as a multipart form so that a photo can go along with the fields. The image part is present
// either way, with an empty value when no photo was picked.
QCoro::Task<Remote<BankTransaction>> BankRemoteDataSourceImpl::postBankTransaction(
    NewBankTransaction transaction)
{
    auto client = m_client;
    MultipartBody body;
    if (transaction.imageFile)
        body.append({ QStringLiteral("image"),
            MultipartFile { *transaction.imageFile, uploadContentType(*transaction.imageFile) } });
    else
        body.append({ QStringLiteral("image"), QVariant() });
    body.append({ QStringLiteral("description"), QVariant(transaction.description) });
    body.append({ QStringLiteral("ioType"), QVariant(transaction.ioType) });
    body.append({ QStringLiteral("cost"), QVariant(transaction.cost) });
    body.append({ QStringLiteral("type"), QVariant(transaction.type) });
    body.append({ QStringLiteral("date"), QVariant(transaction.dateText) });
    body.append({ QStringLiteral("bank"), QVariant(transaction.accountId) });
    const HttpResult reply = co_await client->post(bankTransactionPath, std::move(body));
    co_return readRemote(reply, &bankTransactionFromJson);
}

// The transaction is named in the query and its account in the body, so this DELETE carries both.
QCoro::Task<Remote<BankTransaction>> BankRemoteDataSourceImpl::deleteBankTransactionRequest(
    QString accountId, QString transactionId)
{
    auto client = m_client;
    QJsonObject body { { QStringLiteral("bank"), accountId } };
    QueryParams query = idQuery(transactionId);
    const HttpResult reply = co_await client->del(bankTransactionPath, std::move(query), std::move(body));
    co_return readRemote(reply, &bankTransactionFromJson);
}
