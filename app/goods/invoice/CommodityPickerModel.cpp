/*
 * Serves two lists through one set of rows: the full list of commodities on offer and, once a
 * search has run, that search's result in its place. Changes to either list pass through
 * rebuild(), which wraps them in a model reset and decides whether to announce the count. The
 * result is a copy made when the search ran, so a commodity taken out has to leave both lists,
 * while one put back ends the search.
 */
#include "goods/invoice/CommodityPickerModel.h"

#include "goods/commodities/CommodityRows.h"
#include "goods/commodities/CommoditySearch.h"

#include <functional>

namespace {
const QString notFoundText = QStringLiteral("موردی یافت نشد");
const QString emptyWarehouseText = QStringLiteral("کالایی هنوز ثبت نشده");
} // namespace

CommodityPickerModel::CommodityPickerModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CommodityPickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shown().size());
}

QVariant CommodityPickerModel::data(const QModelIndex &index, int role) const
{
    // Refuses indexes that are invalid, out of range or from another model, so the at() below
    // stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Commodity &commodity = shown().at(index.row());
    switch (role) {
    case CommodityRole:
        return QVariant::fromValue(commodity);
    case IdRole:
        return commodity.id;
    case NameRole:
        return commodity.name;
    case DescriptionRole:
        return commodity.description.trimmed();
    case StockTextRole:
        return commodityStockLine(commodity);
    case StockWordRole:
        return commodityStockWord(commodity);
    case StockColorRole:
        return commodityStockColor(commodity);
    case ImageSourceRole:
        return commodityImageSource(commodity);
    default:
        return {};
    }
}

QHash<int, QByteArray> CommodityPickerModel::roleNames() const
{
    return { { CommodityRole, "commodity" }, { IdRole, "commodityId" }, { NameRole, "name" },
        { DescriptionRole, "description" }, { StockTextRole, "stockText" }, { StockWordRole, "stockWord" },
        { StockColorRole, "stockColor" }, { ImageSourceRole, "imageSource" } };
}

const QList<Commodity> &CommodityPickerModel::shown() const
{
    // An engaged but empty result still wins, so a search without hits shows no rows rather than
    // the whole list. Both operands are const lvalues here, so a reference is returned without a
    // copy.
    return m_searchResult ? *m_searchResult : m_commodities;
}

// The lists are a warehouse's at most: each change starts the rows over.
void CommodityPickerModel::rebuild(const std::function<void()> &change)
{
    // Read before the change runs, since rowCount() follows whichever list is shown.
    const int before = rowCount();
    beginResetModel();
    change();
    endResetModel();
    // emptyText shares this signal and can change while the count stays 0: searching an empty
    // warehouse goes from 0 rows to 0 rows, yet the text moves from "nothing registered" to
    // "nothing found".
    if (rowCount() != before || rowCount() == 0)
        Q_EMIT countChanged();
}

void CommodityPickerModel::setCommodities(QList<Commodity> commodities)
{
    rebuild([&] { m_commodities = std::move(commodities); });
}

void CommodityPickerModel::take(const QString &commodityId)
{
    rebuild([&] {
        m_commodities.removeIf([&commodityId](const Commodity &c) { return c.id == commodityId; });
        if (m_searchResult)
            m_searchResult->removeIf([&commodityId](const Commodity &c) { return c.id == commodityId; });
    });
}

void CommodityPickerModel::putFirst(const Commodity &commodity)
{
    rebuild([&] {
        m_commodities.prepend(commodity);
        // The returned commodity was not matched against the query, so the result is dropped and
        // the whole list shows it in first place.
        m_searchResult.reset();
    });
}

void CommodityPickerModel::search(const QString &query)
{
    // Searches the full list, not the last result, so shortening the query brings rows back.
    rebuild([&] { m_searchResult = searchCommodities(query, m_commodities); });
}

void CommodityPickerModel::clearSearch()
{
    if (m_searchResult)
        rebuild([&] { m_searchResult.reset(); });
}

QString CommodityPickerModel::emptyText() const
{
    return m_searchResult ? notFoundText : emptyWarehouseText;
}
