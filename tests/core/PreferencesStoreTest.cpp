#include "core/preferences/PreferencesStore.h"
#include "core/preferences/TokenVault.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool onlyOwnerMayRead(const QString &path)
{
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto permissions = QFile::permissions(path);
    // Owner write and execute bits are not looked at, but a single group or other bit is enough to
    // fail.
    return permissions.testFlag(QFileDevice::ReadOwner) && !(permissions & others);
}
// A keychain that keeps its token in memory across "restarts" and can be
// told to refuse writes, as a locked or broken secret service does.
struct KeychainState {
    QString token;
    // Only writing obeys this flag. Reading and clearing go on working while it is set.
    bool writesFail = false;
};

// Replaces just the three keychain operations, so the choice between keychain and file made in the
// base class is what gets tested. The state is shared with the test and outlives the vault, which
// lets a second vault find what the first one stored.
class StandInKeychainVault : public KeychainVault {
public:
    StandInKeychainVault(std::shared_ptr<KeychainState> state, const QString &file)
        : KeychainVault(QStringLiteral("test"), std::make_shared<OwnerOnlyFileVault>(file))
        , m_state(std::move(state))
    {
    }

protected:
    // Reports a successful read even when the token is empty, so an empty keychain does not look
    // like a broken one.
    QCoro::Task<KeychainRead> readKeychain() override { co_return KeychainRead { true, m_state->token }; }
    QCoro::Task<bool> writeKeychain(QString token) override
    {
        // A refused write leaves the earlier token where it is, so removing it is up to the base
        // class.
        if (m_state->writesFail)
            co_return false;
        m_state->token = std::move(token);
        co_return true;
    }
    QCoro::Task<bool> clearKeychain() override
    {
        m_state->token.clear();
        co_return true;
    }

private:
    std::shared_ptr<KeychainState> m_state;
};
} // namespace

class PreferencesStoreTest : public QObject {
    Q_OBJECT

