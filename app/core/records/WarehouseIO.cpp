#include "core/records/WarehouseIO.h"

#include "core/format/PersianFormat.h"
#include "core/records/JsonObjectReader.h"

#include <cmath>

qint64 WarehouseIO::lineTotal(qint64 price, double amount)
{
    // Quantities carry few decimals; rounding the product to a millionth
    // first keeps 114.99999999999999 from truncating to 114.
    const double product = std::round(static_cast<double>(price) * amount * 1e6) / 1e6;
    return static_cast<qint64>(std::trunc(product));
}

std::optional<WarehouseIO> WarehouseIO::fromJson(const QJsonValue &json)
{
    using namespace Qt::StringLiterals;
    JsonObjectReader reader(json);
    WarehouseIO io;
    io.id = reader.requiredText("id"_L1);
    io.commodity = reader.requiredText("commodity"_L1);
    io.amount = reader.requiredNumber("amount"_L1);
    io.price = reader.requiredInteger("price"_L1);
    io.date = reader.requiredDateText("date"_L1).value_or(QDateTime::currentDateTime());
    io.accountPartyName = reader.optionalText("accountPartyName"_L1);
    io.bookName = reader.optionalText("bookName"_L1);
    io.unit = reader.optionalText("unit"_L1);
    io.imageId = reader.optionalText("imageId"_L1);
    io.imageType = reader.optionalText("imageType"_L1);
    io.description = reader.optionalText("description"_L1);
    io.type = directionFromWire<WarehouseIOType>(reader.textOrEmpty("type"_L1));
    // A line whose total is beyond 64 bits cannot be held: refused rather
    // than converted, which would be undefined.
    if (!reader.ok() || !(std::fabs(static_cast<double>(io.price) * io.amount) < 0x1p63))
        return std::nullopt;
    io.total = lineTotal(io.price, io.amount);
    io.priceRial = io.price * 10;
    io.dateText = formatJalaliLongDate(io.date);
    io.timeText = formatTime(io.date);
    return io;
}
