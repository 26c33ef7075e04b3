/*
 * Decides the text and unit an amount field starts with, and the balance line and colour that go
 * with it.
 */
#include "ledger/transactions/AmountField.h"

#include "core/format/PersianFormat.h"
#include "core/theme/Theme.h"

AmountFieldStart amountFieldStart(const QVariant &prefilledRial, BookCurrency currency)
{
    bool ok = false;
    // An undefined value leaves `ok` false, so it ends as an empty start just like unreadable
    // text.
    const qint64 rial = prefilledRial.isValid() ? prefilledRial.toLongLong(&ok) : 0;
    if (!ok || rial <= 0)
        return {};
    // In a Toman book 12345 leaves a remainder of 5 and stays in Rial with the flag set; 12340
    // divides evenly and goes on to the book's own format.
    if (currency == BookCurrency::toman && rial % 10 != 0)
        return { formatAmount(rial), true };
    return { formatBookAmount(currency, rial), false };
}

QString AmountField::balanceLine(
    const AccountParty &party, Enums::BookCurrency currency, const QString &currencyText)
{
    return QStringLiteral("مانده حساب تا این مبلغ : ") + formatBookAmount(currency, party.balance)
        + QLatin1Char(' ') + currencyText;
}

QColor AmountField::balanceColor(const AccountParty &party)
{
    return Theme::statusColor(party.status);
}
