#pragma once

#include "core/records/Book.h"
#include "core/records/Enums.h"
#include "ledger/parties/AccountPartyRemoteDataSource.h"

#include <QDateTime>
#include <QString>

// Which statuses a party list shows. None set, or all three, shows every party.
struct PartyStatusFilter {
    bool showSettled = false;
    bool showCreditors = false;
    bool showDebtors = false;
};

// The label of a sort choice, as the chips row shows it.
QString partySortLabel(ListSortType sortType);

// Orders two parties by the first user-perceived character of their names,
// compared as UTF-16 code units (code-point order, not the Persian
// alphabet): true when a's comes first.
bool compareFirstCharacter(const AccountParty &a, const AccountParty &b);

// A new list of the parties that pass the filter, in the sort's order;
// `newest` and `oldest` rely on the given list being newest update first.
AccountPartyList sortFilterParties(
    const AccountPartyList &parties, ListSortType sortType, PartyStatusFilter filter);

// Parties whose phone number contains the query with its digits made ASCII,
// or whose name contains the query as typed; a blank query keeps every party.
AccountPartyList searchParties(const AccountPartyList &parties, const QString &query);

// A copy of the list, latest update first.
AccountPartyList sortedByLatestUpdate(const AccountPartyList &parties);

// The sums of a book's entries over a period, by the book's sign rule:
// income counts as the book's debt, outcome as its claim.
struct PeriodSummary {
    qint64 net = 0;
    qint64 incomeSum = 0;
    qint64 outcomeSum = 0;
    BookStatus status = BookStatus::clear;
};

// `thisMonth` is the Jalali month of `now`, the month the user sees on
// every date; `today` the local day of `now`. An entry without a date
// counts only for `total`.
PeriodSummary summarizePeriod(const Book *book, DateFilter period, const QDateTime &now);
