/*
 * Loads a QML window into an engine of its own, then finds items by object name, waits for them to
 * settle, sends them key and mouse events and inspects the drawn pixels. show() sets the window
 * that the other methods work on, so a load has to succeed first; the item lookups return null
 * without one, but scripts, grabs and the message check do not test for it. The waits poll these
 * lookups while the event loop runs. Popups and wheels are recognised by class name and read
 * through properties, as Qt keeps their C++ classes private.
 */
#include "AppWindowHarness.h"

#include "composition/AppMain.h"
#include "core/attachments/AttachmentImageProvider.h"
#include "core/ui/TopMessageCenter.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

AppWindowHarness::AppWindowHarness()
    : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // The engine takes ownership of the provider, so nothing here deletes it.
    m_engine->addImageProvider(
        QLatin1String(AttachmentImageProvider::providerId), new AttachmentImageProvider);
    installAppLocaleAndFonts();
}

AppWindowHarness::~AppWindowHarness() = default;

bool AppWindowHarness::show(const QUrl &url, const QVariantMap &properties, int width, int height)
{
    // Has to come before load(), because the values are applied while the root object is being
    // created.
    m_engine->setInitialProperties(properties);
    m_engine->load(url);
    if (m_engine->rootObjects().isEmpty())
        return false;
    // Takes the first root the engine ever loaded, so a harness is good for one window. A root of
    // another type gives null and counts as a failed load.
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    m_window->resize(width, height);
    return true;
}

bool AppWindowHarness::load(int width, int height)
{
    if (!show(QUrl(appQmlMain), {}, width, height))
        return false;
    m_window->setProperty("started", true);
    // Waits for the window to be on screen and then for the navigator to have an item. That screen
    // may still be moving in; settledScreenName() tells when it has arrived.
    return QTest::qWaitForWindowExposed(m_window)
        && QTest::qWaitFor([this] { return currentScreen() != nullptr; });
}

bool AppWindowHarness::loadWindow(const QUrl &url, const QVariantMap &properties)
{
    return show(url, properties, 412, 915) && QTest::qWaitForWindowExposed(m_window);
}

// An empty name means not settled: no window, no navigator, a transition under way or no current
// screen. A screen without an object name therefore never counts as settled.
QString AppWindowHarness::settledScreenName() const
{
    auto *navigator = m_window ? m_window->findChild<QQuickItem *>(QStringLiteral("navigator")) : nullptr;
    if (!navigator || navigator->property("busy").toBool())
        return {};
    auto *screen = currentScreen();
    return screen ? screen->objectName() : QString();
}

QQuickItem *AppWindowHarness::currentScreen() const
{
    auto *navigator = m_window ? m_window->findChild<QQuickItem *>(QStringLiteral("navigator")) : nullptr;
    return navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
}

// Screens a StackView made and popups are not QObject children of the
// window's items: walk the visual tree.
QQuickItem *AppWindowHarness::findUnder(QQuickItem *item, const QString &objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findUnder(child, objectName))
            return found;
    }
    return nullptr;
}

namespace {
// Unlike findUnder(), skips a hidden item together with everything below it.
QQuickItem *findShown(QQuickItem *item, const QString &objectName)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findShown(child, objectName))
            return found;
    }
    return nullptr;
}
} // namespace

QQuickItem *AppWindowHarness::find(const QString &objectName) const
{
    if (!m_window)
        return nullptr;
    // What is shown first: screens under the top one (the home under a
    // pushed page) hold items of the same names.
    if (QQuickItem *shown = findShown(m_window->contentItem(), objectName))
        return shown;
    // Falls back to hidden items, so a result does not mean that the item is in sight; callers
    // that care check isVisible() themselves.
    return findUnder(m_window->contentItem(), objectName);
}

QObject *AppWindowHarness::popupOf(const QQuickItem *item)
{
    // A popup shows its items on an item of its own, which it owns.
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        // Climbs by visual parent but returns the object owner, since the popup itself is not an
        // item and has no place in the visual tree.
        if (at->inherits("QQuickPopupItem") && at->parent() && at->parent()->inherits("QQuickPopup"))
            return at->parent();
    }
    return nullptr;
}

bool AppWindowHarness::popupShown(const QString &objectName) const
{
    if (!m_window)
        return false;
    // Popups hang off their items in the object tree, under the window.
    const auto named = m_window->findChildren<QObject *>(objectName);
    // Several popups may share a name, and one visible is enough. This holds during the entrance
    // and exit too, whereas waitForShown() asks for a popup that is fully open.
    return std::ranges::any_of(named, [](const QObject *popup) {
        return popup->inherits("QQuickPopup") && popup->property("visible").toBool();
    });
}

