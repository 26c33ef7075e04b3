// The signed-in app in its own window against the reference service, driven
// by input: the intro of a new installation, the first run of a new user
// (the book-first dialog, the parties and menu coach marks, the first
// party), the profile page with its edit sheet and logout, the settings
// page, and one whole walk from sign-up through every page to sign-out.
#include "AppRegistryFixture.h"
#include "AppWindowHarness.h"
#include "DrawnGeometry.h"
#include "FirstRunWalk.h"
#include "ItemText.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

// The macro has to expand to a string literal, because QStringLiteral takes nothing else. It names
// the directory that takes every picture this test saves.
const QString shots = QStringLiteral(NILAR_SCREENSHOT_DIR);

} // namespace

// One service runs for the whole class, while the registry and the app window are made anew around
// each test. QtTest calls init and cleanup around every slot, so a test starts from a fresh
// registry with no window open. What a test leaves in the service stays there for the later ones.
class SignedInFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void theIntroShowsThreePagesOnceThenSignUp();
    void aNewUserIsLedFromTheFirstBookToTheFirstParty();
    void theProfileShowsTheUserAndEditsIt();
    void theProfileDrawsAUserReadLateWhole();
    void logoutAsksFirstThenShowsTheLoginScreen();
    void theSettingsSwitchesStayOff();
    void signUpThenEveryPageThenSignOut();

private:
    // False means the window did not load. Tests wrap it in QVERIFY, helpers pass it on.
    bool openApp();
    // Signs a new user up through the sign-up and code screens.
    bool signUpThroughTheScreens(const QString &phone);
    // A user of the world, signed in as the app's start finds it.
    bool openSignedIn(const SignedInWorld::Plan &plan);
    [[nodiscard]] QString screenName() const { return m_app->settledScreenName(); }
    [[nodiscard]] QString pageName() const;
    // Evaluates an expression against the screen on top of the navigator, so it is meant for when
    // the home screen is current.
    [[nodiscard]] QVariant home(const QString &expression) const;
    void openDrawerItem(int position);
    void waitForTopMessage(const QString &text, MySnackbarType kind);
    void clearField(QQuickItem *field);
    void shoot(const QString &name);

    // Declared before m_world, which is built from it, and so also destroyed after it.
    ServiceFixture m_service;
    // Null once openSignedIn has run. Only tests that start from init's registry may use it.
    std::unique_ptr<AppRegistryFixture> m_registry;
    std::unique_ptr<AppWindowHarness> m_app;
    SignedInWorld m_world { m_service };
};

// A failure here makes QtTest skip all the tests, as none can run without the service.
void SignedInFlowTest::initTestCase()
{
    QVERIFY(m_service.start());
}

void SignedInFlowTest::init()
{
    // Any warning with text in it fails the running test. QtTest drops these patterns when a test
    // ends, so they are set again before each one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    // The message centre is one object for the whole process and outlives the windows. A message
    // left by an earlier test would otherwise satisfy waitForTopMessage at once.
    TopMessageCenter::instance().dismiss();
    m_registry = std::make_unique<AppRegistryFixture>(m_service.baseAddress().toString());
    QVERIFY(m_registry->registerAll());
}

// The window goes first, while the services it was opened over are still registered.
void SignedInFlowTest::cleanup()
{
    m_app.reset();
    m_registry.reset();
}

// The new harness is built before the assignment destroys the old one. A test that restarts the
// app therefore resets m_app itself first, so that two windows never overlap.
bool SignedInFlowTest::openApp()
{
    m_app = std::make_unique<AppWindowHarness>();
    return m_app->load();
}

