#include "ledger/parties/PartyListQuery.h"

#include "core/format/JalaliDate.h"
#include "core/format/PersianFormat.h"
#include "ledger/transactions/TransactionListQuery.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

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
    return false;
}

// Parties are sorted by the absolute difference of their sums, in Rial.
qint64 balanceOf(const std::shared_ptr<AccountParty> &party)
{
    return qAbs(party->debtSum - party->claimSum);
}

bool inPeriod(const BookTransaction &entry, DateFilter period, const QDateTime &now)
{
    if (period == DateFilter::total)
        return true;
    if (!entry.date)
        return false;
    const QDate day = entry.date->date();
    if (period == DateFilter::today)
        return day == now.date();
    const JalaliDate month = JalaliDate::fromGregorian(day);
    const JalaliDate current = JalaliDate::fromGregorian(now.date());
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
        std::ranges::stable_sort(
            kept, [](const auto &a, const auto &b) { return compareFirstCharacter(*a, *b); });
        break;
    case ListSortType::lowestCost:
        std::ranges::stable_sort(kept, std::less {}, balanceOf);
        break;
    case ListSortType::highestCost:
        std::ranges::stable_sort(kept, std::greater {}, balanceOf);
        break;
    }
    return kept;
}

AccountPartyList searchParties(const AccountPartyList &parties, const QString &query)
{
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
    AccountPartyList sorted = parties;
    std::ranges::stable_sort(sorted, std::greater {}, [](const auto &p) { return p->updatedAt; });
    return sorted;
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
    if (summary.incomeSum > summary.outcomeSum) {
        summary.status = BookStatus::debtor;
        summary.net = summary.incomeSum - summary.outcomeSum;
    } else if (summary.incomeSum < summary.outcomeSum) {
        summary.status = BookStatus::creditor;
        summary.net = summary.outcomeSum - summary.incomeSum;
    }
    return summary;
}
