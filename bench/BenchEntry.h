#pragma once

#include "core/records/BookTransaction.h"

#include <QDateTime>
#include <QString>

// An entry of the benchmarks' book "b1": its number makes its id and its
// cost.
inline BookTransaction benchEntry(int i, const QString &party, const QDateTime &date, bool income)
{
    BookTransaction e;
    e.id = QStringLiteral("entry-%1").arg(i, 7, 10, QLatin1Char('0'));
    e.cost = 1000 + i % 977;
    e.costToman = e.cost / 10;
    e.ioType = income ? BookTransActionType::income : BookTransActionType::outcome;
    e.accountParty = party;
    e.book = QStringLiteral("b1");
    e.date = date;
    return e;
}