// Walks from the login screen to the home screen and gives up with false at the first screen that
// does not arrive. It uses qWaitFor because the QTRY macros return without a value and cannot
// stand in a function that returns bool. It needs the registry from init, as it locates the
// preferences before the app opens.
bool SignedInFlowTest::signUpThroughTheScreens(const QString &phone)
{
    // Without this the start would lead to the intro and the wait for the login screen would run
    // out.
    locate<PreferencesStore>()->markIntroSeen();
    if (!openApp())
        return false;
    if (!QTest::qWaitFor([this] { return screenName() == QLatin1String("LoginScreen"); }))
        return false;
    m_app->click(m_app->find(QStringLiteral("goToSignUp")));
    if (!QTest::qWaitFor([this] { return screenName() == QLatin1String("SignUpScreen"); }))
        return false;
    // The last test looks for this same name on the profile page.
    m_app->type(m_app->find(QStringLiteral("nameField")), QStringLiteral("سارا کریمی"));
    m_app->type(m_app->find(QStringLiteral("phoneField")), phone);
    m_app->type(m_app->find(QStringLiteral("passwordField")), QStringLiteral("secret1"));
    m_app->type(m_app->find(QStringLiteral("repeatField")), QStringLiteral("secret1"));
    m_app->click(m_app->find(QStringLiteral("signUpButton")));
    if (!QTest::qWaitFor([this] { return screenName() == QLatin1String("VerifyCodeScreen"); }))
        return false;
    // The code is asked of the service by phone number, and only once the code screen is up, when
    // the sign-up has gone through.
    m_app->type(m_app->find(QStringLiteral("codeInput")), m_service.verificationCode(phone));
    if (!QTest::qWaitFor([this] { return screenName() == QLatin1String("HomeScreen"); }))
        return false;
    // The welcome message slides away over the app bar; taps wait for it.
    return m_app->clearTopMessage();
}

// Used in place of signUpThroughTheScreens when the sign-up itself is not under test. The user is
// in place before the window opens, so the start goes to the home screen without passing the
// login.
bool SignedInFlowTest::openSignedIn(const SignedInWorld::Plan &plan)
{
    // The world sets up the services itself, so the registry made by init is dropped before it
    // does.
    m_registry.reset();
    // The order matters: the app opens only if the world was made, because its start has to find
    // the user already signed in.
    if (!m_world.create(plan) || !openApp())
        return false;
    // Ten seconds rather than the default five, for a whole start of the app.
    return QTest::qWaitFor([this] { return screenName() == QLatin1String("HomeScreen"); }, 10000);
}

// The page area holds its current page in the property "item", and the page's object name
// identifies it. With no area or no page yet the result is an empty string, so QTRY_COMPARE can
// poll this while pages change.
QString SignedInFlowTest::pageName() const
{
    const auto *area = m_app->find(QStringLiteral("homePageArea"));
    const auto *page = area ? area->property("item").value<QQuickItem *>() : nullptr;
    return page ? page->objectName() : QString();
}

// The expression is appended to the current screen: "drawer.opened" is evaluated as
// navigator.currentItem.drawer.opened, and "home.pageIndex" as
// navigator.currentItem.home.pageIndex.
QVariant SignedInFlowTest::home(const QString &expression) const
{
    return m_app->evaluate(QStringLiteral("navigator.currentItem.") + expression);
}

// A failed check in here returns from this helper only. The test is marked as failed, but its
// caller runs on.
void SignedInFlowTest::openDrawerItem(int position)
{
    m_app->click(m_app->find(QStringLiteral("menuButton")));
    // "opened" turns true once the drawer has finished sliding in, so the click below lands on an
    // item that stands still. "visible" turns false only after it has slid out, which keeps the
    // next tap from hitting the drawer.
    QTRY_VERIFY(home(QStringLiteral("drawer.opened")).toBool());
    m_app->click(m_app->find(QStringLiteral("drawerItem%1").arg(position)));
    QTRY_VERIFY(!home(QStringLiteral("drawer.visible")).toBool());
}

// Waits for some message to be shown and then compares its text and kind at once, without waiting
// for a better match. An earlier message must be cleared before the action that raises the
// expected one.
void SignedInFlowTest::waitForTopMessage(const QString &text, MySnackbarType kind)
{
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), text);
    QCOMPARE(TopMessageCenter::instance().kind(), kind);
}

void SignedInFlowTest::clearField(QQuickItem *field)
{
    m_app->click(field);
    // The keys below are sent to the window, which hands them to the item with active focus.
    // Select-all followed by backspace then empties the field whatever it held, and does nothing
    // to an empty one.
    field->forceActiveFocus();
    QTest::keyClick(m_app->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_app->window(), Qt::Key_Backspace);
}

