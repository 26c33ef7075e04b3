/*
 * Holds what the stock in/out sheet edits and hands it over on submit. The texts are bound
 * straight to their members, while the commodity goes through a setter. A submit leaves the fields
 * as they are, so the sheet calls clear before the next movement; the commodity and the direction
 * outlast that.
 */
#pragma once

#include "core/records/Enums.h"
#include "goods/commodities/CommodityFormBase.h"

// The stock in/out sheet's form: the texts as typed (the controller reads
// them), the commodity and the direction.
class WarehouseIOForm : public CommodityFormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Commodity commodity READ commodity WRITE setCommodity NOTIFY commodityChanged)
    Q_PROPERTY(Enums::WarehouseIOType direction MEMBER m_direction NOTIFY commodityChanged)
    Q_PROPERTY(QString quantityText MEMBER m_quantityText NOTIFY quantityTextChanged)
    Q_PROPERTY(QString priceText MEMBER m_priceText NOTIFY priceTextChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)

public:
    using CommodityFormBase::CommodityFormBase;

    [[nodiscard]] Commodity commodity() const { return m_commodity; }
    void setCommodity(const Commodity &commodity)
    {
        // Set without comparing, so even an equal commodity sends the signal.
        m_commodity = commodity;
        Q_EMIT commodityChanged();
    }

    Q_INVOKABLE bool submit();
    // Empties the texts for the next movement.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    // Also the notify signal of direction, so bindings to either property are read again when it
    // is sent.
    void commodityChanged();
    void quantityTextChanged();
    void priceTextChanged();
    void descriptionChanged();
    void added(const WarehouseIO &movement);

private:
    Commodity m_commodity;
    // A form whose direction is not set records an income.
    WarehouseIOType m_direction = WarehouseIOType::income;
    QString m_quantityText;
    QString m_priceText;
    QString m_description;
};
