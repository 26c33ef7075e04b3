/*
 * Sends each book call as one request to the same path and reads every reply, the one to a delete
 * included, as a Book. The fields travel in a JSON body and the id in the query, so a post has
 * only a body, a delete only a query, and a patch both.
 */
#include "ledger/books/BookRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"

#include <QJsonObject>

namespace {
const QString bookPath = QStringLiteral("book");

// All three fields are written even when empty, so a patch sends the full set and not just what
// changed.
QJsonObject bookBody(const QString &currency, const QString &description, const QString &name)
{
    return {
        { QStringLiteral("name"), name },
        { QStringLiteral("description"), description },
        { QStringLiteral("currency"), currency },
    };
}

QueryParams idQuery(const QString &id)
{
    return { { QStringLiteral("id"), id } };
}
} // namespace

BookRemoteDataSourceImpl::BookRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<Book>> BookRemoteDataSourceImpl::postBook(
    QString currency, QString description, QString name)
{
    // This copy lives in the coroutine frame and keeps the client alive across the await, even if
    // this object is destroyed meanwhile.
    auto client = m_client;
    const HttpResult reply = co_await client->post(bookPath, bookBody(currency, description, name));
    co_return readRemote(reply, &bookFromJson);
}

QCoro::Task<Remote<Book>> BookRemoteDataSourceImpl::patchBook(
    QString id, QString currency, QString description, QString name)
{
    auto client = m_client;
    QueryParams query = idQuery(id);
    const HttpResult reply
        = co_await client->patch(bookPath, std::move(query), bookBody(currency, description, name));
    co_return readRemote(reply, &bookFromJson);
}

QCoro::Task<Remote<Book>> BookRemoteDataSourceImpl::deleteBookRequest(QString id)
{
    auto client = m_client;
    QueryParams query = idQuery(id);
    const HttpResult reply = co_await client->del(bookPath, std::move(query));
    co_return readRemote(reply, &bookFromJson);
}