// Waits for the picture before grabbing it. The name becomes the file name, so "profile" is saved
// as profile.png, and a name used twice overwrites the earlier picture.
void SignedInFlowTest::shoot(const QString &name)
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(shots + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void SignedInFlowTest::theIntroShowsThreePagesOnceThenSignUp()
{
    // The flag is true while the intro is still due, and false once it has been passed.
    QVERIFY(locate<PreferencesStore>()->readIntroFlag());
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("IntroScreen"));
    const QStringList titles { QStringLiteral("حسابداری"), QStringLiteral("محرمانگی اطلاعات"),
        QStringLiteral("ذخیره روی فضای ابری") };
    const QStringList bodies { QStringLiteral("!آسانتر از همیشه"),
        QStringLiteral("اطلاعات حسابداری شما، فقط با شماره همراه شما قابل\u200Cبازیابی است"),
        QStringLiteral("دسترسی همیشگی به اطلاعات\nبدون نیاز به پشتیبان گیری") };
    // The three pages belong to one screen item, so this pointer holds for the whole loop and only
    // pageIndex changes.
    auto *screen = m_app->currentScreen();
    for (int page = 0; page < titles.size(); ++page) {
        // Index, texts and picture are read only when the slide between pages has stopped. Halfway
        // through, the arrow could be measured in the wrong place.
        QTRY_VERIFY(!screen->property("moving").toBool());
        QCOMPARE(screen->property("pageIndex").toInt(), page);
        QCOMPARE(textOf(m_app->find(QStringLiteral("introTitle"))), titles.at(page));
        QCOMPARE(textOf(m_app->find(QStringLiteral("introBody"))), bodies.at(page));
        // Still to be shown until the last page's button.
        QVERIFY(locate<PreferencesStore>()->readIntroFlag());
        // The arrow stands in the middle of its circle: what is drawn inside
        // the circle's ring is centred on it.
        QVERIFY(m_app->waitForPicture());
        const QImage shot = m_app->window()->grabWindow();
        QVERIFY(shot.save(shots + QStringLiteral("/intro-%1.png").arg(page + 1)));
        QQuickItem *next = m_app->find(QStringLiteral("introNext"));
        const QRectF circle = sceneRectOf(next);
        // A quarter of the width is cut from each side so that the ring itself is not measured. A
        // circle 60 wide gives an inset of 15 and leaves the middle 30 by 30.
        const qreal inset = circle.width() / 4;
        const QRect arrow = inkBounds(shot, circle.adjusted(inset, inset, -inset, -inset));
        // With nothing drawn there would be no centre to compare, so a missing arrow fails here.
        QVERIFY(!arrow.isEmpty());
        // The conversion to QRectF keeps the half points. QRect counts to its last pixel and
        // rounds, so the centre of a 10 by 10 rectangle at the origin would be 4,4 instead of 5,5.
        const QPointF offset = QRectF(arrow).center() - circle.center();
        // Each direction may be off by up to 1.5 points: 1 to the side passes, 2 fails.
        QVERIFY2(std::abs(offset.x()) <= 1.5 && std::abs(offset.y()) <= 1.5,
            qPrintable(QStringLiteral("page %1: the arrow is %2, %3 off the middle")
                           .arg(page + 1)
                           .arg(offset.x())
                           .arg(offset.y())));
        // The click on the third page leaves the intro, so nothing may read the screen pointer
        // after the loop.
        m_app->click(next);
    }
    QTRY_COMPARE(screenName(), QStringLiteral("SignUpScreen"));
    QVERIFY(!locate<PreferencesStore>()->readIntroFlag());
    // No way back to the intro.
    QCOMPARE(m_app->evaluate(QStringLiteral("navigator.depth")).toInt(), 1);

    // The next start goes to the splash screen, which leads to the login.
    m_app.reset();
    // Stands in for a new process: the window is gone, the services are dropped and registered
    // again. The login screen then shows that the intro flag was kept outside those service
    // objects.
    ServiceLocator::instance().reset();
    QVERIFY(m_registry->registerAll());
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    QVERIFY(!m_app->find(QStringLiteral("IntroScreen")));
}

