/*
 * Binds the shared selection model to the movement roles and rows, with the commodity's id as the
 * selection.
 */
#include "core/store/CommodityMovementsModel.h"

#include "core/store/SignedInUser.h"

CommodityMovementsModel::CommodityMovementsModel()
    : CommodityMovementsModel(SignedInUser::registered())
{
}

CommodityMovementsModel::CommodityMovementsModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : UserSelectionModel(StoreRows::movementRoles(), &StoreRows::movements, std::move(user), parent)
{
}

CommodityMovementsModel::~CommodityMovementsModel() = default;

void CommodityMovementsModel::setCommodityId(const QString &id)
{
    // The signal follows select(), so its listeners read the id after the call.
    if (select(id))
        Q_EMIT commodityIdChanged();
}
