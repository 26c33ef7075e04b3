/*
 * Builds warehouse goods from JSON and works out their stock value. Both fromJson overloads run
 * one reading template, which checks the fields and prices and then hands them to makeCommodity,
 * where the stock is rounded and the Rial prices are derived.
 */
#include "core/records/Commodity.h"

#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

Commodity Commodity::makeCommodity(QString id, QString name, QString unit, QString description, double amount,
    std::optional<qint64> buyPrice, qint64 sellPrice, std::optional<QString> imageId,
    std::optional<QString> imageType)
{
    Commodity commodity;
    commodity.id = std::move(id);
    commodity.name = std::move(name);
    commodity.unit = std::move(unit);
    commodity.description = std::move(description);
    commodity.amount = roundStock(amount);
    commodity.buyPrice = buyPrice;
    commodity.sellPrice = sellPrice;
    // A price of 1500 Toman is kept as 15000 Rial. The product is not checked here, so the price
    // must fit ten times over; readCommodity tests that with rialOf first.
    commodity.buyPriceRial = buyPrice.value_or(0) * 10;
    commodity.sellPriceRial = sellPrice * 10;
    commodity.imageId = std::move(imageId);
    commodity.imageType = std::move(imageType);
    return commodity;
}

double Commodity::roundStock(double amount)
{
    bool ok = false;
    // Fixed notation with two decimals: 2.346 becomes "2.35" and is read back as 2.35.
    const double rounded = QString::number(amount, 'f', 2).toDouble(&ok);
    return ok ? rounded : 0.0;
}

double Commodity::stockValueShare() const
{
    // Without a buy price the sell price stands in: 2.5 units selling at 2000 count as 5000. A buy
    // price of 0 is still a price and gives 0.
    return amount * static_cast<double>(buyPrice.value_or(sellPrice));
}

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<Commodity> readCommodity(Reader reader)
{
    using namespace Qt::StringLiterals;
    QString id = reader.requiredText("id"_L1);
    QString name = reader.requiredText("name"_L1);
    QString unit = reader.requiredText("unit"_L1);
    QString description = reader.optionalText("description"_L1, {});
    const double amount = reader.requiredNumber("amount"_L1);
    // Read without a default, so that a missing buy price stays distinct from 0.
    const std::optional<qint64> buyPrice = reader.optionalInteger("buyPrice"_L1);
    const qint64 sellPrice = reader.optionalInteger("sellPrice"_L1, 0);
    std::optional<QString> imageId = reader.optionalText("imageId"_L1);
    std::optional<QString> imageType = reader.optionalText("imageType"_L1);
    // Prices whose Rial copies cannot be held make the reply unreadable.
    if (!reader.ok() || !rialOf(buyPrice.value_or(0)) || !rialOf(sellPrice))
        return std::nullopt;
    return Commodity::makeCommodity(std::move(id), std::move(name), std::move(unit), std::move(description),
        amount, buyPrice, sellPrice, std::move(imageId), std::move(imageType));
}

} // namespace

std::optional<Commodity> Commodity::fromJson(const QJsonValue &json)
{
    return readCommodity(JsonObjectReader(json));
}

std::optional<Commodity> Commodity::fromJson(const FastJsonValue &json)
{
    return readCommodity(FastObjectReader(json));
}
