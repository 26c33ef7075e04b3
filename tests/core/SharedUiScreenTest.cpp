#include "AppRegistryFixture.h"
#include "AppWindowHarness.h"
#include "ScriptedServer.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/ui/TopMessageCenter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>

// The shared dialogs, the top message and the sign-in screens' own pieces in
// the app's own window, pressed and looked at as a user would.
class SharedUiScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void eachAnswerRunsItsOwnAction_data();
    void eachAnswerRunsItsOwnAction();
    void aTapOutsideLeavesTheDialogOpen_data();
    void aTapOutsideLeavesTheDialogOpen();
    void theTopMessageShowsAboveDialogs();
    void theTopMessageShowsMarkupAsText();
    void aMessageRestsItsTimeWhenTheWindowWasHeldUp();
    void theConfirmMessageKeepsItsLineBreaks();
    void theTermsShowThatTheyScroll();
    void theTermsCloseByTheirButtonOrEscape_data();
    void theTermsCloseByTheirButtonOrEscape();
    void escapePutsTheYesNoAlertAwayUnanswered();
    void theCountdownDigitsStandOnADarkRing();
    void theLogoShimmerStaysInsideTheLogo();
    void anActionTileDrawsInItsItemsColour();

private:
    // Opens a dialog whose answers show "no" or "yes" as a top message.
    void openDialog(const QString &kind);
    [[nodiscard]] bool dialogShown() const { return m_dialog && m_dialog->property("visible").toBool(); }

    ScriptedServer m_server;
    std::unique_ptr<AppRegistryFixture> m_registry;
    std::unique_ptr<AppWindowHarness> m_app;
    QPointer<QObject> m_dialog;
};

void SharedUiScreenTest::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    TopMessageCenter::instance().dismiss();
    m_registry = std::make_unique<AppRegistryFixture>(m_server.baseAddress());
    QVERIFY(m_registry->registerAll());
    locate<PreferencesStore>()->markIntroSeen();
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("LoginScreen"));
}

void SharedUiScreenTest::cleanup()
{
    m_app.reset();
    m_registry.reset();
    TopMessageCenter::instance().dismiss();
}

void SharedUiScreenTest::openDialog(const QString &kind)
{
    const QString answers
        = QStringLiteral("function() { Ui.showTopMessage('no', Enums.MySnackbarType.info) }, "
                         "function() { Ui.showTopMessage('yes', Enums.MySnackbarType.info) }");
    QVariant dialog;
    if (kind == QLatin1String("confirmDialog"))
        dialog = m_app->evaluate(
            QStringLiteral("Ui.showConfirmDialog(navigator.currentItem, 'حذف شود؟', 'مطمئن هستید؟', %1)")
                .arg(answers));
    else
        dialog = m_app->evaluate(
            QStringLiteral("Ui.showYesNoAlert(navigator.currentItem, 'برای خروج اطمینان دارید؟', %1)")
                .arg(answers));
    m_dialog = dialog.value<QObject *>();
    QVERIFY(m_dialog);
    QCOMPARE(m_dialog->objectName(), kind);
    // The popup's own entrance must be over before it takes a press.
    QTRY_VERIFY(m_dialog->property("opened").toBool());
}

void SharedUiScreenTest::eachAnswerRunsItsOwnAction_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("ran");
    for (const char *kind : { "confirmDialog", "yesNoAlert" }) {
        QTest::addRow("%s: خیر", kind) << kind << QStringLiteral("خیر") << QStringLiteral("no");
        QTest::addRow("%s: بله", kind) << kind << QStringLiteral("بله") << QStringLiteral("yes");
    }
}

void SharedUiScreenTest::eachAnswerRunsItsOwnAction()
{
    QFETCH(QString, kind);
    QFETCH(QString, button);
    QFETCH(QString, ran);
    openDialog(kind);
    if (QTest::currentTestFailed())
        return;
    auto *action = m_app->find(QStringLiteral("alertAction_") + button);
    QVERIFY(action);
    m_app->click(action);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), ran);
    QTRY_VERIFY(!dialogShown());
}

