#include "ledger/transactions/AmountField.h"

#include "core/format/PersianFormat.h"
#include "core/theme/Theme.h"

namespace {

// The digit's value for ASCII, Persian and Arabic-Indic digits; -1 else.
int digitValue(QChar ch)
{
    const char16_t code = ch.unicode();
    for (const char16_t zero : { u'0', u'\u06F0', u'\u0660' }) {
        if (code >= zero && code <= zero + 9)
            return code - zero;
    }
    return -1;
}

} // namespace

AmountFieldEdit rewriteAmountField(const QString &typed, int cursor)
{
    QString digits;
    int digitsBeforeCursor = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const int value = digitValue(typed.at(i));
        if (value < 0)
            continue;
        digits.append(QChar(u'\u06F0' + value));
        if (i < cursor)
            ++digitsBeforeCursor;
    }
    const QString text = groupNumberText(digits);
    // Just after as many digits as stood before it.
    int position = 0;
    for (int seen = 0; position < text.size() && seen < digitsBeforeCursor; ++position) {
        if (text.at(position) != QLatin1Char(','))
            ++seen;
    }
    return { text, position };
}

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

AmountFieldEdit AmountField::rewrite(const QString &typed, int cursor)
{
    return rewriteAmountField(typed, cursor);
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
    return Theme::statusColor(party.status);
}
