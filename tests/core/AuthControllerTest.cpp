/*
 * Follows sign-in, sign-up and code verification from the controller's submit methods to the
 * request body, the stored preferences and the rebuilt service registry. A StateRecorder collects
 * the states: a submission gives AuthLoading and then one outcome, so the expected count grows by
 * two each time. Forms that fail validation end before any request and within the call itself,
 * while the others need the event loop, hence QTRY_COMPARE. A successful sign-in replaces the
 * registry's entries, so a test that needs the earlier ones must locate and hold them first.
 */
#include "core/session/AuthController.h"

#include "AppRegistryFixture.h"
#include "LaterCall.h"
#include "ScriptedServer.h"
#include "ServiceFixture.h"
#include "StateRecorder.h"
#include "banking/sms/LocalDatabase.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/AuthRepository.h"
#include "core/store/SignedInUser.h"
#include "core/user/UserRepository.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray json = "application/json";

// One reply serves login, verification and the user fetch. The extra text is spliced in between
// two fields, so it must be empty or end with a comma. The default adds a card number but no card
// holder, which the login test relies on.
QByteArray signInReply(const QByteArray &extra = R"("cardNumber":"6037991234567890",)")
{
    return R"({"token":"fresh-token","id":"u1","name":"مریم احمدی","phoneNumber":"09121234567","smsCredit":12,)"
        + extra
        + R"("wareHouse":{"id":"w1","commodities":[]},"bookList":[{"id":"b1","name":"دفتر","currency":"تومان"}]})";
}

// A body that is not a JSON object gives an empty object, so the comparisons in the tests fail on
// it instead of crashing.
QJsonObject bodyOf(const ScriptedServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class AuthControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void loginValidation_data();
    void loginValidation();
    void signUpValidation_data();
    void signUpValidation();
    void loginStoresTheSessionAndRebuildsTheRegistry();
    void aReplyMissingANameKeepsWhatWasStoredBefore();
    void failedLoginShowsTheServiceMessage();
    void secondSubmissionWhileACallRunsIsIgnored();
    void signUpMarksANewUser();
    void verifyAndResend();
    void theScreensSeeTypedOutcomes();
    void theServiceAcceptsTheNextCallWithTheNewToken();

private:
    std::unique_ptr<ScriptedServer> m_server;
    // Built from the server's address, so it is made after the server and taken down before it.
    std::unique_ptr<AppRegistryFixture> m_registry;
};

// A failed check in init() keeps Qt Test from running the test function, so no test starts with a
// half-filled registry.
void AuthControllerTest::init()
{
    m_server = std::make_unique<ScriptedServer>();
    m_registry = std::make_unique<AppRegistryFixture>(m_server->baseAddress());
    QVERIFY(m_registry->registerAll());
}

// The registry goes first, while the server its client talks to still exists.
void AuthControllerTest::cleanup()
{
    m_registry.reset();
    m_server.reset();
}

