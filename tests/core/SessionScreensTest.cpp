/*
 * Walks through sign-in, sign-up, code verification and start-up as a user would, typing and
 * clicking in the app window while a running service answers. The service is started once and
 * keeps its users from test to test, so the tests use different phone numbers. The registry and
 * the window are made anew for each test; init prepares the registry, and the test itself opens
 * the window once its token, user or environment is in place. Results are read from the screen's
 * name, the shared top message, QML expressions and the stores. A clock file lets a test move the
 * service's time forward.
 */
#include "AppRegistryFixture.h"
#include "AppWindowHarness.h"
#include "FakeConnectivity.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/format/UserText.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/TopMessageCenter.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The sign-in screens in the app's own window, driven by simulated input
// against the reference service. Any warning (a QML error included) fails.
class SessionScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests, while init and cleanup run around each test and each data row.
    void initTestCase();
    void init();
    void cleanup();
    void withoutATokenTheSplashOpensTheLogin();
    void theSplashRetriesThroughBothConnectionDialogs();
    void emptyPhoneShowsTheValidationMessage();
    void wrongPasswordShowsTheServiceMessage();
    void loginOpensTheHomeScreen();
    void signUpThenTheTypedCodeOpensTheHomeScreen();
    void enterInThePasswordFieldSignsIn();
    void enterSignsUpAndSendsTheCode();
    void theScreensFollowTheStoreOfTheSignedInUser();
    void theResendLinkReplacesTheEndedCountdown();
    void everyScreenLoads_data();
    void everyScreenLoads();

private:
    // Kept apart from init, so that a test can store a token or change the environment before
    // start-up reads them.
    bool openApp();
    QString screenName() const;

    // Seconds the service's clock runs ahead, to step past a cool-down.
    void advanceServiceClock(qint64 seconds);

    // Declared before m_service, so it is destroyed after it and the clock file exists for as long
    // as the service may read it.
    QTemporaryDir m_clockDir;
    // The running total, not the last step. The clock file holds the same number as text.
    qint64 m_clockOffset = 0;
    // Shared by all tests, so accounts created in one test still exist in the next.
    ServiceFixture m_service;
    // The window's screens use the services in this registry, so m_app has to be released before
    // it.
    std::unique_ptr<AppRegistryFixture> m_registry;
    std::unique_ptr<AppWindowHarness> m_app;
};

void SessionScreensTest::initTestCase()
{
    QVERIFY(m_clockDir.isValid());
    // The variable has to be set before the service starts, because that is when the service gets
    // its environment.
    qputenv("NILAR_SERVICE_CLOCK_FILE", m_clockDir.filePath(QStringLiteral("clock")).toUtf8());
    // Writes a zero, so the clock file exists and can be read from the service's first moment.
    advanceServiceClock(0);
    QVERIFY(m_service.start());
}

void SessionScreensTest::advanceServiceClock(qint64 seconds)
{
    // Steps add up: after 0 and 90 the file says 90, and another 90 would make it 180.
    m_clockOffset += seconds;
    QFile file(m_clockDir.filePath(QStringLiteral("clock")));
    // Truncating removes the old digits, which could otherwise remain behind a shorter number.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when it goes out of scope, so the new offset is on disk when
    // this method returns.
    file.write(QByteArray::number(m_clockOffset));
}

void SessionScreensTest::init()
{
    // Set before the registry and the window exist, so that warnings from their creation count as
    // well. Qt Test drops the pattern after each test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    // The message centre outlives a test. Several tests wait for isShown, and a message left from
    // before would satisfy them at once.
    TopMessageCenter::instance().dismiss();
    // A new registry per test: those that begin at the login screen count on no token being
    // stored.
    m_registry = std::make_unique<AppRegistryFixture>(m_service.baseAddress().toString());
    QVERIFY(m_registry->registerAll());
    locate<PreferencesStore>()->markIntroSeen();
}

void SessionScreensTest::cleanup()
{
    // The window is closed while the services its screens use still exist.
    m_app.reset();
    m_registry.reset();
}

// Returns the result instead of checking it here, because a QVERIFY in a helper would leave just
// the helper and not the test.
bool SessionScreensTest::openApp()
{
    // The assignment builds the new window before it destroys an old one, so a test that opens the
    // app twice resets m_app itself first.
    m_app = std::make_unique<AppWindowHarness>();
    return m_app->load();
}

// Needs an open window. During a change of screen it is polled with QTRY_COMPARE; a plain QCOMPARE
// is used where the screen should have stayed the same.
QString SessionScreensTest::screenName() const
{
    return m_app->settledScreenName();
}

