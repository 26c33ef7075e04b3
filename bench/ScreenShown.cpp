/*
 * Tells which screen a window shows by searching its item tree for object names. Each check takes
 * the current item of the item named navigator and judges it by its name; the home must also have
 * its data on show. Nothing here waits: an answer holds for the moment of the call.
 */
#include "ScreenShown.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    return nullptr;
}

QQuickItem *currentScreen(QQuickWindow *window)
{
    auto *navigator = findItem(window->contentItem(), QStringLiteral("navigator"));
    return navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
}

} // namespace

namespace ScreenShown {

bool home(QQuickWindow *window)
{
    QQuickItem *screen = currentScreen(window);
    if (!screen || screen->objectName() != QLatin1String("HomeScreen"))
        return false;
    QQuickItem *net = findItem(screen, QStringLiteral("statusNet"));
    QQuickItem *list = findItem(screen, QStringLiteral("partyList"));
    // Both items can exist before their data does, so the text must be non-empty and the list must
    // have a row.
    return net && net->isVisible() && !net->property("text").toString().isEmpty() && list && list->isVisible()
        && list->property("count").toInt() > 0;
}

bool login(QQuickWindow *window)
{
    QQuickItem *screen = currentScreen(window);
    return screen && screen->objectName() == QLatin1String("LoginScreen");
}

const char *currentName(QQuickWindow *window)
{
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    static QByteArray name;
    QQuickItem *screen = currentScreen(window);
    name = screen ? screen->objectName().toUtf8() : QByteArrayLiteral("no screen");
    return name.constData();
}

} // namespace ScreenShown
