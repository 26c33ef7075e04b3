#pragma once

#include "AppWindowHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The first run of a new user in the app's window, passed by input: the
// home's book-first dialog, and the coach marks of the first parties page
// with the menu's after them. Each is false when what it passes never came.
namespace FirstRunWalk {

inline bool homeFlag(const AppWindowHarness &app, const QString &expression)
{
    return app.evaluate(QStringLiteral("navigator.currentItem.") + expression).toBool();
}

// Presses the dialog's "خواندم", or `key` (Enter, Escape) when one is given.
inline bool closeBookFirstDialog(const AppWindowHarness &app, Qt::Key key = Qt::Key_unknown)
{
    if (!QTest::qWaitFor([&] { return homeFlag(app, QStringLiteral("createBookFirstDialog.opened")); }))
        return false;
    if (key == Qt::Key_unknown)
        app.click(app.find(QStringLiteral("alertAction_خواندم")));
    else
        QTest::keyClick(app.window(), key);
    return QTest::qWaitFor([&] { return !homeFlag(app, QStringLiteral("createBookFirstDialog.visible")); });
}

// Taps the shade through the parties page's marks, then the menu's.
inline bool passCoachMarks(const AppWindowHarness &app, int partiesSteps = 4)
{
    if (!app.waitForShown(QStringLiteral("coachMarkShade")))
        return false;
    for (int step = 0; step < partiesSteps; ++step)
        app.click(app.find(QStringLiteral("coachMarkShade")));
    if (!QTest::qWaitFor([&] { return homeFlag(app, QStringLiteral("menuCoachMarks.opened")); }))
        return false;
    app.click(app.find(QStringLiteral("coachMarkShade")));
    return QTest::qWaitFor([&] {
        const auto *shade = app.find(QStringLiteral("coachMarkShade"));
        return !shade || !shade->isVisible();
    });
}

} // namespace FirstRunWalk