void SignedInFlowTest::aNewUserIsLedFromTheFirstBookToTheFirstParty()
{
    QVERIFY(signUpThroughTheScreens(QStringLiteral("09120000101")));
    const auto preferences = locate<PreferencesStore>();
    // The first-run step: the flag, the new-book page, the dialog.
    QTRY_VERIFY(home(QStringLiteral("createBookFirstDialog.opened")).toBool());
    // The two tutorial flags change at different moments. This one is set by the time the dialog
    // is open, the main one not before the coach marks appear on the parties page.
    QVERIFY(preferences->isDashboardTutorialSeen());
    QVERIFY(!preferences->isMainTutorialSeen());
    QCOMPARE(pageName(), QStringLiteral("NewBookPage"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("appBarTitle"))), QStringLiteral("دفتر حساب جدید"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("createBookFirstText"))),
        QStringLiteral("برای مدیریت طرفحساب ها و مشتریان  \n ابتدا دفترحساب ایجاد کنید."));
    shoot(QStringLiteral("first-run-dialog"));
    // The alert's buttons are found by their caption, which follows the prefix in the object name.
    m_app->click(m_app->find(QStringLiteral("alertAction_خواندم")));
    // Waits until the dialog is gone, not merely closing, so that it cannot take the input meant
    // for the book form.
    QTRY_VERIFY(!home(QStringLiteral("createBookFirstDialog.visible")).toBool());

    // The first book leads to the parties page, whose coach marks come
    // before the new-party sheet the book asked for.
    m_app->type(m_app->find(QStringLiteral("bookNameField")), QStringLiteral("دفتر اول"));
    m_app->click(m_app->find(QStringLiteral("submitBookButton")));
    QTRY_COMPARE(pageName(), QStringLiteral("PartiesPage"));
    // The same text item serves all four steps and only its text changes, so the pointer is
    // fetched once.
    auto *marks = m_app->waitForShown(QStringLiteral("coachMarkText"));
    QVERIFY(marks);
    QVERIFY(preferences->isMainTutorialSeen());
    const QStringList texts { QStringLiteral("در این قسمت وضعیت کلی دفترحساب نمایش داده میشود."),
        QStringLiteral(
            "با استفاده از این گزینه ها میتوانید مشخص کنید وضعیت دفترحساب در چه زمانی نمایش داده شود."),
        QStringLiteral("برای مشاهده وضعیت دفترحساب به تفکیک میزان طلب و بدهی اینجا بزنید."),
        QStringLiteral("برای مرتب سازی لیست اینجا بزنید.") };
    for (int step = 0; step < texts.size(); ++step) {
        // The text changes some time after the click on the shade, so each step is awaited. This
        // also keeps a click from skipping a mark unseen.
        QTRY_COMPARE(textOf(marks), texts.at(step));
        // The party sheet may not exist yet or may exist hidden. Both count as not shown.
        QTRY_VERIFY(!m_app->find(QStringLiteral("partyNameField"))
            || !m_app->find(QStringLiteral("partyNameField"))->isVisible());
        // A message still on screen would cover part of the picture.
        QVERIFY(m_app->clearTopMessage());
        shoot(QStringLiteral("coach-parties-%1").arg(step + 1));
        // A tap on the shade moves to the next mark. The fourth one ends this set and brings up
        // the menu's.
        m_app->click(m_app->find(QStringLiteral("coachMarkShade")));
    }
    // The menu's mark follows; its "بعدی" ends it.
    QTRY_COMPARE(home(QStringLiteral("menuCoachMarks.opened")).toBool(), true);
    // The parties marks and the menu mark use the same object names. Searching under the menu's
    // own content item keeps the parties' text from being found instead.
    QCOMPARE(textOf(AppWindowHarness::findUnder(
                 home(QStringLiteral("menuCoachMarks.contentItem")).value<QQuickItem *>(),
                 QStringLiteral("coachMarkText"))),
        QStringLiteral("برای دسترسی به تمامی امکانات از منو برنامه استفاده کنید"));
    shoot(QStringLiteral("coach-menu"));
    // The ring around the menu button, the hole in the shade, lies whole
    // inside the window, though the button stands in its corner.
    const auto *shade = AppWindowHarness::findUnder(
        home(QStringLiteral("menuCoachMarks.contentItem")).value<QQuickItem *>(),
        QStringLiteral("coachMarkHole"));
    QVERIFY(shade);
    // The item is larger than the hole by "reach" on every side. With a reach of 10, an item 68
    // wide holds a ring 48 wide that starts 10 in.
    const qreal reach = shade->property("reach").toReal();
    const QRectF ring = shade->mapRectToScene(
        QRectF(reach, reach, shade->width() - 2 * reach, shade->height() - 2 * reach));
    // The check is for containment, so a ring that touches the window's edge passes and one that
    // crosses it fails.
    QVERIFY2(QRectF(0, 0, m_app->window()->width(), m_app->window()->height()).contains(ring),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(ring.x()).arg(ring.y()).arg(ring.width()).arg(ring.height())));
    m_app->click(
        AppWindowHarness::findUnder(home(QStringLiteral("menuCoachMarks.contentItem")).value<QQuickItem *>(),
            QStringLiteral("coachMarkSkip")));
    QTRY_VERIFY(!home(QStringLiteral("menuCoachMarks.visible")).toBool());
    // Then the first party's sheet.
    QVERIFY(m_app->waitForShown(QStringLiteral("partyNameField")));

    // The parties tutorial shows once: the next start goes straight to the list.
    m_app.reset();
    // The services stay registered across this restart, and only the window is new.
    QVERIFY(openApp());
    QTRY_COMPARE_WITH_TIMEOUT(screenName(), QStringLiteral("HomeScreen"), 10000);
    // A book exists but no party, so the list shows its empty message. Waiting for it means the
    // page has been filled before the marks are looked for, as their absence would prove nothing
    // any earlier.
    QTRY_COMPARE(
        textOf(m_app->find(QStringLiteral("partiesMessage"))), QStringLiteral("هنوز هیچ طرف حسابی ثبت نشده"));
    auto *again = m_app->find(QStringLiteral("coachMarkText"));
    QVERIFY(!again || !again->isVisible());
}