QQuickItem *AppWindowHarness::waitForShown(const QString &objectName) const
{
    QQuickItem *item = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        // Looked up afresh on each poll, because the item may appear or be replaced while waiting.
        item = find(objectName);
        if (!item || !item->isVisible())
            return false;
        const QObject *popup = popupOf(item);
        // An item in a popup counts only once the entrance is over; before that it may still be
        // moving, and a click could miss it.
        return !popup || popup->property("opened").toBool();
    });
    // On a timeout the last find may have been a hidden item, so null is returned instead.
    return shown ? item : nullptr;
}

namespace {

// Goes on below a match, so nested items of the same name are collected as well.
void collectShown(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == objectName)
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectShown(child, objectName, found);
}

bool popupsOpenedUnder(const QQuickItem *item)
{
    // Hidden parts have nothing to wait for and count as done; so does an item without children,
    // since all_of is true for an empty list.
    if (!item->isVisible())
        return true;
    if (item->inherits("QQuickPopupItem")) {
        // Shown while it opens and while it closes; opened only in between.
        const QObject *popup = item->parent();
        if (popup && !popup->property("opened").toBool())
            return false;
    }
    const auto children = item->childItems();
    return std::ranges::all_of(children, [](const QQuickItem *child) { return popupsOpenedUnder(child); });
}

bool wheelsAtRestUnder(const QQuickItem *item)
{
    if (!item->isVisible())
        return true;
    if (item->inherits("QQuickTumbler") && !AppWindowHarness::wheelAtRest(item))
        return false;
    const auto children = item->childItems();
    return std::ranges::all_of(children, [](const QQuickItem *child) { return wheelsAtRestUnder(child); });
}

// Whether each shown item named `objectName` has faded all the way in or out.
bool fadedUnder(const QQuickItem *item, const QString &objectName)
{
    if (!item->isVisible())
        return true;
    // An item at opacity 0 still reports itself visible, so both ends of the fade are tested here;
    // 0.4, say, means that it is still fading.
    if (item->objectName() == objectName && item->opacity() != 0.0 && item->opacity() != 1.0)
        return false;
    const auto children = item->childItems();
    return std::ranges::all_of(
        children, [&](const QQuickItem *child) { return fadedUnder(child, objectName); });
}

} // namespace

bool AppWindowHarness::popupsOpened(QQuickWindow *window)
{
    return window && popupsOpenedUnder(window->contentItem());
}

bool AppWindowHarness::popupClosed(const QObject *popup)
{
    // The popup's own item stays shown until its exit is over.
    const auto *content = popup->property("contentItem").value<QQuickItem *>();
    const QQuickItem *shownItem = content ? content->parentItem() : nullptr;
    // `opened` is already false while the popup enters or leaves, so it is not enough alone.
    // Without a content item there is nothing more to go by, and it decides.
    return !popup->property("opened").toBool() && (!shownItem || !shownItem->isVisible());
}

bool AppWindowHarness::wheelAtRest(const QQuickItem *wheel)
{
    const auto *current = wheel ? wheel->property("currentItem").value<QQuickItem *>() : nullptr;
    if (!current)
        return false;
    // Compares the middle of the current entry with the middle of the wheel. In a wheel 200 high,
    // an entry 40 high at y 80 has its centre at 100 and rests; at y 83 the centre is 103 and the
    // wheel is still turning.
    const QPointF centre = current->mapToItem(wheel, QPointF(0, current->height() / 2));
    return qAbs(centre.y() - wheel->height() / 2) <= 0.5;
}

bool AppWindowHarness::topMessageInPlace() const
{
    const QQuickItem *card = findUnder(m_window->contentItem(), QStringLiteral("topMessageCard"));
    // A window without the card has nothing to wait for.
    if (!card)
        return true;
    // Shown, it rests 16 below the top; its elastic entrance only passes
    // there on its way. Put away, it is hidden once above the window.
    if (TopMessageCenter::instance().isShown())
        return card->y() == 16.0;
    return !card->isVisible();
}

bool AppWindowHarness::clearTopMessage() const
{
    TopMessageCenter::instance().dismiss();
    // Dismissing only starts the card's way out, so this waits until it is hidden.
    return QTest::qWaitFor([this] {
        const QQuickItem *card = find(QStringLiteral("topMessageCard"));
        return !card || !card->isVisible();
    });
}

