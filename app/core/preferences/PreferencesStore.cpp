/*
 * Keeps the app's settings in a memory map backed by an INI file, and the sign-in token apart from
 * them in a vault. The constructor copies the whole file into the map; from then on reads are
 * answered from the map alone, while writes go to the map and to QSettings. The token has its own
 * memory copy, filled by load() before the store is handed out, so reading it needs no await. The
 * settings file is limited to its owner before QSettings opens it and again after a forced sync.
 */
#include "core/preferences/PreferencesStore.h"

#include "core/preferences/TokenVault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
namespace Key {
const QString intro = QStringLiteral("intro");
const QString newUser = QStringLiteral("newUser");
const QString mainTut = QStringLiteral("mainTut");
const QString dashboardTut = QStringLiteral("dashboardTut");
const QString bankSmsShow = QStringLiteral("bankSmsShow");
const QString activeBook = QStringLiteral("activeBook");
const QString currency = QStringLiteral("currency");
const QString cardNumber = QStringLiteral("cardNumber");
const QString cardHolder = QStringLiteral("cardHolder");
const QString phoneNumber = QStringLiteral("phoneNumber");
const QString userName = QStringLiteral("userName");
const QString selectedNumbers = QStringLiteral("selectedNumbers");
} // namespace Key

const QString rialText = QStringLiteral("ریال");
const QString tomanText = QStringLiteral("تومان");
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file is made owner-only before QSettings first writes to it, and kept so.
void restrictToOwner(const QString &path)
{
    // Opening a file for writing does not create missing folders, so the folder comes first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Only a missing file is opened here: WriteOnly truncates, which would wipe settings already
    // saved.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    QFile::setPermissions(path, ownerOnly);
}
} // namespace

PreferencesStore::PreferencesStore(std::unique_ptr<QSettings> settings, std::shared_ptr<TokenVault> vault)
    : m_settings(std::move(settings))
    , m_vault(std::move(vault))
{
    for (const QString &key : m_settings->allKeys())
        m_values.insert(key, m_settings->value(key));
}

PreferencesStore::~PreferencesStore()
{
    // Syncing first leaves QSettings nothing to write when it is destroyed after this body, so the
    // permissions set next are the last change to the file.
    m_settings->sync();
    QFile::setPermissions(m_settings->fileName(), ownerOnly);
}

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::load(
    QString settingsPath, std::shared_ptr<TokenVault> vault)
{
    if (settingsPath.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        settingsPath = QDir(dir).filePath(QStringLiteral("preferences.ini"));
    }
    restrictToOwner(settingsPath);
    // Without a vault from the caller, the default one gets the settings file's own folder.
    if (!vault)
        vault = defaultTokenVault(QFileInfo(settingsPath).absolutePath());
    auto settings = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
    // The last owner's release only schedules the deletion, so the destructor and its final sync
    // run later, from the event loop.
    std::shared_ptr<PreferencesStore> store(
        new PreferencesStore(std::move(settings), vault), [](PreferencesStore *s) { s->deleteLater(); });
    store->m_token = co_await vault->read();
    co_return store;
}

bool PreferencesStore::readBool(const QString &key, bool fallback) const
{
    // The fallback covers a missing key only. After a restart the INI file yields text, and
    // toBool() reads "false" as false, so a stored false still beats a fallback of true.
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return fallback;
    return it->toBool();
}

QString PreferencesStore::readString(const QString &key) const
{
    return m_values.value(key).toString();
}

void PreferencesStore::write(const QString &key, const QVariant &value)
{
    // The map is updated at once, so a following read sees the value even though QSettings may
    // reach the disk later.
    m_values.insert(key, value);
    m_settings->setValue(key, value);
}

