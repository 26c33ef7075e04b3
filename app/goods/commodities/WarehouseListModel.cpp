#include "goods/commodities/WarehouseListModel.h"

#include "core/store/SignedInUser.h"
#include "goods/commodities/CommodityRows.h"

#include <algorithm>
#include <numeric>

namespace {

// Every row of a list of `count`, in its order.
QList<int> wholeList(int count)
{
    QList<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// The source's rows from `first` on moved by `by`.
void shift(QList<int> &rows, int first, int by)
{
    for (int &row : rows) {
        if (row >= first)
            row += by;
    }
}

} // namespace

WarehouseListModel::WarehouseListModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : PlacedRowsModel(parent)
    , m_user(std::move(user))
    , m_source(static_cast<RecordListModel<Commodity> *>(m_user->commodities()))
    , m_firstExtraRole(Qt::UserRole + 1 + int(m_source->roleNames().size()))
    , m_descriptionRole(m_source->roleOf("description"))
{
    // The rows come in this model's own order, and it follows the source
    // below.
    followSource(m_source);
    rebuild();
}

WarehouseListModel::~WarehouseListModel() = default;

QVariant WarehouseListModel::data(const QModelIndex &index, int role) const
{
    const bool extra = role >= m_firstExtraRole && role < m_firstExtraRole + ExtraRole::Count;
    if (!extra && role != m_descriptionRole)
        return ShownRowsModel::data(index, role);
    const auto commodity = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!commodity)
        return {};
    if (role == m_descriptionRole)
        return commodity->description.trimmed();
    switch (ExtraRole(role - m_firstExtraRole)) {
    case CommodityRole:
        return QVariant::fromValue(*commodity);
    case StockTextRole:
        return commodityStockLine(*commodity);
    case StockWordRole:
        return commodityStockWord(*commodity);
    case StockColorRole:
        return commodityStockColor(*commodity);
    case ImageSourceRole:
        return commodityImageSource(*commodity);
    case Count:
        break;
    }
    return {};
}

QHash<int, QByteArray> WarehouseListModel::roleNames() const
{
    QHash<int, QByteArray> names = m_source->roleNames();
    names.insert(m_firstExtraRole + CommodityRole, "commodity");
    names.insert(m_firstExtraRole + StockTextRole, "stockText");
    names.insert(m_firstExtraRole + StockWordRole, "stockWord");
    names.insert(m_firstExtraRole + StockColorRole, "stockColor");
    names.insert(m_firstExtraRole + ImageSourceRole, "imageSource");
    return names;
}

void WarehouseListModel::show(const QList<std::shared_ptr<Commodity>> &rows)
{
    m_result.set(rows);
    m_showsResult = true;
    moveTo(m_result.rowsIn(*m_source, m_source->rowCount()).rows);
}

void WarehouseListModel::showWholeList()
{
    if (!m_showsResult)
        return;
    m_showsResult = false;
    moveTo(wholeList(m_source->rowCount()));
}

std::shared_ptr<Commodity> WarehouseListModel::recordAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_source->recordAt(m_rows.at(row)) : nullptr;
}

int WarehouseListModel::resultRank(int sourceRow) const
{
    const auto commodity = m_source->recordAt(sourceRow);
    return commodity && m_showsResult ? m_result.rankOf(*commodity) : -1;
}

void WarehouseListModel::rebuild()
{
    const int count = m_source->rowCount();
    setShown(m_showsResult ? m_result.rowsIn(*m_source, count).rows : wholeList(count));
}

void WarehouseListModel::sourceRowsInserted(int first, int last)
{
    if (last > first) {
        // A list put in the place of another.
        beginResetModel();
        rebuild();
        endResetModel();
        return;
    }
    // The rows the source moved on are the same rows shown; a view reads
    // them as the new row is announced.
    QList<int> rows = m_rows;
    shift(rows, first, 1);
    setShown(rows);
    int at = -1;
    if (!m_showsResult) {
        // The whole list is the store's order.
        at = first;
    } else if (const int rank = resultRank(first); rank >= 0) {
        // A commodity of the result that the store put back: the rows shown
        // are in the result's order.
        at = int(std::ranges::partition_point(rows, [&](int row) { return resultRank(row) < rank; })
            - rows.begin());
    }
    if (at < 0)
        return;
    beginInsertRows({}, at, at);
    rows.insert(at, first);
    setShown(rows);
    endInsertRows();
}

void WarehouseListModel::sourceRowsAboutToBeRemoved(int first, int last)
{
    if (last > first) {
        m_resetting = true;
        beginResetModel();
        return;
    }
    const int shownAt = m_places.value(first, -1);
    if (shownAt < 0)
        return;
    beginRemoveRows({}, shownAt, shownAt);
    QList<int> rows = m_rows;
    rows.removeAt(shownAt);
    setShown(rows);
    endRemoveRows();
}

void WarehouseListModel::sourceRowsRemoved(int first, int last)
{
    if (m_resetting) {
        m_resetting = false;
        rebuild();
        endResetModel();
        return;
    }
    QList<int> rows = m_rows;
    shift(rows, last + 1, first - last - 1);
    setShown(rows);
}

void WarehouseListModel::sourceDataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The rows shown among those changed, with what the row shows of them.
    const auto places = shownPlaces(topLeft.row(), bottomRight.row());
    if (!places)
        return;
    QList<int> changedRoles = roles;
    if (!changedRoles.isEmpty()) {
        for (int extra = 0; extra < ExtraRole::Count; ++extra)
            changedRoles.append(m_firstExtraRole + extra);
    }
    Q_EMIT dataChanged(index(places->first, 0), index(places->second, 0), changedRoles);
}
