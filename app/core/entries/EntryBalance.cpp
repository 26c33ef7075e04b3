/*
 * Works back from a party's current balance to the one before a stored entry, and supplies the
 * text and colour that show it.
 */
#include "core/entries/EntryBalance.h"

#include "core/format/PersianFormat.h"
#include "core/theme/Theme.h"

qint64 balanceBeforeEntry(const AccountParty &party, const BookTransaction &entry)
{
    // Stays 0 for a status that is neither creditor nor debtor.
    qint64 signedBalance = 0;
    if (party.status == AccountPartyStatus::creditor)
        signedBalance = party.balance;
    else if (party.status == AccountPartyStatus::debtor)
        signedBalance = -party.balance;
    // Undoes the entry: a creditor at 500 stood at 300 before an income of 200, or at 700 before
    // an outcome of 200.
    return entry.ioType == BookTransActionType::income ? signedBalance - entry.cost
                                                       : signedBalance + entry.cost;
}

QString balanceBeforeText(qint64 rial, BookCurrency currency, const QString &currencyText)
{
    return QStringLiteral("مانده حساب تا این مبلغ : ")
        + formatBookAmount(currency, rial).remove(QLatin1Char('-')) + QLatin1Char(' ') + currencyText;
}

QColor balanceBeforeColor(qint64 rial)
{
    return Theme::statusColor(rial < 0 ? AccountPartyStatus::debtor : AccountPartyStatus::creditor);
}
