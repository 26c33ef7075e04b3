/*
 * Sends a stock movement as typed and reports its outcome as added or refused; the texts stay
 * after either until clear is called.
 */
#include "goods/commodities/WarehouseIOForm.h"

bool WarehouseIOForm::submit()
{
    WarehouseIOSubmitted event { m_quantityText, m_priceText, m_description, m_commodity, m_direction, {} };
    return send<WarehouseIO>(
        [&event](auto outcome) {
            event.outcome = std::move(outcome);
            return std::move(event);
        },
        [this](const Result<WarehouseIO> &result) {
            if (result)
                Q_EMIT added(*result);
            else
                Q_EMIT refused(result.error());
        });
}

void WarehouseIOForm::clear()
{
    // All three are emptied before the first signal, so a handler never reads a leftover text.
    m_quantityText.clear();
    m_priceText.clear();
    m_description.clear();
    Q_EMIT quantityTextChanged();
    Q_EMIT priceTextChanged();
    Q_EMIT descriptionChanged();
}
