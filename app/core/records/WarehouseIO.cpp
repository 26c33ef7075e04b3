#include "core/records/WarehouseIO.h"

#include "core/format/PersianFormat.h"
#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// How many decimals the quantity was typed with: those of the shortest text
// that reads back as the same number ("1.15" has two, "1e-06" six).
int typedDecimals(double amount)
{
    const QString text = QString::number(amount, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int fraction = point < 0 || point > e ? 0 : int(e - point - 1);
    return std::max(0, fraction - text.mid(e + 1).toInt());
}

} // namespace

std::optional<qint64> WarehouseIO::lineTotal(qint64 price, double amount)
{
    // The exact product has no more decimals than the quantity: rounding to
    // them drops only the binary fraction error (100 x 1.15 is 115, not 114)
    // and keeps 2.9999995 x 1 below 3.
    const int decimals = std::min(typedDecimals(amount), 30);
    const long double scale = std::pow(10.0L, decimals);
    const long double product
        = std::round(static_cast<long double>(price) * static_cast<long double>(amount) * scale) / scale;
    const long double total = std::trunc(product);
    // A total beyond 64 bits (or not a number) cannot be held.
    if (!(std::fabs(total) < 0x1p63L))
        return std::nullopt;
    return static_cast<qint64>(total);
}

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<WarehouseIO> readWarehouseIO(Reader reader)
{
    using namespace Qt::StringLiterals;
    WarehouseIO io;
    io.id = reader.requiredText("id"_L1);
    io.commodity = reader.requiredSharedText("commodity"_L1);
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
    const std::optional<qint64> total = WarehouseIO::lineTotal(io.price, io.amount);
    const std::optional<qint64> priceRial = rialOf(io.price);
    // The invoice line made from it keeps Rial copies of both.
    if (!total || !priceRial || !rialOf(*total))
        return std::nullopt;
    io.total = *total;
    io.priceRial = *priceRial;
    io.dateText = formatJalaliLongDate(io.date);
    io.timeText = formatTime(io.date);
    return io;
}

} // namespace

std::optional<WarehouseIO> WarehouseIO::fromJson(const QJsonValue &json)
{
    return readWarehouseIO(JsonObjectReader(json));
}

std::optional<WarehouseIO> WarehouseIO::fromJson(const FastJsonValue &json)
{
    return readWarehouseIO(FastObjectReader(json));
}
