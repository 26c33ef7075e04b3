/*
 * Turns a controller's busy state into a single shown flag that signals only when it really
 * changes.
 */
#include "core/ui/LoadingOverlayHandle.h"

#include "core/controller/Controller.h"

LoadingOverlayHandle::LoadingOverlayHandle(QObject *parent)
    : QObject(parent)
{
}

void LoadingOverlayHandle::setController(ControllerBase *controller)
{
    if (m_controller == controller)
        return;
    // Cuts the link to the previous controller, whose busy changes would otherwise still switch
    // this overlay.
    disconnect(m_connection);
    m_controller = controller;
    if (controller)
        m_connection = connect(controller, &ControllerBase::busyChanged, this, &LoadingOverlayHandle::follow);
    Q_EMIT controllerChanged();
}

void LoadingOverlayHandle::show()
{
    if (m_shown)
        return;
    m_shown = true;
    Q_EMIT shownChanged();
}

void LoadingOverlayHandle::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT shownChanged();
}

void LoadingOverlayHandle::follow()
{
    // The QPointer reads as null once its controller is destroyed, which counts as not busy.
    if (m_controller && m_controller->isBusy())
        show();
    else
        hide();
}
