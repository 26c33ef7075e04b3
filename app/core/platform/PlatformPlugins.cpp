#include "core/platform/PlatformPlugins.h"

PlatformPlugins &PlatformPlugins::instance()
{
    // Never destroyed: its entries (a database connection, QObjects) must
    // not be torn down after Qt's own globals at process exit.
    static auto *plugins = new PlatformPlugins;
    return *plugins;
}

void PlatformPlugins::reset()
{
    m_plugins.clear();
    m_order.clear();
}
