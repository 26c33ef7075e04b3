// The profile controller and its edit form against the reference service:
// what reaches the service, the states in order, what the store and the
// preferences keep, and the logout.
#include "core/profile/ProfileController.h"

#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "SmsCredit.h"
#include "StateRecorder.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/profile/ProfileEditForm.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/user/UserRemoteDataSource.h"
#include "core/user/UserRepository.h"

#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// The name the world gives its user before each test. Tests compare with it to show that a refused
// or unsent edit left the old name in place.
const QString userName = QStringLiteral("نگار");

// The user as the service holds it now, read over the app's own call.
std::optional<UserProfile> serviceUser()
{
    // waitFor runs the event loop until the call has its outcome. A failed call becomes an empty
    // optional here, so its error is lost; a test that needs the error makes the call itself.
    auto remote = QCoro::waitFor(locate<UserRemoteDataSource>()->getUser());
    return remote ? std::optional(*remote) : std::nullopt;
}

} // namespace

// The reference service runs once for the whole class, while the signed-in world is new for each
// test and each data row. A test makes its controller, attaches the recorder and spies it needs,
// then acts, since a signal sent before a spy is attached is lost to it.
class ProfileControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // QTest calls a slot ending in _data first and then runs the slot of the same name once per
    // row, so the two names must stay paired.
    void aBlankNameIsRefusedBeforeAnyCall_data();
    void aBlankNameIsRefusedBeforeAnyCall();
    void anEditReachesTheServiceTheStoreAndThePreferences_data();
    void anEditReachesTheServiceTheStoreAndThePreferences();
    void aRefusedEditChangesNothing();
    void logoutEndsTheSessionAtTheService();
    void aFailedLogoutKeepsTheSession();
    void theGaugeRunsToFiveHundredOrToTheCredit_data();
    void theGaugeRunsToFiveHundredOrToTheCredit();
    void theCardFieldShowsPersianDigitsWithoutPoints_data();
    void theCardFieldShowsPersianDigitsWithoutPoints();
    void theFormStartsFromTheUserAndHearsOnlyItsOwnCall();

private:
    // Gives each test a controller of its own over the registered repository and signed-in user.
    // The tests read the same registered user afterwards to see what the controller did to it.
    std::unique_ptr<ProfileController> makeController()
    {
        return std::make_unique<ProfileController>(locate<UserRepository>(), SignedInUser::registered());
    }

    // Declared before the world, which is built from it. Members are destroyed in reverse order,
    // so the world goes before the service it uses.
    ServiceFixture m_service;
    std::unique_ptr<SignedInWorld> m_world;
};

void ProfileControllerTest::initTestCase()
{
    QVERIFY(m_service.start());
}

void ProfileControllerTest::init()
{
    // QTest runs this before every data row too, so an edit or a logout in one row cannot be seen
    // by the next.
    m_world = std::make_unique<SignedInWorld>(m_service);
    QVERIFY(m_world->create({ .name = userName }));
}

void ProfileControllerTest::cleanup()
{
    // Without this the old world would still exist while init builds the next one, because an
    // assignment destroys the old object after the new one is made.
    m_world.reset();
}

void ProfileControllerTest::aBlankNameIsRefusedBeforeAnyCall_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    // The rows with blanks would pass a plain test for an empty string, so they hold the
    // controller to looking past white space.
    QTest::newRow("spaces") << QStringLiteral("   ");
    QTest::newRow("tab and newline") << QStringLiteral("\t\n ");
}

void ProfileControllerTest::aBlankNameIsRefusedBeforeAnyCall()
{
    QFETCH(QString, name);
    auto controller = makeController();
    StateRecorder recorder(*controller);
    QSignalSpy refused(controller.get(), &ProfileController::nameMissing);
    // A card and a holder are given, so the name is the one thing that can be refused. The refusal
    // comes inside this call, which is why the checks below do not wait.
    controller->submitEdit(name, QStringLiteral("6037"), QStringLiteral("x"));
    // No ProfileLoading among the states: the edit stopped before a call was begun.
    QCOMPARE(recorder.kinds(), stateKinds<ProfileNameMissing>());
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("نام را وارد کنید"));
    QVERIFY(!controller->isBusy());
    // Nothing reached the service.
    const auto stored = serviceUser();
    QVERIFY(stored);
    QCOMPARE(stored->name, userName);
    // The card sent with the blank name was not kept either.
    QVERIFY(!stored->cardNumber);
}