bool PreferencesStore::readIntroFlag() const
{
    // True until marked seen; the tutorial flags below run the other way, false until seen.
    return readBool(Key::intro, true);
}
void PreferencesStore::markIntroSeen()
{
    write(Key::intro, false);
}
bool PreferencesStore::readNewUserFlag() const
{
    return readBool(Key::newUser, true);
}
void PreferencesStore::saveNewUserFlag(bool value)
{
    write(Key::newUser, value);
}
bool PreferencesStore::isMainTutorialSeen() const
{
    return readBool(Key::mainTut, false);
}
void PreferencesStore::markMainTutorialSeen()
{
    write(Key::mainTut, true);
}
bool PreferencesStore::isDashboardTutorialSeen() const
{
    return readBool(Key::dashboardTut, false);
}
void PreferencesStore::markDashboardTutorialSeen()
{
    write(Key::dashboardTut, true);
}

bool PreferencesStore::smsPrivacyNotePending()
{
    // Asking uses the note up: the first call returns true and stores false, so the next one
    // returns false.
    const bool pending = readBool(Key::bankSmsShow, true);
    if (pending)
        write(Key::bankSmsShow, false);
    return pending;
}

QString PreferencesStore::readToken() const
{
    return m_token;
}

QCoro::Task<> PreferencesStore::saveToken(QString token)
{
    // Memory first, so a read right after sees the new session.
    m_token = token;
    // The local copy keeps the vault alive across the await even if the store is destroyed
    // meanwhile.
    auto vault = m_vault;
    co_await vault->write(std::move(token));
}

QCoro::Task<> PreferencesStore::clearToken()
{
    m_token.clear();
    auto vault = m_vault;
    co_await vault->clear();
}

QString PreferencesStore::readActiveBookId() const
{
    return readString(Key::activeBook);
}
void PreferencesStore::saveActiveBookId(const QString &id)
{
    write(Key::activeBook, id);
}

void PreferencesStore::saveBookCurrency(BookCurrency currency)
{
    write(Key::currency, currency == BookCurrency::rial ? rialText : tomanText);
}

BookCurrency PreferencesStore::readBookCurrency() const
{
    // Anything but the exact toman text, a missing key included, counts as rial.
    return readString(Key::currency) == tomanText ? BookCurrency::toman : BookCurrency::rial;
}
QString PreferencesStore::readCardNumberPreference() const
{
    return readString(Key::cardNumber);
}
void PreferencesStore::saveCardNumber(const QString &value)
{
    write(Key::cardNumber, value);
}
QString PreferencesStore::readCardHolder() const
{
    return readString(Key::cardHolder);
}
void PreferencesStore::saveCardHolder(const QString &value)
{
    write(Key::cardHolder, value);
}
QString PreferencesStore::readPhoneNumber() const
{
    return readString(Key::phoneNumber);
}
void PreferencesStore::savePhoneNumber(const QString &value)
{
    write(Key::phoneNumber, value);
}
QString PreferencesStore::readUserName() const
{
    return readString(Key::userName);
}

void PreferencesStore::saveUserName(const QString &value, bool waitUntilStored)
{
    write(Key::userName, value);
    // Blocks until QSettings has written its pending changes, then restores the owner-only
    // permissions, as the write may have replaced the file.
    if (waitUntilStored) {
        m_settings->sync();
        QFile::setPermissions(m_settings->fileName(), ownerOnly);
    }
}

QStringList PreferencesStore::readSelectedNumbers() const
{
    // The kind depends on where the value came from: a one-number list saved in this run is still
    // a list in the map, but after a restart it is loaded as plain text.
    const QVariant value = m_values.value(Key::selectedNumbers);
    if (!value.isValid())
        return {};
    // QSettings hands a one-element list back as a plain string.
    if (value.typeId() == QMetaType::QString)
        return { value.toString() };
    QStringList out;
    for (const QVariant &item : value.toList())
        out.append(item.toString());
    return out;
}

void PreferencesStore::writeSelectedNumbers(const QStringList &numbers)
{
    write(Key::selectedNumbers, numbers);
}
