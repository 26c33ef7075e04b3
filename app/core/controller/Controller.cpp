/*
 * Defines the controller base's destructor and its change-checked busy setter.
 */
#include "core/controller/Controller.h"

ControllerBase::~ControllerBase() = default;

void ControllerBase::setBusy(bool busy)
{
    assign(m_busy, busy, &ControllerBase::busyChanged);
}