void ProfileControllerTest::anEditReachesTheServiceTheStoreAndThePreferences_data()
{
    QTest::addColumn<QString>("typedCard");
    QTest::addColumn<QString>("holder");
    // Empty when the service keeps none.
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QString>("shownCard");
    // Sixteen Persian digits are stored as ASCII digits, and shown as Persian digits in groups of
    // four joined by dashes.
    QTest::newRow("Persian digits") << QStringLiteral("۶۰۳۷۹۹۷۱۲۳۴۵۶۷۸۹") << QStringLiteral("نگار احمدی")
                                    << QStringLiteral("6037997123456789")
                                    << QStringLiteral("۶۰۳۷-۹۹۷۱-۲۳۴۵-۶۷۸۹");
    // Eight digits make two groups, 6037 and 9971, so a card shorter than sixteen digits is taken
    // as well. The empty holder has to end up as none.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٦٠٣٧٩٩٧١") << QString()
                                         << QStringLiteral("60379971") << QStringLiteral("۶۰۳۷-۹۹۷۱");
    QTest::newRow("no card") << QString() << QString() << QString() << QString();
}

void ProfileControllerTest::anEditReachesTheServiceTheStoreAndThePreferences()
{
    QFETCH(QString, typedCard);
    QFETCH(QString, holder);
    QFETCH(QString, storedText);
    // The column is plain text, so empty stands for no card and is turned into the empty optional
    // that the records hold.
    const auto storedCard = storedText.isEmpty() ? std::nullopt : std::optional(storedText);
    QFETCH(QString, shownCard);
    // Gives the session a credit that is checked again after the edit, so that a reply overwriting
    // it would show.
    signInWithSmsCredit(37);
    auto controller = makeController();
    StateRecorder recorder(*controller);
    QSignalSpy edited(controller.get(), &ProfileController::profileEdited);
    QSignalSpy shown(controller.get(), &ProfileController::userChanged);
    // The name goes as typed, surrounding blanks included.
    controller->submitEdit(QStringLiteral(" مریم "), typedCard, holder);
    // The controller is busy before submitEdit returns. The outcome needs the event loop, which
    // QTRY_COMPARE runs while it waits.
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(edited.count(), 1);
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    QCOMPARE(recorder.kinds(), (stateKinds<ProfileLoading, ProfileEditResult>()));
    QVERIFY(!controller->isBusy());

    // Asked of the service anew, so this shows what was stored there and not what the controller
    // holds. The name comes back without the blanks it was sent with.
    const auto stored = serviceUser();
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("مریم"));
    QCOMPARE(stored->cardNumber, storedCard);

    // The store's user took the three values, and the page shows them.
    const auto user = SignedInUser::registered()->user();
    QCOMPARE(user->name, QStringLiteral("مریم"));
    QCOMPARE(user->cardNumber, storedCard);
    // An empty holder is none in the user's record, while the preferences further down give it
    // back as an empty text.
    QCOMPARE(user->cardHolder, holder.isEmpty() ? std::nullopt : std::optional(holder));
    // The number of notices is left open; at least one must come for the page to read the new
    // values.
    QVERIFY(shown.count() > 0);
    QCOMPARE(controller->userName(), QStringLiteral("مریم"));
    QCOMPARE(controller->cardNumber(), shownCard);
    // The reply's credit is not the session's.
    QCOMPARE(controller->smsCredit(), 37);
    const auto preferences = locate<PreferencesStore>();
    QCOMPARE(preferences->readUserName(), QStringLiteral("مریم"));
    // The preferences keep the ASCII digits and not the grouped Persian text shown on the page.
    // With no card they read back as an empty text.
    QCOMPARE(preferences->readCardNumberPreference(), storedText);
    QCOMPARE(preferences->readCardHolder(), holder);
}

