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

    [[nodiscard]] QString directory() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
