// The screens pushed over the home go back one way, in the app's own window
// against the reference service: the back arrow at the start of the app bar
// (the right of a right-to-left bar), pointing to that start, and the
// system's back action (Escape here) doing what the arrow does.
#include "AppWindowHarness.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "ledger/transactions/TransactionsController.h"

#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

namespace {

// Where a drawn arrow's head is: the side its upper wing reaches from the
// middle of the shaft. Light strokes on the dark bar.
enum class Side { left, right, none };

Side arrowHeadSide(const QImage &image, const QRect &box)
{
    double sumX = 0;
    int count = 0;
    // The upper third: the shaft runs through the middle, the wings above it.
    for (int y = box.top(); y < box.top() + box.height() / 3; ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(image.pixel(x, y)) > 160) {
                sumX += x;
                ++count;
            }
        }
    }
    if (count == 0)
        return Side::none;
    return sumX / count > box.center().x() ? Side::right : Side::left;
}

} // namespace

class ScreenBackTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void backArrowAtTheStartAndBackActionCloseTheScreen_data();
    void backArrowAtTheStartAndBackActionCloseTheScreen();

private:
    [[nodiscard]] QQuickItem *open(const QString &script, const QString &screenName);
    [[nodiscard]] bool popupShown() const;

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    // Outlives the window, whose screens may still hold it.
    std::unique_ptr<TransactionsController> m_controller;
    std::unique_ptr<AppWindowHarness> m_app;
};

void ScreenBackTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .name = QStringLiteral("سینا"),
        .parties = { { QStringLiteral("علی"), QStringLiteral("09121111111") } } }));

    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    m_controller = std::make_unique<TransactionsController>();
    QQmlContext *context = qmlEngine(m_app->window())->rootContext();
    context->setContextProperty(QStringLiteral("testController"), m_controller.get());
    context->setContextProperty(
        QStringLiteral("testParty"), QVariant::fromValue(m_world.parties().constFirst()));
    context->setContextProperty(QStringLiteral("testBookId"), m_world.bookId());
}

void ScreenBackTest::cleanup()
{
    m_app->evaluate(QStringLiteral("navigator.pop(null)"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

bool ScreenBackTest::popupShown() const
{
    // Popups and their dimming sit in the window's overlay, beside the top
    // message bar.
    QQuickItem *overlay = m_app->window()->contentItem()->childAt(1, 1);
    const auto items = overlay ? overlay->childItems() : QList<QQuickItem *> {};
    return std::ranges::any_of(items, [](QQuickItem *item) {
        return item->isVisible() && item->objectName() != QStringLiteral("topMessageBar");
    });
}

QQuickItem *ScreenBackTest::open(const QString &script, const QString &screenName)
{
    m_app->evaluate(script);
    if (!QTest::qWaitFor([&] { return m_app->settledScreenName() == screenName; }))
        return nullptr;
    // A screen's loading overlay holds the keys until its first calls end.
    if (!QTest::qWaitFor([this] { return !popupShown(); }))
        return nullptr;
    return m_app->currentScreen();
}

void ScreenBackTest::backArrowAtTheStartAndBackActionCloseTheScreen_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("screenName");
    QTest::newRow("party page") << QStringLiteral("Routes.open('partyPage', { party: testParty })")
                                << QStringLiteral("PartyDetailScreen");
    QTest::newRow("new amount") << QStringLiteral(
        "Routes.open('newAmount', { controller: testController, "
        "party: testParty, direction: Enums.BookTransActionType.income })")
                                << QStringLiteral("NewAmountScreen");
    QTest::newRow("new invoice") << QStringLiteral(
        "Routes.open('newInvoice', { controller: testController, "
        "party: testParty, direction: Enums.BookTransActionType.outcome })")
                                 << QStringLiteral("NewInvoiceScreen");
    QTest::newRow("edit book") << QStringLiteral(
        "Routes.open('editBook', { storedBook: BookShelf.storedBook(testBookId) })")
                               << QStringLiteral("EditBookPage");
}

void ScreenBackTest::backArrowAtTheStartAndBackActionCloseTheScreen()
{
    QFETCH(QString, script);
    QFETCH(QString, screenName);
    QQuickItem *screen = open(script, screenName);
    QVERIFY(screen);
    auto *button = AppWindowHarness::findUnder(screen, QStringLiteral("backButton"));
    auto *arrow = AppWindowHarness::findUnder(screen, QStringLiteral("backArrow"));
    QVERIFY(button && button->isVisible() && arrow);

    // At the start of the bar: its right end.
    const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    const double windowWidth = m_app->window()->width();
    QVERIFY2(place.left() > windowWidth / 2 && place.right() > windowWidth - 16,
        qPrintable(QStringLiteral("back button at %1..%2").arg(place.left()).arg(place.right())));
    // Pointing to that start: the arrow's head is on its right.
    const QImage shot = m_app->window()->grabWindow();
    const double ratio = shot.devicePixelRatio();
    const QRectF drawn = arrow->mapRectToScene(QRectF(0, 0, arrow->width(), arrow->height()));
    const QRect box(int(drawn.left() * ratio), int(drawn.top() * ratio), int(drawn.width() * ratio),
        int(drawn.height() * ratio));
    QCOMPARE(arrowHeadSide(shot, box), Side::right);

    // The system's back action closes the screen, as the arrow does.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QVERIFY(open(script, screenName));
    m_app->click(AppWindowHarness::findUnder(m_app->currentScreen(), QStringLiteral("backButton")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

QTEST_MAIN(ScreenBackTest)
#include "ScreenBackTest.moc"
