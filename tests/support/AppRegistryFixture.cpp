/*
 * Points the preferences, database, token storage and service address at test values before the
 * registry is built, and empties the registry at both ends of the fixture's life.
 */
#include "AppRegistryFixture.h"

#include "composition/RegisterDependencies.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"

#include <QCoro/QCoroTask>
#include <QStandardPaths>
#include <QTest>

AppRegistryFixture::AppRegistryFixture(const QString &baseAddress)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    qputenv("NILAR_API_BASE", baseAddress.toUtf8());
    ServiceLocator::instance().reset();
    setRegistryPaths(
        { m_dir.filePath(QStringLiteral("preferences.ini")), m_dir.filePath(QStringLiteral("db")) });
}

AppRegistryFixture::~AppRegistryFixture()
{
    // Runs before the members are destroyed, so the registry is emptied while the temporary
    // directory still exists.
    ServiceLocator::instance().reset();
    setRegistryPaths({});
}

bool AppRegistryFixture::registerAll()
{
    const auto registered = QCoro::waitFor(registerDependencies());
    if (!registered)
        qWarning("registerDependencies failed: %s", qPrintable(registered.error()));
    return registered.has_value();
}

bool AppRegistryFixture::signInWithToken(const QString &token)
{
    // Waits for the save to finish, so that registration starts with the token already stored.
    QCoro::waitFor(locate<PreferencesStore>()->saveToken(token));
    return registerAll();
}
