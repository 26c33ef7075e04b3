#include "ledger/transactions/BookTransactionListModel.h"

#include <QSet>

int BookTransactionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BookTransactionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BookTransaction &entry = *m_rows.at(index.row());
    switch (role) {
    case EntryRole:
        return QVariant::fromValue(entry);
    case EntryIdRole:
        return entry.id;
    case CostRole:
        return entry.cost;
    case DescriptionRole:
        return entry.description.value_or(QString());
    case IncomeRole:
        return entry.ioType == BookTransActionType::income;
    case InvoiceRole:
        return entry.hasCommodities();
    default:
        return {};
    }
}

QHash<int, QByteArray> BookTransactionListModel::roleNames() const
{
    return {
        { EntryRole, "entry" },
        { EntryIdRole, "entryId" },
        { CostRole, "cost" },
        { DescriptionRole, "description" },
        { IncomeRole, "income" },
        { InvoiceRole, "invoice" },
    };
}

void BookTransactionListModel::setEntries(BookTransactionList entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_rows = m_entries;
    endResetModel();
}

void BookTransactionListModel::replaceAt(int row, const std::shared_ptr<BookTransaction> &entry)
{
    if (m_rows.at(row) == entry)
        return;
    m_rows[row] = entry;
    Q_EMIT dataChanged(index(row), index(row));
}

void BookTransactionListModel::show(const BookTransactionList &rows)
{
    QSet<QString> kept;
    for (const auto &entry : rows)
        kept.insert(entry->id);

    // Rows that go, in runs from the end.
    for (int last = int(m_rows.size()) - 1; last >= 0;) {
        if (kept.contains(m_rows.at(last)->id)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !kept.contains(m_rows.at(first - 1)->id))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Then each place in turn: the row already there, one moved up from
    // further down, or a new one.
    for (int at = 0; at < rows.size(); ++at) {
        const auto &wanted = rows.at(at);
        int from = at;
        while (from < m_rows.size() && m_rows.at(from)->id != wanted->id)
            ++from;
        if (from == m_rows.size()) {
            beginInsertRows({}, at, at);
            m_rows.insert(at, wanted);
            endInsertRows();
            continue;
        }
        if (from != at) {
            beginMoveRows({}, from, from, {}, at);
            m_rows.move(from, at);
            endMoveRows();
        }
        replaceAt(at, wanted);
    }

    // Left over: rows of an id the result holds fewer times.
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
}
