/*
 * Reads typed quantities and prices into numbers, or gives the message that refuses them. The
 * parsers expect text that cleanText() has already been through; readMovement() runs both steps
 * for its two fields and then checks that the product fits.
 */
#include "goods/commodities/CommodityNumbers.h"

#include "core/format/PersianFormat.h"
#include "core/format/WholeNumber.h"
#include "core/records/Money.h"
#include "core/records/WarehouseIO.h"

#include <QRegularExpression>
#include <cmath>

namespace CommodityNumbers {

QString cleanText(const QString &typed)
{
    return toEnglishDigits(typed).remove(QLatin1Char(',')).trimmed();
}

std::optional<qint64> parseWhole(const QString &clean)
{
    return parseWholeNumber(clean);
}

std::optional<double> parseQuantity(const QString &clean)
{
    if (const auto whole = parseWholeNumber(clean))
        return static_cast<double>(*whole);
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+)$"));
    if (!decimal.match(clean).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = clean.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::expected<std::pair<double, qint64>, QString> readMovement(
    const QString &quantityText, const QString &priceText)
{
    using namespace CommodityTexts;
    // The price is checked first, so two empty fields give priceMissing.
    if (priceText.trimmed().isEmpty())
        return std::unexpected(priceMissing);
    const std::optional<qint64> price = parseWhole(cleanText(priceText));
    if (!price || *price <= 0)
        return std::unexpected(priceInvalid);
    if (quantityText.trimmed().isEmpty())
        return std::unexpected(quantityMissing);
    const std::optional<double> quantity = parseQuantity(cleanText(quantityText));
    if (!quantity || *quantity <= 0)
        return std::unexpected(quantityInvalid);
    // The movement's total and the Rial copies must be held too, or the
    // stored movement could not be read back.
    const std::optional<qint64> total = WarehouseIO::lineTotal(*price, *quantity);
    if (!total || !rialOf(*total) || !rialOf(*price))
        return std::unexpected(priceInvalid);
    return std::pair { *quantity, *price };
}

qint64 wholeStockValue(double value)
{
    // 2999.9999999 becomes 300000 cents and so 3000, while -12.5 becomes -1250 and so -12.
    const double cents = std::round(value * 100.0);
    // Written as a negated "less than" so that NaN, which fails every ordering comparison, also
    // returns 0. Casting NaN or anything from 2^63 up to qint64 would be undefined.
    if (!(std::fabs(cents) < 0x1p63))
        return 0;
    // Integer division drops the fraction toward zero.
    return static_cast<qint64>(cents) / 100;
}

} // namespace CommodityNumbers
