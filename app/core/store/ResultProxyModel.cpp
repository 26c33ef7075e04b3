/*
 * Shows its source either whole, where the calls go to the identity proxy, or as a result, where
 * m_rows and its inverse m_places do the mapping. An unset m_rows means the whole list, which
 * differs from an empty result. Every switch between the two goes through relayout, which tells
 * the views, and setRows, which writes both lists together. When the source announces a change,
 * the result is dropped first, so the identity proxy passes the change on with row numbers that
 * match.
 */
#include "core/store/ResultProxyModel.h"

#include <numeric>

ResultProxyModel::ResultProxyModel(QObject *parent)
    : ShownRowsModel(parent)
{
}

ResultProxyModel::~ResultProxyModel() = default;

void ResultProxyModel::setSourceModel(QAbstractItemModel *source)
{
    for (const auto &connection : std::as_const(m_watching))
        disconnect(connection);
    m_watching.clear();
    // Done while the old source is still set, because relayout counts and maps that source's rows.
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
        // Called again after the change, since a subclass may have read the old rows once more
        // between the two signals.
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
    const int count = sourceModel() ? sourceModel()->rowCount() : 0;
    if (rows) {
        // Each row once, and in range.
        QList<bool> taken(count, false);
        QList<int> kept;
        kept.reserve(rows->size());
        for (const int row : std::as_const(*rows)) {
            // With 5 source rows, {4, 1, 4, 9} is kept as {4, 1}. setRows and RowsChange index by
            // these numbers without a check, so they rely on this step.
            if (row >= 0 && row < count && !taken.at(row)) {
                taken[row] = true;
                kept.append(row);
            }
        }
        rows = std::move(kept);
    }
    // A copy of its own, because the last callback moves rows away while showInPlace still holds a
    // reference to this list.
    const QList<int> next = rows ? *rows : wholeList(count);
    // The interim list is set as a result even on the way to the whole list. Only the last step
    // leaves m_rows unset and hands the mapping back to the identity proxy.
    showInPlace(
        shownRows(), next, count, [this](const QList<int> &interim) { setRows(interim); },
        [this, &rows] { setRows(std::move(rows)); });
}

QList<int> ResultProxyModel::wholeList(int count)
{
    QList<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

QList<int> ResultProxyModel::shownRows() const
{
    return m_rows ? *m_rows : wholeList(sourceModel() ? sourceModel()->rowCount() : 0);
}

void ResultProxyModel::setRows(std::optional<QList<int>> rows)
{
    m_places.clear();
    if (rows) {
        // Sized to the source, not to the result: rows {4, 1} of 5 give the places {-1, 1, -1, -1,
        // 0}.
        m_places.fill(-1, sourceModel() ? sourceModel()->rowCount() : 0);
        for (qsizetype i = 0; i < rows->size(); ++i)
            m_places[rows->at(i)] = int(i);
    }
    m_rows = std::move(rows);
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
    // hasIndex refuses a valid parent and a row past the result, as it asks this model's own
    // rowCount.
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
    // An index kept from a longer list may lie past the end of the result.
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
    // The default covers a source row beyond m_places as well as one the result left out.
    const int row = m_places.value(sourceIndex.row(), -1);
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}