// The profile's rows read whole where they have room: after a restart, as
// the page first lays out its rows, and when the store fills again under the
// shown page.
void SignedInFlowTest::theProfileDrawsAUserReadLateWhole()
{
    QVERIFY(openSignedIn({ .name = QStringLiteral("نگار") }));
    // The first window only proves that the user is signed in. The page under test is laid out by
    // the second one.
    m_app.reset();
    QVERIFY(openApp());
    QTRY_COMPARE_WITH_TIMEOUT(screenName(), QStringLiteral("HomeScreen"), 10000);
    QVERIFY(m_app->clearTopMessage());
    m_app->click(m_app->find(QStringLiteral("bottomBarItem4")));
    QTRY_COMPARE(pageName(), QStringLiteral("ProfileScreen"));
    // Lists the rows that are not drawn whole, with their text, so that a failed comparison with
    // the empty string tells which ones. A row counts as cut if it is missing, if it reports
    // itself truncated, or if it is narrower than its text needs, such as 80 wide for a text of
    // 95.
    const auto cutRows = [this] {
        QStringList cut;
        for (const QString &name : { QStringLiteral("profileName"), QStringLiteral("profilePhone") }) {
            const QQuickItem *label = m_app->find(name);
            if (!label || label->property("truncated").toBool() || label->width() < label->implicitWidth())
                cut.append(name + QLatin1Char(' ') + textOf(label));
        }
        return cut.join(QStringLiteral(", "));
    };
    // Layout is complete only once a frame has been drawn, so widths are read after it.
    QVERIFY(m_app->waitForPicture());
    QCOMPARE(textOf(m_app->find(QStringLiteral("profilePhone"))),
        m_app->evaluate(QStringLiteral("Format.toPersianDigits(\"%1\")").arg(m_world.phone())).toString());
    QCOMPARE(cutRows(), QString());
    shoot(QStringLiteral("profile-after-restart"));

    // The store takes the user again, a longer name with it.
    UserProfile later = *SignedInUser::registered()->user();
    later.name = QStringLiteral("نگار رحیمی نژاد");
    // Signing in with a changed copy refreshes the user while the page stays open, so the rows
    // have to widen in place.
    SignedInUser::registered()->signIn(later);
    QTRY_COMPARE(textOf(m_app->find(QStringLiteral("profileName"))), later.name);
    QVERIFY(m_app->waitForPicture());
    QCOMPARE(cutRows(), QString());
}

