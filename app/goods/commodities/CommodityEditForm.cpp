/*
 * Fills the edit form from a stored commodity, lets a new photo take the stored one's place, and
 * submits the typed texts along with the stored record. The submit gives the base class's send()
 * two callbacks: one puts the outcome into the event, the other turns the result into refused,
 * saved or unchanged.
 */
#include "goods/commodities/CommodityEditForm.h"

#include "core/format/PersianFormat.h"

#include <algorithm>

void CommodityEditForm::setCommodity(const Commodity &commodity)
{
    m_commodity = commodity;
    m_name = commodity.name;
    m_unit = commodity.unit;
    m_description = commodity.description;
    m_sellPriceText = formatAmount(commodity.sellPrice);
    m_photo.clear();
    m_imageId = commodity.imageId.value_or(QString());
    Q_EMIT commodityChanged();
    Q_EMIT nameChanged();
    Q_EMIT unitChanged();
    Q_EMIT descriptionChanged();
    Q_EMIT sellPriceTextChanged();
    Q_EMIT photoChanged();
}

int CommodityEditForm::nameLimit() const
{
    // A stored name of 40 characters gives 40, one of 10 gives 33.
    return std::max(int(m_commodity.name.size()), editNameLength);
}

void CommodityEditForm::pickPhoto(const QString &file)
{
    if (file.isEmpty())
        return;
    m_photo = file;
    m_imageId.clear();
    Q_EMIT photoChanged();
}

bool CommodityEditForm::submit()
{
    CommodityEditSubmitted event { m_name, m_unit, m_description, m_sellPriceText, m_commodity,
        unlessEmpty(m_photo), unlessEmpty(m_imageId), {} };
    // The event is captured by reference because send() builds it before returning. The second
    // callback can run after submit() has ended, so it captures only the form.
    return send<std::optional<Commodity>>(
        [&event](auto outcome) {
            event.outcome = std::move(outcome);
            return std::move(event);
        },
        [this](const Result<std::optional<Commodity>> &result) {
            if (!result)
                Q_EMIT refused(result.error());
            else if (*result)
                Q_EMIT saved(**result);
            else
                Q_EMIT unchanged();
        });
}
