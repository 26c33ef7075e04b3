/*
 * Keeps a page's copy of one commodity in step with the signed-in user's store. A new id and both
 * store signals lead to follow(), which looks the record up again, copies it and refills the
 * movements model. The texts and the colour are worked out from that copy.
 */
#include "goods/commodities/CommodityRecord.h"

#include "core/store/SignedInUser.h"
#include "goods/commodities/CommodityMovementsModel.h"
#include "goods/commodities/CommoditySearch.h"

CommodityRecord::CommodityRecord(QObject *parent)
    : CommodityRecord(SignedInUser::registered(), parent)
{
}

CommodityRecord::CommodityRecord(std::shared_ptr<SignedInUser> user, QObject *parent)
    : QObject(parent)
    , m_user(std::move(user))
    , m_movements(new CommodityMovementsModel(this))
{
    // Nothing is looked up yet: the page stays empty until an id is set or one of these signals
    // arrives.
    connect(m_user.get(), &SignedInUser::storeApplied, this, &CommodityRecord::follow);
    connect(m_user.get(), &SignedInUser::userReplaced, this, &CommodityRecord::follow);
}

CommodityRecord::~CommodityRecord() = default;

void CommodityRecord::setCommodityId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT commodityIdChanged();
    follow();
}

QString CommodityRecord::stockText() const
{
    return commodityStockText(m_shown.amount);
}

QString CommodityRecord::statusText() const
{
    return shortage() ? QStringLiteral("کسری دارید") : QStringLiteral("موجودی دارید");
}

QColor CommodityRecord::stockColor() const
{
    return shortage() ? QColor(0xD7, 0x00, 0x40) : QColor(0x00, 0x7F, 0x5F);
}

bool CommodityRecord::needsMovements() const
{
    return !m_shown.movements || m_shown.movements->isEmpty();
}

void CommodityRecord::follow()
{
    std::shared_ptr<Commodity> found;
    // Without a user or a warehouse nothing is found, just as for an unknown id.
    if (const auto user = m_user->user(); user && user->warehouse) {
        for (const auto &commodity : user->warehouse->commodities) {
            if (commodity && commodity->id == m_id) {
                found = commodity;
                break;
            }
        }
    }
    // A deleted commodity's page keeps showing what it last showed until
    // it closes.
    m_record = found;
    if (found) {
        m_shown = *found;
        m_movements->setMovements(m_shown.movements.value_or(QList<WarehouseIO> {}));
    }
    // Sent even when nothing was found, since `present` may have turned false while the shown copy
    // stayed the same.
    Q_EMIT changed();
}
