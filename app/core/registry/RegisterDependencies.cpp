#include "core/registry/RegisterDependencies.h"

#include "banking/sms/LocalDatabase.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/AuthRemoteDataSourceImpl.h"
#include "core/session/AuthRepositoryImpl.h"
#include "core/startup/AppResources.h"
#include "core/user/UserRemoteDataSourceImpl.h"
#include "core/user/UserRepositoryImpl.h"

namespace {
RegistryPaths g_paths;
} // namespace

void setRegistryPaths(RegistryPaths paths)
{
    g_paths = std::move(paths);
}

QCoro::Task<std::expected<void, QString>> registerDependencies()
{
    auto &locator = ServiceLocator::instance();
    locator.setAllowReassignment(true);

    // 1. The preferences: the same store again after a sign-in, so that
    // values written by the sign-in stay in effect.
    std::shared_ptr<PreferencesStore> preferences;
    if (locator.isRegistered<PreferencesStore>())
        preferences = locator.get<PreferencesStore>();
    else
        preferences = co_await PreferencesStore::load(g_paths.preferencesFile);
    locator.registerSingleton(preferences);

    // 2. The REST client, with the token stored at this moment.
    const auto client = createApiHttpClient(preferences->readToken());
    locator.registerSingleton(client);

    // 3. The recorded-SMS collection.
    const QString dbDir
        = g_paths.databaseDirectory.isEmpty() ? LocalDatabase::defaultDirectory() : g_paths.databaseDirectory;
    auto database = LocalDatabase::open(dbDir);
    if (!database)
        co_return std::unexpected(database.error());
    locator.registerSingleton(*database);

    // 4-10. Remote data sources, each over this run's client.
    locator.registerSingleton<AuthRemoteDataSource>(
        std::make_shared<AuthRemoteDataSourceImpl>(client, *database, preferences));
    // 5. books
    locator.registerSingleton<UserRemoteDataSource>(std::make_shared<UserRemoteDataSourceImpl>(client));
    // 7. commodities, 8. banks, 9. account parties, 10. book transactions

    // 11-17. Repositories, each over the data source registered just before.
    locator.registerSingleton<AuthRepository>(
        std::make_shared<AuthRepositoryImpl>(locator.get<AuthRemoteDataSource>(), preferences));
    // 12. books
    locator.registerSingleton<UserRepository>(
        std::make_shared<UserRepositoryImpl>(locator.get<UserRemoteDataSource>(), preferences));
    // 14. commodities, 15. banks, 16. account parties, 17. book transactions

    // 18-20. Long-lived controllers.

    // 21. The amount pattern.
    locator.registerSingleton(std::make_shared<AmountNumberFormat>());

    // 22. The PDF fonts.
    auto fonts = PdfFontBytes::read();
    if (!fonts)
        co_return std::unexpected(fonts.error());
    locator.registerSingleton(std::make_shared<PdfFontBytes>(std::move(*fonts)));
    co_return {};
}
