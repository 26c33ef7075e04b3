#include "goods/commodities/CommoditySearch.h"

#include "core/format/PersianFormat.h"

#include <QLocale>
#include <cmath>

QList<Commodity> searchCommodities(const QString &query, const QList<Commodity> &list)
{
    if (query.trimmed().isEmpty())
        return list;
    const QString asciiQuery = toEnglishDigits(query);
    QList<Commodity> found;
    for (const Commodity &commodity : list) {
        const QString stock = QString::number(commodity.amount, 'f', QLocale::FloatingPointShortest);
        if (stock.contains(asciiQuery) || commodity.description.contains(query)
            || commodity.name.contains(query))
            found.append(commodity);
    }
    return found;
}

QString commodityStockText(double stock)
{
    return formatGroupedNumber(std::fabs(stock));
}
