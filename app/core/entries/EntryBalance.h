#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"

#include <QColor>
#include <QString>

// The party's signed balance in Rial (positive when the party is owed,
// negative when it owes) with one stored entry's effect taken out again:
// what the party stood at before that entry, as an edit form shows it.
qint64 balanceBeforeEntry(const AccountParty &party, const BookTransaction &entry);

// "مانده حساب تا این مبلغ : " and that balance in the book's currency (a
// Toman value drops its last Rial digit toward zero), without its sign.
QString balanceBeforeText(qint64 rial, BookCurrency currency, const QString &currencyText);
// Red below zero, green otherwise.
QColor balanceBeforeColor(qint64 rial);
