#include "goods/commodities/CommoditySearch.h"

#include "core/format/PersianFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// The commodities of `list` that a search for `query` finds, in list order;
// `record` reads a commodity of the list.
template <typename List, typename Record>
List found(const QString &query, const List &list, Record record)
{
    if (query.trimmed().isEmpty())
        return list;
    const QString asciiQuery = toEnglishDigits(query);
    // A stock written in decimal holds only digits, a point and a minus: a
    // query of other characters needs no stock written, which a search of
    // a long warehouse would otherwise do for every commodity.
    const bool mayBeInStock = std::ranges::all_of(
        asciiQuery, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; });
    List kept;
    for (const auto &item : list) {
        const Commodity *commodity = record(item);
        if (!commodity)
            continue;
        if ((mayBeInStock
                && QString::number(commodity->amount, 'f', QLocale::FloatingPointShortest)
                       .contains(asciiQuery))
            || commodity->description.contains(query) || commodity->name.contains(query))
            kept.append(item);
    }
    return kept;
}

} // namespace

QList<Commodity> searchCommodities(const QString &query, const QList<Commodity> &list)
{
    return found(query, list, [](const Commodity &commodity) { return &commodity; });
}

QList<std::shared_ptr<Commodity>> searchCommodities(
    const QString &query, const QList<std::shared_ptr<Commodity>> &list)
{
    return found(query, list, [](const std::shared_ptr<Commodity> &commodity) { return commodity.get(); });
}

QString commodityStockText(double stock)
{
    return formatGroupedNumber(std::fabs(stock));
}
