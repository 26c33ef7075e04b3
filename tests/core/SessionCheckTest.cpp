/*
 * Checks how the app decides, at start, between going on with a user, asking for a login and
 * reporting connection trouble. The controller under test uses the real repository and HTTP client
 * against a scripted server, while a fake probe answers the internet and VPN questions. Further
 * tests look at what a fetched user leaves in the preferences, and at the real probe with its name
 * matching. Servers, registries and controllers are local to the tests, but the platform plugins
 * and the environment variable belong to the whole process, so the tests that change them put them
 * back.
 */
#include "AppRegistryFixture.h"
#include "FakeConnectivity.h"
#include "LaterCall.h"
#include "ScriptedServer.h"
#include "StateRecorder.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/StartupController.h"
#include "core/session/SystemConnectionProbe.h"
#include "core/store/SignedInUser.h"
#include "core/user/UserRepository.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// Gives fixed answers in place of a real network and counts the questions, so a test can also
// check that the controller did not ask when it had no need to.
class FakeProbe : public ConnectionProbe {
public:
    FakeProbe(bool internet, bool vpn)
        : m_internet(internet)
        , m_vpn(vpn)
    {
    }
    QCoro::Task<bool> hasInternet() override
    {
        // Nothing is awaited in this coroutine, so the count and the answer are there as soon as
        // the task runs.
        ++internetChecks;
        co_return m_internet;
    }
    bool isVpnActive() override
    {
        ++vpnChecks;
        return m_vpn;
    }
    // Public because the test keeps its own shared pointer to the probe and reads the counts after
    // the controller has finished.
    int internetChecks = 0;
    int vpnChecks = 0;

private:
    bool m_internet;
    bool m_vpn;
};

// book("b1", "ریال") gives {"id":"b1","name":"دفتر b1","currency":"ریال"}. The arguments are
// inserted without escaping, so they must not hold quotes or backslashes.
QByteArray book(const char *id, const char *currency)
{
    return QByteArray(R"({"id":")") + id + R"(","name":"دفتر )" + id + R"(","currency":")" + currency
        + R"("})";
}

// The argument is inserted as it stands and must be a complete JSON array. There is no card holder
// in the object, and fetchUserChoosesActiveBookAndStoresValues depends on that, as it does on the
// credit, phone, name and card number here.
QByteArray userJson(const QByteArray &books = "[]")
{
    return R"({"id":"u1","name":"مریم احمدی","phoneNumber":"09121234567","smsCredit":7,"cardNumber":"6037991234567890",)"
           R"("wareHouse":{"id":"w1","commodities":[]},"bookList":)"
        + books + "}";
}

// A loopback port that refuses connections: the service is unreachable.
QString unreachableBase()
{
    // Listening without a port number lets the system pick a free one. The number is read before
    // close, because a closed server reports port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/ac/").arg(port);
}

} // namespace

class SessionCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decisionTable_data();
    void decisionTable();
    void noTokenMakesNoCall();
    void fetchUserChoosesActiveBookAndStoresValues_data();
    void fetchUserChoosesActiveBookAndStoresValues();
    void vpnLikeInterfaceNames_data();
    void vpnLikeInterfaceNames();
    void vpnCheckUsesThePlatformInterfaces();
    void internetCheckResolvesTheHostSetting();
};

// Here internet and vpn are what the probe would answer if asked. An empty message means that no
// failure text is expected, either because the user arrived or because the state itself tells of
// the connection.
void SessionCheckTest::decisionTable_data()
{
    QTest::addColumn<int>("status"); // 0: the service cannot be reached
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("vpn");
    QTest::addColumn<QString>("finalState");
    QTest::addColumn<QString>("message");

    const QByteArray rejected = R"({"message":"توکن نامعتبر است"})";
    QTest::newRow("user fetched") << 200 << userJson() << true << false << stateKind<StartupUserResult>()
                                  << QString();
    // With internet and no VPN the refusal is taken at its word: the result state carries the
    // service's own text.
    QTest::newRow("401, online, no vpn: message then login")
        << 401 << rejected << true << false << stateKind<StartupUserResult>()
        << QStringLiteral("توکن نامعتبر است");
    // The same 401 as above, but without internet the connection is reported and the service's
    // text is not passed on.
    QTest::newRow("401 offline") << 401 << rejected << false << false << stateKind<StartupNoInternet>()
                                 << QString();
    QTest::newRow("401 online with a vpn interface")
        << 401 << rejected << true << true << stateKind<StartupVpnSuspected>() << QString();
    // The probe says there is no VPN, yet a VPN is suspected: for a 503 the status is enough once
    // the internet answers.
    QTest::newRow("503 online without vpn") << 503 << QByteArray(R"({"message":"x"})") << true << false
                                            << stateKind<StartupVpnSuspected>() << QString();
    QTest::newRow("unreachable, online")
        << 0 << QByteArray() << true << false << stateKind<StartupVpnSuspected>() << QString();
    // Without any network the fetch also fails with the 503 hint: the
    // internet check comes first and wins.
    QTest::newRow("unreachable, offline")
        << 0 << QByteArray() << false << true << stateKind<StartupNoInternet>() << QString();
    // An empty object has no message to show, so a general text takes its place.
    QTest::newRow("failure without message")
        << 404 << QByteArray("{}") << true << false << stateKind<StartupUserResult>()
        << QStringLiteral("خطای نامشخص");
    // Status 200 does not make a success: a body that cannot be read as a user counts as a failed
    // fetch, with a text of its own and one internet check.
    QTest::newRow("unreadable user") << 200 << QByteArray(R"({"id":"u1"})") << true << false
                                     << stateKind<StartupUserResult>()
                                     << QStringLiteral("خطا محتوای متنی ندارد");
}

