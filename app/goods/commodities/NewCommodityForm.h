#pragma once

#include "goods/commodities/CommodityFormBase.h"

// The new-commodity screen's form. The opening quantity and its buy price
// are sent only while their fields show (`openingUnit` is set): a tick
// that a failed create took back sends neither.
class NewCommodityForm : public CommodityFormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString unit MEMBER m_unit NOTIFY unitChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)
    Q_PROPERTY(QString sellPriceText MEMBER m_sellPriceText NOTIFY sellPriceTextChanged)
    Q_PROPERTY(QString quantityText MEMBER m_quantityText NOTIFY quantityTextChanged)
    Q_PROPERTY(QString buyPriceText MEMBER m_buyPriceText NOTIFY buyPriceTextChanged)
    // The picked photo's file, empty for none.
    Q_PROPERTY(QString photo MEMBER m_photo NOTIFY photoChanged)
    Q_PROPERTY(bool hasStock READ hasStock NOTIFY hasStockChanged)
    // The unit the opening-stock fields were shown for; empty while hidden.
    Q_PROPERTY(QString openingUnit READ openingUnit NOTIFY hasStockChanged)

public:
    using CommodityFormBase::CommodityFormBase;

    [[nodiscard]] bool hasStock() const { return m_hasStock; }
    [[nodiscard]] QString openingUnit() const { return m_openingUnit; }

    // Ticks or unticks "from this commodity I have stock".
    Q_INVOKABLE bool toggleStock();
    Q_INVOKABLE bool submit();

Q_SIGNALS:
    void nameChanged();
    void unitChanged();
    void descriptionChanged();
    void sellPriceTextChanged();
    void quantityTextChanged();
    void buyPriceTextChanged();
    void photoChanged();
    void hasStockChanged();
    // The tick was refused for want of a unit: the unit field takes the focus.
    void unitMissing(const QString &message);
    void created(const Commodity &commodity);

private:
    void setStock(bool hasStock, const QString &openingUnit);

    QString m_name;
    QString m_unit;
    QString m_description;
    QString m_sellPriceText;
    QString m_quantityText;
    QString m_buyPriceText;
    QString m_photo;
    bool m_hasStock = false;
    QString m_openingUnit;
};
