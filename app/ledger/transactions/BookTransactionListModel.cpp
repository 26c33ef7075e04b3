/*
 * Keeps one full list of entries behind a view, taken from the page's own model or from a source
 * model set from outside. Queries work on the snapshot from entryList(), and show() turns their
 * result into source row numbers for showRows(). The snapshot and the map from record to row are
 * both derived from that list, so sourceRowsChanging() drops them together, and a timer then
 * refills the snapshot in short slices.
 */
#include "ledger/transactions/BookTransactionListModel.h"

#include "core/store/StoreRows.h"

#include <chrono>

namespace {

// A slice of the reading ahead: a small part of a frame.
constexpr std::chrono::milliseconds readAheadSlice(4);

} // namespace

BookTransactionListModel::BookTransactionListModel(QObject *parent)
    : ResultProxyModel(parent)
    , m_own(new RecordListModel<BookTransaction>(StoreRows::entryRoles(), this))
{
    // A zero interval fires once the event loop has handled its waiting events; single shot leaves
    // it to readAhead() to ask for another slice.
    m_readAhead.setSingleShot(true);
    m_readAhead.setInterval(0);
    connect(&m_readAhead, &QTimer::timeout, this, &BookTransactionListModel::readAhead);
    setSourceModel(m_own);
}

BookTransactionListModel::~BookTransactionListModel() = default;

void BookTransactionListModel::setSourceModel(QAbstractItemModel *source)
{
    if (!source)
        source = m_own;
    // A model that is no record source leaves this null: entries() is then empty and show()
    // changes nothing.
    m_records = dynamic_cast<const RecordSource<BookTransaction> *>(source);
    ResultProxyModel::setSourceModel(source);
}

void BookTransactionListModel::setEntries(BookTransactionList entries)
{
    if (sourceModel() == m_own)
        m_own->reset(std::move(entries));
    else
        showWholeList();
}

BookTransactionList BookTransactionListModel::entries() const
{
    return m_records ? m_records->records() : BookTransactionList {};
}

EntryList BookTransactionListModel::entryList() const
{
    if (!m_entryList)
        m_entryList = EntryList(entries());
    return *m_entryList;
}

void BookTransactionListModel::sourceRowsChanging()
{
    m_rowOf.clear();
    m_entryList.reset();
    // Once the change is over: the list is read as it is then.
    if (!m_readAhead.isActive())
        m_readAhead.start();
}

void BookTransactionListModel::readAhead()
{
    if (!m_entryList)
        m_entryList = EntryList(entries());
    if (!m_entryList->readFieldsAhead(readAheadSlice))
        m_readAhead.start();
}

void BookTransactionListModel::show(const EntryResult &result)
{
    if (m_entryList && result.list().isSameAs(*m_entryList)) {
        showRows(result.rows());
        return;
    }
    show(BookTransactionList(result.begin(), result.end()));
}

void BookTransactionListModel::show(const BookTransactionList &rows)
{
    if (!m_records)
        return;
    if (m_rowOf.isEmpty()) {
        const BookTransactionList all = m_records->records();
        m_rowOf.reserve(all.size());
        for (qsizetype row = 0; row < all.size(); ++row)
            m_rowOf.emplace(all.at(row).get(), int(row));
    }
    QList<int> sourceRows;
    sourceRows.reserve(rows.size());
    // An entry the full list does not hold becomes -1 and keeps its place, so there is one number
    // for each entry given.
    for (const auto &entry : rows)
        sourceRows.append(m_rowOf.value(entry.get(), -1));
    showRows(sourceRows);
}
