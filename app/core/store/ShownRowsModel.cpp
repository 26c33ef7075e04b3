/*
 * Lets flat proxies swap the source rows they show for others without a model reset, so that
 * persistent indexes stay with their records. showInPlace chooses the signals by comparing row
 * counts, and changeLayout carries the indexes over by way of the source. OwnRowsModel turns the
 * source's signals into calls a subclass answers by updating m_rows. PlacedRowsModel adds
 * m_places, the inverse of m_rows; the two must change together, as they do in setShown.
 */
#include "core/store/ShownRowsModel.h"

#include <QItemSelection>

#include <algorithm>
#include <limits>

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
    // Read after the signal, since a view may make persistent indexes in answer to it. The source
    // indexes must be taken before apply, while the mappings still describe the old rows.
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
    // An index whose source row is no longer shown becomes invalid. Going from {0, 1, 2} to {5}
    // passes through {5, 0, 1}, so an index on row 2 is lost here.
    changePersistentIndexList(held, moved);
    Q_EMIT layoutChanged(parents, VerticalSortHint);
}

void ShownRowsModel::showInPlace(const QList<int> &shown, const QList<int> &next, int sourceRows,
    const std::function<void(const QList<int> &)> &showInterim, const std::function<void()> &showNext)
{
    // The sizes and the change are worked out before the first callback, because shown may refer
    // to the very list the callbacks overwrite.
    const int before = int(shown.size());
    const int after = int(next.size());
    const RowsChange change = RowsChange::between(shown, next, sourceRows);
    switch (change.run) {
    case RowsChange::Run::none:
        changeLayout(showNext);
        break;
    case RowsChange::Run::removedAtEnd:
        // From {0, 1, 2, 3} to {3, 1} the interim is {3, 1, 0, 2}. The first two rows are then
        // already right, and the removal covers only rows 2 to 3.
        changeLayout([&] { showInterim(change.interim); });
        beginRemoveRows({}, after, before - 1);
        showNext();
        endRemoveRows();
        break;
    case RowsChange::Run::insertedAtEnd:
        // The reverse way: from {3, 1} to {0, 1, 2, 3} the interim {3, 1, 0, 2} leaves the old
        // rows where they are and adds rows 2 to 3. The layout change then puts all four in order.
        beginInsertRows({}, before, after - 1);
        showInterim(change.interim);
        endInsertRows();
        changeLayout(showNext);
        break;
    }
}

QModelIndex OwnRowsModel::index(int row, int column, const QModelIndex &parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex OwnRowsModel::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex OwnRowsModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int OwnRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

bool OwnRowsModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

int OwnRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QModelIndex OwnRowsModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.row() >= m_rows.size() || !sourceModel())
        return {};
    return sourceModel()->index(m_rows.at(proxyIndex.row()), proxyIndex.column());
}

void OwnRowsModel::followSource(QAbstractItemModel *source)
{
    // Not the identity proxy's following of the source, row for row.
    QAbstractProxyModel::setSourceModel(source);
    using Model = QAbstractItemModel;
    // Insertions are handled once the source has the new rows to read. Removals need both signals:
    // shown rows must go while their source rows still exist, and later row numbers change only
    // afterwards.
    connect(source, &Model::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { sourceRowsInserted(first, last); });
    connect(source, &Model::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { sourceRowsAboutToBeRemoved(first, last); });
    connect(source, &Model::rowsRemoved, this,
        [this](const QModelIndex &, int first, int last) { sourceRowsRemoved(first, last); });
    connect(source, &Model::dataChanged, this, &OwnRowsModel::sourceDataChanged);
    // The reset opens before the source changes and closes only after rebuild has read the new
    // rows, so each signal connected to the first needs its partner connected to the second.
    const auto beforeNewList = [this] { beginResetModel(); };
    const auto afterNewList = [this] {
        rebuild();
        endResetModel();
    };
    connect(source, &Model::modelAboutToBeReset, this, beforeNewList);
    connect(source, &Model::rowsAboutToBeMoved, this, beforeNewList);
    connect(source, &Model::layoutAboutToBeChanged, this, beforeNewList);
    connect(source, &Model::modelReset, this, afterNewList);
    connect(source, &Model::rowsMoved, this, afterNewList);
    connect(source, &Model::layoutChanged, this, afterNewList);
}

QModelIndex PlacedRowsModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return {};
    const int row = m_places.value(sourceIndex.row(), -1);
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

void PlacedRowsModel::moveTo(const QList<int> &rows)
{
    // The callbacks capture rows by reference, which holds because showInPlace runs them before it
    // returns.
    showInPlace(
        m_rows, rows, sourceModel() ? sourceModel()->rowCount() : 0,
        [this](const QList<int> &interim) { setShown(interim); }, [this, &rows] { setShown(rows); });
}

void PlacedRowsModel::setShown(const QList<int> &rows)
{
    // A list of its own: a subclass changes it in place, and a list shared
    // with one would be copied whole at its next change.
    m_rows = rows;
    m_rows.detach();
    m_places.fill(-1, sourceModel() ? sourceModel()->rowCount() : 0);
    // Read and written through plain pointers: a whole book's rows are
    // placed again each time the whole list comes back.
    int *places = m_places.data();
    const int *shown = m_rows.constData();
    // Nothing checks these writes, so each row given must be within the source's count. Rows {4,
    // 1} of 5 give the places {-1, 1, -1, -1, 0}.
    for (qsizetype place = 0; place < m_rows.size(); ++place)
        places[shown[place]] = int(place);
}

// The places between the two may hold rows from outside the range. With m_rows {4, 7, 1}, source
// rows 1 to 4 give places 0 and 2, and place 1 holds row 7.
std::optional<std::pair<int, int>> PlacedRowsModel::shownPlaces(int first, int last) const
{
    int top = std::numeric_limits<int>::max();
    int bottom = -1;
    for (int row = first; row <= last; ++row) {
        const int place = m_places.value(row, -1);
        if (place >= 0) {
            top = std::min(top, place);
            bottom = std::max(bottom, place);
        }
    }
    if (bottom < 0)
        return std::nullopt;
    return std::pair { top, bottom };
}
