/*
 * Keeps one process-wide map from screen names to addresses, shared by C++ and the QML engine.
 * Screens must be added before they are asked for.
 */
#include "core/startup/ScreenRegistry.h"

#include <QQmlEngine>

ScreenRegistry &ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

ScreenRegistry *ScreenRegistry::create(QQmlEngine *, QJSEngine *)
{
    auto *registry = &instance();
    // The engine must never delete the process-wide instance.
    QJSEngine::setObjectOwnership(registry, QJSEngine::CppOwnership);
    return registry;
}

void ScreenRegistry::add(const QString &name, const QUrl &url)
{
    // Adding a name again replaces its earlier address.
    m_screens.insert(name, url);
}

QUrl ScreenRegistry::url(const QString &name) const
{
    const auto found = m_screens.constFind(name);
    if (found == m_screens.cend()) {
        qWarning("no screen is registered as \"%s\"", qPrintable(name));
        return {};
    }
    return *found;
}