void AuthControllerTest::loginValidation_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: sent
    QTest::addColumn<QString>("sentPhone");
    QTest::addColumn<QString>("sentPassword");

    const QString badPhone = QStringLiteral("یک شماره همراه معتبر وارد کنید");
    const QString noPassword = QStringLiteral("رمزعبور را وارد کنید");
    const QString shortPassword = QStringLiteral("طول رمزعبور حداقل باید ۶ کاراکتر باشد");
    QTest::newRow("empty phone") << ""
                                 << "secret1" << badPhone << ""
                                 << "";
    // Spaces alone are refused, although the row with ten digits and a space shows that a space
    // does count towards the phone's length.
    QTest::newRow("blank phone") << "           "
                                 << "secret1" << badPhone << ""
                                 << "";
    QTest::newRow("ten digits") << "0912123456"
                                << "secret1" << badPhone << ""
                                << "";
    // The phone is checked before the password.
    QTest::newRow("ten digits, no password") << "0912123456"
                                             << "" << badPhone << ""
                                             << "";
    // A password of spaces is reported as missing, not as too short: the check for emptiness comes
    // before the one for length.
    QTest::newRow("blank password") << "09121234567"
                                    << "    " << noPassword << ""
                                    << "";
    QTest::newRow("five characters") << "09121234567"
                                     << "12345" << shortPassword << ""
                                     << "";
    // Nine characters as typed, but five without the outer spaces. The minimum of six is measured
    // on the trimmed password, while the phone's length is measured untrimmed.
    QTest::newRow("five characters in spaces") << "09121234567"
                                               << "  12345  " << shortPassword << ""
                                               << "";
    QTest::newRow("eleven digits") << "09121234567"
                                   << "secret1"
                                   << ""
                                   << "09121234567"
                                   << "secret1";
    // Digits of both fields are converted before sending, so the service gets the same text
    // whichever keyboard was used.
    QTest::newRow("Persian digits go as ASCII") << "۰۹۱۲۱۲۳۴۵۶۷"
                                                << "۱۲۳۴۵۶"
                                                << ""
                                                << "09121234567"
                                                << "123456";
    // The length is taken before trimming; the text goes as typed.
    QTest::newRow("ten digits and a space") << "0912123456 "
                                            << "secret1"
                                            << ""
                                            << "0912123456 "
                                            << "secret1";
    // Trimming serves the length check only: six characters remain and pass, yet the request
    // carries the spaces.
    QTest::newRow("password keeps its spaces") << "09121234567"
                                               << " 123456 "
                                               << ""
                                               << "09121234567"
                                               << " 123456 ";
}

void AuthControllerTest::loginValidation()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, sentPhone);
    QFETCH(QString, sentPassword);

    // Only the request matters in the accepted rows, so a refusal from the service is enough. It
    // also keeps the sign-in from storing anything or rebuilding the registry.
    m_server->script("users/login", { 400, R"({"message":"رمز عبور اشتباه است"})", json });
    AuthController controller;
    StateRecorder states(controller);
    controller.submitLogin(phone, password);
    QTRY_COMPARE(states.size(), 2);
    // The loading state comes first even when the form is refused without a call.
    QVERIFY(states.as<AuthLoading>(0));
    if (!message.isEmpty()) {
        QVERIFY(states.as<AuthValidationFailed>(1));
        QCOMPARE(controller.stateAs<AuthValidationFailed>()->message, message);
        // A request sent by mistake might arrive only after the state has changed. Waiting for a
        // later call gives it time to show up before the list is checked.
        waitForALaterCall(*locate<ApiHttpClient>());
        QVERIFY(m_server->requests().isEmpty());
        return;
    }
    // LoginResult covers both endings of a call that was sent; the 400 reply arrives as this kind
    // too, not as a validation failure.
    QVERIFY(states.as<LoginResult>(1));
    const QJsonObject body = bodyOf(m_server->lastRequest());
    QCOMPARE(body.value("phoneNumber").toString(), sentPhone);
    QCOMPARE(body.value("password").toString(), sentPassword);
    // The exact count makes sure that no further field travels with the credentials.
    QCOMPARE(body.size(), 2);
}

void AuthControllerTest::signUpValidation_data()
{
    QTest::addColumn<QStringList>("form"); // name, phone, password, repeat
    QTest::addColumn<QString>("message");

    // All the fields are wrong here and the name's message wins. The rows below repair one field
    // after another, which fixes the order: name, phone, empty password, length, repetition.
    QTest::newRow("blank name first")
        << QStringList { " ", "", "", "x" } << QStringLiteral("نام و نام خانوادگی را وارد کنید");
    QTest::newRow("phone") << QStringList { "علی", "0912", "", "" }
                           << QStringLiteral("یک شماره همراه معتبر وارد کنید");
    QTest::newRow("empty password") << QStringList { "علی", "09121234567", "", "x" }
                                    << QStringLiteral("رمزعبور را وارد کنید");
    // "12345" and "54321" also differ from each other, but the length is reported first.
    QTest::newRow("length before mismatch") << QStringList { "علی", "09121234567", "12345", "54321" }
                                            << QStringLiteral("طول رمزعبور حداقل باید ۶ کاراکتر باشد");
    QTest::newRow("mismatch") << QStringList { "علی", "09121234567", "123456", "123457" }
                              << QStringLiteral("تکرار رمزعبور با رمزعبور وارد شده یکسان نیست");
    // Compared exactly as typed: the same digits in another script differ.
    QTest::newRow("mismatch by script") << QStringList { "علی", "09121234567", "123456", "۱۲۳۴۵۶" }
                                        << QStringLiteral("تکرار رمزعبور با رمزعبور وارد شده یکسان نیست");
}

