#pragma once

#include "core/records/Commodity.h"
#include "core/store/ResultOrder.h"
#include "core/store/StoreListModel.h"

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// The warehouse page's list: a view over the store's commodities in their
// stored order, or the controller's last search result in its order. Rows
// have the store list's roles and what a commodity's row shows: the record
// (`commodity`), `stockText`, `stockWord`, `stockColor` and `imageSource`;
// `description` comes trimmed.
class WarehouseListModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The warehouse's controller makes it")

public:
    explicit WarehouseListModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~WarehouseListModel() override;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void show(const QList<std::shared_ptr<Commodity>> &rows);
    void showWholeList();
    [[nodiscard]] std::shared_ptr<Commodity> recordAt(int row) const;

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    [[nodiscard]] bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    enum ExtraRole { CommodityRole, StockTextRole, StockWordRole, StockColorRole, ImageSourceRole, Count };

    std::shared_ptr<SignedInUser> m_user;
    RecordListModel<Commodity> *m_source;
    int m_firstExtraRole;
    int m_descriptionRole;
    ResultOrder m_result;
};
