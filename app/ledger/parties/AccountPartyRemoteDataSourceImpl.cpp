/*
 * Makes the party and note calls over the shared HTTP client. Each method builds a query, a JSON
 * body or both, awaits one request and passes the reply with a parser to readRemote, which yields
 * the Remote value. Parties and notes use separate paths, and the order of a list is left as it
 * comes.
 */
#include "ledger/parties/AccountPartyRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/records/JsonObjectReader.h"

#include <QJsonObject>

namespace {

const QString partyPath = QStringLiteral("accountParty");
const QString notePath = QStringLiteral("accountParty/note");

// The key is the same for each call, but the path decides whose id it is: the book's for book/ap,
// the party's for reading notes, and the note's when one is deleted.
QueryParams idQuery(const QString &id)
{
    return { { QStringLiteral("id"), id } };
}

} // namespace

AccountPartyRemoteDataSourceImpl::AccountPartyRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<AccountPartyList>> AccountPartyRemoteDataSourceImpl::fetchParties(QString bookId)
{
    // The frame's own copy keeps the client alive during the request, even if this data source is
    // destroyed meanwhile. The other methods do the same.
    auto client = m_client;
    const HttpResult reply = co_await client->get(QStringLiteral("book/ap"), idQuery(bookId));
    co_return readRemote(reply, &JsonObjectReader::readSharedArray<AccountParty>);
}

QCoro::Task<Remote<AccountParty>> AccountPartyRemoteDataSourceImpl::postParty(
    QString bookId, QString name, QString phone)
{
    auto client = m_client;
    RequestBody body = QJsonObject {
        { QStringLiteral("name"), name },
        { QStringLiteral("bookId"), bookId },
        { QStringLiteral("phoneNumber"), phone },
    };
    const HttpResult reply = co_await client->post(partyPath, std::move(body));
    co_return readRemote(reply, &accountPartyFromJson);
}

QCoro::Task<Remote<AccountParty>> AccountPartyRemoteDataSourceImpl::patchParty(
    QString partyId, QString bookId, QString name, QString phone)
{
    auto client = m_client;
    // The party to change is named in the query, the new values in the body. The book goes under
    // "book" here, whereas postParty sends it as "bookId".
    RequestBody body = QJsonObject {
        { QStringLiteral("name"), name },
        { QStringLiteral("phoneNumber"), phone },
        { QStringLiteral("book"), bookId },
    };
    const HttpResult reply = co_await client->patch(partyPath, idQuery(partyId), std::move(body));
    co_return readRemote(reply, &accountPartyFromJson);
}

QCoro::Task<Remote<AccountParty>> AccountPartyRemoteDataSourceImpl::deletePartyRequest(QString partyId)
{
    auto client = m_client;
    const HttpResult reply = co_await client->del(partyPath, idQuery(partyId));
    co_return readRemote(reply, &accountPartyFromJson);
}

QCoro::Task<Remote<AccountPartyNoteList>> AccountPartyRemoteDataSourceImpl::fetchNotesRequest(QString partyId)
{
    auto client = m_client;
    const HttpResult reply = co_await client->get(notePath, idQuery(partyId));
    co_return readRemote(reply, &JsonObjectReader::readArray<AccountPartyNote>);
}

QCoro::Task<Remote<AccountPartyNote>> AccountPartyRemoteDataSourceImpl::postNote(
    QString partyId, QString dateText, QString text)
{
    auto client = m_client;
    // The date is sent as the text it was given, with no parsing or check here.
    RequestBody body = QJsonObject {
        { QStringLiteral("text"), text },
        { QStringLiteral("accountParty"), partyId },
        { QStringLiteral("date"), dateText },
    };
    const HttpResult reply = co_await client->post(notePath, std::move(body));
    co_return readRemote(reply, &AccountPartyNote::fromJson);
}

QCoro::Task<Remote<AccountPartyNote>> AccountPartyRemoteDataSourceImpl::deleteNoteRequest(QString noteId)
{
    auto client = m_client;
    const HttpResult reply = co_await client->del(notePath, idQuery(noteId));
    co_return readRemote(reply, &AccountPartyNote::fromJson);
}
