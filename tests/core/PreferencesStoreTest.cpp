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
    return permissions.testFlag(QFileDevice::ReadOwner) && !(permissions & others);
}
} // namespace

class PreferencesStoreTest : public QObject {
    Q_OBJECT

    std::shared_ptr<PreferencesStore> load()
    {
        auto vault = std::make_shared<OwnerOnlyFileVault>(m_dir.filePath(QStringLiteral("token")));
        return QCoro::waitFor(PreferencesStore::load(settingsPath(), vault));
    }
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        m_dir.remove();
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
        QCOMPARE(store->smsPrivacyNotePending(), true);
    }

    void valuesKeepTheirTypesAcrossARestart()
    {
        {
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
        QCOMPARE(load()->smsPrivacyNotePending(), false);
    }

    // The token never sits in the shared preferences file, and both files
    // are readable by their owner only.
    void theTokenIsReadableByItsOwnerOnly()
    {
        {
            const auto store = load();
            QCoro::waitFor(store->saveToken(QStringLiteral("secret-token")));
            store->saveUserName(QStringLiteral("x"), true);
        }
        QFile prefs(settingsPath());
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        QVERIFY(!prefs.readAll().contains("secret-token"));
        QVERIFY(onlyOwnerMayRead(settingsPath()));
        QVERIFY(onlyOwnerMayRead(m_dir.filePath(QStringLiteral("token"))));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(PreferencesStoreTest)
#include "PreferencesStoreTest.moc"
