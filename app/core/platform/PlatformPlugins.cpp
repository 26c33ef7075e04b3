#include "core/platform/PlatformPlugins.h"

PlatformPlugins &PlatformPlugins::instance()
{
    static PlatformPlugins plugins;
    return plugins;
}

void PlatformPlugins::reset()
{
    m_plugins.clear();
    m_order.clear();
}
