/*
 * Setters for the controller and the busy flag that signal only a real change; setting the same
 * value again stays silent.
 */
#include "goods/commodities/CommodityFormBase.h"

void CommodityFormBase::setController(CommodityController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void CommodityFormBase::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