void SessionCheckTest::decisionTable()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, internet);
    QFETCH(bool, vpn);
    QFETCH(QString, finalState);
    QFETCH(QString, message);

    ScriptedServer server;
    // The reply is scripted before the check starts. In the unreachable rows it goes unused,
    // because the registry is given a different address.
    server.script("users", { status, body, "application/json" });
    AppRegistryFixture registry(status == 0 ? unreachableBase() : server.baseAddress());
    QVERIFY(registry.registerAll());
    // Stores a token first. Without one the controller would end signed out and make no request.
    QVERIFY(registry.signInWithToken(QStringLiteral("stored-token")));

    auto probe = std::make_shared<FakeProbe>(internet, vpn);
    StartupController controller(locate<UserRepository>(), locate<PreferencesStore>(), probe);
    // The recorder and both spies are attached before checkSession, which may change state at
    // once; attached later they could miss StartupChecking.
    StateRecorder states(controller);
    QSignalSpy fetched(&controller, &StartupController::userFetched);
    QSignalSpy failed(&controller, &StartupController::userFetchFailed);
    controller.checkSession();
    // The fetch is asynchronous, so the test waits for the second state. Two are expected:
    // checking, then the outcome.
    QTRY_COMPARE(states.size(), 2);
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(states.kinds(), (QStringList { stateKind<StartupChecking>(), finalState }));
    QVERIFY(!controller.isBusy());

    // In the unreachable rows this server received nothing, so there is no last request to look
    // at.
    if (status != 0)
        QCOMPARE(server.lastRequest().headers.value("authorization"), QByteArray("Bearer stored-token"));
    // The internet is asked about only after a failed fetch.
    QCOMPARE(probe->internetChecks, status == 200 && message.isEmpty() ? 0 : 1);
    // The pointer is null when the check ended in another state, so result and text are compared
    // just for the rows that end in StartupUserResult.
    if (const auto *result = controller.stateAs<StartupUserResult>()) {
        QCOMPARE(result->ok(), message.isEmpty());
        QCOMPARE(result->message(), message);
    }
    // The splash screen hears one signal: the user, or the text it shows.
    QCOMPARE(fetched.size(), finalState == stateKind<StartupUserResult>() && message.isEmpty() ? 1 : 0);
    // The rows for missing internet or a suspected VPN have an empty message, so they expect
    // neither signal.
    QCOMPARE(failed.size(), message.isEmpty() ? 0 : 1);
    if (!failed.isEmpty())
        QCOMPARE(failed.at(0).at(0).toString(), message);
}

// The server would answer with a valid user and the probe reports a good connection, so a request
// made by mistake would not be hidden by a failure.
void SessionCheckTest::noTokenMakesNoCall()
{
    ScriptedServer server;
    server.script("users", { 200, userJson(), "application/json" });
    AppRegistryFixture registry(server.baseAddress());
    QVERIFY(registry.registerAll());

    auto probe = std::make_shared<FakeProbe>(true, false);
    StartupController controller(locate<UserRepository>(), locate<PreferencesStore>(), probe);
    StateRecorder states(controller);
    controller.checkSession();
    // Compared without waiting: the missing token is noticed before checkSession returns, and
    // StartupChecking is not entered.
    QCOMPARE(states.kinds(), stateKinds<StartupSignedOut>());
    // A request started by checkSession would reach the server through the event loop some time
    // later, so the list is inspected after this wait.
    waitForALaterCall(*locate<ApiHttpClient>());
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(probe->internetChecks, 0);
}

void SessionCheckTest::fetchUserChoosesActiveBookAndStoresValues_data()
{
    QTest::addColumn<QByteArray>("books");
    QTest::addColumn<QString>("rememberedBook");
    QTest::addColumn<QString>("activeBook");
    QTest::addColumn<BookCurrency>("currency");

    // The books differ in currency, so the stored currency also tells which of them was chosen.
    const QByteArray two = "[" + book("b1", "ریال") + "," + book("b2", "تومان") + "]";
    QTest::newRow("remembered book") << two << "b2"
                                     << "b2" << BookCurrency::toman;
    // An id that matches none of the books falls back to the first, here b1, and its currency is
    // stored.
    QTest::newRow("stale id: the first") << two << "gone"
                                         << "b1" << BookCurrency::rial;
    QTest::newRow("nothing remembered") << two << ""
                                        << "b1" << BookCurrency::rial;
    // No book: nothing is chosen and the remembered values stay.
    QTest::newRow("no books") << QByteArray("[]") << "kept"
                              << "" << BookCurrency::toman;
}

