#include "core/records/Warehouse.h"

#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"

#include <cmath>

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<Warehouse> readWarehouse(Reader reader)
{
    using namespace Qt::StringLiterals;
    Warehouse warehouse;
    // The list must be there, unlike the other list keys.
    reader.requiredArray("commodities"_L1);
    warehouse.commodities = reader.template sharedList<Commodity>("commodities"_L1);
    reader.requiredText("id"_L1);
    if (!reader.ok())
        return std::nullopt;
    for (const auto &commodity : std::as_const(warehouse.commodities))
        warehouse.moveShare(0, commodity->stockValueShare());
    return warehouse;
}

} // namespace

void Warehouse::moveShare(double before, double after)
{
    stockValue = std::round((stockValue + after - before) * 100.0) / 100.0;
}

std::optional<Warehouse> Warehouse::fromJson(const QJsonValue &json)
{
    return readWarehouse(JsonObjectReader(json));
}

std::optional<Warehouse> Warehouse::fromJson(const FastJsonValue &json)
{
    return readWarehouse(FastObjectReader(json));
}