void SessionScreensTest::withoutATokenTheSplashOpensTheLogin()
{
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
}

// A stored token the service refuses, on a device that first has no
// internet and then a VPN: each connection dialog in turn, each left by
// «تلاش مجدد», and at last the service's message and the login screen.
void SessionScreensTest::theSplashRetriesThroughBothConnectionDialogs()
{
    // The service did not issue this token, so each fetch of the user is refused. What changes
    // between the attempts is the connection.
    QVERIFY(m_registry->signInWithToken(QStringLiteral("a-token-the-service-never-gave")));
    locate<PreferencesStore>()->markIntroSeen();
    // A name that never resolves: no internet.
    qputenv("NILAR_INTERNET_HOST", "no-such-host.invalid");
    // The guard also runs when a failed check leaves the test early, so the host name and the fake
    // interfaces do not reach later tests.
    const auto restore = qScopeGuard([] {
        qunsetenv("NILAR_INTERNET_HOST");
        PlatformPlugins::instance().reset();
    });
    QVERIFY(openApp());
    // The refusal leads to the internet check. The host cannot be resolved, so this dialog opens
    // and the VPN question is not reached.
    QTRY_VERIFY(m_app->popupShown(QStringLiteral("noInternetDialog")));
    QCOMPARE(screenName(), QStringLiteral("SplashScreen"));
    // The dialog may still be entering. Its button has to be in place before the picture is taken
    // and before it is clicked.
    QVERIFY(m_app->waitForShown(QStringLiteral("alertAction_تلاش مجدد")));
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/splash-no-internet.png")));

    // The internet is back, behind a VPN.
    qputenv("NILAR_INTERNET_HOST", "localhost");
    // Registered before the click, because the retry looks at host and interfaces anew: localhost
    // resolves, utun2 counts as a VPN, and so the second dialog follows.
    PlatformPlugins::instance().registerPlugin<NetworkConnectivity>(QStringLiteral("connectivity"),
        std::make_shared<FakeConnectivity>(QStringList { QStringLiteral("en0"), QStringLiteral("utun2") }));
    m_app->click(m_app->find(QStringLiteral("alertAction_تلاش مجدد")));
    // Both dialogs have a button of the same name. Waiting for the first to go keeps the next
    // lookup from finding the old button.
    QTRY_VERIFY(!m_app->popupShown(QStringLiteral("noInternetDialog")));
    QTRY_VERIFY(m_app->popupShown(QStringLiteral("vpnDialog")));
    QCOMPARE(screenName(), QStringLiteral("SplashScreen"));
    QVERIFY(m_app->waitForShown(QStringLiteral("alertAction_تلاش مجدد")));
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/splash-vpn.png")));

    // The VPN is off: the service's refusal shows, then the login screen.
    PlatformPlugins::instance().reset();
    // The host is still localhost and no interface listing is registered any more, so neither
    // connection check stands in the way of the service's answer.
    m_app->click(m_app->find(QStringLiteral("alertAction_تلاش مجدد")));
    QTRY_VERIFY(!m_app->popupShown(QStringLiteral("vpnDialog")));
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    // Checked after the login screen has settled, which shows that the message outlasts the change
    // of screen.
    QVERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(),
        QStringLiteral("نشست شما معتبر نیست، دوباره وارد حساب کاربری شوید"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    // The token stays for the next start.
    QCOMPARE(locate<PreferencesStore>()->readToken(), QStringLiteral("a-token-the-service-never-gave"));
}

// The password is filled in, so the missing phone number is the one thing left to complain about.
void SessionScreensTest::emptyPhoneShowsTheValidationMessage()
{
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    m_app->type(m_app->find(QStringLiteral("passwordField")), QStringLiteral("secret1"));
    m_app->click(m_app->find(QStringLiteral("loginButton")));
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("یک شماره همراه معتبر وارد کنید"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    // The refused input leaves the user on the same screen, able to correct it.
    QCOMPARE(screenName(), QStringLiteral("LoginScreen"));
}

void SessionScreensTest::wrongPasswordShowsTheServiceMessage()
{
    // The account has to exist, so that the password is what is wrong. An empty result would mean
    // that it was not created.
    QVERIFY(
        !m_service.createUser(QStringLiteral("09120000001"), QStringLiteral("secret1"), QStringLiteral("رضا"))
             .isEmpty());
    // The same wrong login is first sent straight to the service. Its reply supplies the text
    // expected on screen, so the wording is not repeated in this test.
    const auto refused = m_service.postJson(
        QStringLiteral("users/login"), { { "phoneNumber", "09120000001" }, { "password", "wrong-one" } });
    QVERIFY(refused.status >= 400);

    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    m_app->type(m_app->find(QStringLiteral("phoneField")), QStringLiteral("09120000001"));
    m_app->type(m_app->find(QStringLiteral("passwordField")), QStringLiteral("wrong-one"));
    m_app->click(m_app->find(QStringLiteral("loginButton")));
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), refused.json.value("message").toString());
    QCOMPARE(screenName(), QStringLiteral("LoginScreen"));
    // The button is visible again once the refused call has ended, so another attempt is possible.
    QVERIFY(m_app->find(QStringLiteral("loginButton"))->isVisible());
}

