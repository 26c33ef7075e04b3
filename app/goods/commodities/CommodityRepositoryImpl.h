/*
 * Implements the goods calls over a shared remote data source, holding no other state, so calls
 * under way at once have no data of their own to mix up here.
 */
#pragma once

#include "goods/commodities/CommodityRepository.h"

#include <memory>

class CommodityRepositoryImpl : public CommodityRepository {
public:
    explicit CommodityRepositoryImpl(std::shared_ptr<CommodityRemoteDataSource> source);

    QCoro::Task<Result<Commodity>> storeCommodity(NewCommodity commodity) override;
    QCoro::Task<Result<Commodity>> changeCommodity(EditedCommodity commodity) override;
    QCoro::Task<Result<Commodity>> removeCommodity(QString id) override;
    QCoro::Task<Result<WarehouseIOList>> fetchWarehouseIOList(QString commodityId) override;
    QCoro::Task<Result<WarehouseIO>> storeWarehouseIO(NewWarehouseIO movement) override;
    QCoro::Task<Result<WarehouseIO>> removeWarehouseIO(QString commodityId, QString movementId) override;

private:
    /* Each call copies this pointer before its first wait, which keeps the source alive until that
       call ends. */
    std::shared_ptr<CommodityRemoteDataSource> m_source;
};