void ProfileControllerTest::aRefusedEditChangesNothing()
{
    auto controller = makeController();
    QSignalSpy failed(controller.get(), &ProfileController::editFailed);
    QSignalSpy edited(controller.get(), &ProfileController::profileEdited);
    // Longer than the service takes.
    controller->submitEdit(QStringLiteral("مریم"), QStringLiteral("12345678901234567"), QString());
    // The seventeen digits are one more than the longest card in the table above, and the refusal
    // comes from the service, so the test has to wait for it.
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(edited.count(), 0);
    // The new name was fine by itself, so finding the old one in the store, the preferences and
    // the service shows that the edit is taken whole or not at all.
    QCOMPARE(SignedInUser::registered()->user()->name, userName);
    QCOMPARE(locate<PreferencesStore>()->readUserName(), userName);
    QCOMPARE(serviceUser()->name, userName);
}

void ProfileControllerTest::logoutEndsTheSessionAtTheService()
{
    auto controller = makeController();
    StateRecorder recorder(*controller);
    QSignalSpy loggedOut(controller.get(), &ProfileController::loggedOut);
    // The page shows its message while the user is still signed in; the
    // controller then ends the session itself.
    bool signedInAtTheMessage = false;
    // Sender and receiver live in one thread, so this runs inside the emission and sees the
    // session as it is at that moment. After the wait below the user is already gone.
    connect(controller.get(), &ProfileController::loggedOut, this,
        [&signedInAtTheMessage] { signedInAtTheMessage = SignedInUser::registered()->user() != nullptr; });
    controller->logout();
    QVERIFY(controller->isBusy());
    QTRY_COMPARE(loggedOut.count(), 1);
    QCOMPARE(loggedOut.at(0).at(0).toString(), QStringLiteral("خروج از حساب با موفقیت انجام شد"));
    QCOMPARE(recorder.kinds(), (stateKinds<ProfileLoading, LogoutResult>()));
    QVERIFY(!controller->isBusy());
    QVERIFY(signedInAtTheMessage);
    QVERIFY(!SignedInUser::registered()->user());
    QVERIFY(locate<PreferencesStore>()->readToken().isEmpty());
    // The token no longer opens the account.
    const auto after = QCoro::waitFor(locate<UserRemoteDataSource>()->getUser());
    // The call is made here directly because serviceUser would drop the error, whose code is what
    // tells a rejected token from another failure.
    QVERIFY(!after);
    QCOMPARE(after.error().apiError->code, 401);
}

void ProfileControllerTest::aFailedLogoutKeepsTheSession()
{
    auto controller = makeController();
    QSignalSpy failed(controller.get(), &ProfileController::logoutFailed);
    QSignalSpy loggedOut(controller.get(), &ProfileController::loggedOut);
    // With its token forgotten the client's logout call is not authorised and fails. The
    // preferences still hold their own copy, which has to survive the failure.
    locate<ApiHttpClient>()->forgetToken();
    controller->logout();
    QTRY_COMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(loggedOut.count(), 0);
    // A failed logout leaves both the user and the stored token, so the session goes on as before.
    QVERIFY(SignedInUser::registered()->user());
    QVERIFY(!locate<PreferencesStore>()->readToken().isEmpty());
}

void ProfileControllerTest::theGaugeRunsToFiveHundredOrToTheCredit_data()
{
    QTest::addColumn<int>("credit");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    // The gauge ends at 500 or at the credit, whichever is larger: 120 gives 500 and 800 gives
    // 800. At exactly 500 the two agree. The text is the credit in Persian digits, not the
    // maximum.
    QTest::newRow("none") << 0 << 500 << QStringLiteral("۰");
    QTest::newRow("below") << 120 << 500 << QStringLiteral("۱۲۰");
    QTest::newRow("at") << 500 << 500 << QStringLiteral("۵۰۰");
    QTest::newRow("above") << 800 << 800 << QStringLiteral("۸۰۰");
}

