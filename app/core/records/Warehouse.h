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
    // Toman: the sum of the commodities' shares. Summed when read; the store
    // then moves it by each changed share rather than summing again.
    double stockValue = 0;

    // The value once one commodity's share went from `before` to `after`
    // (one read or added has none before, one deleted none after). A share
    // is a stock of hundredths times a whole price, so the value is kept to
    // the hundredth: the binary noise of the additions never builds up, and
    // the value moved change by change is the very number a fresh read sums.
    void moveShare(double before, double after);

    static std::optional<Warehouse> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<Warehouse> fromJson(const FastJsonValue &json);
};

inline std::optional<Warehouse> warehouseFromJson(const QJsonValue &json)
{
    return Warehouse::fromJson(json);
}