void SignedInFlowTest::theProfileShowsTheUserAndEditsIt()
{
    QVERIFY(openSignedIn({ .name = QStringLiteral("نگار") }));
    QVERIFY(m_app->clearTopMessage());
    m_app->click(m_app->find(QStringLiteral("bottomBarItem4")));
    QTRY_COMPARE(pageName(), QStringLiteral("ProfileScreen"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("profileName"))), QStringLiteral("نگار"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("profilePhone"))),
        m_app->evaluate(QStringLiteral("Format.toPersianDigits(\"%1\")").arg(m_world.phone())).toString());
    QCOMPARE(textOf(m_app->find(QStringLiteral("profileCard"))), QString());
    // The gauge is compared with the credit the app holds, so the test does not depend on a fixed
    // number.
    QCOMPARE(textOf(m_app->find(QStringLiteral("smsGaugeText"))),
        m_app->evaluate(QStringLiteral("Format.toPersianDigits(String(SignedInUser.smsCredit))")).toString());
    shoot(QStringLiteral("profile"));

    // The sheet starts from the user: the name, an empty card.
    m_app->click(m_app->find(QStringLiteral("editProfileButton")));
    auto *nameField = m_app->waitForShown(QStringLiteral("profileNameField"));
    QVERIFY(nameField);
    QCOMPARE(textOf(nameField), QStringLiteral("نگار"));
    // The sheet is already up, so its second field is found without waiting.
    auto *cardField = m_app->find(QStringLiteral("profileCardField"));
    QCOMPARE(textOf(cardField), QString());

    // A name of blanks is refused and the sheet stays.
    clearField(nameField);
    // Three spaces and not an empty field: the name has to be refused although it has characters.
    m_app->type(nameField, QStringLiteral("   "));
    m_app->click(m_app->find(QStringLiteral("saveProfileButton")));
    waitForTopMessage(QStringLiteral("نام را وارد کنید"), MySnackbarType::error);
    QVERIFY(nameField->isVisible());
    // The refusal must be gone before the next save, or waitForTopMessage would take it for the
    // answer to that save.
    QVERIFY(m_app->clearTopMessage());

    clearField(nameField);
    m_app->type(nameField, QStringLiteral("نگار رحیمی"));
    // The dot is typed on purpose. The field drops it and shows the eight digits that remain in
    // Persian.
    m_app->type(cardField, QStringLiteral("6037.9971"));
    QCOMPARE(textOf(cardField), QStringLiteral("۶۰۳۷۹۹۷۱"));
    m_app->type(m_app->find(QStringLiteral("profileCardHolderField")), QStringLiteral("نگار"));
    shoot(QStringLiteral("profile-edit"));
    // An empty result means no fault was found in the labels of the filled sheet.
    QCOMPARE(m_app->floatingLabelFault(), QString());
    m_app->click(m_app->find(QStringLiteral("saveProfileButton")));
    waitForTopMessage(QStringLiteral("با موفقیت ویرایش شد"), MySnackbarType::success);
    QTRY_VERIFY(!nameField->isVisible());
    // The page groups the digits by four, so 60379971 reads ۶۰۳۷-۹۹۷۱, while the edit field shows
    // them unbroken.
    QTRY_COMPARE(textOf(m_app->find(QStringLiteral("profileCard"))), QStringLiteral("۶۰۳۷-۹۹۷۱"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("profileName"))), QStringLiteral("نگار رحیمی"));
    // The preference holds the plain form, with Latin digits and no separator.
    QCOMPARE(locate<PreferencesStore>()->readCardNumberPreference(), QStringLiteral("60379971"));
}

// Answers the question twice, first with no and then with yes, to show that only the second signs
// the user out.
void SignedInFlowTest::logoutAsksFirstThenShowsTheLoginScreen()
{
    QVERIFY(openSignedIn({}));
    QVERIFY(m_app->clearTopMessage());
    m_app->click(m_app->find(QStringLiteral("bottomBarItem4")));
    QTRY_COMPARE(pageName(), QStringLiteral("ProfileScreen"));

    m_app->click(m_app->find(QStringLiteral("logoutButton")));
    auto *question = m_app->waitForShown(QStringLiteral("yesNoQuestion"));
    QVERIFY(question);
    QCOMPARE(textOf(question), QStringLiteral("برای خروج از حساب کاربری اطمینان دارید؟"));
    shoot(QStringLiteral("profile-logout-question"));
    m_app->click(m_app->find(QStringLiteral("alertAction_خیر")));
    // Waits until the question no longer exists. The next waitForShown then finds the new question
    // and not the one just closed.
    QTRY_VERIFY(!m_app->find(QStringLiteral("yesNoQuestion")));
    QCOMPARE(screenName(), QStringLiteral("HomeScreen"));
    // After a no, the token must still be stored.
    QVERIFY(!locate<PreferencesStore>()->readToken().isEmpty());

    m_app->click(m_app->find(QStringLiteral("logoutButton")));
    QVERIFY(m_app->waitForShown(QStringLiteral("yesNoQuestion")));
    m_app->click(m_app->find(QStringLiteral("alertAction_بله")));
    waitForTopMessage(QStringLiteral("خروج از حساب با موفقیت انجام شد"), MySnackbarType::success);
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    // Signing out clears the stored token, the active book and the user held in memory. Any of
    // them left over would carry into the next sign-in.
    QVERIFY(locate<PreferencesStore>()->readToken().isEmpty());
    QVERIFY(locate<PreferencesStore>()->readActiveBookId().isEmpty());
    QVERIFY(!locate<SignedInUser>()->user());
}

