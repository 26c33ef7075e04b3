#include "goods/invoice/InvoiceLineRules.h"

#include "core/format/PersianFormat.h"
#include "core/format/WholeNumber.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/Money.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A typed number after the dialog's clean-up: Persian digits to ASCII, every
// "," removed, surrounding blanks dropped.
QString cleanNumberText(const QString &text)
{
    return toEnglishDigits(text).remove(QLatin1Char(',')).trimmed();
}

// A whole number, or failing that a decimal one ("1.5", ".5", "2e3"), where
// "Infinity" and "NaN" also count as numbers: they fail later, on the total.
std::optional<double> parseQuantity(const QString &text)
{
    if (const auto whole = parseWholeNumber(text))
        return static_cast<double>(*whole);
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?|Infinity|NaN)$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    if (text.endsWith(QLatin1String("NaN")))
        return std::numeric_limits<double>::quiet_NaN();
    if (text.endsWith(QLatin1String("Infinity")))
        return text.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                 : std::numeric_limits<double>::infinity();
    // strtod gives infinity for a value beyond the range, as the rule wants.
    const QByteArray latin = text.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

std::optional<Commodity> findCommodity(
    const QString &id, const QList<std::shared_ptr<Commodity>> &commodities)
{
    for (const auto &commodity : commodities) {
        if (commodity && commodity->id == id)
            return *commodity;
    }
    return std::nullopt;
}

InvoiceLine storedLine(const WarehouseIO &line, Commodity commodity)
{
    return InvoiceLine::make(std::move(commodity), line.amount, line.price, line.total);
}

} // namespace

std::expected<InvoiceLine, QString> validateInvoiceLine(
    const QString &quantityText, const QString &priceText, const Commodity &commodity, BookCurrency currency)
{
    using namespace InvoiceLineTexts;
    if (quantityText.isEmpty())
        return std::unexpected(quantityMissing);
    const std::optional<double> quantity = parseQuantity(cleanNumberText(quantityText));
    // A negative quantity times a negative price would make a positive total.
    if (!quantity || std::signbit(*quantity))
        return std::unexpected(quantityInvalid);
    if (priceText.isEmpty())
        return std::unexpected(priceMissing);
    const std::optional<qint64> price = parseWholeNumber(cleanNumberText(priceText));
    if (!price || *price < 0)
        return std::unexpected(priceInvalid);

    const qint64 unitPrice = currency == BookCurrency::rial ? *price / 10 : *price;
    // The Rial copy of the unit price must be held too, whatever the total.
    if (!rialOf(unitPrice))
        return std::unexpected(lineInvalid);
    const double product = *quantity * static_cast<double>(unitPrice);
    // Totals are at most thirteen digits; anything larger (or not a number)
    // is refused before it is turned into an integer.
    if (!std::isfinite(product) || product >= 1e13)
        return std::unexpected(lineInvalid);
    const std::optional<qint64> total = WarehouseIO::lineTotal(unitPrice, *quantity);
    if (!total || *total <= 0 || QString::number(*total).size() > 13)
        return std::unexpected(lineInvalid);
    return InvoiceLine::make(commodity, *quantity, unitPrice, *total);
}

bool checkCardNumber(const PreferencesStore &preferences)
{
    return !preferences.readCardNumberPreference().isEmpty();
}

bool removeInvoiceLine(QList<InvoiceLine> &lines, const InvoiceLine &line)
{
    return lines.removeIf([&line](const InvoiceLine &l) { return l.isSameLine(line); }) > 0;
}

InvoiceLine warehouseIOToInvoiceLine(
    const WarehouseIO &line, const QList<std::shared_ptr<Commodity>> &commodities)
{
    auto commodity = findCommodity(line.commodity, commodities);
    if (!commodity) {
        commodity = Commodity::makeCommodity(QString(), InvoiceLineTexts::placeholderName,
            line.unit.value_or(QString()), QString(), 0, std::nullopt, 0);
        commodity->placeholder = true;
    }
    return storedLine(line, std::move(*commodity));
}

InvoiceLine warehouseIOToEditedInvoiceLine(
    const WarehouseIO &line, const QList<std::shared_ptr<Commodity>> &commodities)
{
    auto commodity = findCommodity(line.commodity, commodities);
    if (!commodity) {
        commodity = Commodity::makeCommodity(line.commodity, InvoiceLineTexts::removedCommodityName,
            line.unit.value_or(QString()), QString(), 0, std::nullopt, 0);
        commodity->placeholder = true;
    }
    return storedLine(line, std::move(*commodity));
}