// Fills the preferences with old values, fetches, and then reads both the result and the
// preferences to see what was replaced.
void SessionCheckTest::fetchUserChoosesActiveBookAndStoresValues()
{
    QFETCH(QByteArray, books);
    QFETCH(QString, rememberedBook);
    QFETCH(QString, activeBook);
    QFETCH(BookCurrency, currency);

    ScriptedServer server;
    server.script("users", { 200, userJson(books), "application/json" });
    AppRegistryFixture registry(server.baseAddress());
    QVERIFY(registry.registerAll());
    auto preferences = locate<PreferencesStore>();
    preferences->saveActiveBookId(rememberedBook);
    // The rows that fall back to b1 expect rial, which shows that this value is overwritten; the
    // row without books expects to find it unchanged.
    preferences->saveBookCurrency(BookCurrency::toman);
    preferences->saveCardHolder(QStringLiteral("قبلی"));

    // Runs an event loop until the task has finished, so the comparisons below can follow in plain
    // order.
    const UserFetchResult fetched = QCoro::waitFor(locate<UserRepository>()->fetchUser());
    QVERIFY(fetched);
    // The active book is null when the list is empty, so that case is compared as an empty id.
    QCOMPARE(fetched->activeBook ? fetched->activeBook->id : QString(), activeBook);
    // With "gone" remembered the stored id becomes b1. With no books, "kept" stays.
    QCOMPARE(preferences->readActiveBookId(), activeBook.isEmpty() ? rememberedBook : activeBook);
    QCOMPARE(preferences->readBookCurrency(), currency);
    QCOMPARE(fetched->smsCredit, 7);
    QCOMPARE(preferences->readPhoneNumber(), QStringLiteral("09121234567"));
    QCOMPARE(preferences->readUserName(), QStringLiteral("مریم احمدی"));
    QCOMPARE(preferences->readCardNumberPreference(), QStringLiteral("6037991234567890"));
    // A user without a card holder stores the empty text over the old one.
    QCOMPARE(preferences->readCardHolder(), QString());
}

// One VPN-like name is enough, wherever it stands in the list: en0 with utun0 counts as a VPN, en0
// with eth0 does not. An empty list does not count either.
void SessionCheckTest::vpnLikeInterfaceNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("vpn");
    QTest::newRow("utun0") << QStringList { "en0", "utun0" } << true;
    QTest::newRow("ppp0") << QStringList { "ppp0" } << true;
    QTest::newRow("ipsec1") << QStringList { "ipsec1" } << true;
    QTest::newRow("WireGuard, any case") << QStringList { "WireGuard" } << true;
    QTest::newRow("tap-windows") << QStringList { "lo", "tap-windows" } << true;
    QTest::newRow("plain ethernet and wifi") << QStringList { "en0", "eth0", "wlan0", "lo" } << false;
    QTest::newRow("none") << QStringList {} << false;
}

void SessionCheckTest::vpnLikeInterfaceNames()
{
    QFETCH(QStringList, names);
    QFETCH(bool, vpn);
    QCOMPARE(looksLikeVpn(names), vpn);
}

void SessionCheckTest::vpnCheckUsesThePlatformInterfaces()
{
    SystemConnectionProbe probe;
    // Clears what other tests may have registered, so the first check really runs without an
    // interface listing.
    PlatformPlugins::instance().reset();
    // A host without an interface listing: no VPN.
    QVERIFY(!probe.isVpnActive());
    PlatformPlugins::instance().registerPlugin<NetworkConnectivity>(
        QStringLiteral("connectivity"), std::make_shared<FakeConnectivity>(QStringList { "en0", "utun3" }));
    // The same probe object now answers differently, so it looks the plugin up when asked and does
    // not keep what it found before.
    QVERIFY(probe.isVpnActive());
    // The plugins outlive this test, so the fake interfaces are removed for those that follow.
    PlatformPlugins::instance().reset();
}

void SessionCheckTest::internetCheckResolvesTheHostSetting()
{
    // The variable is read when a check is made, so it can be changed between two calls on one
    // probe. The name localhost resolves without any network.
    qputenv("NILAR_INTERNET_HOST", "localhost");
    QCOMPARE(internetCheckHost(), QStringLiteral("localhost"));
    SystemConnectionProbe probe;
    QVERIFY(QCoro::waitFor(probe.hasInternet()));
    // A name that can never resolve.
    qputenv("NILAR_INTERNET_HOST", "no-such-host.invalid");
    QVERIFY(!QCoro::waitFor(probe.hasInternet()));
    // With the variable gone the built-in host applies. Just its name is compared; no lookup of it
    // is made here.
    qunsetenv("NILAR_INTERNET_HOST");
    QCOMPARE(internetCheckHost(), QStringLiteral(NILAR_DEFAULT_INTERNET_HOST));
}

// These tests open no window, so a core application is enough; it provides the event loop for the
// network calls.
QTEST_GUILESS_MAIN(SessionCheckTest)
#include "SessionCheckTest.moc"
