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
    // Whether a popup (a Popup, Dialog or Drawer) of that objectName is
    // shown, on its way in or out included. find() sees only items, and a
    // popup is none.
    [[nodiscard]] bool popupShown(const QString &objectName) const;
    // Whether every popup shown on `window` has opened: none is on its way
    // in or out (a closed one has left the window's tree).
    [[nodiscard]] static bool popupsOpened(QQuickWindow *window);
    // Whether `popup` has closed: its exit over, not only begun.
    [[nodiscard]] static bool popupClosed(const QObject *popup);
    // Whether `wheel` (a Tumbler) has glided to its current item: its index
    // changes at once, the item comes to the middle after.
    [[nodiscard]] static bool wheelAtRest(const QQuickItem *wheel);
    // Whether the top message, when there is one, has come to rest in its
    // place: its entrance bounces about that place before.
    [[nodiscard]] bool topMessageInPlace() const;
    // Takes the top message away and waits until its card has gone: it
    // lies over the app bar and takes the taps meant for its buttons.
    // False when the card stays.
    [[nodiscard]] bool clearTopMessage() const;
    // Waits for what a picture must not catch half way: the navigator
    // moving, a popup coming or going, the top message on its way, the
    // sign-in logo or a typed code digit fading in, a wheel gliding. Endless
    // animations (a spinner, a shimmer) are no part of it.
    [[nodiscard]] bool waitForPicture() const;
    // Waits for the window to draw one more frame: what a shown screen runs
    // once, a deferred call included, has run by then.
    [[nodiscard]] bool waitForNextFrame() const;

    // Runs `script` in RootApp's scope, where `navigator` and the app's
    // singletons are known.
    QVariant evaluate(const QString &script) const;

    // Types `text` into the item: focuses it and sends key events.
    void type(QQuickItem *item, const QString &text) const;
    void click(QQuickItem *item) const;
    // Waits for the item of that objectName to be shown (its popup opened)
    // and clicks it; a test fails when it does not come.
    void click(const QString &objectName) const;

    [[nodiscard]] bool grabTo(const QString &path) const;

    // What is wrong with the floating labels of the outlined fields in
    // sight: none is in sight, or the texts of those whose box stands out
    // from what their field lies on (a grey box on a white sheet). Empty
    // when all is well.
    [[nodiscard]] QString floatingLabelFault() const;

private:
    [[nodiscard]] bool show(const QUrl &url, const QVariantMap &properties, int width, int height);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
