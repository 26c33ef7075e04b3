/*
 * Declares the goods data source that makes its calls through a shared ApiHttpClient.
 */
#pragma once

#include "goods/commodities/CommodityRemoteDataSource.h"

#include <memory>

class ApiHttpClient;

class CommodityRemoteDataSourceImpl : public CommodityRemoteDataSource {
public:
    explicit CommodityRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    /* These coroutines take their arguments by value, so each call keeps its own copies while it
       is suspended; a reference could outlive what the caller passed. */
    QCoro::Task<Remote<Commodity>> postCommodity(NewCommodity commodity) override;
    QCoro::Task<Remote<Commodity>> patchCommodity(EditedCommodity commodity) override;
    QCoro::Task<Remote<Commodity>> deleteCommodityRequest(QString id) override;
    QCoro::Task<Remote<WarehouseIOList>> fetchWarehouseIORequest(QString commodityId) override;
    QCoro::Task<Remote<WarehouseIO>> postWarehouseIO(NewWarehouseIO movement) override;
    QCoro::Task<Remote<WarehouseIO>> deleteWarehouseIORequest(
        QString commodityId, QString movementId) override;

private:
    /* Shared so that a running call can hold the client too. */
    std::shared_ptr<ApiHttpClient> m_client;
};
