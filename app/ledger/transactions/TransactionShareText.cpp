/*
 * Builds a shared receipt by joining fixed Persian labels to the entry's fields, with the title as
 * first line; a missing date or description leaves its label with nothing after it.
 */
#include "ledger/transactions/TransactionShareText.h"

#include "core/format/PersianFormat.h"

QString transferTitle(BookTransActionType direction, const QString &partyName)
{
    // Any direction but outcome reads as money received.
    const QString preposition = direction == BookTransActionType::outcome ? QStringLiteral("پرداخت به")
                                                                          : QStringLiteral("دریافت از");
    return preposition + QStringLiteral("  (") + partyName + QLatin1Char(')');
}

QString transactionReceiptText(const BookTransaction &entry, const AccountParty &party)
{
    return transferTitle(entry.ioType, party.name) + QStringLiteral(" \n مبلغ :") + formatAmount(entry.cost)
        + QStringLiteral("  ریال \n تاریخ : ") + entry.shownDateText().value_or(QString())
        + QStringLiteral(" \n توضیحات : ") + entry.description.value_or(QString());
}