void SharedUiScreenTest::aTapOutsideLeavesTheDialogOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("confirm dialog") << QStringLiteral("confirmDialog");
    QTest::newRow("yes/no alert") << QStringLiteral("yesNoAlert");
}

void SharedUiScreenTest::aTapOutsideLeavesTheDialogOpen()
{
    QFETCH(QString, kind);
    openDialog(kind);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, QPoint(10, m_app->window()->height() - 10));
    // A close would have begun at the tap: the dialog would no longer be opened.
    QVERIFY(m_dialog->property("opened").toBool());
    QVERIFY(dialogShown());
    QVERIFY(!TopMessageCenter::instance().isShown());
}

void SharedUiScreenTest::theTopMessageShowsAboveDialogs()
{
    openDialog(QStringLiteral("confirmDialog"));
    if (QTest::currentTestFailed())
        return;
    showTopMessage(QStringLiteral("خطا"), MySnackbarType::error);
    auto *card = m_app->find(QStringLiteral("topMessageCard"));
    QVERIFY(card);
    QTRY_COMPARE(card->y(), 16.0);
    // Its entrance bounces about that place before it rests there.
    QTRY_VERIFY(m_app->topMessageInPlace());
    // A point of the card beside its text shows the message's own red, not
    // the dialog's dimmed backdrop.
    const QPointF at = card->mapToScene(QPointF(10, card->height() / 2));
    const QImage shot = m_app->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    QCOMPARE(
        shot.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio))).name(), QStringLiteral("#ff5252"));
}

void SharedUiScreenTest::theTopMessageShowsMarkupAsText()
{
    const QString hostile = QStringLiteral("<img src=\"qrc:/assets/images/logo.png\" width=300><b>علی</b>");
    showTopMessage(hostile, MySnackbarType::success);
    auto *label = m_app->find(QStringLiteral("topMessageText"));
    QVERIFY(label);
    // Shown as the characters that came, so no picture and no bold part.
    QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(label->property("contentHeight").toReal() < 100);
}

// Opening a page or a sheet may hold the window up while its entrance
// should run: the message still rests its whole second once it is in.
void SharedUiScreenTest::aMessageRestsItsTimeWhenTheWindowWasHeldUp()
{
    const auto kind = MySnackbarType::info;
    showTopMessage(QStringLiteral("با موفقیت ثبت شد"), kind);
    // The window busy for longer than the entrance, as a page being built
    // keeps it: the hold-up is the case, not a wait for the screen.
    constexpr int heldUp = 1800;
    QThread::msleep(heldUp);
    QElapsedTimer sinceHeld;
    sinceHeld.start();
    QTRY_VERIFY(m_app->topMessageInPlace());
    QVERIFY(TopMessageCenter::instance().isShown());
    // What is left plus the time the check itself took is the whole rest
    // when the rest began on arrival, and at most the rest less the hold-up
    // when it began on showing; the midpoint tells them apart however slow
    // the machine is between arrival and this line.
    const int rest = TopMessageCenter::durationFor(kind);
    const qint64 counted = TopMessageCenter::instance().remainingTime() + sinceHeld.elapsed();
    const int fromShowing = TopMessageCenter::entranceDuration() + rest - heldUp;
    QVERIFY2(counted > (rest + fromShowing) / 2, qPrintable(QString::number(counted)));
    QTRY_VERIFY_WITH_TIMEOUT(!TopMessageCenter::instance().isShown(), rest + 2000);
}

