#pragma once

#include "core/records/Commodity.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class FastJsonValue;

// The user's goods. The commodities are shared so that pages and the store
// work on the same objects.
struct Warehouse {
    Q_GADGET
    QML_VALUE_TYPE(warehouse)
    Q_PROPERTY(double stockValue MEMBER stockValue)

public:
    QList<std::shared_ptr<Commodity>> commodities;
    // Toman. Computed when read; the store then keeps it up to date with
    // each change rather than recomputing it.
    double stockValue = 0;

    static std::optional<Warehouse> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<Warehouse> fromJson(const FastJsonValue &json);
};

inline std::optional<Warehouse> warehouseFromJson(const QJsonValue &json)
{
    return Warehouse::fromJson(json);
}
