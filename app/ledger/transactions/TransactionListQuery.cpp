#include "ledger/transactions/TransactionListQuery.h"

#include "core/format/PersianFormat.h"

#include <QHash>
#include <algorithm>

namespace {

bool passes(const BookTransaction &entry, const EntryKindFilter &filter)
{
    const bool income = entry.ioType == BookTransActionType::income;
    if (entry.hasCommodities())
        return income ? filter.showPurchases : filter.showSales;
    return income ? filter.showReceipts : filter.showPayments;
}

bool matchesCostOrDescription(const BookTransaction &entry, const QString &query, const QString &asciiQuery)
{
    return QString::number(entry.cost).contains(asciiQuery)
        || (entry.description && entry.description->contains(query));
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
        std::ranges::stable_sort(kept, std::less {}, [](const auto &e) { return e->cost; });
        break;
    case ListSortType::highestCost:
        std::ranges::stable_sort(kept, std::greater {}, [](const auto &e) { return e->cost; });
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
    QHash<QString, QString> partyNames;
    partyNames.reserve(parties.size());
    for (const auto &party : parties) {
        if (party && !partyNames.contains(party->id))
            partyNames.insert(party->id, party->name);
    }
    return keepMatching(transactions, [&](const BookTransaction &e) {
        if (matchesCostOrDescription(e, query, asciiQuery))
            return true;
        const auto name = partyNames.constFind(e.accountParty);
        return name != partyNames.cend() && name->contains(query);
    });
}