// The delete-book question ends its message with a blank line: a line break
// in a message stays one.
void SharedUiScreenTest::theConfirmMessageKeepsItsLineBreaks()
{
    const auto heightOf = [this](const QString &message) -> qreal {
        // The message as a script's string literal.
        const QString literal
            = QString::fromUtf8(QJsonDocument(QJsonArray { message }).toJson(QJsonDocument::Compact));
        // Closing deletes it.
        const QPointer<QObject> dialog
            = m_app
                  ->evaluate(QStringLiteral(
                      "Ui.showConfirmDialog(navigator.currentItem, %1[0], 'حذف شود؟', null, null)")
                                 .arg(literal))
                  .value<QObject *>();
        if (!dialog || !QTest::qWaitFor([&dialog] { return dialog && dialog->property("opened").toBool(); }))
            return -1;
        const qreal height = m_app->find(QStringLiteral("confirmText"))->property("contentHeight").toReal();
        m_app->click(m_app->find(QStringLiteral("alertAction_خیر")));
        if (!QTest::qWaitFor([&dialog] { return !dialog || !dialog->property("visible").toBool(); }))
            return -1;
        return height;
    };
    const qreal oneLine = heightOf(QStringLiteral("دفتر"));
    // The message's line, the blank line, then the question's line.
    const qreal threeLines = heightOf(QStringLiteral("دفتر \n  \n"));
    QVERIFY(oneLine > 0);
    QVERIFY2(
        threeLines > 2.5 * oneLine, qPrintable(QStringLiteral("%1 beside %2").arg(threeLines).arg(oneLine)));
}

void SharedUiScreenTest::theTermsShowThatTheyScroll()
{
    m_app->click(m_app->find(QStringLiteral("termsLink")));
    QTRY_VERIFY(
        m_app->find(QStringLiteral("termsText")) && m_app->find(QStringLiteral("termsText"))->isVisible());
    // The privacy note lies below the fold: a bar says there is more.
    auto *bar = m_app->find(QStringLiteral("termsScrollBar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible() && bar->property("size").toReal() < 1.0);
    // No line runs under the bar.
    const QQuickItem *text = m_app->find(QStringLiteral("termsText"));
    const QRectF lines = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
    const QRectF barArea = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QVERIFY2(lines.right() <= barArea.left() || lines.left() >= barArea.right(),
        qPrintable(QStringLiteral("text %1..%2, bar %3..%4")
                       .arg(lines.left())
                       .arg(lines.right())
                       .arg(barArea.left())
                       .arg(barArea.right())));
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/terms-dialog.png")));
}

void SharedUiScreenTest::theTermsCloseByTheirButtonOrEscape_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("مطالعه کردم") << false;
    QTest::newRow("escape") << true;
}

void SharedUiScreenTest::theTermsCloseByTheirButtonOrEscape()
{
    QFETCH(bool, escape);
    m_app->click(m_app->find(QStringLiteral("termsLink")));
    QVERIFY(m_app->waitForShown(QStringLiteral("termsText")));
    if (escape)
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
    else
        m_app->click(m_app->find(QStringLiteral("alertAction_مطالعه کردم")));
    QTRY_VERIFY(!m_app->popupShown(QStringLiteral("termsDialog")));
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("LoginScreen"));
}

void SharedUiScreenTest::escapePutsTheYesNoAlertAwayUnanswered()
{
    openDialog(QStringLiteral("yesNoAlert"));
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(!dialogShown());
    // Neither answer ran.
    QVERIFY(m_app->waitForNextFrame());
    QVERIFY(!TopMessageCenter::instance().isShown());
}