void SessionScreensTest::loginOpensTheHomeScreen()
{
    QVERIFY(!m_service
                 .createUser(
                     QStringLiteral("09120000002"), QStringLiteral("secret1"), QStringLiteral("مریم احمدی"))
                 .isEmpty());
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    // Typed with Persian digits, as a Persian keyboard sends them.
    m_app->type(m_app->find(QStringLiteral("phoneField")), QStringLiteral("۰۹۱۲۰۰۰۰۰۰۲"));
    m_app->type(m_app->find(QStringLiteral("passwordField")), QStringLiteral("secret1"));
    m_app->click(m_app->find(QStringLiteral("loginButton")));
    // The account was created as 09120000002 in Latin digits, so arriving here shows that the
    // Persian digits were matched to it.
    QTRY_COMPARE(screenName(), QStringLiteral("HomeScreen"));
    // The greeting passes the name through isolatedUserText, so the expected text must do so too;
    // the bare name would not compare equal.
    QCOMPARE(TopMessageCenter::instance().text(),
        isolatedUserText(QStringLiteral("مریم احمدی")) + QStringLiteral(" عزیز خوش آمدید"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.name")).toString(), QStringLiteral("مریم احمدی"));
    // The screens' signed-in user is the registry's, which the store follows.
    const auto signedIn = locate<SignedInUser>();
    // Checked before the name is read through the pointer, which is null when no user is signed
    // in.
    QVERIFY(signedIn->user());
    QCOMPARE(signedIn->user()->name, QStringLiteral("مریم احمدی"));
    // Nothing to go back to.
    QCOMPARE(m_app->evaluate(QStringLiteral("navigator.depth")).toInt(), 1);

    // On the next start the splash screen takes the stored session home.
    m_app.reset();
    QVERIFY(openApp());
    // Allows ten seconds instead of the usual five: this start goes through the splash screen and
    // a fetch of the user before home appears.
    QTRY_COMPARE_WITH_TIMEOUT(screenName(), QStringLiteral("HomeScreen"), 10000);
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.name")).toString(), QStringLiteral("مریم احمدی"));
}

// Goes the whole way of a new user: from the login screen to the sign-up form, then the code, then
// home, with no account prepared in the service.
void SessionScreensTest::signUpThenTheTypedCodeOpensTheHomeScreen()
{
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    m_app->click(m_app->find(QStringLiteral("goToSignUp")));
    QTRY_COMPARE(screenName(), QStringLiteral("SignUpScreen"));
    m_app->type(m_app->find(QStringLiteral("nameField")), QStringLiteral("علی رضایی"));
    m_app->type(m_app->find(QStringLiteral("phoneField")), QStringLiteral("۰۹۱۲۰۰۰۰۰۰۳"));
    m_app->type(m_app->find(QStringLiteral("passwordField")), QStringLiteral("secret1"));
    m_app->type(m_app->find(QStringLiteral("repeatField")), QStringLiteral("secret1"));
    m_app->click(m_app->find(QStringLiteral("signUpButton")));
    QTRY_COMPARE(screenName(), QStringLiteral("VerifyCodeScreen"));
    // The number as typed, Persian digits and all.
    QCOMPARE(m_app->currentScreen()->property("phoneNumber").toString(), QStringLiteral("۰۹۱۲۰۰۰۰۰۰۳"));

    // The service is asked with Latin digits although the form was filled with Persian ones, so
    // both forms have to lead to the same account.
    const QString code = m_service.verificationCode(QStringLiteral("09120000003"));
    // Typing the code submits it at its fourth digit, so a code of another length would make the
    // next step fail less clearly.
    QCOMPARE(code.size(), 4);
    // The fourth digit sends the code without a press of the button.
    m_app->type(m_app->find(QStringLiteral("codeInput")), code);
    QTRY_COMPARE(screenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.name")).toString(), QStringLiteral("علی رضایی"));
    // A stored token is what lets the next start skip the login screen.
    QVERIFY(!locate<PreferencesStore>()->readToken().isEmpty());
}

void SessionScreensTest::enterInThePasswordFieldSignsIn()
{
    QVERIFY(!m_service
                 .createUser(QStringLiteral("09120000024"), QStringLiteral("secret1"), QStringLiteral("نرگس"))
                 .isEmpty());
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    m_app->type(m_app->find(QStringLiteral("phoneField")), QStringLiteral("09120000024"));
    QQuickItem *password = m_app->find(QStringLiteral("passwordField"));
    m_app->type(password, QStringLiteral("secret1"));
    // The key goes to the window, which passes it to the item with focus. That is the password
    // field, as it was typed into last.
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_COMPARE(screenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.name")).toString(), QStringLiteral("نرگس"));
}

// Enter in the repeated password signs up; Enter in the code field sends
// the digits typed so far, as the button does.
void SessionScreensTest::enterSignsUpAndSendsTheCode()
{
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    m_app->click(m_app->find(QStringLiteral("goToSignUp")));
    QTRY_COMPARE(screenName(), QStringLiteral("SignUpScreen"));
    m_app->type(m_app->find(QStringLiteral("nameField")), QStringLiteral("سینا"));
    m_app->type(m_app->find(QStringLiteral("phoneField")), QStringLiteral("09120000025"));
    m_app->type(m_app->find(QStringLiteral("passwordField")), QStringLiteral("secret1"));
    m_app->type(m_app->find(QStringLiteral("repeatField")), QStringLiteral("secret1"));
    // The focus is still in the repeated password, the last field filled.
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_COMPARE(screenName(), QStringLiteral("VerifyCodeScreen"));

    const QString code = m_service.verificationCode(QStringLiteral("09120000025"));
    QCOMPARE(code.size(), 4);
    // One digit short, so the screen does not send the code by itself. With a code of 4712 this
    // types 471.
    m_app->type(m_app->find(QStringLiteral("codeInput")), code.left(3));
    // Looked at before the key press, so the message awaited below can be put down to Enter.
    QVERIFY(!TopMessageCenter::instance().isShown());
    // Key_Enter is the key on the number pad, while Key_Return above is the main one, so both are
    // covered.
    QTest::keyClick(m_app->window(), Qt::Key_Enter);
    // Three digits are no code: the service refuses them and the screen stays.
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QCOMPARE(screenName(), QStringLiteral("VerifyCodeScreen"));
    // The refusal left the three digits in the field and the code still valid. The last digit
    // completes it, 471 and then 2, and the screen sends it on its own.
    m_app->type(m_app->find(QStringLiteral("codeInput")), code.right(1));
    QTRY_COMPARE(screenName(), QStringLiteral("HomeScreen"));
}

// The user read at sign-in is the one the store changes and the screens
// read: a change the store applies reaches QML's lists and values.
void SessionScreensTest::theScreensFollowTheStoreOfTheSignedInUser()
{
    // Creates the account and its book in the service; the app then signs in with the phone and
    // password this object holds.
    SignedInWorld world(m_service);
    QVERIFY(
        world.signUp({ .name = QStringLiteral("سارا کریمی"), .books = { { QStringLiteral("دفتر فروش") } } }));
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    m_app->type(m_app->find(QStringLiteral("phoneField")), world.phone());
    m_app->type(m_app->find(QStringLiteral("passwordField")), world.password());
    m_app->click(m_app->find(QStringLiteral("loginButton")));
    QTRY_COMPARE(screenName(), QStringLiteral("HomeScreen"));
    // With a single book and none chosen before, that book is the active one.
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.activeBookName")).toString(),
        QStringLiteral("دفتر فروش"));
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.books.rowCount()")).toInt(), 1);

    // As the book page would after the service accepted a new book.
    auto added = std::make_shared<Book>();
    added->id = QStringLiteral("new-book");
    added->name = QStringLiteral("دفتر خرید");
    // SignedInUser hands out a profile for reading, while the event needs one it can change. The
    // cast makes no copy, so the store changes the very object the screens read.
    locate<UserDataController>()->add(
        ApplyBookAdded { added, std::const_pointer_cast<UserProfile>(locate<SignedInUser>()->user()) });
    // Compared without waiting: the store applies the event and the QML list follows before add
    // returns.
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.books.rowCount()")).toInt(), 2);
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.activeBookName")).toString(),
        QStringLiteral("دفتر خرید"));
    // The new book stands first in the list and also became the active one. Comparing shared
    // pointers shows that it is the same object, not an equal copy.
    QCOMPARE(locate<SignedInUser>()->user()->books.constFirst(), added);
}

void SessionScreensTest::theResendLinkReplacesTheEndedCountdown()
{
    // Signing up directly at the service creates the account and sends a first code, from which
    // the wait before a new code counts.
    const auto signedUp = m_service.postJson(QStringLiteral("users/signup"),
        { { "name", "سارا" }, { "phoneNumber", "09120000005" }, { "password", "secret1" },
            { "gateWay", "Direct" } });
    QVERIFY(signedUp.status < 300);
    QVERIFY(openApp());
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    // Opens the code screen by script, as the sign-up form was not used in this window.
    m_app->evaluate(QStringLiteral("Routes.goToVerifyCode(navigator, '09120000005')"));
    QTRY_COMPARE(screenName(), QStringLiteral("VerifyCodeScreen"));
    QVERIFY(m_app->find(QStringLiteral("countdownRing")));
    // The ring and the link take turns. The one not in use is absent, not hidden, so find returns
    // null for it.
    QVERIFY(!m_app->find(QStringLiteral("resendButton")));

    // Ninety seconds later, as the ring would say.
    const auto countdownEnds = [this] {
        m_app->evaluate(QStringLiteral("navigator.currentItem.controller.finishResendCountdown()"));
        // True once the link has appeared and the ring is gone; false if the link does not come
        // within the default wait. The caller does the checking.
        return QTest::qWaitFor([this] { return m_app->find(QStringLiteral("resendButton")) != nullptr; })
            && !m_app->find(QStringLiteral("countdownRing"));
    };
    QVERIFY(countdownEnds());

    // Too soon after the sign-up's code: the service's refusal, in red.
    m_app->click(m_app->find(QStringLiteral("resendButton")));
    // The spinner stands in for the button while the call runs; a fresh
    // ring comes back at once.
    QVERIFY(!m_app->find(QStringLiteral("verifyButton"))->isVisible());
    QTRY_VERIFY(m_app->find(QStringLiteral("countdownRing")));
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(),
        QStringLiteral("کد تایید به تازگی ارسال شده، کمی بعد دوباره درخواست کنید"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    // The call is over, so the button is back in place of the spinner.
    QVERIFY(m_app->find(QStringLiteral("verifyButton"))->isVisible());
    // Without this the next wait for a message would be met by the old one, and the texts compared
    // would be those of the refusal.
    TopMessageCenter::instance().dismiss();

    // After the service's cool-down, the next countdown's link sends one.
    advanceServiceClock(90);
    // The service's clock is now 90 seconds ahead with no real waiting. The ring that came back
    // with the refused request is ended in the same way as the first.
    QVERIFY(countdownEnds());
    m_app->click(m_app->find(QStringLiteral("resendButton")));
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("کد با موفقیت ارسال شد"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);
    // A code sent successfully starts a new countdown, and the link goes until that ends.
    QVERIFY(m_app->find(QStringLiteral("countdownRing")));
    QVERIFY(!m_app->find(QStringLiteral("resendButton")));
}

// The scripts use the app's own routes, except for the splash, which is placed directly with its
// start-up check turned off so that it does not move on.
void SessionScreensTest::everyScreenLoads_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("name");
    QTest::newRow("splash") << "navigator.replace(null, Routes.splash, {checkOnStart: false})"
                            << "SplashScreen";
    QTest::newRow("login") << "Routes.goToLogin(navigator)"
                           << "LoginScreen";
    QTest::newRow("sign-up") << "Routes.goToSignUp(navigator)"
                             << "SignUpScreen";
    QTest::newRow("verification") << "Routes.goToVerifyCode(navigator, '09121234567')"
                                  << "VerifyCodeScreen";
    // Nobody signs in for this row, so the home screen also has to load without warnings when no
    // sign-in came before it.
    QTest::newRow("home") << "Routes.goToSignedInHome(navigator)"
                          << "HomeScreen";
}

void SessionScreensTest::everyScreenLoads()
{
    QFETCH(QString, script);
    QFETCH(QString, name);
    QVERIFY(openApp());
    // Start-up has to be over before the script runs, or its own move to the login screen could
    // replace the screen under test.
    QTRY_COMPARE(screenName(), QStringLiteral("LoginScreen"));
    m_app->evaluate(script);
    // Reaching the name shows that the screen was created and settled; its content is not
    // compared.
    QTRY_COMPARE(screenName(), name);
    // What it runs once shown has run by its next frame (a warning there
    // fails too).
    QVERIFY(m_app->waitForNextFrame());
}

// Creates the GUI application that the window and the simulated input need.
QTEST_MAIN(SessionScreensTest)
#include "SessionScreensTest.moc"
