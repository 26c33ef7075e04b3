/*
 * Turns a book's currency into its Persian word and back, with both directions sharing the same
 * Toman text.
 */
#include "core/records/Enums.h"

namespace {
const QString rialText = QStringLiteral("ریال");
const QString tomanText = QStringLiteral("تومان");
} // namespace

QString toWire(BookCurrency currency)
{
    return currency == BookCurrency::toman ? tomanText : rialText;
}

BookCurrency bookCurrencyFromWire(const QString &text)
{
    return text == tomanText ? BookCurrency::toman : BookCurrency::rial;
}
