/*
 * Turns a typed amount into a positive number or the message to show: blank text is sorted out
 * first, then the cleaned text is parsed and range-checked.
 */
#include "core/entries/EntryAmount.h"

#include "core/format/PersianFormat.h"
#include "core/format/WholeNumber.h"

std::expected<qint64, QString> parseEntryAmount(const QString &amountText, bool hasInvoiceLines)
{
    // With invoice lines a blank text goes on to the parser, so it is never reported as missing.
    if (amountText.trimmed().isEmpty() && !hasInvoiceLines)
        return std::unexpected(EntryAmountTexts::missing);
    const auto value
        = parseWholeNumber(toEnglishDigits(QString(amountText).remove(QLatin1Char(','))).trimmed());
    if (!value || *value <= 0)
        return std::unexpected(EntryAmountTexts::invalid);
    return *value;
}
