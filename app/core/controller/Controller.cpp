#include "core/controller/Controller.h"

ControllerBase::~ControllerBase() = default;

void ControllerBase::publish(QString name, QVariant value)
{
    m_stateName = std::move(name);
    m_stateValue = std::move(value);
    Q_EMIT stateChanged(m_stateName);
}
