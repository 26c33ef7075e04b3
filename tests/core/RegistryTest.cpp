/*
 * Exercises the service locator and the start-up registration that fills it: replacement of an
 * entry, registration order, and a second run after a token has been saved. Each test starts from
 * an emptied locator with the registry paths pointed into a temporary directory. Coroutines are
 * driven to completion with QCoro::waitFor, so every step finishes before the next assertion. A
 * separate data-driven test checks the limits of the text scale.
 */
#include "ScriptedServer.h"

#include "banking/sms/LocalDatabase.h"
#include "composition/RegisterDependencies.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/AppResources.h"
#include "core/startup/AppShell.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class RegistryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both settings are process-wide, so they are made once, ahead of every test that
        // registers services.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("NILAR_TOKEN_STORE", "file");
    }

    void init()
    {
        // Qt Test calls this before each test function and each data row. Only the locator is
        // emptied: m_dir lives as long as the test object, so files written there by one test
        // remain for the next.
        ServiceLocator::instance().reset();
        QVERIFY(m_dir.isValid());
        setRegistryPaths(
            { m_dir.filePath(QStringLiteral("prefs.ini")), m_dir.filePath(QStringLiteral("db")) });
    }

    void reRegistrationReplacesAndTheLaterInstanceWins()
    {
        auto &locator = ServiceLocator::instance();
        locator.setAllowReassignment(true);
        locator.registerSingleton(
            std::make_shared<AmountNumberFormat>(AmountNumberFormat { QStringLiteral("a") }));
        auto first = locate<AmountNumberFormat>();
        locator.registerSingleton(
            std::make_shared<AmountNumberFormat>(AmountNumberFormat { QStringLiteral("b") }));
        QCOMPARE(locate<AmountNumberFormat>()->pattern, QStringLiteral("b"));
        // Whoever looked the first one up still holds it.
        QCOMPARE(first->pattern, QStringLiteral("a"));
        // Two registrations of the same type leave one entry in the order, not two.
        QCOMPARE(locator.registrationOrder().size(), size_t(1));
    }

    void registersInTheTableOrder()
    {
        QVERIFY(QCoro::waitFor(registerDependencies()));
        const auto &order = ServiceLocator::instance().registrationOrder();
        const std::vector<std::type_index> expected { typeid(PreferencesStore), typeid(ApiHttpClient),
            typeid(LocalDatabase), typeid(AmountNumberFormat), typeid(PdfFontBytes) };
        // Later features insert their entries between these; the relative order stays.
        std::vector<std::type_index> seen;
        // Filters the actual order down to the expected types, so extra entries do no harm, but a
        // missing, repeated or swapped one makes the comparison fail.
        for (const auto &type : order) {
            if (std::find(expected.begin(), expected.end(), type) != expected.end())
                seen.push_back(type);
        }
        QVERIFY(seen == expected);
        QVERIFY(!locate<PdfFontBytes>()->medium.isEmpty());
        QVERIFY(!locate<PdfFontBytes>()->bold.isEmpty());
    }

    // The first client sends an empty bearer; after a sign-in stores a token
    // and the registry runs again, the next call carries it, while an object
    // that captured the old client keeps working with it.
    void reRunAfterSignInCarriesTheNewToken()
    {
        ScriptedServer server;
        server.script("users", { 200, R"({})", "application/json" });
        qputenv("NILAR_API_BASE", server.baseAddress().toUtf8());

        QVERIFY(QCoro::waitFor(registerDependencies()));
        auto oldClient = locate<ApiHttpClient>();
        QCOMPARE(oldClient->authorization(), QByteArray("Bearer "));

        QCoro::waitFor(locate<PreferencesStore>()->saveToken(QStringLiteral("fresh-token")));
        // Closed first so that the isOpen() check below cannot pass merely on the state left by
        // the first run.
        locate<LocalDatabase>()->close();
        QVERIFY(QCoro::waitFor(registerDependencies()));

        QVERIFY(QCoro::waitFor(locate<ApiHttpClient>()->get(QStringLiteral("users"))));
        QCOMPARE(server.lastRequest().headers.value("authorization"), QByteArray("Bearer fresh-token"));
        QVERIFY(locate<LocalDatabase>()->isOpen());

        QVERIFY(QCoro::waitFor(oldClient->get(QStringLiteral("users"))));
        // The client holds "Bearer " with a trailing space, but whitespace around an HTTP header
        // value is not part of it, so the server sees "Bearer".
        QCOMPARE(server.lastRequest().headers.value("authorization"), QByteArray("Bearer"));
        qunsetenv("NILAR_API_BASE");
    }

    void textScaleIsClamped_data()
    {
        QTest::addColumn<double>("system");
        QTest::addColumn<double>("shown");
        // The rows pin the range 1.2 to 1.5: 1.0 is raised to 1.2, 1.3 passes unchanged and 2.0 is
        // cut to 1.5.
        QTest::newRow("below") << 1.0 << 1.2;
        QTest::newRow("inside") << 1.3 << 1.3;
        QTest::newRow("above") << 2.0 << 1.5;
    }

    void textScaleIsClamped()
    {
        // QFETCH finds a column by the variable's name, so these names must match those given to
        // addColumn.
        QFETCH(double, system);
        QFETCH(double, shown);
        QCOMPARE(clampTextScale(system), shown);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "RegistryTest.moc"
