/*
 * Exposes a commodity's movements to QML as a list whose selection is the commodityId property.
 * The id itself is kept by the base model, so reading and writing the property both go through it.
 */
#pragma once

#include "core/store/UserSelectionModel.h"

#include <QtQml/qqmlregistration.h>

// The loaded stock movements of one commodity.
class CommodityMovementsModel : public UserSelectionModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString commodityId READ commodityId WRITE setCommodityId NOTIFY commodityIdChanged)

public:
    // Reads the registry's signed-in user.
    CommodityMovementsModel();
    explicit CommodityMovementsModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~CommodityMovementsModel() override;

    [[nodiscard]] QString commodityId() const { return selectedId(); }
    void setCommodityId(const QString &id);

Q_SIGNALS:
    void commodityIdChanged();
};
