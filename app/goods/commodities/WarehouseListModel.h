#pragma once

#include "core/records/Commodity.h"
#include "core/store/KeptResult.h"
#include "core/store/ShownRowsModel.h"
#include "core/store/StoreListModel.h"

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
class WarehouseListModel : public PlacedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The warehouse's controller makes it")

public:
    explicit WarehouseListModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~WarehouseListModel() override;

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

    // A row's place in the result: its rank, -1 when the result left it out.
    [[nodiscard]] int resultRank(int sourceRow) const;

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
    // The last result's records, in its order, kept until the next one.
    KeptResult<Commodity> m_result;
    bool m_showsResult = false;
    // The source's change is more than one row: the views are told of a
    // reset from before it to after it.
    bool m_resetting = false;
};