void AuthControllerTest::signUpValidation()
{
    QFETCH(QStringList, form);
    QFETCH(QString, message);
    AuthController controller;
    StateRecorder states(controller);
    controller.submitSignUp(form[0], form[1], form[2], form[3]);
    // No waiting: both states must be recorded by the time submitSignUp() returns, and no reply is
    // scripted because none is needed.
    QCOMPARE(states.kinds(), (stateKinds<AuthLoading, AuthValidationFailed>()));
    QCOMPARE(controller.stateAs<AuthValidationFailed>()->message, message);
}

void AuthControllerTest::loginStoresTheSessionAndRebuildsTheRegistry()
{
    m_server->script("users/login", { 200, signInReply(), json });
    m_server->script("users", { 200, signInReply(), json });
    auto preferences = locate<PreferencesStore>();
    // Two values are planted beforehand. The flag must still be false after the login, and the
    // card holder must be overwritten although the reply does not mention it.
    preferences->saveNewUserFlag(false);
    preferences->saveCardHolder(QStringLiteral("قبلی"));
    // These shared pointers keep the old objects alive after the registry drops them. Without them
    // a new object could get the same address, and the comparisons below would prove nothing.
    const auto oldClient = locate<ApiHttpClient>();
    const auto oldDatabase = locate<LocalDatabase>();
    const auto oldRepository = locate<AuthRepository>();

    AuthController controller;
    StateRecorder states(controller);
    // Typed in Persian digits; the phone number is expected back from the preferences in ASCII.
    controller.submitLogin(QStringLiteral("۰۹۱۲۱۲۳۴۵۶۷"), QStringLiteral("secret1"));
    QTRY_COMPARE(states.size(), 2);
    const auto *result = controller.stateAs<LoginResult>();
    QVERIFY(result);
    QVERIFY2(result->ok(), qPrintable(result->message()));
    QCOMPARE(result->user().name, QStringLiteral("مریم احمدی"));
    // Login makes a book active, here b1, the only one in the reply, and its id is stored below as
    // well.
    QCOMPARE(result->user().activeBook->id, QStringLiteral("b1"));

    QCOMPARE(preferences->readToken(), QStringLiteral("fresh-token"));
    QCOMPARE(preferences->readPhoneNumber(), QStringLiteral("09121234567"));
    QCOMPARE(preferences->readUserName(), QStringLiteral("مریم احمدی"));
    QCOMPARE(preferences->readCardNumberPreference(), QStringLiteral("6037991234567890"));
    // Missing in the reply: the empty text replaces the old value.
    QCOMPARE(preferences->readCardHolder(), QString());
    QCOMPARE(preferences->readActiveBookId(), QStringLiteral("b1"));
    // The reply spells the currency as a Persian word, and the stored value is read back as the
    // matching enum value.
    QCOMPARE(preferences->readBookCurrency(), BookCurrency::toman);
    QCOMPARE(result->user().smsCredit, 12);
    QCOMPARE(preferences->readNewUserFlag(), false);

    // Every entry is new; the old database was closed first.
    QVERIFY(!oldDatabase->isOpen());
    QVERIFY(locate<LocalDatabase>()->isOpen());
    // locate() has to be called again after a sign-in. A pointer taken earlier still leads to the
    // old client, whose header holds no token, as the last check of this group shows.
    QVERIFY(locate<ApiHttpClient>() != oldClient);
    QVERIFY(locate<AuthRepository>() != oldRepository);
    QCOMPARE(oldClient->authorization(), QByteArray("Bearer "));

    // The next call carries the new token.
    const UserFetchResult fetched = QCoro::waitFor(locate<UserRepository>()->fetchUser());
    QVERIFY(fetched);
    QCOMPARE(m_server->lastRequest().path, QByteArray("/ac/users"));
    QCOMPARE(m_server->lastRequest().headers.value("authorization"), QByteArray("Bearer fresh-token"));
}

