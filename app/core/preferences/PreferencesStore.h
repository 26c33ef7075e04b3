#pragma once

#include "core/records/Enums.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class TokenVault;

// The app's key-value preferences. Every value is loaded into memory once;
// reads answer from that copy, writes change it at once and reach the disk
// in the background (QSettings syncs on its own).
//
// The session token is a secret: it is kept apart from the other values, in
// the system keychain where one answers and otherwise in a file only the
// user can read.
class PreferencesStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Obtained from the registry")

public:
    // Loads the store at `settingsPath` (default: the app's data directory).
    static QCoro::Task<std::shared_ptr<PreferencesStore>> load(
        QString settingsPath = {}, std::shared_ptr<TokenVault> vault = {});
    ~PreferencesStore() override;

    Q_INVOKABLE bool readIntroFlag() const;
    Q_INVOKABLE void markIntroSeen();
    Q_INVOKABLE bool readNewUserFlag() const;
    Q_INVOKABLE void saveNewUserFlag(bool value);
    Q_INVOKABLE bool isMainTutorialSeen() const;
    Q_INVOKABLE void markMainTutorialSeen();
    Q_INVOKABLE bool isDashboardTutorialSeen() const;
    Q_INVOKABLE void markDashboardTutorialSeen();
    // True while the bank-SMS privacy note is still to be shown; the first
    // true answer also records that it has now been shown.
    Q_INVOKABLE bool smsPrivacyNotePending();

    Q_INVOKABLE QString readToken() const;
    QCoro::Task<> saveToken(QString token);
    // Sign-out: the token leaves memory at once and every place it was kept.
    QCoro::Task<> clearToken();
    Q_INVOKABLE QString readActiveBookId() const;
    Q_INVOKABLE void saveActiveBookId(const QString &id);
    // Stores "ریال" for rial and "تومان" for any other currency.
    void saveBookCurrency(BookCurrency currency);
    // Only exactly "تومان" reads as toman; anything else, or nothing, as rial.
    [[nodiscard]] BookCurrency readBookCurrency() const;
    Q_INVOKABLE QString readCardNumberPreference() const;
    Q_INVOKABLE void saveCardNumber(const QString &value);
    Q_INVOKABLE QString readCardHolder() const;
    Q_INVOKABLE void saveCardHolder(const QString &value);
    Q_INVOKABLE QString readPhoneNumber() const;
    Q_INVOKABLE void savePhoneNumber(const QString &value);
    Q_INVOKABLE QString readUserName() const;
    // Login waits until the name has reached storage before it goes on.
    void saveUserName(const QString &value, bool waitUntilStored = false);
    Q_INVOKABLE QStringList readSelectedNumbers() const;
    Q_INVOKABLE void writeSelectedNumbers(const QStringList &numbers);

    [[nodiscard]] QString settingsPath() const { return m_settings->fileName(); }

private:
    PreferencesStore(std::unique_ptr<QSettings> settings, std::shared_ptr<TokenVault> vault);

    [[nodiscard]] bool readBool(const QString &key, bool fallback) const;
    [[nodiscard]] QString readString(const QString &key) const;
    void write(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> m_settings;
    std::shared_ptr<TokenVault> m_vault;
    QVariantMap m_values;
    QString m_token;
};
