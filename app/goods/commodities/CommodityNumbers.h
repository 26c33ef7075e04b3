#pragma once

#include <QString>
#include <expected>
#include <optional>
#include <utility>

// How the goods forms read what the user typed: plain decimal text only
// (digits of any script, "," as a group separator), never "inf", "nan" or an
// exponent, and never a value beyond 64 bits.
namespace CommodityNumbers {

// The typed text made ASCII, its "," removed, surrounding blanks dropped.
// A "." stays: a price typed with one is refused, never read as the digits
// around it joined.
QString cleanText(const QString &typed);

// A whole number such as a price in Toman; none when the clean text is no
// plain whole number.
std::optional<qint64> parseWhole(const QString &clean);

// A quantity: a whole number, or a plain decimal ("2.5", ".5", "3."); none
// otherwise.
std::optional<double> parseQuantity(const QString &clean);

// The quantity and unit price of a stock movement, or the message that
// refuses them: both present, readable, above zero, and their product held
// in 64 bits.
std::expected<std::pair<double, qint64>, QString> readMovement(
    const QString &quantityText, const QString &priceText);

// The stock value shown, whole Toman: the exact value of a two-decimal stock
// times whole prices has at most two decimals, so it is rounded to them
// before its fraction is dropped (a sum of 2999.9999999 is 3000).
qint64 wholeStockValue(double value);

} // namespace CommodityNumbers

namespace CommodityTexts {
inline const QString nameMissing = QStringLiteral("نام کالا را وارد کنید");
inline const QString editNameMissing = QStringLiteral("نام را وارد کنید");
inline const QString unitMissing = QStringLiteral("واحد را وارد کنید");
inline const QString priceMissing = QStringLiteral("قیمت را وارد کنید");
inline const QString priceInvalid = QStringLiteral("مبلغ معتبر نیست");
inline const QString quantityMissing = QStringLiteral("مقدار را وارد کنید");
inline const QString quantityInvalid = QStringLiteral("مقدار معتبر نیست");
} // namespace CommodityTexts
