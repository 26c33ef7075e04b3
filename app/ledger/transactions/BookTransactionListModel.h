#pragma once

#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRemoteDataSource.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// A page's list of entries: the full list the page loaded (what its events
// carry to the controller) and the rows it shows (the controller's last
// sorted, filtered or searched result). A load replaces everything at once;
// a result changes the shown rows one by one (moves, inserts, removals), so
// views keep their place and delegates. Rows hold the records by shared
// pointer and are matched by entry id.
class BookTransactionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        EntryRole = Qt::UserRole + 1,
        EntryIdRole,
        CostRole,
        DescriptionRole,
        IncomeRole,
        InvoiceRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The full list, shown whole.
    void setEntries(BookTransactionList entries);
    [[nodiscard]] const BookTransactionList &entries() const { return m_entries; }
    // The parties the amounts list searches by name.
    void setParties(AccountPartyList parties) { m_parties = std::move(parties); }
    [[nodiscard]] const AccountPartyList &parties() const { return m_parties; }

    // Shows `rows` (a subset of the full list, in any order) by changing the
    // shown rows in place; the full list stays as it is.
    void show(const BookTransactionList &rows);
    [[nodiscard]] const BookTransactionList &shown() const { return m_rows; }

private:
    void replaceAt(int row, const std::shared_ptr<BookTransaction> &entry);

    BookTransactionList m_entries;
    BookTransactionList m_rows;
    AccountPartyList m_parties;
};
