#pragma once

#include "core/records/WarehouseIO.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// A commodity's stock movements as its page lists them, newest first, with
// the texts each row and its detail sheet show.
class CommodityMovementsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A commodity's record view holds it")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        MovementRole = Qt::UserRole + 1,
        MovementIdRole,
        IncomeRole,
        ListTitleRole, // "ورود ", "خروج ", "خرید از " or "فروش به "
        PlaceTextRole, // "به انبار" / "از انبار", or the party
        BookTextRole, // "(" + book + ")" for an invoice's line, else empty
        DateTextRole,
        TimeTextRole,
        AmountTextRole, // grouped, Persian digits, with the unit
        TotalTextRole, // grouped, Persian digits
        DetailTitleRole,
        DetailSentenceRole,
        DescriptionRole,
        DeletableRole,
        ImageSourceRole,
    };

    explicit CommodityMovementsModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setMovements(const QList<WarehouseIO> &movements);
    // A row's values by role name, for the movement's detail sheet.
    Q_INVOKABLE QVariantMap textsAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<WarehouseIO> m_movements;
};

// The texts of one movement.
QString warehouseIOListTitle(const WarehouseIO &movement);
QString warehouseIODetailTitle(const WarehouseIO &movement);
// "جزئیات  " and the kind of movement.
QString warehouseIODetailHeader(const WarehouseIO &movement);