bool AppWindowHarness::waitForPicture() const
{
    // All conditions are tested in one poll, so they must hold at the same moment. The screen name
    // comes first because a non-empty one proves that there is a window, which the later checks
    // use untested. A window without a navigator never passes.
    return QTest::qWaitFor([this] {
        if (settledScreenName().isEmpty() || !popupsOpened(m_window) || !topMessageInPlace())
            return false;
        const QQuickItem *logo = find(QStringLiteral("logoImage"));
        if (logo && logo->isVisible() && logo->opacity() < 1.0)
            return false;
        return fadedUnder(m_window->contentItem(), QStringLiteral("codeDigit"))
            && wheelsAtRestUnder(m_window->contentItem());
    });
}

bool AppWindowHarness::waitForNextFrame() const
{
    // Starts listening before the update is requested, so the frame it causes cannot be missed.
    // The result is false if none arrives within the default timeout.
    QSignalSpy drawn(m_window, &QQuickWindow::frameSwapped);
    m_window->update();
    return drawn.wait();
}

QVariant AppWindowHarness::evaluate(const QString &script) const
{
    auto *root = m_window->findChild<QQuickItem *>(QStringLiteral("rootApp"));
    Q_ASSERT(root);
    // Runs in the context and scope of the root item, so a script can use the names visible there.
    // A failing script is only logged, and its value is still returned.
    QQmlExpression expression(qmlContext(root), root, script);
    const QVariant value = expression.evaluate();
    if (expression.hasError())
        qWarning("script failed: %s", qPrintable(expression.error().toString()));
    return value;
}

void AppWindowHarness::type(QQuickItem *item, const QString &text) const
{
    if (!item) {
        qWarning("no item to type into");
        return;
    }
    // The events below go to the window, which passes keys on to the item with active focus.
    item->forceActiveFocus();
    // Key events carrying the text, as a keyboard of any script sends them.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        // Delivered before sendEvent() returns, so the events can live on the stack and the keys
        // have been handled when type() ends.
        QCoreApplication::sendEvent(m_window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(m_window, &release);
    }
}

void AppWindowHarness::click(QQuickItem *item) const
{
    if (!item) {
        qWarning("no item to click");
        return;
    }
    // The item's centre in scene coordinates, which are the window's own, rounded to whole pixels.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void AppWindowHarness::click(const QString &objectName) const
{
    QQuickItem *item = waitForShown(objectName);
    // On failure this marks the test as failed but returns only from this method; the calling test
    // runs on.
    QVERIFY2(item, qPrintable(objectName));
    click(item);
}

bool AppWindowHarness::grabTo(const QString &path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return m_window->grabWindow().save(path);
}

QString AppWindowHarness::floatingLabelFault() const
{
    QList<QQuickItem *> boxes;
    collectShown(m_window->contentItem(), QStringLiteral("floatingLabel"), boxes);
    if (boxes.isEmpty())
        return QStringLiteral("no floating label in sight");
    // One grab serves all the labels, so they are judged on the same frame.
    const QImage picture = m_window->grabWindow();
    QStringList standingOut;
    for (const QQuickItem *box : std::as_const(boxes)) {
        // The box's middle lies on the field's top border. Just above it:
        // the box's corner beside its text, and the surface beside the box.
        const qreal row = box->height() / 2 - 3;
        // For a box 20 high the row is 7, three above the middle; the points lie 1 inside and 3
        // outside its left edge. Equal colours mean that the box blends into its surface.
        const QPoint inside = box->mapToScene(QPointF(1, row)).toPoint();
        const QPoint beside = box->mapToScene(QPointF(-3, row)).toPoint();
        if (!picture.rect().contains(inside) || !picture.rect().contains(beside)
            || picture.pixel(inside) != picture.pixel(beside)) {
            const auto children = box->childItems();
            standingOut.append(
                (children.isEmpty() ? QString() : children.constFirst()->property("text").toString())
                + QStringLiteral(" (%1 on %2)")
                      .arg(QColor(picture.pixel(inside)).name(), QColor(picture.pixel(beside)).name()));
        }
    }
    // An empty string means that no fault was found; otherwise each label is listed with its two
    // colours.
    return standingOut.isEmpty()
        ? QString()
        : QStringLiteral("label boxes off their surface: ") + standingOut.join(u", ");
}
