/*
 * Each call goes to the remote data source, and toResult turns the awaited reply into the Result
 * the caller gets. The methods are coroutines that take their arguments by value and move them
 * into the request, so nothing of the caller's is borrowed across a suspension. Reading the
 * movements is the one call that also reworks what came back.
 */
#include "goods/commodities/CommodityRepositoryImpl.h"

#include <algorithm>

CommodityRepositoryImpl::CommodityRepositoryImpl(std::shared_ptr<CommodityRemoteDataSource> source)
    : m_source(std::move(source))
{
}

QCoro::Task<Result<Commodity>> CommodityRepositoryImpl::storeCommodity(NewCommodity commodity)
{
    // The coroutine keeps its own reference: after a suspension the repository, and m_source with
    // it, may be gone. The other calls do the same.
    auto source = m_source;
    co_return toResult(co_await source->postCommodity(std::move(commodity)), CommodityTexts::duplicateName);
}

QCoro::Task<Result<Commodity>> CommodityRepositoryImpl::changeCommodity(EditedCommodity commodity)
{
    auto source = m_source;
    co_return toResult(co_await source->patchCommodity(std::move(commodity)));
}

QCoro::Task<Result<Commodity>> CommodityRepositoryImpl::removeCommodity(QString id)
{
    auto source = m_source;
    co_return toResult(co_await source->deleteCommodityRequest(std::move(id)));
}

QCoro::Task<Result<WarehouseIOList>> CommodityRepositoryImpl::fetchWarehouseIOList(QString commodityId)
{
    auto source = m_source;
    auto result = toResult(co_await source->fetchWarehouseIORequest(std::move(commodityId)));
    // Only a success holds a list; a failure goes on to the caller untouched.
    if (result)
        std::ranges::reverse(*result);
    co_return result;
}

QCoro::Task<Result<WarehouseIO>> CommodityRepositoryImpl::storeWarehouseIO(NewWarehouseIO movement)
{
    auto source = m_source;
    co_return toResult(co_await source->postWarehouseIO(std::move(movement)));
}

QCoro::Task<Result<WarehouseIO>> CommodityRepositoryImpl::removeWarehouseIO(
    QString commodityId, QString movementId)
{
    auto source = m_source;
    co_return toResult(
        co_await source->deleteWarehouseIORequest(std::move(commodityId), std::move(movementId)));
}
