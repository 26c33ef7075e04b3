#include "ledger/transactions/BookTransactionListModel.h"

#include "core/store/StoreRows.h"

BookTransactionListModel::BookTransactionListModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_own(new RecordListModel<BookTransaction>(StoreRows::entryRoles(), this))
{
    setSourceModel(m_own);
    // In the result's order, else in the list's.
    sort(0);
}

BookTransactionListModel::~BookTransactionListModel() = default;

void BookTransactionListModel::setSourceModel(QAbstractItemModel *source)
{
    if (!source)
        source = m_own;
    for (const auto &connection : std::as_const(m_sourceChanges))
        disconnect(connection);
    m_sourceChanges.clear();
    m_result.clear();
    m_records = dynamic_cast<const RecordSource<BookTransaction> *>(source);
    QSortFilterProxyModel::setSourceModel(source);
    if (source == m_own)
        return;
    // The store changed the list: a result of the list as it was gives way
    // to the whole list.
    const auto whole = [this] { showWholeList(); };
    m_sourceChanges = {
        connect(source, &QAbstractItemModel::rowsInserted, this, whole),
        connect(source, &QAbstractItemModel::rowsRemoved, this, whole),
        connect(source, &QAbstractItemModel::dataChanged, this, whole),
        connect(source, &QAbstractItemModel::modelReset, this, whole),
    };
}

void BookTransactionListModel::setEntries(BookTransactionList entries)
{
    m_result.clear();
    if (sourceModel() == m_own)
        m_own->reset(std::move(entries));
    else
        invalidate();
}

BookTransactionList BookTransactionListModel::entries() const
{
    if (sourceModel() == m_own)
        return m_own->records();
    BookTransactionList entries;
    const int rows = sourceModel() && m_records ? sourceModel()->rowCount() : 0;
    entries.reserve(rows);
    for (int row = 0; row < rows; ++row)
        entries.append(m_records->recordAt(row));
    return entries;
}

void BookTransactionListModel::show(const BookTransactionList &rows)
{
    m_result.set(rows);
    invalidate();
}

void BookTransactionListModel::showWholeList()
{
    if (!m_result.active())
        return;
    m_result.clear();
    invalidate();
}

bool BookTransactionListModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto entry = m_records ? m_records->recordAt(sourceRow) : nullptr;
    return entry && m_result.keeps(entry->id);
}

bool BookTransactionListModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (m_records) {
        const auto a = m_records->recordAt(left.row());
        const auto b = m_records->recordAt(right.row());
        if (a && b) {
            if (const auto before = m_result.before(a->id, b->id))
                return *before;
        }
    }
    return left.row() < right.row();
}
