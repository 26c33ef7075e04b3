#pragma once

#include "core/records/Enums.h"
#include "core/records/OptionalVariant.h"

#include <QDateTime>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class FastJsonValue;

// One stock movement of a commodity, or one commodity line of an entry.
// Prices are whole Toman; the quantity may be fractional.
struct WarehouseIO {
    Q_GADGET
    QML_VALUE_TYPE(warehouseIO)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString commodity MEMBER commodity)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(qint64 price MEMBER price)
    Q_PROPERTY(qint64 total MEMBER total)
    Q_PROPERTY(qint64 priceRial MEMBER priceRial)
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(QVariant accountPartyName READ accountPartyNameValue)
    Q_PROPERTY(QVariant bookName READ bookNameValue)
    Q_PROPERTY(QString timeText MEMBER timeText)
    Q_PROPERTY(QVariant unit READ unitValue)
    Q_PROPERTY(QString dateText MEMBER dateText)
    Q_PROPERTY(QVariant imageId READ imageIdValue)
    Q_PROPERTY(QVariant imageType READ imageTypeValue)
    Q_PROPERTY(QVariant description READ descriptionValue)
    Q_PROPERTY(Enums::WarehouseIOType type MEMBER type)

public:
    QString id;
    QString commodity; // a commodity id
    double amount = 0;
    qint64 price = 0; // Toman, per unit
    qint64 total = 0; // Toman: price x amount, truncated toward zero
    qint64 priceRial = 0; // price x 10
    QDateTime date; // local; the moment of reading when the service's text was no date
    std::optional<QString> accountPartyName;
    std::optional<QString> bookName;
    QString timeText;
    std::optional<QString> unit;
    QString dateText;
    std::optional<QString> imageId;
    std::optional<QString> imageType;
    std::optional<QString> description;
    WarehouseIOType type = WarehouseIOType::outcome;

    // Field by field: an invoice's lines are part of its value.
    friend bool operator==(const WarehouseIO &, const WarehouseIO &) = default;

    static std::optional<WarehouseIO> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<WarehouseIO> fromJson(const FastJsonValue &json);

    // price x amount truncated toward zero, without the binary fraction
    // error of the product (100 x 1.15 is 115, not 114); none when it cannot
    // be held.
    static std::optional<qint64> lineTotal(qint64 price, double amount);

    [[nodiscard]] QVariant accountPartyNameValue() const { return optionalVariant(accountPartyName); }
    [[nodiscard]] QVariant bookNameValue() const { return optionalVariant(bookName); }
    [[nodiscard]] QVariant unitValue() const { return optionalVariant(unit); }
    [[nodiscard]] QVariant imageIdValue() const { return optionalVariant(imageId); }
    [[nodiscard]] QVariant imageTypeValue() const { return optionalVariant(imageType); }
    [[nodiscard]] QVariant descriptionValue() const { return optionalVariant(description); }
};

inline std::optional<WarehouseIO> warehouseIOFromJson(const QJsonValue &json)
{
    return WarehouseIO::fromJson(json);
}
