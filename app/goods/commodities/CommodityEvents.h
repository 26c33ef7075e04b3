#pragma once

#include "core/network/ApiError.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "core/records/WarehouseIO.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// A form under the shared controller learns the outcome of its own event
// from these, told after the controller's state, never from the
// controller's signals (which every screen under it hears).

// The opening-stock fields: shown for this unit, hidden (none), or the
// message that refuses the tick.
using OpeningStockOutcome = std::function<void(const Result<std::optional<QString>> &)>;
// The stored commodity, or the message that refused the form or the call.
using CommodityOutcome = std::function<void(const Result<Commodity> &)>;
// The same for an edit; a form saved without a change has no commodity.
using CommodityEditOutcome = std::function<void(const Result<std::optional<Commodity>> &)>;
using WarehouseIOOutcome = std::function<void(const Result<WarehouseIO> &)>;

struct OpeningStockToggled {
    QString unit;
    bool hasStock = false;
    OpeningStockOutcome outcome;
};

struct CommoditySearchChanged {
    QString query;
    // The store's records, as it holds them.
    QList<std::shared_ptr<Commodity>> commodities;
};

struct CommodityDeleteRequested {
    QString commodityId;
};

struct WarehouseIODeleteRequested {
    QString commodityId;
    QString movementId;
};

struct CommodityEditSubmitted {
    QString name;
    QString unit;
    QString description;
    QString sellPriceText;
    Commodity commodity; // as stored
    std::optional<QString> imageFile; // newly picked
    std::optional<QString> imageId; // the picture kept
    CommodityEditOutcome outcome;
};

struct WarehouseIOSubmitted {
    QString quantityText;
    QString priceText;
    QString description;
    Commodity commodity;
    WarehouseIOType type = WarehouseIOType::income;
    WarehouseIOOutcome outcome;
};

struct WarehouseIOListRequested {
    QString commodityId;
};

struct CommodityCreateSubmitted {
    QString name;
    QString unit;
    std::optional<QString> imageFile;
    std::optional<QString> description;
    std::optional<QString> buyPriceText;
    std::optional<QString> sellPriceText;
    std::optional<QString> quantityText;
    CommodityOutcome outcome;
};

using CommodityEvent = std::variant<OpeningStockToggled, CommoditySearchChanged, CommodityDeleteRequested,
    WarehouseIODeleteRequested, CommodityEditSubmitted, WarehouseIOSubmitted, WarehouseIOListRequested,
    CommodityCreateSubmitted>;
