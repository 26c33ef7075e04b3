#include "goods/commodities/WarehouseListModel.h"

#include "core/store/SignedInUser.h"
#include "goods/commodities/CommodityRows.h"

WarehouseListModel::WarehouseListModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_user(std::move(user))
    , m_source(static_cast<RecordListModel<Commodity> *>(m_user->commodities()))
    , m_firstExtraRole(Qt::UserRole + 1 + int(m_source->roleNames().size()))
    , m_descriptionRole(m_source->roleOf("description"))
{
    setSourceModel(m_source);
    sort(0);
}

WarehouseListModel::~WarehouseListModel() = default;

QVariant WarehouseListModel::data(const QModelIndex &index, int role) const
{
    const bool extra = role >= m_firstExtraRole && role < m_firstExtraRole + ExtraRole::Count;
    if (!extra && role != m_descriptionRole)
        return QSortFilterProxyModel::data(index, role);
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
    invalidate();
}

void WarehouseListModel::showWholeList()
{
    if (!m_result.active())
        return;
    m_result.clear();
    invalidate();
}

std::shared_ptr<Commodity> WarehouseListModel::recordAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_source->recordAt(mapToSource(index(row, 0)).row()) : nullptr;
}

bool WarehouseListModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto commodity = m_source->recordAt(sourceRow);
    return commodity && m_result.keeps(commodity->id);
}

bool WarehouseListModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto a = m_source->recordAt(left.row());
    const auto b = m_source->recordAt(right.row());
    if (a && b) {
        if (const auto before = m_result.before(a->id, b->id))
            return *before;
    }
    // Otherwise the store's order.
    return left.row() < right.row();
}
