/*
 * Sends the goods calls to two REST paths and turns each reply into a record or an error. The
 * methods share one course: build the query or body, await the request, then give the reply to
 * readRemote() with the parser for the expected record. Creating and editing a commodity use a
 * multipart form, which can carry a photo, while a movement's data goes as JSON.
 */
#include "goods/commodities/CommodityRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/records/JsonObjectReader.h"

#include <QJsonObject>

namespace {
const QString commodityPath = QStringLiteral("commodity");
const QString movementPath = QStringLiteral("warehouse/io");

// The id is the commodity's in most calls, but the movement's when a movement is deleted.
QueryParams idQuery(const QString &id)
{
    return { { QStringLiteral("id"), id } };
}

// A none value travels as empty text.
template <typename T>
QVariant orNone(const std::optional<T> &value)
{
    // None gives an invalid QVariant rather than a zero, so a missing price stays distinct from a
    // price of 0.
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The form has an image field with or without a file; without one it holds the same none value
// that orNone() gives.
MultipartField imageField(const std::optional<QString> &file)
{
    if (file)
        return { QStringLiteral("image"), MultipartFile { *file, QStringLiteral("image/jpg") } };
    return { QStringLiteral("image"), QVariant() };
}
} // namespace

CommodityRemoteDataSourceImpl::CommodityRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<Remote<Commodity>> CommodityRemoteDataSourceImpl::postCommodity(NewCommodity commodity)
{
    // The coroutine holds its own share of the client, so the client outlives the request even if
    // this data source is destroyed while the reply is awaited. The other calls do the same.
    auto client = m_client;
    MultipartBody body;
    body.append(imageField(commodity.imageFile));
    body.append({ QStringLiteral("name"), QVariant(commodity.name) });
    body.append({ QStringLiteral("description"), orNone(commodity.description) });
    body.append({ QStringLiteral("unit"), QVariant(commodity.unit) });
    body.append({ QStringLiteral("amount"), orNone(commodity.amount) });
    body.append({ QStringLiteral("sellPrice"), orNone(commodity.sellPrice) });
    body.append({ QStringLiteral("buyPrice"), orNone(commodity.buyPrice) });
    const HttpResult reply = co_await client->post(commodityPath, std::move(body));
    co_return readRemote(reply, &commodityFromJson);
}

QCoro::Task<Remote<Commodity>> CommodityRemoteDataSourceImpl::patchCommodity(EditedCommodity commodity)
{
    auto client = m_client;
    MultipartBody body;
    // With no newly picked file the image goes as none, so an edit that keeps the stored photo
    // sends no picture.
    body.append(imageField(commodity.imageFile));
    body.append({ QStringLiteral("name"), QVariant(commodity.name) });
    body.append({ QStringLiteral("description"), QVariant(commodity.description) });
    body.append({ QStringLiteral("unit"), QVariant(commodity.unit) });
    // An edit never changes the stock.
    body.append({ QStringLiteral("amount"), QVariant() });
    body.append({ QStringLiteral("sellPrice"), orNone(commodity.sellPrice) });
    QueryParams query = idQuery(commodity.id);
    const HttpResult reply = co_await client->patch(commodityPath, std::move(query), std::move(body));
    co_return readRemote(reply, &commodityFromJson);
}

QCoro::Task<Remote<Commodity>> CommodityRemoteDataSourceImpl::deleteCommodityRequest(QString id)
{
    auto client = m_client;
    // The query alone says which commodity to delete; this call has no body.
    QueryParams query = idQuery(id);
    const HttpResult reply = co_await client->del(commodityPath, std::move(query));
    co_return readRemote(reply, &commodityFromJson);
}

QCoro::Task<Remote<WarehouseIOList>> CommodityRemoteDataSourceImpl::fetchWarehouseIORequest(
    QString commodityId)
{
    auto client = m_client;
    // The path is the movements' one, yet this id is the commodity's: the call asks for the
    // movements of one commodity.
    QueryParams query = idQuery(commodityId);
    const HttpResult reply = co_await client->get(movementPath, std::move(query));
    co_return readRemote(reply, &JsonObjectReader::readArray<WarehouseIO>);
}

QCoro::Task<Remote<WarehouseIO>> CommodityRemoteDataSourceImpl::postWarehouseIO(NewWarehouseIO movement)
{
    auto client = m_client;
    // The type travels as a word, "in" for an income and "out" for anything else. The commodity is
    // named in the body, so this call needs no query.
    QJsonObject body {
        { QStringLiteral("amount"), movement.amount },
        { QStringLiteral("price"), movement.price },
        { QStringLiteral("type"),
            movement.type == WarehouseIOType::income ? QStringLiteral("in") : QStringLiteral("out") },
        { QStringLiteral("commodity"), movement.commodityId },
        { QStringLiteral("description"), movement.description },
    };
    const HttpResult reply = co_await client->post(movementPath, std::move(body));
    co_return readRemote(reply, &warehouseIOFromJson);
}

QCoro::Task<Remote<WarehouseIO>> CommodityRemoteDataSourceImpl::deleteWarehouseIORequest(
    QString commodityId, QString movementId)
{
    auto client = m_client;
    // Two ids travel apart here: the commodity's in the body and the movement's in the query. Both
    // are plain QStrings, so the compiler would not notice them swapped.
    QJsonObject body { { QStringLiteral("commodity"), commodityId } };
    QueryParams query = idQuery(movementId);
    const HttpResult reply = co_await client->del(movementPath, std::move(query), std::move(body));
    co_return readRemote(reply, &warehouseIOFromJson);
}