void SignedInFlowTest::theSettingsSwitchesStayOff()
{
    QVERIFY(openSignedIn({}));
    QVERIFY(m_app->clearTopMessage());
    // Opened by a call on the home object, as settings is not among the seven drawer positions the
    // last test walks through.
    m_app->evaluate(QStringLiteral("navigator.currentItem.home.openDestination(Enums.Destination.settings)"));
    QTRY_COMPARE(pageName(), QStringLiteral("SettingsScreen"));
    for (const QString &name : { QStringLiteral("wordsSwitch"), QStringLiteral("darkThemeSwitch") }) {
        auto *toggle = m_app->find(name);
        QVERIFY(toggle);
        m_app->click(toggle);
        // A frame must pass before the check. Read straight after the click, the switch might not
        // have had time to change.
        QVERIFY(m_app->waitForNextFrame());
        QVERIFY(!toggle->property("checked").toBool());
    }
    // A tap on a colour must leave the settings page in place.
    m_app->click(m_app->find(QStringLiteral("colorSwatch0")));
    QCOMPARE(pageName(), QStringLiteral("SettingsScreen"));
    shoot(QStringLiteral("settings"));
}

void SignedInFlowTest::signUpThenEveryPageThenSignOut()
{
    // A different number from the other sign-up test, as both run against the same service and the
    // first user is still there.
    QVERIFY(signUpThroughTheScreens(QStringLiteral("09120000102")));
    // A tap outside closes the book-first dialog.
    QTRY_VERIFY(home(QStringLiteral("createBookFirstDialog.opened")).toBool());
    // The point 10,10 lies in the window's top left corner, clear of the dialog in the middle.
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(!home(QStringLiteral("createBookFirstDialog.visible")).toBool());

    // Each drawer position is paired with the page it opens. The same number is expected as the
    // home's pageIndex, so a reordered drawer has to be changed here too.
    const QList<std::pair<int, QString>> pages { { 0, QStringLiteral("PartiesPage") },
        { 1, QStringLiteral("NewBookPage") }, { 2, QStringLiteral("WarehousePage") },
        { 3, QStringLiteral("BankAccountsPage") }, { 4, QStringLiteral("AmountsListPage") },
        { 5, QStringLiteral("BankSmsPage") }, { 6, QStringLiteral("ProfileScreen") } };
    for (const auto &[position, page] : pages) {
        // Each round leaves its page free of notes and marks, because the next one starts with a
        // tap on the menu button.
        openDrawerItem(position);
        QTRY_COMPARE(pageName(), page);
        QCOMPARE(home(QStringLiteral("home.pageIndex")).toInt(), position);
        // The first parties page of a new user shows its coach marks, then
        // the menu's.
        if (position == 0)
            QVERIFY(FirstRunWalk::passCoachMarks(*m_app));
        // The bank SMS page says its privacy note before anything else.
        if (page == QStringLiteral("BankSmsPage")) {
            QVERIFY(m_app->waitForShown(QStringLiteral("smsPrivacyText")));
            // The note is acknowledged, and then awaited until it is hidden or gone, so that it
            // cannot block the way to the next page.
            m_app->click(m_app->waitForShown(QStringLiteral("alertAction_خواندم")));
            QTRY_VERIFY(!m_app->find(QStringLiteral("smsPrivacyText"))
                || !m_app->find(QStringLiteral("smsPrivacyText"))->isVisible());
        }
    }
    // The walk ends on the profile page, so its name and logout button are at hand without another
    // step.
    QCOMPARE(textOf(m_app->find(QStringLiteral("profileName"))), QStringLiteral("سارا کریمی"));

    m_app->click(m_app->find(QStringLiteral("logoutButton")));
    QVERIFY(m_app->waitForShown(QStringLiteral("yesNoQuestion")));
    m_app->click(m_app->find(QStringLiteral("alertAction_بله")));
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    QVERIFY(locate<PreferencesStore>()->readToken().isEmpty());
}

// Supplies main with the application object that the window tests need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SignedInFlowTest)
#include "SignedInFlowTest.moc"
