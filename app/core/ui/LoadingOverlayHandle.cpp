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
    disconnect(m_connection);
    m_controller = controller;
    if (controller)
        m_connection
            = connect(controller, &ControllerBase::stateChanged, this, &LoadingOverlayHandle::follow);
    Q_EMIT controllerChanged();
}

void LoadingOverlayHandle::setBusyStates(const QStringList &names)
{
    if (m_busyStates == names)
        return;
    m_busyStates = names;
    Q_EMIT busyStatesChanged();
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

void LoadingOverlayHandle::follow(const QString &stateName)
{
    if (m_busyStates.contains(stateName))
        show();
    else
        hide();
}
