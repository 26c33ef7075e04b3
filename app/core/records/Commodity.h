#pragma once

#include "core/records/OptionalVariant.h"
#include "core/records/SharedRecord.h"
#include "core/records/WarehouseIO.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class FastJsonValue;

// One good of the warehouse. Prices are whole Toman; the stock may be
// fractional and is kept to two decimals.
struct Commodity {
    Q_GADGET
    QML_VALUE_TYPE(commodity)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(QVariant buyPrice READ buyPriceValue)
    Q_PROPERTY(qint64 sellPrice MEMBER sellPrice)
    Q_PROPERTY(qint64 buyPriceRial MEMBER buyPriceRial)
    Q_PROPERTY(qint64 sellPriceRial MEMBER sellPriceRial)
    Q_PROPERTY(QVariant imageId READ imageIdValue)
    Q_PROPERTY(QVariant imageType READ imageTypeValue)

public:
    QString id;
    QString name;
    QString unit;
    QString description;
    double amount = 0; // the stock
    std::optional<qint64> buyPrice;
    qint64 sellPrice = 0;
    qint64 buyPriceRial = 0; // buyPrice x 10, 0 without a buy price
    qint64 sellPriceRial = 0;
    std::optional<QString> imageId;
    std::optional<QString> imageType; // an extension such as ".jpg"
    // None until the commodity's page has loaded its movements.
    std::optional<QList<WarehouseIO>> movements;
    // Made for a stored line whose commodity left the warehouse: it is
    // never offered for a new line.
    bool placeholder = false;

    // The constructor the readers, the invoice and the documents share: it
    // rounds the stock and derives the Rial prices.
    static Commodity makeCommodity(QString id, QString name, QString unit, QString description, double amount,
        std::optional<qint64> buyPrice, qint64 sellPrice, std::optional<QString> imageId = std::nullopt,
        std::optional<QString> imageType = std::nullopt);

    static std::optional<Commodity> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<Commodity> fromJson(const FastJsonValue &json);

    // The stock kept: the number's text with two decimals read back (0 when
    // that text is not a number, as for infinity).
    static double roundStock(double amount);

    // This commodity's share of the warehouse's stock value, in Toman.
    [[nodiscard]] double stockValueShare() const;

    [[nodiscard]] QVariant buyPriceValue() const { return optionalVariant(buyPrice); }
    [[nodiscard]] QVariant imageIdValue() const { return optionalVariant(imageId); }
    [[nodiscard]] QVariant imageTypeValue() const { return optionalVariant(imageType); }
};

NILAR_SHARED_RECORD(Commodity);

inline std::optional<Commodity> commodityFromJson(const QJsonValue &json)
{
    return Commodity::fromJson(json);
}
