#include "ledger/transactions/AmountField.h"

#include "core/format/PersianFormat.h"

AmountFieldStart amountFieldStart(const QVariant &prefilledRial, BookCurrency currency)
{
    bool ok = false;
    const qint64 rial = prefilledRial.isValid() ? prefilledRial.toLongLong(&ok) : 0;
    if (!ok || rial <= 0)
        return {};
    if (currency == BookCurrency::toman && rial % 10 != 0)
        return { formatAmount(rial), true };
    return { formatBookAmount(currency, rial), false };
}

QString AmountField::startText(const QVariant &prefilledRial, Enums::BookCurrency currency)
{
    return amountFieldStart(prefilledRial, currency).text;
}

bool AmountField::startsInRial(const QVariant &prefilledRial, Enums::BookCurrency currency)
{
    return amountFieldStart(prefilledRial, currency).inRial;
}

QString AmountField::balanceLine(
    const AccountParty &party, Enums::BookCurrency currency, const QString &currencyText)
{
    return QStringLiteral("مانده حساب تا این مبلغ : ") + formatBookAmount(currency, party.balance)
        + QLatin1Char(' ') + currencyText;
}

QColor AmountField::balanceColor(const AccountParty &party)
{
    switch (party.status) {
    case AccountPartyStatus::debtor:
        return QColor(0xD7, 0x00, 0x40);
    case AccountPartyStatus::creditor:
        return QColor(0x00, 0x7F, 0x5F);
    case AccountPartyStatus::clear:
        break;
    }
    return QColor(0x9E, 0x9E, 0x9E);
}
