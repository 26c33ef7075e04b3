#include "composition/RegisterDependencies.h"

#include "banking/accounts/BankRemoteDataSourceImpl.h"
#include "banking/accounts/BankRepositoryImpl.h"
#include "banking/sms/LocalDatabase.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/AuthRemoteDataSourceImpl.h"
#include "core/session/AuthRepositoryImpl.h"
#include "core/startup/AppResources.h"
#include "core/startup/ScreenRegistry.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/user/UserRemoteDataSourceImpl.h"
#include "core/user/UserRepositoryImpl.h"
#include "goods/commodities/CommodityController.h"
#include "goods/commodities/CommodityRemoteDataSourceImpl.h"
#include "goods/commodities/CommodityRepositoryImpl.h"
#include "goods/documents/InvoiceDocumentCache.h"
#include "goods/documents/InvoicePdfWriter.h"
#include "ledger/books/BookRemoteDataSourceImpl.h"
#include "ledger/books/BookRepositoryImpl.h"
#include "ledger/books/BooksController.h"
#include "ledger/parties/AccountPartyRemoteDataSourceImpl.h"
#include "ledger/parties/AccountPartyRepositoryImpl.h"
#include "ledger/transactions/BookTransactionRemoteDataSourceImpl.h"
#include "ledger/transactions/BookTransactionRepositoryImpl.h"

namespace {
RegistryPaths g_paths;

// After a sign-in: the recorded-SMS collection is closed before the registry
// opens it again for the new session. The database comes by value, so the
// frame holds it whoever drops the data source meanwhile.
QCoro::Task<bool> restartSession(std::shared_ptr<LocalDatabase> database)
{
    database->close();
    const auto registered = co_await registerDependencies();
    co_return registered.has_value();
}
// The features' screens that other features and the session screens open
// by name through the navigation.
void registerScreens()
{
    auto &screens = ScreenRegistry::instance();
    const auto screen
        = [](const char *path) { return QUrl(QStringLiteral("qrc:/Nilar/") + QLatin1String(path)); };
    screens.add(QStringLiteral("home"), screen("ledger/home/HomeScreen.qml"));
    screens.add(QStringLiteral("editBook"), screen("ledger/books/EditBookPage.qml"));
    screens.add(QStringLiteral("partyPage"), screen("ledger/party/PartyDetailScreen.qml"));
    screens.add(QStringLiteral("newAmount"), screen("ledger/transactions/NewAmountScreen.qml"));
    screens.add(QStringLiteral("newInvoice"), screen("goods/invoice/NewInvoiceScreen.qml"));
    screens.add(QStringLiteral("bankAccount"), screen("banking/accounts/BankAccountPage.qml"));
    screens.add(QStringLiteral("newBankAccount"), screen("banking/accounts/NewBankAccountPage.qml"));
    screens.add(
        QStringLiteral("bankTransactionForm"), screen("banking/accounts/BankTransactionFormPage.qml"));
    screens.add(QStringLiteral("commodityPage"), screen("goods/commodities/CommodityDetailScreen.qml"));
    screens.add(QStringLiteral("newCommodity"), screen("goods/commodities/NewCommodityScreen.qml"));
    screens.add(QStringLiteral("editCommodity"), screen("goods/commodities/CommodityEditScreen.qml"));
}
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

    // The signed-in user as the screens see it: the same holder again after
    // a sign-in, which the screens already read and which now follows the
    // new store below.
    const auto signedInUser = SignedInUser::registered();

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
    // 4. Sign-in calls.
    locator.registerSingleton<AuthRemoteDataSource>(std::make_shared<AuthRemoteDataSourceImpl>(
        client, preferences, [database = *database] { return restartSession(database); }));
    // 5. Book calls.
    locator.registerSingleton<BookRemoteDataSource>(std::make_shared<BookRemoteDataSourceImpl>(client));
    // 6. User calls.
    locator.registerSingleton<UserRemoteDataSource>(std::make_shared<UserRemoteDataSourceImpl>(client));
    // 7. Goods calls.
    locator.registerSingleton<CommodityRemoteDataSource>(
        std::make_shared<CommodityRemoteDataSourceImpl>(client));
    // 8. Bank calls.
    locator.registerSingleton<BankRemoteDataSource>(std::make_shared<BankRemoteDataSourceImpl>(client));
    // 9. Account-party calls.
    locator.registerSingleton<AccountPartyRemoteDataSource>(
        std::make_shared<AccountPartyRemoteDataSourceImpl>(client));
    // 10. Entry calls.
    locator.registerSingleton<BookTransactionRemoteDataSource>(
        std::make_shared<BookTransactionRemoteDataSourceImpl>(client));

