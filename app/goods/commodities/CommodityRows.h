#pragma once

#include "core/records/Commodity.h"

#include <QColor>
#include <QString>
#include <optional>

// What a commodity's row shows, the same in every list of commodities (the
// warehouse, the invoice's picker).

// The stock and the unit: "۰ " and the unit for none, else the stock text
// between blanks, then the unit.
QString commodityStockLine(const Commodity &commodity);
// "فاقد موجودی", "کسری" or "موجودی".
QString commodityStockWord(const Commodity &commodity);
QColor commodityStockColor(const Commodity &commodity);
// The address of a commodity's or a line's picture, or empty without one.
QString commodityImageSource(const Commodity &commodity);
// The address of a picture of the service's `folder` ("commodity",
// "transaction"): its id and type, ".jpg" without one; empty without an id.
QString attachmentImageSource(
    const QString &folder, const std::optional<QString> &imageId, const std::optional<QString> &imageType);
