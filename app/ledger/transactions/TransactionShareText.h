#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"

#include <QString>

// An entry's title: "پرداخت به  (name)" for money paid, "دریافت از  (name)"
// for money received (two blanks before the parenthesis).
QString transferTitle(BookTransActionType direction, const QString &partyName);

// The plain-text receipt of an entry without commodity lines: title, the Rial
// amount whatever the book's currency, the long Jalali date and the
// description, on four lines.
QString transactionReceiptText(const BookTransaction &entry, const AccountParty &party);
