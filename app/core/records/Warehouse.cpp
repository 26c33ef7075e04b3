#include "core/records/Warehouse.h"

#include "core/records/JsonObjectReader.h"

std::optional<Warehouse> Warehouse::fromJson(const QJsonValue &json)
{
    using namespace Qt::StringLiterals;
    JsonObjectReader reader(json);
    Warehouse warehouse;
    // The list must be there, unlike the other list keys.
    reader.requiredArray("commodities"_L1);
    warehouse.commodities = reader.sharedList<Commodity>("commodities"_L1);
    reader.requiredText("id"_L1);
    if (!reader.ok())
        return std::nullopt;
    for (const auto &commodity : std::as_const(warehouse.commodities))
        warehouse.stockValue += commodity->stockValueShare();
    return warehouse;
}
