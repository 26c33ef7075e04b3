#pragma once

#include "core/records/Commodity.h"
#include "core/store/ResultOrder.h"
#include "core/store/ShownRowsModel.h"
#include "core/store/StoreListModel.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// The warehouse page's list: a view over the store's commodities in their
// stored order, or the controller's last search result in its order. A new
// result, or the whole list again, is one layout change with a sort hint
// (see ShownRowsModel): the page's view keeps its items, and a search costs
// the rows it keeps, not a sort of the warehouse and a new view. It follows
// the store's rows like that list, a result included: a changed commodity
// shows its new values where it is, a removed one goes, a new one takes its
// place in the whole list (a result leaves it out, unless it is one of the
// result's commodities the store put back). Rows have the store list's
// roles and what a commodity's row shows: the record (`commodity`),
// `stockText`, `stockWord`, `stockColor` and `imageSource`; `description`
// comes trimmed.
class WarehouseListModel : public OwnRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The warehouse's controller makes it")

public:
    explicit WarehouseListModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~WarehouseListModel() override;

    [[nodiscard]] QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Shows the commodities of `rows` (records of the store's list, as the
    // controller had them from it; another copy of one is found by its id)
    // in their order.
    void show(const QList<std::shared_ptr<Commodity>> &rows);
    void showWholeList();
    [[nodiscard]] std::shared_ptr<Commodity> recordAt(int row) const;

private:
    enum ExtraRole { CommodityRole, StockTextRole, StockWordRole, StockColorRole, ImageSourceRole, Count };

    // The source's rows of the result, in its order.
    [[nodiscard]] QList<int> resultRows() const;
    // A row's place in the result: its rank, -1 when the result left it out.
    [[nodiscard]] int resultRank(int sourceRow) const;
    // Shows `rows` in place of the rows shown, keeping the views' items.
    void moveTo(const QList<int> &rows);
    void setShown(const QList<int> &rows);

    void rebuild() override;
    void sourceRowsInserted(int first, int last) override;
    void sourceRowsAboutToBeRemoved(int first, int last) override;
    void sourceRowsRemoved(int first, int last) override;
    void sourceDataChanged(
        const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;

    std::shared_ptr<SignedInUser> m_user;
    RecordListModel<Commodity> *m_source;
    int m_firstExtraRole;
    int m_descriptionRole;
    // The last result's records, in its order, while it is shown.
    QList<std::shared_ptr<Commodity>> m_resultRecords;
    bool m_showsResult = false;
    // Each kept record's place by id, made when a row comes while the
    // result is shown.
    mutable ResultOrder m_ranks;
    mutable bool m_ranksMade = false;
    // Each record's row in the source, made at the first result after the
    // source changed, and kept for the next.
    mutable QHash<const Commodity *, int> m_rowOf;
    // Each source row's place among the rows shown (-1: not shown).
    QList<int> m_places;
    // The source's change is more than one row: the views are told of a
    // reset from before it to after it.
    bool m_resetting = false;
};