    // 11-17. Repositories, each over the data source registered just before.
    // 11. Sign-in.
    locator.registerSingleton<AuthRepository>(
        std::make_shared<AuthRepositoryImpl>(locator.get<AuthRemoteDataSource>(), preferences));
    // 12. Books.
    locator.registerSingleton<BookRepository>(
        std::make_shared<BookRepositoryImpl>(locator.get<BookRemoteDataSource>(), preferences));
    // 13. The user.
    locator.registerSingleton<UserRepository>(
        std::make_shared<UserRepositoryImpl>(locator.get<UserRemoteDataSource>(), preferences));
    // 14. Goods.
    locator.registerSingleton<CommodityRepository>(
        std::make_shared<CommodityRepositoryImpl>(locator.get<CommodityRemoteDataSource>()));
    // 15. Banks.
    locator.registerSingleton<BankRepository>(
        std::make_shared<BankRepositoryImpl>(locator.get<BankRemoteDataSource>()));
    // 16. Account parties.
    locator.registerSingleton<AccountPartyRepository>(std::make_shared<AccountPartyRepositoryImpl>(
        locator.get<AccountPartyRemoteDataSource>(), preferences));
    // 17. Entries.
    locator.registerSingleton<BookTransactionRepository>(std::make_shared<BookTransactionRepositoryImpl>(
        locator.get<BookTransactionRemoteDataSource>(), preferences));

    // 18. The central store of the signed-in user's data; its reload
    // fetches through the user, party and entry repositories.
    UserDataSources storeSources { locator.get<UserRepository>(), {}, {} };
    storeSources.fetchBookParties
        = [parties = locator.get<AccountPartyRepository>()] { return parties->fetchBookParties(); };
    storeSources.fetchBookTransactions
        = [entries = locator.get<BookTransactionRepository>()] { return entries->fetchBookTransactions(); };
    const auto store = makeShared<UserDataController>(preferences, std::move(storeSources));
    locator.registerSingleton(store);
    signedInUser->followStore(store);
    // Sign-out: this run's client stops sending the old token.
    QObject::connect(store.get(), &ControllerBase::stateEmitted, store.get(),
        [weakStore = std::weak_ptr(store), weakClient = std::weak_ptr(client)] {
            const auto current = weakStore.lock();
            const auto httpClient = weakClient.lock();
            if (current && httpClient && current->stateAs<SignedOut>())
                httpClient->forgetToken();
        });
    // 19. The goods controller the warehouse screens share.
    locator.registerSingleton(
        makeShared<CommodityController>(locator.get<CommodityRepository>(), signedInUser));
    // 20. The books controller of the book switcher.
    locator.registerSingleton(makeShared<BooksController>(locator.get<BookRepository>(), signedInUser));

    // 21. The amount pattern.
    locator.registerSingleton(std::make_shared<AmountNumberFormat>());

    // 22. The PDF fonts.
    auto fonts = PdfFontBytes::read();
    if (!fonts)
        co_return std::unexpected(fonts.error());
    locator.registerSingleton(std::make_shared<PdfFontBytes>(std::move(*fonts)));

    // The invoice documents this session wrote, reused when shared again.
    locator.registerSingleton(std::make_shared<InvoiceDocumentCache>());
    // The invoice document builder, over the fonts above.
    installInvoicePdfBuilder();

    registerScreens();
    co_return {};
}