void SharedUiScreenTest::theCountdownDigitsStandOnADarkRing()
{
    m_app->evaluate(QStringLiteral("Routes.goToVerifyCode(navigator, '09121234567')"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("VerifyCodeScreen"));
    auto *ring = m_app->find(QStringLiteral("countdownRing"));
    auto *digits = m_app->find(QStringLiteral("countdownText"));
    QVERIFY(ring && digits);
    // What lies under the white digits, looked at without them.
    digits->setVisible(false);
    QImage shot = m_app->window()->grabWindow();
    digits->setVisible(true);
    const qreal ratio = shot.devicePixelRatio();
    const QRectF under = digits->mapRectToScene(QRectF(0, 0, digits->width(), digits->height()));
    for (int y = int(under.top()); y < int(under.bottom()); y += 2) {
        for (int x = int(under.left()); x < int(under.right()); x += 2) {
            const QColor c = shot.pixelColor(QPoint(int(x * ratio), int(y * ratio)));
            QVERIFY2(
                c.lightnessF() < 0.6, qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
        }
    }
}

void SharedUiScreenTest::theLogoShimmerStaysInsideTheLogo()
{
    auto *logo = m_app->find(QStringLiteral("logoImage"));
    QVERIFY(logo);
    QTRY_COMPARE(logo->opacity(), 1.0);
    // A corner of the logo's frame lies outside its rounded square: at each
    // step of one whole pass of the shimmer it keeps the page's colour.
    const QPointF corner = logo->mapToScene(QPointF(2, 2));
    const QPointF beside = logo->mapToScene(QPointF(-10, 2));
    QQuickItem *shimmer = nullptr;
    for (QQuickItem *sibling : logo->parentItem()->childItems()) {
        if (sibling->property("sweep").isValid())
            shimmer = sibling;
    }
    QVERIFY(shimmer);
    const auto sweep = [shimmer] { return shimmer->property("sweep").toReal(); };
    const qreal start = -2 * shimmer->property("band").toReal();
    const qreal end = shimmer->width() + shimmer->property("band").toReal();
    bool passing = false;
    bool passed = false;
    while (!passed) {
        // The next step of the shimmer.
        const qreal last = sweep();
        QVERIFY(QTest::qWaitFor([&] { return sweep() != last; }));
        passing = passing || (sweep() > start && sweep() < end);
        passed = passing && sweep() >= end;
        const QImage shot = m_app->window()->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const QColor seen = shot.pixelColor(QPoint(int(corner.x() * ratio), int(corner.y() * ratio)));
        const QColor page = shot.pixelColor(QPoint(int(beside.x() * ratio), int(beside.y() * ratio)));
        QVERIFY2(qAbs(seen.red() - page.red()) + qAbs(seen.green() - page.green())
                    + qAbs(seen.blue() - page.blue())
                < 12,
            qPrintable(seen.name() + QStringLiteral(" over ") + page.name()));
    }
}

void SharedUiScreenTest::anActionTileDrawsInItsItemsColour()
{
    m_app->evaluate(QStringLiteral(
        "Qt.createQmlObject('import Nilar; ActionTile { objectName: \"tileUnderTest\"; x: 40; y: 300; "
        "itemColor: \"#FF5252\"; iconSource: \"qrc:/assets/images/action-report.svg\"; label: \"گزارش\" }', "
        "navigator.currentItem)"));
    auto *tile = m_app->find(QStringLiteral("tileUnderTest"));
    QVERIFY(tile);
    // Its icon loaded.
    const QList<QQuickItem *> parts = tile->findChildren<QQuickItem *>();
    const auto icon = std::ranges::find_if(
        parts, [](const QQuickItem *item) { return item->inherits("QQuickImageBase"); });
    QVERIFY(icon != parts.end());
    QTRY_COMPARE((*icon)->property("status").toInt(), 1); // Image.Ready
    const QImage shot = m_app->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const QPointF origin = tile->mapToScene(QPointF((tile->width() - 40) / 2, 0));
    const auto isRed = [](const QColor &c) { return c.red() > 150 && c.red() > c.green() + 60; };
    // The icon inside the 40 x 40 box, in the item's colour.
    int redInBox = 0;
    for (int y = 8; y < 32; ++y) {
        for (int x = 8; x < 32; ++x)
            redInBox += isRed(
                shot.pixelColor(QPoint(int((origin.x() + x) * ratio), int((origin.y() + y) * ratio))));
    }
    QVERIFY2(redInBox > 40, qPrintable(QString::number(redInBox)));
    // The glow around the box, tinted by the item's colour below it.
    const QColor below
        = shot.pixelColor(QPoint(int((origin.x() + 21) * ratio), int((origin.y() + 43) * ratio)));
    const QColor page
        = shot.pixelColor(QPoint(int((origin.x() - 30) * ratio), int((origin.y() + 43) * ratio)));
    QVERIFY2(below.red() - below.green() > page.red() - page.green() + 30,
        qPrintable(below.name() + QStringLiteral(" beside ") + page.name()));
}

QTEST_MAIN(SharedUiScreenTest)
#include "SharedUiScreenTest.moc"
