#include "ledger/transactions/TransactionListQuery.h"

#include "core/format/PersianFormat.h"

#include <QSet>
#include <algorithm>
#include <charconv>
#include <vector>

namespace {

bool passes(const BookTransaction &entry, const EntryKindFilter &filter)
{
    const bool income = entry.ioType == BookTransActionType::income;
    if (entry.hasCommodities())
        return income ? filter.showPurchases : filter.showSales;
    return income ? filter.showReceipts : filter.showPayments;
}

// The cost's decimal digits written on the stack: a search reads every
// entry of the book, and a string for each would cost more than the search.
bool costContains(qint64 cost, QStringView asciiQuery)
{
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), cost);
    return QLatin1StringView(digits, written.ptr).contains(asciiQuery);
}

bool matchesCostOrDescription(const BookTransaction &entry, const QString &query, const QString &asciiQuery)
{
    return costContains(entry.cost, asciiQuery) || (entry.description && entry.description->contains(query));
}

// The entries by cost, ties in their order. The costs are read once each
// into a list of their own and sorted there: a sort through the records'
// pointers would fetch two records from memory for every comparison.
BookTransactionList sortedByCost(const BookTransactionList &entries, bool highestFirst)
{
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        order.emplace_back(entries.at(i)->cost, i);
    std::ranges::sort(order, [highestFirst](const auto &a, const auto &b) {
        if (a.first != b.first)
            return highestFirst ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    });
    BookTransactionList sorted;
    sorted.reserve(entries.size());
    for (const auto &[cost, i] : order)
        sorted.append(entries.at(i));
    return sorted;
}

template <typename Match>
BookTransactionList keepMatching(const BookTransactionList &transactions, Match match)
{
    BookTransactionList kept;
    std::ranges::copy_if(
        transactions, std::back_inserter(kept), [&match](const auto &e) { return match(*e); });
    return kept;
}

} // namespace

QString sortLabelOf(ListSortType sortType)
{
    switch (sortType) {
    case ListSortType::newest:
        return QStringLiteral("جدیدترین");
    case ListSortType::oldest:
        return QStringLiteral("قدیمی ترین");
    case ListSortType::alphabetic:
        return QString();
    case ListSortType::lowestCost:
        return QStringLiteral("کمترین مبلغ");
    case ListSortType::highestCost:
        return QStringLiteral("بیشترین مبلغ");
    }
    return QString();
}

BookTransactionList sortFilterTransactions(
    const BookTransactionList &transactions, ListSortType sortType, EntryKindFilter filter)
{
    const bool all = filter.showReceipts == filter.showPayments && filter.showPayments == filter.showSales
        && filter.showSales == filter.showPurchases;
    BookTransactionList kept = all
        ? transactions
        : keepMatching(transactions, [&filter](const auto &e) { return passes(e, filter); });
    switch (sortType) {
    case ListSortType::newest:
    case ListSortType::alphabetic:
        break;
    case ListSortType::oldest:
        std::ranges::reverse(kept);
        break;
    case ListSortType::lowestCost:
    case ListSortType::highestCost:
        kept = sortedByCost(kept, sortType == ListSortType::highestCost);
        break;
    }
    return kept;
}

BookTransactionList searchTransactions(const BookTransactionList &transactions, const QString &query)
{
    if (query.trimmed().isEmpty())
        return transactions;
    const QString asciiQuery = toEnglishDigits(query);
    return keepMatching(transactions,
        [&](const BookTransaction &e) { return matchesCostOrDescription(e, query, asciiQuery); });
}

BookTransactionList searchAmountsList(
    const BookTransactionList &transactions, const QString &query, const AccountPartyList &parties)
{
    if (query.trimmed().isEmpty())
        return transactions;
    const QString asciiQuery = toEnglishDigits(query);
    // Each name searched once, not once for each of its party's entries;
    // the first of two parties with one id names it.
    QSet<QString> seen;
    QSet<QString> named;
    for (const auto &party : parties) {
        if (party && !seen.contains(party->id)) {
            seen.insert(party->id);
            if (party->name.contains(query))
                named.insert(party->id);
        }
    }
    return keepMatching(transactions, [&](const BookTransaction &e) {
        return matchesCostOrDescription(e, query, asciiQuery)
            || (!named.isEmpty() && named.contains(e.accountParty));
    });
}
