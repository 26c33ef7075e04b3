#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh registry for one test: preferences, token file and the recorded-SMS
// database in a temporary directory, the REST client aimed at `baseAddress`.
// Nothing touches the user's own files.
class AppRegistryFixture {
public:
    explicit AppRegistryFixture(const QString &baseAddress);
    ~AppRegistryFixture();
    AppRegistryFixture(const AppRegistryFixture &) = delete;
    AppRegistryFixture &operator=(const AppRegistryFixture &) = delete;

    // Runs registerDependencies; false (and a test failure message) on error.
    [[nodiscard]] bool registerAll();
    // Stores `token` and rebuilds the registry, as a sign-in would.
    [[nodiscard]] bool signInWithToken(const QString &token);
    // Creates a book on the service for the signed-in user and makes it the
    // active one in the preferences; its id, or empty on failure.
    [[nodiscard]] static QString createActiveBook(const QString &name, const QString &currencyText);

    [[nodiscard]] QString directory() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
