/*
 * Turns each entry call into one HTTP request and its reply into records or an error. Create, edit
 * and delete share one path and differ by HTTP method; create and edit also share the multipart
 * body that entryBody() builds. The methods are coroutines that copy the client pointer into a
 * local before they wait, and after the wait they touch only the reply, so a request under way
 * does not depend on this object staying alive.
 */
#include "ledger/transactions/BookTransactionRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/records/JsonObjectReader.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString entryPath = QStringLiteral("book/transaction");

// An absent text becomes an invalid QVariant, which keeps it distinct from a text that is present
// but empty.
QVariant textOrNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// The body of a create (with "type" and "sendNotificationSms") or an edit
// (without them). Fields that only some entries carry come last.
MultipartBody entryBody(const BookTransactionFields &fields, bool create)
{
    MultipartBody body;
    // The image field is in every body: a file when a photo was picked, else a null value. An edit
    // that drops the stored photo says so separately, with removeImage below.
    if (fields.imageFile)
        body.append(
            { QStringLiteral("image"), MultipartFile { *fields.imageFile, QStringLiteral("image/jpg") } });
    else
        body.append({ QStringLiteral("image"), QVariant() });
    body.append({ QStringLiteral("description"), QVariant(fields.description) });
    body.append({ QStringLiteral("ioType"), QVariant(fields.ioType) });
    body.append({ QStringLiteral("accountParty"), QVariant(fields.accountParty) });
    body.append({ QStringLiteral("cost"), QVariant(fields.cost) });
    body.append({ QStringLiteral("date"), textOrNull(fields.date) });
    body.append({ QStringLiteral("book"), QVariant(fields.book) });
    // On a create both keys are present even when unset, with a null value; on an edit they are
    // absent.
    if (create) {
        body.append({ QStringLiteral("type"), textOrNull(fields.type) });
        body.append({ QStringLiteral("sendNotificationSms"),
            fields.sendNotificationSms ? QVariant(*fields.sendNotificationSms) : QVariant() });
    }
    // Unlike the date, an unset bank leaves its key out altogether.
    if (fields.bank)
        body.append({ QStringLiteral("bank"), QVariant(*fields.bank) });
    // A list that is unset and one that is empty come to the same: no key is sent. Otherwise the
    // whole array travels as one text field of compact JSON.
    if (fields.commodities && !fields.commodities->isEmpty()) {
        const QByteArray lines = QJsonDocument(*fields.commodities).toJson(QJsonDocument::Compact);
        body.append({ QStringLiteral("commodities"), QVariant(QString::fromUtf8(lines)) });
    }
    if (!create && fields.removeImage)
        body.append({ QStringLiteral("removeImage"), QVariant(true) });
    return body;
}

} // namespace

BookTransactionRemoteDataSourceImpl::BookTransactionRemoteDataSourceImpl(
    std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<BookTransactionList>> BookTransactionRemoteDataSourceImpl::fetchTransactions(
    QString bookId)
{
    // This copy lives in the coroutine's frame and keeps the client alive across the co_await.
    auto client = m_client;
    QueryParams query { { QStringLiteral("id"), bookId } };
    const HttpResult reply = co_await client->get(QStringLiteral("book/transactions"), std::move(query));
    co_return readRemote(reply, &JsonObjectReader::readSharedArray<BookTransaction>);
}

QCoro::Task<Remote<BookTransactionList>> BookTransactionRemoteDataSourceImpl::fetchPartyTransactionsRequest(
    QString bookId, QString partyId)
{
    // Both ids travel in a JSON body although the request is a GET; the query stays empty.
    auto client = m_client;
    std::optional<QJsonObject> body = QJsonObject {
        { QStringLiteral("book"), bookId },
        { QStringLiteral("accountParty"), partyId },
    };
    QueryParams noQuery;
    const HttpResult reply = co_await client->get(
        QStringLiteral("accountParty/transactions"), std::move(noQuery), std::move(body));
    co_return readRemote(reply, &JsonObjectReader::readSharedArray<BookTransaction>);
}

QCoro::Task<Remote<BookTransaction>> BookTransactionRemoteDataSourceImpl::postTransaction(
    BookTransactionFields fields)
{
    auto client = m_client;
    RequestBody body = entryBody(fields, true);
    const HttpResult reply = co_await client->post(entryPath, std::move(body));
    co_return readRemote(reply, &bookTransactionFromJson);
}

QCoro::Task<Remote<BookTransaction>> BookTransactionRemoteDataSourceImpl::patchTransaction(
    QString entryId, BookTransactionFields fields)
{
    auto client = m_client;
    // The query names the entry to change, while the body carries only its fields:
    // BookTransactionFields has no entry id.
    QueryParams query { { QStringLiteral("id"), entryId } };
    RequestBody body = entryBody(fields, false);
    const HttpResult reply = co_await client->patch(entryPath, std::move(query), std::move(body));
    co_return readRemote(reply, &bookTransactionFromJson);
}

QCoro::Task<Remote<BookTransaction>> BookTransactionRemoteDataSourceImpl::deleteTransactionRequest(
    QString bookId, QString entryId)
{
    auto client = m_client;
    // As with a party's entries, the ids go in a JSON body and not in the query.
    std::optional<QJsonObject> body = QJsonObject {
        { QStringLiteral("book"), bookId },
        { QStringLiteral("id"), entryId },
    };
    QueryParams noQuery;
    const HttpResult reply = co_await client->del(entryPath, std::move(noQuery), std::move(body));
    // The reply to a delete is read as an entry too, which is how the caller gets the deleted
    // record back.
    co_return readRemote(reply, &bookTransactionFromJson);
}
