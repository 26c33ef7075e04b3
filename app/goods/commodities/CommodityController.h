#pragma once

#include "core/controller/Controller.h"
#include "goods/commodities/CommodityEvents.h"
#include "goods/commodities/CommodityRepository.h"
#include "goods/commodities/CommodityStates.h"
#include "goods/commodities/WarehouseListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// The warehouse's controller: searches the commodity list, checks the
// commodity and stock forms and makes the goods calls. One is shared by the
// warehouse page, a commodity's page and the commodity forms; the new
// invoice makes its own. Accepted results reach the store here, once.
class CommodityController : public ControllerBase,
                            public Controller<CommodityController, CommodityEvent, CommodityState> {
    Q_OBJECT
    QML_ELEMENT
    // The warehouse page's list: the store's commodities, or the last search's.
    Q_PROPERTY(WarehouseListModel *list READ list CONSTANT)
    // What an empty list says.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)

public:
    explicit CommodityController(QObject *parent = nullptr);
    CommodityController(std::shared_ptr<CommodityRepository> commodities, std::shared_ptr<SignedInUser> user,
        QObject *parent = nullptr);
    ~CommodityController() override;

    // Searches the signed-in user's commodities as they stand.
    Q_INVOKABLE void search(const QString &query);
    Q_INVOKABLE void requestMovements(const QString &commodityId)
    {
        add(WarehouseIOListRequested { commodityId });
    }
    Q_INVOKABLE void deleteMovement(const QString &commodityId, const QString &movementId)
    {
        add(WarehouseIODeleteRequested { commodityId, movementId });
    }
    Q_INVOKABLE void deleteCommodity(const QString &commodityId)
    {
        add(CommodityDeleteRequested { commodityId });
    }

    [[nodiscard]] WarehouseListModel *list() const { return m_list; }
    [[nodiscard]] QString emptyText() const { return m_emptyText; }

Q_SIGNALS:
    void emptyTextChanged();
    void movementsFailed(const QString &message);
    void movementDeleted(const WarehouseIO &movement);
    void commodityDeleted(const Commodity &commodity);
    // A delete of a movement or a commodity failed.
    void failed(const QString &message);

private:
    Presented present(const CommodityState &state) override;

    QCoro::Task<> validateOpeningStock(OpeningStockToggled event);
    QCoro::Task<> searchCommodities(CommoditySearchChanged event);
    QCoro::Task<> deleteCommodityHandler(CommodityDeleteRequested event);
    QCoro::Task<> deleteWarehouseIO(WarehouseIODeleteRequested event);
    QCoro::Task<> editCommodity(CommodityEditSubmitted event);
    QCoro::Task<> addWarehouseIO(WarehouseIOSubmitted event);
    QCoro::Task<> listWarehouseIO(WarehouseIOListRequested event);
    QCoro::Task<> createCommodity(CommodityCreateSubmitted event);

    std::shared_ptr<CommodityRepository> m_commodities;
    std::shared_ptr<SignedInUser> m_user;
    WarehouseListModel *m_list;
    QString m_emptyText;
};
