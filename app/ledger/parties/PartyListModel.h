#pragma once

#include "core/records/AccountParty.h"
#include "core/records/Enums.h"
#include "core/store/KeptResult.h"
#include "core/store/ShownRowsModel.h"
#include "core/store/StoreListModel.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// The parties page's list: a view over the store's list of the active
// book's parties, latest update first, or the controller's last search,
// sort or filter result in its order. It follows the store's rows like that
// list: a new party takes its place by its update (a result leaves it out),
// a party whose update changed moves, a party removed goes; a result keeps
// its parties in their order, and a party the store takes out and puts back
// comes back to its place in it. A new result, or the whole list again, is
// one layout change with a sort hint (see ShownRowsModel): the page's view keeps
// its items. The whole list's order is kept up to date while a result is
// shown, so that coming back to it sorts nothing. Rows have the store
// list's roles and `amount`, what the row shows in the active book's
// currency.
class PartyListModel : public PlacedRowsModel {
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
    // The whole list's parties, latest update first, whatever is shown.
    [[nodiscard]] AccountPartyList wholeList() const;
    [[nodiscard]] std::shared_ptr<AccountParty> recordAt(int row) const;

private:
    // Rows of the source in the order of their keys, least first.
    struct Ordered {
        QList<int> rows;
        QList<qint64> keys;

        [[nodiscard]] int placeFor(qint64 key) const;
        void insert(int at, int row, qint64 key);
        void removeAt(int at);
        // The row at `from` taken to `to` (its place once moved), with its new key.
        void move(int from, int to, qint64 key);
        // The source's rows from `first` on moved by `by`.
        void shift(int first, int by);
        void clear();
    };

    // A row's place in the whole list: latest update first, a party never
    // updated last.
    [[nodiscard]] qint64 wholeKey(int sourceRow) const;
    // Its place in the result: its rank, -1 when the result left it out.
    [[nodiscard]] int resultRank(int sourceRow) const;
    [[nodiscard]] Ordered &shownOrder() { return m_showsResult ? m_resultOrder : m_whole; }
    [[nodiscard]] Ordered resultOf() const;
    // The row shown at `from` taken to `to`, while the whole list is shown.
    void moveShown(int from, int to);

    // Builds both orders from the source's rows as they are.
    void rebuild() override;
    void sourceRowsInserted(int first, int last) override;
    void sourceRowsAboutToBeRemoved(int first, int last) override;
    void sourceRowsRemoved(int first, int last) override;
    void sourceDataChanged(
        const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
    void followCurrency();

    std::shared_ptr<SignedInUser> m_user;
    RecordListModel<AccountParty> *m_source;
    int m_amountRole;
    BookCurrency m_currency;
    // The last result's records, in its order, kept until the next one.
    KeptResult<AccountParty> m_result;
    bool m_showsResult = false;
    // The whole list, latest update first, kept while a result is shown.
    Ordered m_whole;
    // The result's rows in its order, keyed by rank.
    Ordered m_resultOrder;
    // The source's change is more than one row: the views are told of a
    // reset from before it to after it.
    bool m_resetting = false;
};