void AuthControllerTest::aReplyMissingANameKeepsWhatWasStoredBefore()
{
    QByteArray reply = signInReply();
    // The text must match the one in signInReply() to the byte. If it did not, replace() would
    // change nothing and the reply would be complete. The book has a name field as well, but its
    // value differs, so it stays.
    reply.replace(R"("name":"مریم احمدی",)", "");
    m_server->script("users/verifyCode", { 200, reply, json });
    auto preferences = locate<PreferencesStore>();
    // An older name is stored first, so that leaving it alone can be told from writing an empty
    // one.
    preferences->saveUserName(QStringLiteral("قبلی"));
    const auto client = locate<ApiHttpClient>();

    AuthController controller;
    StateRecorder states(controller);
    controller.submitVerifyCode(QStringLiteral("09121234567"), QStringLiteral("1234"));
    QTRY_COMPARE(states.size(), 2);
    QCOMPARE(controller.stateAs<VerifyCodeResult>()->message(), QStringLiteral("خطا محتوای متنی ندارد"));
    // Stored in order up to the missing value; the registry was not rebuilt.
    QCOMPARE(preferences->readToken(), QStringLiteral("fresh-token"));
    QCOMPARE(preferences->readPhoneNumber(), QStringLiteral("09121234567"));
    QCOMPARE(preferences->readUserName(), QStringLiteral("قبلی"));
    // The same client object is still registered, so the failure ended the sign-in before the
    // rebuild.
    QCOMPARE(locate<ApiHttpClient>(), client);
}

void AuthControllerTest::failedLoginShowsTheServiceMessage()
{
    m_server->script("users/login", { 401, R"({"message":"شماره یا رمز عبور اشتباه است"})", json });
    AuthController controller;
    StateRecorder states(controller);
    controller.submitLogin(QStringLiteral("09121234567"), QStringLiteral("secret1"));
    QTRY_COMPARE(states.size(), 2);
    // The message inside the reply's JSON is passed on word for word.
    QCOMPARE(controller.stateAs<LoginResult>()->message(), QStringLiteral("شماره یا رمز عبور اشتباه است"));
    QVERIFY(locate<PreferencesStore>()->readToken().isEmpty());
}

void AuthControllerTest::secondSubmissionWhileACallRunsIsIgnored()
{
    m_server->script("users/login", { 200, signInReply(), json });
    // The sign-in builds a new client; the controller's calls go through this one.
    const auto client = locate<ApiHttpClient>();
    AuthController controller;
    StateRecorder states(controller);
    controller.submitLogin(QStringLiteral("09121234567"), QStringLiteral("secret1"));
    // Both submissions come while the first call is still running, since the event loop has not
    // run yet. They are dropped without a state, not even AuthLoading, and are not queued for
    // later. The guard covers all kinds of calls, not just logins.
    controller.submitLogin(QStringLiteral("09121234567"), QStringLiteral("secret1"));
    controller.submitVerifyCode(QStringLiteral("09121234567"), QStringLiteral("1234"));
    QTRY_COMPARE(states.size(), 2);
    // A dropped submission that was merely delayed would show up by the time a later call is
    // through, so the counts are checked only after it.
    waitForALaterCall(*client);
    QCOMPARE(states.kinds(), (stateKinds<AuthLoading, LoginResult>()));
    QCOMPARE(m_server->requests().size(), 1);
    // Once the result is out, the controller takes the next one.
    m_server->script("users/login", { 400, R"({"message":"خطا"})", json });
    controller.submitLogin(QStringLiteral("09121234567"), QStringLiteral("secret1"));
    // Two states from the first login and two from this one. The controller outlives the registry
    // rebuild and can be used again without a new one being made.
    QTRY_COMPARE(states.size(), 4);
    QCOMPARE(m_server->requests().size(), 2);
}

