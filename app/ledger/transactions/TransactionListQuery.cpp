#include "ledger/transactions/TransactionListQuery.h"

#include "core/format/PersianFormat.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

bool passes(const EntryList::Fields &fields, int row, const EntryKindFilter &filter)
{
    const bool income = fields.income.at(row);
    if (fields.lines.at(row))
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

// Whether the query could be part of a cost's digits at all: a query of
// letters never is, and then no cost need be written.
bool mayBeInACost(QStringView asciiQuery)
{
    return std::ranges::all_of(asciiQuery, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; });
}

// The rows whose description holds `query`, found in one pass over every
// description: a string searched per row costs a book's entries more than
// the search itself.
QList<bool> describedWith(const EntryList::Fields &fields, const QString &query)
{
    const QList<qsizetype> &ends = fields.descriptionEnds;
    QList<bool> found(ends.size(), false);
    const QStringView text(fields.descriptionText);
    if (query.contains(EntryList::Fields::separator)) {
        // Only a query without the separator cannot run from one
        // description into the next.
        qsizetype start = 0;
        for (qsizetype row = 0; row < ends.size(); ++row) {
            found[row] = text.sliced(start, ends.at(row) - start).contains(query);
            start = ends.at(row) + 1;
        }
        return found;
    }
    auto row = ends.cbegin();
    for (qsizetype at = text.indexOf(query); at >= 0;) {
        // The row whose description holds the match; the next match is
        // looked for from the next row's description on.
        row = std::upper_bound(row, ends.cend(), at);
        if (row == ends.cend())
            break;
        found[row - ends.cbegin()] = true;
        at = text.indexOf(query, *row + 1);
    }
    return found;
}

// What a search for `query` keeps of a row by its entry's own fields.
class CostOrDescription {
public:
    CostOrDescription(const EntryList::Fields &fields, const QString &query)
        : m_fields(fields)
        , m_asciiQuery(toEnglishDigits(query))
        , m_costs(mayBeInACost(m_asciiQuery))
        , m_described(describedWith(fields, query))
    {
    }
    bool operator()(int row) const
    {
        if (m_described.at(row))
            return true;
        if (!m_costs)
            return false;
        if (m_character >= 0)
            return (m_fields.costCharacters.at(row) >> m_character) & 1U;
        return costContains(m_fields.costs.at(row), m_asciiQuery);
    }

private:
    // The bit of a query of one character a cost is written with (see
    // EntryList::Fields::costCharacters); -1 for any other query.
    static int characterBit(const QString &asciiQuery)
    {
        if (asciiQuery.size() != 1)
            return -1;
        const QChar c = asciiQuery.front();
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        return c == u'-' ? 10 : -1;
    }

    const EntryList::Fields &m_fields;
    QString m_asciiQuery;
    bool m_costs;
    int m_character = characterBit(m_asciiQuery);
    QList<bool> m_described;
};

// The rows `keep(row)` keeps, in the list's order.
template <typename Keep>
EntryResult keepRows(const EntryList &list, Keep keep)
{
    QList<int> rows;
    rows.reserve(list.size());
    for (int row = 0; row < list.size(); ++row) {
        if (keep(row))
            rows.append(row);
    }
    return { list, std::move(rows) };
}

// The rows of the entries that pass the filter by cost, ties in the list's
// order, from the list's own order by cost.
template <typename Passes>
EntryResult byCost(const EntryList &list, bool highestFirst, Passes passes)
{
    const auto &order = list.byCost();
    QList<int> rows;
    rows.reserve(qsizetype(order.size()));
    if (!highestFirst) {
        for (const auto &[cost, row] : order) {
            if (passes(row))
                rows.append(row);
        }
        return { list, std::move(rows) };
    }
    // Each run of one cost from the highest down, its rows in their order.
    size_t end = order.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && order[begin - 1].first == order[end - 1].first)
            --begin;
        for (size_t i = begin; i < end; ++i) {
            if (passes(order[i].second))
                rows.append(order[i].second);
        }
        end = begin;
    }
    return { list, std::move(rows) };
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

EntryResult sortFilterTransactions(
    const EntryList &transactions, ListSortType sortType, EntryKindFilter filter)
{
    const bool all = filter.showReceipts == filter.showPayments && filter.showPayments == filter.showSales
        && filter.showSales == filter.showPurchases;
    const EntryList::Fields *fields = all ? nullptr : &transactions.fields();
    const auto kept = [&](int row) { return all || passes(*fields, row, filter); };
    switch (sortType) {
    case ListSortType::newest:
    case ListSortType::alphabetic:
        return keepRows(transactions, kept);
    case ListSortType::oldest: {
        QList<int> rows = keepRows(transactions, kept).rows();
        std::ranges::reverse(rows);
        return { transactions, std::move(rows) };
    }
    case ListSortType::lowestCost:
    case ListSortType::highestCost:
        return byCost(transactions, sortType == ListSortType::highestCost, kept);
    }
    return EntryResult::whole(transactions);
}

EntryResult searchTransactions(const EntryList &transactions, const QString &query)
{
    if (query.trimmed().isEmpty())
        return EntryResult::whole(transactions);
    return keepRows(transactions, CostOrDescription(transactions.fields(), query));
}

EntryResult searchAmountsList(
    const EntryList &transactions, const QString &query, const AccountPartyList &parties)
{
    if (query.trimmed().isEmpty())
        return EntryResult::whole(transactions);
    const EntryList::Fields &fields = transactions.fields();
    const CostOrDescription matches(fields, query);
    // Each name searched once, not once for each of its party's entries;
    // the first of two parties with one id names it. The entries' parties
    // are numbers the list worked out once, not ids to look up each time.
    QList<bool> decided(fields.partyNumbers.size(), false);
    QList<bool> named(fields.partyNumbers.size(), false);
    for (const auto &party : parties) {
        if (!party)
            continue;
        const auto number = fields.partyNumbers.constFind(party->id);
        if (number == fields.partyNumbers.cend() || decided.at(*number))
            continue;
        decided[*number] = true;
        named[*number] = party->name.contains(query);
    }
    return keepRows(transactions, [&](int row) { return named.at(fields.partyOf.at(row)) || matches(row); });
}
