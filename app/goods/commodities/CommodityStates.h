/*
 * The states of the goods screens as one variant, so a receiver sees exactly one of them at a time
 * with just the data that belongs to it. States with a message carry a text to show, and those
 * with a Result stand for success and failure alike, so a receiver must check it before reading
 * the value. CommodityInitial comes first in the variant, which makes it the state of a
 * default-constructed CommodityState.
 */
#pragma once

#include "core/controller/BusyState.h"
#include "core/network/ApiError.h"
#include "core/records/Commodity.h"
#include "core/records/WarehouseIO.h"

#include <QList>
#include <QString>
#include <memory>
#include <variant>

struct CommodityInitial { };
struct CommodityLoading : BusyState { };
// The store's records found, in the warehouse's order.
struct CommoditySearchResult {
    // Shared pointers: the list refers to the records themselves, not to copies.
    QList<std::shared_ptr<Commodity>> commodities;
};
struct OpeningStockUnitMissing {
    QString message;
};
struct OpeningStockEnabled {
    QString unit;
};
struct OpeningStockDisabled { };
struct CommodityCreateInvalid {
    QString message;
};
struct CommodityCreateResult {
    Result<Commodity> result;
};
struct WarehouseIOListResult {
    Result<QList<WarehouseIO>> result;
    // Kept outside the Result, so a failed load also tells which commodity it was for.
    QString commodityId; // whose movements these are
};
struct WarehouseIOInvalid {
    QString message;
};
struct WarehouseIOResult {
    Result<WarehouseIO> result;
};
struct CommodityUnchanged { };
struct CommodityEditInvalid {
    QString message;
};
struct CommodityEditResult {
    Result<Commodity> result;
};
struct WarehouseIODeleteResult {
    Result<WarehouseIO> result;
};
struct CommodityDeleteResult {
    Result<Commodity> result;
};

using CommodityState = std::variant<CommodityInitial, CommodityLoading, CommoditySearchResult,
    OpeningStockUnitMissing, OpeningStockEnabled, OpeningStockDisabled, CommodityCreateInvalid,
    CommodityCreateResult, WarehouseIOListResult, WarehouseIOInvalid, WarehouseIOResult, CommodityUnchanged,
    CommodityEditInvalid, CommodityEditResult, WarehouseIODeleteResult, CommodityDeleteResult>;
