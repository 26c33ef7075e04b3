#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

// Where the session token is kept, apart from the other preferences.
class TokenVault {
public:
    virtual ~TokenVault() = default;
    virtual QCoro::Task<QString> read() = 0;
    virtual QCoro::Task<bool> write(QString token) = 0;
    // Leaves no token behind anywhere the vault keeps one.
    virtual QCoro::Task<bool> clear();
};

// A file that only its owner may read or write (0600).
class OwnerOnlyFileVault : public TokenVault {
public:
    explicit OwnerOnlyFileVault(QString path);
    QCoro::Task<QString> read() override;
    QCoro::Task<bool> write(QString token) override;
    QCoro::Task<bool> clear() override;
    [[nodiscard]] QString path() const { return m_path; }
    bool remove();

private:
    QString m_path;
};

// The system keychain, with the owner-only file for systems where no
// keychain answers (a headless machine without a secret service). Only one
// of the two holds the current token: the file exists only when the last
// write went to it, so a read prefers it.
class KeychainVault : public TokenVault {
public:
    KeychainVault(QString service, std::shared_ptr<OwnerOnlyFileVault> fallback);
    QCoro::Task<QString> read() override;
    QCoro::Task<bool> write(QString token) override;
    // Both the keychain entry and the file go, whichever held the token.
    QCoro::Task<bool> clear() override;

protected:
    // What the keychain answered to a read.
    struct KeychainRead {
        bool answered = false; // false: no keychain, or it failed
        QString token; // empty when it holds none
    };
    // The keychain's own calls; a test stands in for a keychain that fails.
    virtual QCoro::Task<KeychainRead> readKeychain();
    virtual QCoro::Task<bool> writeKeychain(QString token);
    virtual QCoro::Task<bool> clearKeychain();

private:
    QString m_service;
    std::shared_ptr<OwnerOnlyFileVault> m_fallback;
    bool m_keychainFailed = false;
};

// The vault the app uses: the keychain with its file fallback, or the file
// alone when NILAR_TOKEN_STORE=file (tests, and machines without a keychain).
std::shared_ptr<TokenVault> defaultTokenVault(const QString &directory);