void AuthControllerTest::signUpMarksANewUser()
{
    // An empty object is enough: sign-up reads no user from the reply and, unlike login, reports
    // its own success text.
    m_server->script("users/signup", { 200, "{}", json });
    // The flag is cleared first, so finding it set can only come from this sign-up.
    locate<PreferencesStore>()->saveNewUserFlag(false);
    AuthController controller;
    StateRecorder states(controller);
    controller.submitSignUp(QStringLiteral(" علی رضایی "), QStringLiteral("۰۹۱۲۱۲۳۴۵۶۷"),
        QStringLiteral("secret1"), QStringLiteral("secret1"));
    QTRY_COMPARE(states.size(), 2);
    QCOMPARE(controller.stateAs<SignUpResult>()->message(), QStringLiteral("ثبت نام با موفقیت انجام شد"));
    QVERIFY(locate<PreferencesStore>()->readNewUserFlag());
    const QJsonObject body = bodyOf(m_server->lastRequest());
    // Compares the whole body, so an added or missing field fails. The name keeps its outer
    // spaces, the phone is converted to ASCII digits, and gateWay is added by the app, as no
    // argument supplies it.
    QCOMPARE(body,
        (QJsonObject { { "name", " علی رضایی " }, { "phoneNumber", "09121234567" }, { "password", "secret1" },
            { "gateWay", "Direct" } }));
}

void AuthControllerTest::verifyAndResend()
{
    m_server->script("users/verifyCode", { 200, signInReply(), json });
    m_server->script("users/resendCode", { 200, "{}", json });
    AuthController controller;
    StateRecorder states(controller);

    // The end of the countdown is a single state of its own, without AuthLoading before it, so the
    // counts in this test run 1, 3, 5.
    controller.finishResendCountdown();
    QCOMPARE(states.kinds(), stateKinds<ResendAvailable>());
    QVERIFY(controller.isResendAvailable());

    // The availability follows the current state: it is true in ResendAvailable and already false
    // when this call returns, because AuthLoading has taken its place.
    controller.requestResendCode(QStringLiteral("۰۹۱۲۱۲۳۴۵۶۷"));
    // The countdown ring comes back with the next state.
    QVERIFY(!controller.isResendAvailable());
    QTRY_COMPARE(states.size(), 3);
    QCOMPARE(controller.stateAs<ResendCodeResult>()->message(), QStringLiteral("کد با موفقیت ارسال شد"));
    QCOMPARE(bodyOf(m_server->lastRequest()), (QJsonObject { { "phoneNumber", "09121234567" } }));

    // The code is converted like the phone number: the service must receive "1234" whatever digits
    // were typed.
    controller.submitVerifyCode(QStringLiteral("۰۹۱۲۱۲۳۴۵۶۷"), QStringLiteral("۱۲۳۴"));
    QTRY_COMPARE(states.size(), 5);
    QVERIFY(controller.stateAs<VerifyCodeResult>()->ok());
    QCOMPARE(bodyOf(m_server->lastRequest()),
        (QJsonObject { { "phoneNumber", "09121234567" }, { "verifyCode", "1234" } }));
    // Verification chooses no active book.
    QVERIFY(!controller.stateAs<VerifyCodeResult>()->user().activeBook);
    QCOMPARE(locate<PreferencesStore>()->readToken(), QStringLiteral("fresh-token"));
}

