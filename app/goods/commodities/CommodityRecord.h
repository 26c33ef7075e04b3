#pragma once

#include "core/records/Commodity.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CommodityMovementsModel;
class SignedInUser;

// A commodity's page follows the store's record with this id: the store
// replaces the record on an edit and a reload, and changes it in place for
// a movement, and the page shows whichever record the store holds now.
class CommodityRecord : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString commodityId READ commodityId WRITE setCommodityId NOTIFY commodityIdChanged)
    // False once the store holds no commodity with the id (deleted).
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(Commodity commodity READ commodity NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString unit READ unit NOTIFY changed)
    // The stock without its minus sign, grouped, Persian digits.
    Q_PROPERTY(QString stockText READ stockText NOTIFY changed)
    Q_PROPERTY(bool shortage READ shortage NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QColor stockColor READ stockColor NOTIFY changed)
    // Whether the record carries its movements (fetched once per record).
    Q_PROPERTY(bool movementsLoaded READ movementsLoaded NOTIFY changed)
    Q_PROPERTY(CommodityMovementsModel *movements READ movements CONSTANT)

public:
    explicit CommodityRecord(QObject *parent = nullptr);
    CommodityRecord(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~CommodityRecord() override;

    [[nodiscard]] QString commodityId() const { return m_id; }
    void setCommodityId(const QString &id);
    [[nodiscard]] bool present() const { return m_record != nullptr; }
    [[nodiscard]] Commodity commodity() const { return m_shown; }
    [[nodiscard]] QString name() const { return m_shown.name; }
    [[nodiscard]] QString unit() const { return m_shown.unit; }
    [[nodiscard]] QString stockText() const;
    [[nodiscard]] bool shortage() const { return m_shown.amount < 0; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QColor stockColor() const;
    [[nodiscard]] bool movementsLoaded() const { return m_shown.movements.has_value(); }
    [[nodiscard]] CommodityMovementsModel *movements() const { return m_movements; }

    // Whether the page should fetch the movements: the record has none
    // loaded, or an empty list.
    Q_INVOKABLE bool needsMovements() const;

Q_SIGNALS:
    void commodityIdChanged();
    void changed();

private:
    void follow();

    std::shared_ptr<SignedInUser> m_user;
    QString m_id;
    std::shared_ptr<Commodity> m_record;
    Commodity m_shown;
    CommodityMovementsModel *m_movements;
};
