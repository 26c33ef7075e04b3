#include "core/registry/ServiceLocator.h"

#include <QtGlobal>

#include <algorithm>

ServiceLocator &ServiceLocator::instance()
{
    // Never destroyed: its entries (a database connection, QObjects) must
    // not be torn down after Qt's own globals at process exit.
    static auto *locator = new ServiceLocator;
    return *locator;
}

void ServiceLocator::put(std::type_index type, std::shared_ptr<void> object)
{
    const bool known = m_entries.contains(type);
    Q_ASSERT_X(!known || m_allowReassignment, "ServiceLocator",
        "type registered twice while re-registration is off");
    if (known && !m_allowReassignment)
        return;
    if (!known)
        m_order.push_back(type);
    m_entries[type] = std::move(object);
}

std::shared_ptr<void> ServiceLocator::find(std::type_index type) const
{
    const auto it = m_entries.find(type);
    Q_ASSERT_X(it != m_entries.end(), "ServiceLocator", "type was never registered");
    return it == m_entries.end() ? nullptr : it->second;
}

void ServiceLocator::reset()
{
    m_entries.clear();
    m_order.clear();
    m_allowReassignment = false;
}
