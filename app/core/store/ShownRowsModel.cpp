#include "core/store/ShownRowsModel.h"

#include <QItemSelection>

// The base class's mappings take a range for a range, true of the source's
// own order only; the index by index mappings hold for any order.
QItemSelection ShownRowsModel::mapSelectionToSource(const QItemSelection &selection) const
{
    return QAbstractProxyModel::mapSelectionToSource(selection);
}

QItemSelection ShownRowsModel::mapSelectionFromSource(const QItemSelection &selection) const
{
    return QAbstractProxyModel::mapSelectionFromSource(selection);
}

QModelIndexList ShownRowsModel::match(
    const QModelIndex &start, int role, const QVariant &value, int hits, Qt::MatchFlags flags) const
{
    // In the rows shown, in their order, not the source's.
    return QAbstractItemModel::match(start, role, value, hits, flags);
}

void ShownRowsModel::changeLayout(const std::function<void()> &apply)
{
    const QList<QPersistentModelIndex> parents;
    Q_EMIT layoutAboutToBeChanged(parents, VerticalSortHint);
    const QModelIndexList held = persistentIndexList();
    QList<QModelIndex> heldSources;
    heldSources.reserve(held.size());
    for (const QModelIndex &index : held)
        heldSources.append(mapToSource(index));
    apply();
    QModelIndexList moved;
    moved.reserve(held.size());
    for (const QModelIndex &source : std::as_const(heldSources))
        moved.append(mapFromSource(source));
    changePersistentIndexList(held, moved);
    Q_EMIT layoutChanged(parents, VerticalSortHint);
}

void ShownRowsModel::showInPlace(const QList<int> &shown, const QList<int> &next, int sourceRows,
    const std::function<void(const QList<int> &)> &showInterim, const std::function<void()> &showNext)
{
    const int before = int(shown.size());
    const int after = int(next.size());
    const RowsChange change = RowsChange::between(shown, next, sourceRows);
    switch (change.run) {
    case RowsChange::Run::none:
        changeLayout(showNext);
        break;
    case RowsChange::Run::removedAtEnd:
        changeLayout([&] { showInterim(change.interim); });
        beginRemoveRows({}, after, before - 1);
        showNext();
        endRemoveRows();
        break;
    case RowsChange::Run::insertedAtEnd:
        beginInsertRows({}, before, after - 1);
        showInterim(change.interim);
        endInsertRows();
        changeLayout(showNext);
        break;
    }
}
