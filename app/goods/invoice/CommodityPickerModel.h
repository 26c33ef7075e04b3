#pragma once

#include "core/records/Commodity.h"
#include "goods/commodities/CommodityRows.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The commodities an invoice's picker offers: the warehouse's, less those
// already on a line, with a line's commodity back first once the line goes.
// While a search of the open picker is under way the rows are its result.
class CommodityPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each invoice form holds its own picker list")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // What an empty list says: nothing found, or nothing in the warehouse.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY countChanged)

public:
    enum Role {
        CommodityRole = Qt::UserRole + 1,
        IdRole,
        NameRole,
        DescriptionRole,
        StockTextRole, // the stock and the unit
        StockWordRole,
        StockColorRole,
        ImageSourceRole,
    };

    explicit CommodityPickerModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setCommodities(QList<Commodity> commodities);
    [[nodiscard]] const QList<Commodity> &commodities() const { return m_commodities; }
    // Takes out every commodity with this id.
    void take(const QString &commodityId);
    Q_INVOKABLE void putFirst(const Commodity &commodity);

    // Each change of the picker's search text.
    Q_INVOKABLE void search(const QString &query);
    // A picker opens on the whole list, never on an earlier search's result,
    // which may still hold a commodity that is on a line by now.
    Q_INVOKABLE void clearSearch();
    [[nodiscard]] QString emptyText() const;

Q_SIGNALS:
    void countChanged();

private:
    [[nodiscard]] const QList<Commodity> &shown() const;
    void rebuild(const std::function<void()> &change);

    QList<Commodity> m_commodities;
    std::optional<QList<Commodity>> m_searchResult;
};