void ProfileControllerTest::theGaugeRunsToFiveHundredOrToTheCredit()
{
    QFETCH(int, credit);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    auto controller = makeController();
    // The credit is set after the controller is made, so a value taken once at its making would
    // fail here.
    signInWithSmsCredit(credit);
    QCOMPARE(controller->smsCredit(), credit);
    QCOMPARE(controller->smsGaugeMaximum(), maximum);
    QCOMPARE(controller->smsGaugeText(), text);
}

void ProfileControllerTest::theCardFieldShowsPersianDigitsWithoutPoints_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QStringLiteral("6037") << QStringLiteral("۶۰۳۷");
    QTest::newRow("Arabic-Indic") << QStringLiteral("٦٠٣٧") << QStringLiteral("۶۰۳۷");
    // Points are dropped wherever they stand, so 60.37. becomes the four digits 6037. Unlike the
    // page's card text, the field has no dashes.
    QTest::newRow("points") << QStringLiteral("60.37.") << QStringLiteral("۶۰۳۷");
    QTest::newRow("empty") << QString() << QString();
}

void ProfileControllerTest::theCardFieldShowsPersianDigitsWithoutPoints()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The form has no controller here; cleaning the typed card does not need one.
    ProfileEditForm form;
    form.setCardNumber(typed);
    QCOMPARE(form.cardNumber(), shown);
}

void ProfileControllerTest::theFormStartsFromTheUserAndHearsOnlyItsOwnCall()
{
    auto controller = makeController();
    ProfileEditForm form;
    form.setController(controller.get());
    // The controller is set first, since the form is filled from its user. The world gave that
    // user a name and nothing else, so card and holder start empty.
    form.prefill();
    QCOMPARE(form.property("name").toString(), userName);
    QCOMPARE(form.cardNumber(), QString());
    QCOMPARE(form.property("cardHolder").toString(), QString());

    // A blank name comes back to the form at once, with no call.
    QSignalSpy refused(&form, &ProfileEditForm::refused);
    QSignalSpy saved(&form, &ProfileEditForm::saved);
    form.setProperty("name", QStringLiteral("  "));
    // True although the name is blank: the return value says that the form passed the edit on, and
    // the refused signal carries the outcome.
    QVERIFY(form.submit());
    QCOMPARE(refused.count(), 1);
    QVERIFY(!form.isBusy());

    // The page's logout is not the form's: its failure reaches no form.
    locate<ApiHttpClient>()->forgetToken();
    QSignalSpy logoutFailed(controller.get(), &ProfileController::logoutFailed);
    controller->logout();
    QTRY_COMPARE(logoutFailed.count(), 1);
    // The spies run through the whole test without being cleared, so the one refusal counted here
    // is still that of the blank name.
    QCOMPARE(refused.count(), 1);

    // The form's own call: busy until its outcome; a second submit meanwhile
    // sends nothing.
    QVERIFY(m_world->signIn());
    // The assignment destroys the old controller, so the form must be given the new one before it
    // is used again. The new sign-in above replaces the token that was forgotten for the failed
    // logout.
    controller = makeController();
    form.setController(controller.get());
    form.setProperty("name", QStringLiteral("مریم"));
    form.setCardNumber(QStringLiteral("6037.9971"));
    QVERIFY(form.submit());
    QVERIFY(form.isBusy());
    QVERIFY(!form.submit());
    QTRY_COMPARE(saved.count(), 1);
    QVERIFY(!form.isBusy());
    // The point was dropped by the field and the digits went out as ASCII, so 6037.9971 is saved
    // as 60379971.
    QCOMPARE(saved.at(0).at(0).value<UserProfile>().cardNumber, std::optional(QStringLiteral("60379971")));
    // The second submit was turned away by its return value alone and sent no refusal.
    QCOMPARE(refused.count(), 1);
}

// Runs without a display: the tests need an event loop but no window.
QTEST_GUILESS_MAIN(ProfileControllerTest)
#include "ProfileControllerTest.moc"
