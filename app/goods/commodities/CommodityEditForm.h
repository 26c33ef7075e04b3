#pragma once

#include "goods/commodities/CommodityFormBase.h"

// The edit-commodity screen's form, filled from the stored commodity. Its
// stored photo can be replaced but not removed: the edit call has no way to
// take a photo away, so removing one is not offered.
class CommodityEditForm : public CommodityFormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Commodity commodity READ commodity WRITE setCommodity NOTIFY commodityChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString unit MEMBER m_unit NOTIFY unitChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)
    Q_PROPERTY(QString sellPriceText MEMBER m_sellPriceText NOTIFY sellPriceTextChanged)
    // A newly picked photo's file, empty for none.
    Q_PROPERTY(QString photo READ photo NOTIFY photoChanged)
    // The stored photo kept; empty once a new one is picked.
    Q_PROPERTY(QString imageId READ imageId NOTIFY photoChanged)
    // The most characters the name field takes: the edit's own limit, or the
    // stored name's length when that is longer, so filling never cuts it.
    Q_PROPERTY(int nameLimit READ nameLimit NOTIFY commodityChanged)
    // True when the stored name is longer than the edit's limit.
    Q_PROPERTY(bool nameOverLimit READ nameOverLimit NOTIFY commodityChanged)

public:
    static constexpr int editNameLength = 33;

    using CommodityFormBase::CommodityFormBase;

    [[nodiscard]] Commodity commodity() const { return m_commodity; }
    void setCommodity(const Commodity &commodity);
    [[nodiscard]] QString photo() const { return m_photo; }
    [[nodiscard]] QString imageId() const { return m_imageId; }
    [[nodiscard]] int nameLimit() const;
    [[nodiscard]] bool nameOverLimit() const { return m_commodity.name.size() > editNameLength; }

    Q_INVOKABLE void pickPhoto(const QString &file);
    Q_INVOKABLE bool submit();

Q_SIGNALS:
    void commodityChanged();
    void nameChanged();
    void unitChanged();
    void descriptionChanged();
    void sellPriceTextChanged();
    void photoChanged();
    void saved(const Commodity &commodity);
    // Saved without a change: nothing was sent.
    void unchanged();

private:
    Commodity m_commodity;
    QString m_name;
    QString m_unit;
    QString m_description;
    QString m_sellPriceText;
    QString m_photo;
    QString m_imageId;
};
