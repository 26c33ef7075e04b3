/*
 * Gives the root element its text scale and passes the intro flag to and from the preferences
 * store, which is looked up at each call.
 */
#include "core/startup/AppShell.h"

#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"

#include <QQmlEngine>

#include <algorithm>

namespace {
double g_systemTextScale = 1.0;
} // namespace

double clampTextScale(double systemFactor)
{
    // For example, 1.0 becomes 1.2, 1.3 stays and 2.0 becomes 1.5.
    return std::clamp(systemFactor, 1.2, 1.5);
}

AppShell::AppShell(QObject *parent)
    : QObject(parent)
{
}

AppShell *AppShell::create(QQmlEngine *, QJSEngine *)
{
    return new AppShell;
}

double AppShell::textScale() const
{
    return clampTextScale(g_systemTextScale);
}

void AppShell::setSystemTextScale(double factor)
{
    // The property is constant, so set this before QML reads it.
    g_systemTextScale = factor;
}

bool AppShell::readIntroFlag() const
{
    return locate<PreferencesStore>()->readIntroFlag();
}

void AppShell::finishIntro()
{
    locate<PreferencesStore>()->markIntroSeen();
}
