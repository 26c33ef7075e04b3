#pragma once

#include "core/network/ApiError.h"
#include "core/records/Commodity.h"
#include "core/records/WarehouseIO.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// A commodity as the new-commodity form sends it. Prices are whole Toman;
// the opening quantity goes with its buy price.
struct NewCommodity {
    QString name;
    QString unit;
    std::optional<QString> description;
    std::optional<QString> imageFile; // a picked photo, sent as image/jpg
    std::optional<double> amount;
    std::optional<qint64> sellPrice;
    std::optional<qint64> buyPrice;
};

// The card of a stored commodity as the edit form sends it back.
struct EditedCommodity {
    QString id;
    QString name;
    QString unit;
    QString description;
    std::optional<QString> imageFile;
    std::optional<qint64> sellPrice;
};

// A stock movement typed on a commodity's page.
struct NewWarehouseIO {
    QString commodityId;
    double amount = 0;
    qint64 price = 0; // Toman per unit
    WarehouseIOType type = WarehouseIOType::income;
    QString description;
};

using WarehouseIOList = QList<WarehouseIO>;

// The goods calls of the REST service, one request each.
class CommodityRemoteDataSource {
public:
    virtual ~CommodityRemoteDataSource() = default;

    virtual QCoro::Task<Remote<Commodity>> postCommodity(NewCommodity commodity) = 0;
    virtual QCoro::Task<Remote<Commodity>> patchCommodity(EditedCommodity commodity) = 0;
    virtual QCoro::Task<Remote<Commodity>> deleteCommodityRequest(QString id) = 0;
    virtual QCoro::Task<Remote<WarehouseIOList>> fetchWarehouseIORequest(QString commodityId) = 0;
    virtual QCoro::Task<Remote<WarehouseIO>> postWarehouseIO(NewWarehouseIO movement) = 0;
    virtual QCoro::Task<Remote<WarehouseIO>> deleteWarehouseIORequest(QString commodityId, QString movementId)
        = 0;
};
