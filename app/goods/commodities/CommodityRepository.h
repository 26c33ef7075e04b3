#pragma once

#include "goods/commodities/CommodityRemoteDataSource.h"

#include <QCoro/QCoroTask>

// The goods calls as results with a Persian failure message.
class CommodityRepository {
public:
    virtual ~CommodityRepository() = default;

    virtual QCoro::Task<Result<Commodity>> storeCommodity(NewCommodity commodity) = 0;
    virtual QCoro::Task<Result<Commodity>> changeCommodity(EditedCommodity commodity) = 0;
    virtual QCoro::Task<Result<Commodity>> removeCommodity(QString id) = 0;
    // The commodity's movements in the reverse of the service's order.
    virtual QCoro::Task<Result<WarehouseIOList>> fetchWarehouseIOList(QString commodityId) = 0;
    virtual QCoro::Task<Result<WarehouseIO>> storeWarehouseIO(NewWarehouseIO movement) = 0;
    virtual QCoro::Task<Result<WarehouseIO>> removeWarehouseIO(QString commodityId, QString movementId) = 0;
};

namespace CommodityTexts {
// What a failed commodity creation says when the service gave no reason.
inline const QString duplicateName = QStringLiteral("کالایی با این نام قبلا ثبت شده، نام دیگری انتخاب کنید");
} // namespace CommodityTexts
