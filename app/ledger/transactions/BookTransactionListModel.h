#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/store/ResultProxyModel.h"
#include "core/store/StoreListModel.h"
#include "ledger/transactions/EntryResult.h"

#include <QHash>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// A page's list of entries: a view over the page's full list that shows the
// controller's last sorted, filtered or searched result, or the whole list.
// The full list is the store's (`sourceModel` set to a store list, such as
// a party's entries, which follow the store row by row) or the page's own,
// from a load (`setEntries`). A result is one layout change of the view; a
// change of a store list shows the whole list again.
class BookTransactionListModel : public ResultProxyModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // The roles of every entry list, in their order (see StoreRows).
    enum Role {
        EntryRole = Qt::UserRole + 1,
        EntryIdRole,
        CostRole,
        DescriptionRole,
        IncomeRole,
        InvoiceRole,
    };
    Q_ENUM(Role)

    explicit BookTransactionListModel(QObject *parent = nullptr);
    ~BookTransactionListModel() override;

    // A list whose rows are entries; none goes back to the page's own list.
    void setSourceModel(QAbstractItemModel *source) override;

    // The page's own full list, shown whole; over a store list, the load's
    // entries reach the store instead and the whole list shows again.
    void setEntries(BookTransactionList entries);
    // The full list, in its order.
    [[nodiscard]] BookTransactionList entries() const;
    // The same, as the controller's sorts and searches read it: what they
    // read from its records is kept here until the list changes.
    [[nodiscard]] EntryList entryList() const;
    // The parties the amounts list searches by name.
    void setParties(AccountPartyList parties) { m_parties = std::move(parties); }
    [[nodiscard]] const AccountPartyList &parties() const { return m_parties; }

    // Shows `rows` (entries of the full list, in any order), matched by
    // record: the controller's results are made of the entries this list
    // gave it.
    void show(const BookTransactionList &rows);
    // A result of the controller: rows of `entryList()` are shown as they
    // are; those of a list taken before the full list last changed are
    // matched by record, as above.
    void show(const EntryResult &result);

protected:
    void sourceRowsChanging() override;

private:
    // Reads a slice of what the searches read of the full list, and asks
    // for the next slice until all is read.
    void readAhead();

    RecordListModel<BookTransaction> *m_own;
    const RecordSource<BookTransaction> *m_records = nullptr;
    // Each entry's row in the full list, made at the first result after
    // the list changed, and kept for the next.
    QHash<const BookTransaction *, int> m_rowOf;
    // The full list the last query took, or the one read ahead, until the
    // list changes.
    mutable std::optional<EntryList> m_entryList;
    // What a search reads of a long list is read ahead between frames after
    // each change of the list: built at the first search, it would hold
    // that search for several frames.
    QTimer m_readAhead;
    AccountPartyList m_parties;
};
