/*
 * Pure functions that order, filter and search party lists, and sum a book's entries over a
 * period. The filter runs first and the sort works on what it kept; sorts by a computed key share
 * one stable sort, which reads the keys once and rebuilds the list by position. The given list or
 * book is left unchanged and nothing is kept between calls. Party lists must hold no null
 * pointers, while the period sums skip null entries.
 */
#include "ledger/parties/PartyListQuery.h"

#include "core/format/JalaliDate.h"
#include "core/format/PersianFormat.h"
#include "ledger/transactions/TransactionListQuery.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Takes a whole grapheme, so a letter and its combining mark, two code units, give a view of
// length 2. The view points into `name`, which must outlive it.
QStringView firstCharacter(const QString &name)
{
    if (name.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    return QStringView(name).first(end > 0 ? end : name.size());
}

bool passes(const AccountParty &party, const PartyStatusFilter &filter)
{
    switch (party.status) {
    case AccountPartyStatus::clear:
        return filter.showSettled;
    case AccountPartyStatus::creditor:
        return filter.showCreditors;
    case AccountPartyStatus::debtor:
        return filter.showDebtors;
    }
    // Reached for a value outside the three statuses: the party is left out.
    return false;
}

// Parties are sorted by the absolute difference of their sums, in Rial.
qint64 balanceOf(const AccountParty &party)
{
    // Debt 200 with claim 500 gives 300, and so does debt 500 with claim 200: debtors and
    // creditors mix in the cost sorts.
    return qAbs(party.debtSum - party.claimSum);
}

// The parties in the order of their keys, read once each: equal keys keep
// the list's order. Sorting the keys beside their places keeps the records
// out of the comparisons.
template <typename Key, typename Compare = std::less<>>
AccountPartyList sortedByKey(const AccountPartyList &parties,
    const std::function<Key(const AccountParty &)> &keyOf, Compare compare = {})
{
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(std::size_t(parties.size()));
    for (qsizetype i = 0; i < parties.size(); ++i)
        keyed.emplace_back(keyOf(*parties.at(i)), i);
    // Only the key is compared. Keys 5, 3, 5 at places 0, 1, 2 come out as places 1, 0, 2, or as
    // 0, 2, 1 with std::greater.
    std::ranges::stable_sort(keyed, compare, &std::pair<Key, qsizetype>::first);
    AccountPartyList sorted;
    sorted.reserve(parties.size());
    for (const auto &[key, at] : keyed)
        sorted.append(parties.at(at));
    return sorted;
}

bool inPeriod(const BookTransaction &entry, DateFilter period, const QDateTime &now)
{
    // Tested before the date, so that an undated entry still counts in the total.
    if (period == DateFilter::total)
        return true;
    if (!entry.date)
        return false;
    const QDate day = entry.date->date();
    if (period == DateFilter::today)
        return day == now.date();
    const JalaliDate month = JalaliDate::fromGregorian(day);
    const JalaliDate current = JalaliDate::fromGregorian(now.date());
    // The year must match too, or the same month of another year would pass.
    return month.year == current.year && month.month == current.month;
}

} // namespace

QString partySortLabel(ListSortType sortType)
{
    if (sortType == ListSortType::alphabetic)
        return QStringLiteral("حروف الفبا(آ-ی)");
    return sortLabelOf(sortType);
}

bool compareFirstCharacter(const AccountParty &a, const AccountParty &b)
{
    // QStringView compares UTF-16 code units, a prefix first.
    return firstCharacter(a.name).compare(firstCharacter(b.name)) < 0;
}

AccountPartyList sortFilterParties(
    const AccountPartyList &parties, ListSortType sortType, PartyStatusFilter filter)
{
    // Three equal flags mean none or all are set, and both skip the filter. With creditors alone
    // set the flags differ, so each party is tested.
    const bool all = filter.showSettled == filter.showCreditors && filter.showCreditors == filter.showDebtors;
    AccountPartyList kept;
    if (all)
        kept = parties;
    else
        std::ranges::copy_if(
            parties, std::back_inserter(kept), [&filter](const auto &p) { return passes(*p, filter); });
    switch (sortType) {
    case ListSortType::newest:
        break;
    case ListSortType::oldest:
        std::ranges::reverse(kept);
        break;
    case ListSortType::alphabetic:
        // QStringView compares UTF-16 code units, a prefix first.
        return sortedByKey<QStringView>(kept, [](const AccountParty &p) { return firstCharacter(p.name); });
    case ListSortType::lowestCost:
        return sortedByKey<qint64>(kept, balanceOf);
    case ListSortType::highestCost:
        return sortedByKey<qint64>(kept, balanceOf, std::greater {});
    }
    return kept;
}

AccountPartyList searchParties(const AccountPartyList &parties, const QString &query)
{
    // Trimming serves this test alone: spaces around a query that isn't blank are part of what is
    // searched for.
    if (query.trimmed().isEmpty())
        return parties;
    const QString asciiQuery = toEnglishDigits(query);
    AccountPartyList kept;
    std::ranges::copy_if(parties, std::back_inserter(kept),
        [&](const auto &p) { return p->phoneNumber.contains(asciiQuery) || p->name.contains(query); });
    return kept;
}

AccountPartyList sortedByLatestUpdate(const AccountPartyList &parties)
{
    // A party never updated is older than any other.
    return sortedByKey<qint64>(
        parties,
        [](const AccountParty &p) {
            return p.updatedAt.isValid() ? p.updatedAt.toMSecsSinceEpoch()
                                         : std::numeric_limits<qint64>::min();
        },
        std::greater {});
}

PeriodSummary summarizePeriod(const Book *book, DateFilter period, const QDateTime &now)
{
    PeriodSummary summary;
    if (!book)
        return summary;
    for (const auto &entry : book->transactions) {
        if (!entry || !inPeriod(*entry, period, now))
            continue;
        if (entry->ioType == BookTransActionType::income)
            summary.incomeSum += entry->cost;
        else
            summary.outcomeSum += entry->cost;
    }
    // The net is never negative, the status carries its side: income 500 and outcome 200 give
    // debtor and 300. Equal sums keep the defaults, clear and 0.
    if (summary.incomeSum > summary.outcomeSum) {
        summary.status = BookStatus::debtor;
        summary.net = summary.incomeSum - summary.outcomeSum;
    } else if (summary.incomeSum < summary.outcomeSum) {
        summary.status = BookStatus::creditor;
        summary.net = summary.outcomeSum - summary.incomeSum;
    }
    return summary;
}
