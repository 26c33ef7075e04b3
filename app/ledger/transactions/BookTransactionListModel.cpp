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
    m_keys.unwatch();
    m_records = dynamic_cast<const RecordSource<BookTransaction> *>(source);
    m_keys.watch(source, this);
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
        sortAgain();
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
    sortAgain();
}

void BookTransactionListModel::showWholeList()
{
    if (!m_result.active())
        return;
    m_result.clear();
    sortAgain();
}

void BookTransactionListModel::sortAgain()
{
    m_keys.fill(sourceModel()->rowCount(), [this](int row) { return keyOf(row); });
    invalidate();
}

qint64 BookTransactionListModel::keyOf(int sourceRow) const
{
    const auto entry = m_records ? m_records->recordAt(sourceRow) : nullptr;
    if (!entry)
        return -1;
    return m_result.active() ? m_result.rankOf(entry->id) : sourceRow;
}

bool BookTransactionListModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_keys.at(sourceRow, [this](int row) { return keyOf(row); }) >= 0;
}

bool BookTransactionListModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto read = [this](int row) { return keyOf(row); };
    const qint64 a = m_keys.at(left.row(), read);
    const qint64 b = m_keys.at(right.row(), read);
    return a != b ? a < b : left.row() < right.row();
}
