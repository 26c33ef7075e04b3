#include "core/store/StoreListModel.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Keys made unique: a second row with the same id is told apart by its rank.
void makeKeysUnique(QList<StoreListModel::Row> &rows)
{
    QHash<QString, int> seen;
    for (auto &row : rows) {
        const int rank = seen[row.key]++;
        if (rank > 0)
            row.key += QLatin1Char('\n') + QString::number(rank);
    }
}

// Positions (in `order`) of the longest run of rising values.
QSet<int> longestRisingPositions(const QList<int> &order)
{
    QList<int> tailValues;
    QList<int> tailPositions;
    QList<int> previous(order.size(), -1);
    for (int i = 0; i < order.size(); ++i) {
        const auto at = std::ranges::lower_bound(tailValues, order[i]) - tailValues.begin();
        if (at > 0)
            previous[i] = tailPositions[at - 1];
        if (at == tailValues.size()) {
            tailValues.append(order[i]);
            tailPositions.append(i);
        } else {
            tailValues[at] = order[i];
            tailPositions[at] = i;
        }
    }
    QSet<int> kept;
    for (int i = tailPositions.isEmpty() ? -1 : tailPositions.constLast(); i >= 0; i = previous[i])
        kept.insert(i);
    return kept;
}

} // namespace

StoreListModel::StoreListModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
{
}

StoreListModel::~StoreListModel() = default;

int StoreListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StoreListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = role - Qt::UserRole - 1;
    const QVariantList &values = m_rows.at(index.row()).values;
    return column >= 0 && column < values.size() ? values.at(column) : QVariant();
}

QHash<int, QByteArray> StoreListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}

void StoreListModel::reset(QList<Row> rows)
{
    makeKeysUnique(rows);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void StoreListModel::update(QList<Row> rows)
{
    makeKeysUnique(rows);
    QHash<QString, int> next;
    next.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        next.insert(rows.at(i).key, i);

    // 1. Rows whose record is gone, from the end so the rows before keep
    // their numbers.
    for (int last = int(m_rows.size()) - 1; last >= 0;) {
        if (next.contains(m_rows.at(last).key)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !next.contains(m_rows.at(first - 1).key))
            --first;
        removeRun(first, last);
        last = first - 1;
    }

    // 2. Rows out of order leave too (they come back in step 3); the longest
    // run already in order stays where it is.
    QList<int> order;
    order.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        order.append(next.value(row.key));
    const QSet<int> kept = longestRisingPositions(order);
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (!kept.contains(i))
            removeRun(i, i);
    }

    // 3. What is left is in the new order: new rows go in between, rows that
    // stayed take their new values.
    int i = 0;
    while (i < rows.size()) {
        if (i < m_rows.size() && m_rows.at(i).key == rows.at(i).key) {
            int last = i;
            while (last < rows.size() && last < m_rows.size() && m_rows.at(last).key == rows.at(last).key
                && m_rows.at(last).values != rows.at(last).values) {
                m_rows[last].values = rows.at(last).values;
                ++last;
            }
            if (last > i)
                Q_EMIT dataChanged(index(i), index(last - 1));
            i = std::max(last, i + 1);
            continue;
        }
        int end = i;
        while (end < rows.size() && (i >= m_rows.size() || rows.at(end).key != m_rows.at(i).key))
            ++end;
        insertRun(i, rows.cbegin() + i, rows.cbegin() + end);
        i = end;
    }
}

void StoreListModel::removeRun(int first, int last)
{
    beginRemoveRows({}, first, last);
    m_rows.remove(first, last - first + 1);
    endRemoveRows();
}

void StoreListModel::insertRun(int at, QList<Row>::const_iterator from, QList<Row>::const_iterator to)
{
    beginInsertRows({}, at, at + int(to - from) - 1);
    m_rows.insert(at, to - from, Row {});
    std::copy(from, to, m_rows.begin() + at);
    endInsertRows();
}
