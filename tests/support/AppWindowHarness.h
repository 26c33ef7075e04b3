#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <memory>

class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

// The app's own window (Main.qml with RootApp) at phone size, offscreen,
// for tests that drive screens. The registry must be filled before load().
class AppWindowHarness {
public:
    AppWindowHarness();
    ~AppWindowHarness();
    AppWindowHarness(const AppWindowHarness &) = delete;
    AppWindowHarness &operator=(const AppWindowHarness &) = delete;

    [[nodiscard]] bool load(int width = 412, int height = 915);
    // A window of the tests' own (a page under test) in place of the app's,
    // built with `properties` set.
    [[nodiscard]] bool loadWindow(const QUrl &url, const QVariantMap &properties = {});

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    // The screen on top of the navigator.
    [[nodiscard]] QQuickItem *currentScreen() const;
    // The objectName of the screen on top once the navigator has finished
    // moving (it takes no input while it moves); empty until then.
    [[nodiscard]] QString settledScreenName() const;
    // An item of the window or of its popups, by objectName; a shown one
    // before a hidden one.
    [[nodiscard]] QQuickItem *find(const QString &objectName) const;
    // An item under `item` (itself included), by objectName: one row of a
    // list, one field of a popup.
    [[nodiscard]] static QQuickItem *findUnder(QQuickItem *item, const QString &objectName);

    // The popup (a Popup, Dialog or Drawer) that shows `item`; null when no
    // popup holds it.
    [[nodiscard]] static QObject *popupOf(const QQuickItem *item);
    // Waits for an item of the window or its popups to be shown, and for its
    // popup, if any, to have opened: during a popup's entrance a press lands
    // beside it. The item, or null when it did not come.
    [[nodiscard]] QQuickItem *waitForShown(const QString &objectName) const;
    // Whether nothing on `window` moves but what moves for ever (a spinner,
    // a shimmer): every navigator at rest, no popup opening or closing, every
    // Behavior at its value, no finite animation running, no single-shot
    // timer pending, every wheel on its item and every image loaded.
    [[nodiscard]] static bool isStill(QQuickWindow *window);
    // Waits until isStill(): before a picture, or a press that must land
    // where an item ends up.
    [[nodiscard]] bool waitForStill() const;

    // Runs `script` in RootApp's scope, where `navigator` and the app's
    // singletons are known.
    QVariant evaluate(const QString &script) const;

    // Types `text` into the item: focuses it and sends key events.
    void type(QQuickItem *item, const QString &text) const;
    void click(QQuickItem *item) const;

    [[nodiscard]] bool grabTo(const QString &path) const;

private:
    [[nodiscard]] bool show(const QUrl &url, const QVariantMap &properties, int width, int height);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
