/*
 * Sends the form's fields as events and turns each outcome into state and signals. A toggle asks
 * first and changes the tick only when the answer comes; a submit ends in created or refused. Both
 * change the stock fields through setStock alone.
 */
#include "goods/commodities/NewCommodityForm.h"

bool NewCommodityForm::toggleStock()
{
    const bool wanted = !m_hasStock;
    const QString unit = m_unit;
    // The first lambda borrows the local unit, so it must run before this method returns; the
    // second runs on the outcome and captures wanted by value.
    return send<std::optional<QString>>(
        [&unit, wanted](auto outcome) {
            return OpeningStockToggled { unit, wanted, std::move(outcome) };
        },
        [this, wanted](const Result<std::optional<QString>> &result) {
            if (!result) {
                setStock(!wanted, m_openingUnit);
                Q_EMIT unitMissing(result.error());
                return;
            }
            // An outcome without a unit leaves openingUnit empty, which hides the opening-stock
            // fields.
            setStock(wanted, result->value_or(QString()));
        });
}

bool NewCommodityForm::submit()
{
    // With "5" typed as quantity but no opening unit, the event carries nullopt, not "5".
    const bool opening = !m_openingUnit.isEmpty();
    CommodityCreateSubmitted event { m_name, m_unit, unlessEmpty(m_photo), m_description,
        opening ? std::optional(m_buyPriceText) : std::nullopt, m_sellPriceText,
        opening ? std::optional(m_quantityText) : std::nullopt, {} };
    return send<Commodity>(
        [&event](auto outcome) {
            event.outcome = std::move(outcome);
            // The event is moved out, so this lambda can serve only one call.
            return std::move(event);
        },
        [this](const Result<Commodity> &result) {
            if (result) {
                Q_EMIT created(*result);
                return;
            }
            // The opening-stock fields go; a new tick shows them again.
            setStock(false, QString());
            Q_EMIT refused(result.error());
        });
}

void NewCommodityForm::setStock(bool hasStock, const QString &openingUnit)
{
    // One signal serves both properties, so a change of either sends it, after both are set.
    if (m_hasStock == hasStock && m_openingUnit == openingUnit)
        return;
    m_hasStock = hasStock;
    m_openingUnit = openingUnit;
    Q_EMIT hasStockChanged();
}
