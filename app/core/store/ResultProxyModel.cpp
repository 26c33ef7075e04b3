#include "core/store/ResultProxyModel.h"

#include <QItemSelection>

ResultProxyModel::ResultProxyModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

ResultProxyModel::~ResultProxyModel() = default;

void ResultProxyModel::setSourceModel(QAbstractItemModel *source)
{
    for (const auto &connection : std::as_const(m_watching))
        disconnect(connection);
    m_watching.clear();
    if (m_rows)
        relayout(std::nullopt);
    if (source) {
        // Connected before the base class follows the source, so that the
        // whole list is back before a change of the source reaches views
        // row by row.
        const auto before = [this] {
            sourceRowsChanging();
            if (m_rows)
                relayout(std::nullopt);
        };
        const auto after = [this] { sourceRowsChanging(); };
        using Model = QAbstractItemModel;
        m_watching = {
            connect(source, &Model::rowsAboutToBeInserted, this, before),
            connect(source, &Model::rowsAboutToBeRemoved, this, before),
            connect(source, &Model::rowsAboutToBeMoved, this, before),
            connect(source, &Model::layoutAboutToBeChanged, this, before),
            connect(source, &Model::modelAboutToBeReset, this, before),
            // A changed row may hold another record, or no longer be what
            // the result was made of; it comes with no notice beforehand.
            connect(source, &Model::dataChanged, this, before),
            connect(source, &Model::rowsInserted, this, after),
            connect(source, &Model::rowsRemoved, this, after),
            connect(source, &Model::rowsMoved, this, after),
            connect(source, &Model::layoutChanged, this, after),
            connect(source, &Model::modelReset, this, after),
        };
    }
    sourceRowsChanging();
    QIdentityProxyModel::setSourceModel(source);
}

void ResultProxyModel::showRows(const QList<int> &sourceRows)
{
    relayout(sourceRows);
}

void ResultProxyModel::showWholeList()
{
    if (m_rows)
        relayout(std::nullopt);
}

void ResultProxyModel::relayout(std::optional<QList<int>> rows)
{
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList held = persistentIndexList();
    QList<QModelIndex> heldSources;
    heldSources.reserve(held.size());
    for (const QModelIndex &index : held)
        heldSources.append(mapToSource(index));

    m_rows.reset();
    m_places.clear();
    if (rows && sourceModel()) {
        const int count = sourceModel()->rowCount();
        m_places.fill(-1, count);
        QList<int> kept;
        kept.reserve(rows->size());
        for (const int row : std::as_const(*rows)) {
            if (row >= 0 && row < count && m_places.at(row) < 0) {
                m_places[row] = int(kept.size());
                kept.append(row);
            }
        }
        m_rows = std::move(kept);
    }

    QModelIndexList moved;
    moved.reserve(held.size());
    for (const QModelIndex &source : std::as_const(heldSources))
        moved.append(mapFromSource(source));
    changePersistentIndexList(held, moved);
    Q_EMIT layoutChanged();
}

int ResultProxyModel::rowCount(const QModelIndex &parent) const
{
    if (!m_rows)
        return QIdentityProxyModel::rowCount(parent);
    return parent.isValid() ? 0 : int(m_rows->size());
}

bool ResultProxyModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex ResultProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_rows)
        return QIdentityProxyModel::index(row, column, parent);
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex ResultProxyModel::sibling(int row, int column, const QModelIndex &index) const
{
    return this->index(row, column, index.parent());
}

QModelIndex ResultProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!m_rows)
        return QIdentityProxyModel::mapToSource(proxyIndex);
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.row() >= m_rows->size())
        return {};
    return sourceModel()->index(m_rows->at(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ResultProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!m_rows)
        return QIdentityProxyModel::mapFromSource(sourceIndex);
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return {};
    const int row = m_places.value(sourceIndex.row(), -1);
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

// The base class's mappings take a range for a range, true of the whole list
// only; the index by index mappings hold for a result too.
QItemSelection ResultProxyModel::mapSelectionToSource(const QItemSelection &selection) const
{
    return QAbstractProxyModel::mapSelectionToSource(selection);
}

QItemSelection ResultProxyModel::mapSelectionFromSource(const QItemSelection &selection) const
{
    return QAbstractProxyModel::mapSelectionFromSource(selection);
}

QModelIndexList ResultProxyModel::match(
    const QModelIndex &start, int role, const QVariant &value, int hits, Qt::MatchFlags flags) const
{
    // In the rows shown, in their order, not the source's.
    return QAbstractItemModel::match(start, role, value, hits, flags);
}