// What the screens react to: the busy flag around each call and one typed
// signal per outcome, carrying the state's fields.
void AuthControllerTest::theScreensSeeTypedOutcomes()
{
    m_server->script("users/login", { 401, R"({"message":"شماره یا رمز عبور اشتباه است"})", json });
    m_server->script("users/verifyCode", { 200, signInReply(), json });
    AuthController controller;
    // One controller and one set of spies serve all three submissions. The spies are never
    // cleared, so the counts add up over the whole test.
    QSignalSpy busy(&controller, &ControllerBase::busyChanged);
    QSignalSpy invalid(&controller, &AuthController::validationFailed);
    QSignalSpy loginFailed(&controller, &AuthController::loginFailed);
    QSignalSpy verified(&controller, &AuthController::verifyCodeSucceeded);

    // Refused during the call, so the signals can be counted at once.
    controller.submitLogin(QString(), QStringLiteral("secret1"));
    QCOMPARE(invalid.size(), 1);
    QCOMPARE(invalid.at(0).at(0).toString(), AuthMessages::invalidPhone);
    // On for the loading state, off again for the failure.
    QCOMPARE(busy.size(), 2);
    QVERIFY(!controller.isBusy());

    controller.submitLogin(QStringLiteral("09121234567"), QStringLiteral("secret1"));
    // Checked before any event loop runs: the screen must be locked as soon as the call returns,
    // not when the reply arrives.
    QVERIFY(controller.isBusy());
    QTRY_COMPARE(loginFailed.size(), 1);
    QCOMPARE(loginFailed.at(0).at(0).toString(), QStringLiteral("شماره یا رمز عبور اشتباه است"));
    QVERIFY(!controller.isBusy());

    controller.submitVerifyCode(QStringLiteral("09121234567"), QStringLiteral("1234"));
    QTRY_COMPARE(verified.size(), 1);
    // The profile travels as a signal argument and is taken out of the spy's QVariant by its type.
    QCOMPARE(verified.at(0).at(0).value<UserProfile>().name, QStringLiteral("مریم احمدی"));
    // The counts of the other two signals have not moved, so the successful verification was
    // announced through its own signal alone.
    QCOMPARE(invalid.size(), 1);
    QCOMPARE(loginFailed.size(), 1);
    QVERIFY(!controller.isBusy());
}

// Runs the same login against the service that ServiceFixture starts, not against scripted
// replies, so the token has to be one that the service accepts.
void AuthControllerTest::theServiceAcceptsTheNextCallWithTheNewToken()
{
    // Declared before the registry below, so it is destroyed after it and the service outlives the
    // clients that talk to it.
    ServiceFixture service;
    QVERIFY(service.start());
    const QString token = service.createUser(
        QStringLiteral("09127654321"), QStringLiteral("secret1"), QStringLiteral("سارا کریمی"));
    QVERIFY(!token.isEmpty());
    // From registerAll() on, locate() gives entries that point at the started service instead of
    // the scripted server from init().
    AppRegistryFixture registry(service.baseAddress().toString());
    QVERIFY(registry.registerAll());
    // Before signing in, the service refuses the user fetch.
    QVERIFY(!QCoro::waitFor(locate<UserRepository>()->fetchUser()));

    AuthController controller;
    StateRecorder states(controller);
    controller.submitLogin(QStringLiteral("09127654321"), QStringLiteral("secret1"));
    QTRY_COMPARE(states.size(), 2);
    QVERIFY2(
        controller.stateAs<LoginResult>()->ok(), qPrintable(controller.stateAs<LoginResult>()->message()));
    // The service makes up the token, so the test can only ask that there is one; the fetch below
    // shows that it works.
    QVERIFY(!locate<PreferencesStore>()->readToken().isEmpty());

    // The repository is located anew because the login has replaced the one used before; the new
    // one sends the new token.
    const UserFetchResult fetched = QCoro::waitFor(locate<UserRepository>()->fetchUser());
    QVERIFY(fetched);
    QCOMPARE(fetched->name, QStringLiteral("سارا کریمی"));
}

// No pictures or windows are involved, so a core application with its event loop is enough for the
// network calls and signals.
QTEST_GUILESS_MAIN(AuthControllerTest)
#include "AuthControllerTest.moc"
