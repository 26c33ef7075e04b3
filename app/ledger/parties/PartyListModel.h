#pragma once

#include "core/records/AccountParty.h"
#include "core/records/Enums.h"
#include "core/store/ResultOrder.h"
#include "core/store/StoreListModel.h"

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// The parties page's list: a view over the store's list of the active
// book's parties, latest update first, or the controller's last search,
// sort or filter result in its order. It follows the store's rows like that
// list; a new result or the whole list again is one layout change. Rows
// have the store list's roles and `amount`, what the row shows in the
// active book's currency.
class PartyListModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The parties page's controller makes it")

public:
    explicit PartyListModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~PartyListModel() override;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Shows the parties of `rows` (parties of the list, matched by id) in
    // their order.
    void show(const AccountPartyList &rows);
    void showWholeList();
    // The parties shown, in their order.
    [[nodiscard]] AccountPartyList parties() const;
    [[nodiscard]] std::shared_ptr<AccountParty> recordAt(int row) const;

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    [[nodiscard]] bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void followCurrency();
    // Filters and sorts the whole list again by the rows' keys.
    void sortAgain();
    // A row's place: its rank in the result (-1: not kept), else its
    // latest update, latest first.
    [[nodiscard]] qint64 keyOf(int sourceRow) const;

    std::shared_ptr<SignedInUser> m_user;
    RecordListModel<AccountParty> *m_source;
    int m_amountRole;
    BookCurrency m_currency;
    ResultOrder m_result;
    RowKeys m_keys;
};