    std::shared_ptr<PreferencesStore> load()
    {
        // Both paths stay the same within a test, so a second call sees what the first store
        // saved. waitFor() runs the event loop until the coroutine ends, which keeps the tests
        // synchronous.
        auto vault = std::make_shared<OwnerOnlyFileVault>(m_dir.filePath(QStringLiteral("token")));
        return QCoro::waitFor(PreferencesStore::load(settingsPath(), vault));
    }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function and each data row.
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        m_dir.remove();
        // A new directory for the next run. Files left behind would break the test that expects
        // defaults.
        m_dir = QTemporaryDir();
    }

    void freshStoreHasTheDefaults()
    {
        const auto store = load();
        QCOMPARE(store->readIntroFlag(), true);
        QCOMPARE(store->readNewUserFlag(), true);
        QCOMPARE(store->isMainTutorialSeen(), false);
        QCOMPARE(store->isDashboardTutorialSeen(), false);
        QCOMPARE(store->readToken(), QString());
        QCOMPARE(store->readActiveBookId(), QString());
        QCOMPARE(store->readCardNumberPreference(), QString());
        QCOMPARE(store->readCardHolder(), QString());
        QCOMPARE(store->readPhoneNumber(), QString());
        QCOMPARE(store->readUserName(), QString());
        QCOMPARE(store->readSelectedNumbers(), QStringList());
        QCOMPARE(store->readBookCurrency(), BookCurrency::rial);
        // Asking is not a plain read: the first call also uses the note up, as
        // privacyNoteIsPendingOnlyOnce() shows.
        QCOMPARE(store->smsPrivacyNotePending(), true);
    }

    void valuesKeepTheirTypesAcrossARestart()
    {
        {
            // The inner scope lets go of the first store before the second is loaded, as a real
            // restart would.
            const auto store = load();
            store->markIntroSeen();
            store->saveNewUserFlag(false);
            store->markMainTutorialSeen();
            store->saveActiveBookId(QStringLiteral("b-7"));
            store->saveBookCurrency(BookCurrency::toman);
            store->saveUserName(QStringLiteral("مریم"), true);
            store->writeSelectedNumbers({ QStringLiteral("+98700") });
            QCoro::waitFor(store->saveToken(QStringLiteral("secret-token")));
            QCOMPARE(store->readToken(), QStringLiteral("secret-token"));
        }
        const auto store = load();
        QCOMPARE(store->readIntroFlag(), false);
        QCOMPARE(store->readNewUserFlag(), false);
        QCOMPARE(store->isMainTutorialSeen(), true);
        QCOMPARE(store->readActiveBookId(), QStringLiteral("b-7"));
        QCOMPARE(store->readBookCurrency(), BookCurrency::toman);
        QCOMPARE(store->readUserName(), QStringLiteral("مریم"));
        // A one-element list comes back as a list, not as its one text.
        QCOMPARE(store->readSelectedNumbers(), QStringList { QStringLiteral("+98700") });
        QCOMPARE(store->readToken(), QStringLiteral("secret-token"));
    }

    void currencyReadsTomanOnlyForItsExactText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<BookCurrency>("read");
        // Only the exact Persian word gives toman. Everything else tried here, the Latin spelling
        // and empty text included, falls back to rial.
        QTest::newRow("toman") << QStringLiteral("تومان") << BookCurrency::toman;
        QTest::newRow("rial") << QStringLiteral("ریال") << BookCurrency::rial;
        QTest::newRow("latin") << QStringLiteral("TOMAN") << BookCurrency::rial;
        QTest::newRow("empty") << QString() << BookCurrency::rial;
    }

    void currencyReadsTomanOnlyForItsExactText()
    {
        QFETCH(QString, stored);
        QFETCH(BookCurrency, read);
        {
            // The QSettings destructor writes the value to disk, so the scope must close before
            // the store is loaded.
            QSettings raw(settingsPath(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("currency"), stored);
        }
        QCOMPARE(load()->readBookCurrency(), read);
    }

    void privacyNoteIsPendingOnlyOnce()
    {
        const auto store = load();
        QCOMPARE(store->smsPrivacyNotePending(), true);
        QCOMPARE(store->smsPrivacyNotePending(), false);
        // The first store is still alive here, so the used-up note must be visible to a second
        // store without waiting for the first to be destroyed.
        QCOMPARE(load()->smsPrivacyNotePending(), false);
    }

    // The token never sits in the shared preferences file, and both files
    // are readable by their owner only.
    // After the keychain refused a write and the file took the token, the
    // next start reads that token, not the older one the keychain held; a
    // later write to a working keychain leaves no file behind.
    void oneCurrentTokenAcrossBothStores()
    {
        const auto state = std::make_shared<KeychainState>();
        const QString file = m_dir.filePath(QStringLiteral("session-token"));
        // Each call makes a new vault, so nothing carries over except the keychain state and the
        // file.
        const auto vaultAtStart = [&] { return std::make_shared<StandInKeychainVault>(state, file); };

        QVERIFY(QCoro::waitFor(vaultAtStart()->write(QStringLiteral("old"))));
        state->writesFail = true;
        QVERIFY(QCoro::waitFor(vaultAtStart()->write(QStringLiteral("new"))));
        // The refused write must also clear "old" from the keychain, which is possible because
        // clearing ignores writesFail. Left there, it could be read in place of "new".
        QVERIFY(state->token.isEmpty());

        state->writesFail = false;
        // The keychain answers again but is empty, so the token has to come from the file.
        QCOMPARE(QCoro::waitFor(vaultAtStart()->read()), QStringLiteral("new"));
        QVERIFY(QCoro::waitFor(vaultAtStart()->write(QStringLiteral("newer"))));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(QCoro::waitFor(vaultAtStart()->read()), QStringLiteral("newer"));

        // Signing out while the keychain refuses leaves no token anywhere.
        state->writesFail = true;
        // Writing an empty token must succeed even though the keychain refuses writes, since there
        // is nothing to store, only something to remove.
        QVERIFY(QCoro::waitFor(vaultAtStart()->write(QString())));
        state->writesFail = false;
        QCOMPARE(QCoro::waitFor(vaultAtStart()->read()), QString());
    }

    // Sign-out clears the token from memory, the keychain and the file,
    // whichever held it, and a new start reads none.
    void clearingTheTokenLeavesItNowhere_data()
    {
        QTest::addColumn<bool>("keychainRefusedTheToken");
        QTest::newRow("token in the keychain") << false;
        QTest::newRow("token in the file") << true;
    }

    void clearingTheTokenLeavesItNowhere()
    {
        QFETCH(bool, keychainRefusedTheToken);
        const auto state = std::make_shared<KeychainState>();
        const QString file = m_dir.filePath(QStringLiteral("session-token"));
        const auto vault = [&] { return std::make_shared<StandInKeychainVault>(state, file); };
        // An older token is already in the keychain, so in the refused row the save has to deal
        // with it as well as with the new one.
        state->token = QStringLiteral("stale");
        state->writesFail = keychainRefusedTheToken;
        auto store = QCoro::waitFor(PreferencesStore::load(settingsPath(), vault()));
        QCoro::waitFor(store->saveToken(QStringLiteral("secret-token")));
        // The file exists exactly when the keychain refused, which proves that each row really
        // starts from the place it names.
        QCOMPARE(QFile::exists(file), keychainRefusedTheToken);

        state->writesFail = false;
        QCoro::waitFor(store->clearToken());
        QVERIFY(store->readToken().isEmpty());
        QVERIFY(state->token.isEmpty());
        QVERIFY(!QFile::exists(file));
        // Drops the store and its copy in memory, so the last load can find a token only in the
        // keychain or the file.
        store.reset();
        QVERIFY(QCoro::waitFor(PreferencesStore::load(settingsPath(), vault()))->readToken().isEmpty());
    }

    void theTokenIsReadableByItsOwnerOnly()
    {
        {
            const auto store = load();
            QCoro::waitFor(store->saveToken(QStringLiteral("secret-token")));
            // Gives the preferences file something to hold, so that there is content to search
            // below.
            store->saveUserName(QStringLiteral("x"), true);
        }
        QFile prefs(settingsPath());
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        // The token is plain ASCII letters and a hyphen, which INI files keep unescaped, so a
        // search of the raw bytes would find it.
        QVERIFY(!prefs.readAll().contains("secret-token"));
        QVERIFY(onlyOwnerMayRead(settingsPath()));
        QVERIFY(onlyOwnerMayRead(m_dir.filePath(QStringLiteral("token"))));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(PreferencesStoreTest)
#include "PreferencesStoreTest.moc"
