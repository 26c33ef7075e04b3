/*
 * Looks the clock up at each call, so a later registration reaches only later callers.
 */
#include "core/ui/Clock.h"

#include "core/registry/ServiceLocator.h"

std::shared_ptr<Clock> currentClock()
{
    auto &locator = ServiceLocator::instance();
    if (locator.isRegistered<Clock>())
        return locator.get<Clock>();
    return std::make_shared<SystemClock>();
}
