// The store against the reference service: after entries, invoices, parties,
// books, bank accounts, commodities and stock movements are changed through
// the real calls, one story at a time and in a long mix drawn from a fixed
// seed, the in-memory data the store kept up to date equals, field by field,
// what a fresh fetch of the user reads,
// and the signed-in user's lists, which followed the rows each change
// touched, hold the store's records in the store's order.
#include "AppRegistryFixture.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "banking/accounts/BankRepository.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/BankTransaction.h"
#include "core/records/DateOrder.h"
#include "core/records/JsonObjectReader.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/LedgerSignRules.h"
#include "core/store/PartyEntriesModel.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/user/UserRemoteDataSourceImpl.h"
#include "core/user/UserRepository.h"
#include "core/user/UserRepositoryImpl.h"
#include "goods/invoice/InvoiceLineRules.h"
#include "ledger/books/BookRepository.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionsController.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <random>

namespace {

// Makes every change twice, once on the service through a real call and once in the in-memory
// store through an event that carries the service's answer, then fetches the user anew and
// compares the two. setUp builds a user, the store and the watched list models; helpers such as
// create, edit and remove pair each call with its event so that the two sides cannot drift apart
// by accident. m_user is the shared handle that the events change and the comparisons read. The
// active book's id in the preferences steers the fetches, so it must be right before one starts.
enum class Story {
    purchasesAndSales,
    invoiceEditsAndDeletes,
    partyDeleted,
    bookDeleted,
    entryMovesBetweenBanks,
    loadedBankLists,
    commodityWithoutBuyPrice,
    bankAccountsAndTransactions,
    commoditiesAndMovements,
    commodityEdits,
    bankTransactionOfAnInvoice,
    booksAndParties,
};

} // namespace

// Lets a Story be a column of test data. The macro specialises a Qt template and so must stand at
// global scope, which is why the unnamed namespace is closed above it and opened again below.
Q_DECLARE_METATYPE(Story)

namespace {
const QString partiesNotFetched = QStringLiteral("طرف حساب ها دریافت نشد");
const QString entriesNotFetched = QStringLiteral("تراکنش ها دریافت نشد");
const QString partiesPath = QStringLiteral("book/ap");
const QString idKey = QStringLiteral("id");

// Two numbers that must be the same, each to the last digit.
QString exactly(double kept, double read)
{
    // Seventeen significant digits are enough to tell any two different doubles apart. A sum of
    // 0.1 and 0.2 prints as 0.30000000000000004, where a short form would show 0.3 on both sides
    // and hide the difference.
    return QStringLiteral("kept %1, read %2").arg(kept, 0, 'g', 17).arg(read, 0, 'g', 17);
}

// A source of entries that fails at once without asking the service; reloadWhenAFetchFails puts it
// in place of the real one.
QCoro::Task<Result<QList<std::shared_ptr<BookTransaction>>>> failedEntries()
{
    co_return std::unexpected(entriesNotFetched);
}

// Whether a model's rows are the records of a list, in its order.
template <typename T>
bool mirrors(const RecordSource<T> &model, int rows, const QList<std::shared_ptr<T>> &list)
{
    // Checked first, so that every row below is a valid position in the list.
    if (rows != list.size())
        return false;
    for (int row = 0; row < rows; ++row) {
        // The list holds shared pointers, so this asks for the very same record and not for an
        // equal one. A model that still shows a replaced record fails even when the contents
        // agree.
        if (model.recordAt(row) != list.at(row))
            return false;
    }
    return true;
}

// The parties of one book, as the parties feature fetches them.
QCoro::Task<Result<QList<std::shared_ptr<AccountParty>>>> fetchParties(
    std::shared_ptr<ApiHttpClient> client, QString bookId)
{
    // The client and the id are taken by value, so they live in the coroutine itself and are still
    // there when it goes on after the wait.
    const QueryParams query { { idKey, bookId } };
    const HttpResult reply = co_await client->get(partiesPath, query);
    // A call that failed and a reply that cannot be read both end as an empty optional, and so as
    // the same error.
    auto parties = reply ? JsonObjectReader::readSharedArray<AccountParty>(reply->json) : std::nullopt;
    if (!parties)
        co_return std::unexpected(partiesNotFetched);
    co_return *parties;
}
} // namespace

// The service and its world of users are made once for the run; everything else is made for each
// test function or row and taken down in cleanup. A test calls setUp, or signUp when it wants a
// bare user, before it uses any other helper, because the members those helpers rely on are null
// until then.
class LedgerServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void storeMatchesAFreshFetch_data();
    void storeMatchesAFreshFetch();
    void reloadGivesAFreshFetch();
    void reloadWhenAFetchFails_data();
    void reloadWhenAFetchFails();
    void reloadWithoutABookSucceedsAndFindsABookMadeLater();
    void mixedChangesMatchAFreshFetchAfterEachStep();

private:
    QJsonValue call(QCoro::Task<HttpResult> task);
    UserHandle fetchUser();
    void loadBankLists(const UserHandle &user);
    template <typename S>
    S resultOf(TransactionsEvent event);

    // One user with a book, two parties, two bank accounts, tea (with a buy
    // price) and rice (without one).
    bool setUp(BookCurrency currency);
    // A signed-up user as `plan` makes it, and the app's registry signed in
    // as that user: its client, preferences and repositories.
    bool signUp(const SignedInWorld::Plan &plan);
    // The user the store changes and the signed-in user shows.
    void useUser(UserHandle user);
    // The signed-in user's lists hold the store's records in its order.
    void compareListsWithTheStore();
    // A typed amount or price in the book's currency, from Toman.
    QString typed(qint64 toman) const;
    InvoiceLine line(const QString &commodityId, const QString &quantity, qint64 priceToman);
    // Hands out a new date with each call, shared by entries and bank transactions.
    QDateTime nextDate();

    BookTransaction create(const QString &party, BookTransActionType direction, qint64 toman,
        std::optional<QString> bank = std::nullopt, std::optional<QList<InvoiceLine>> lines = std::nullopt);
    BookTransaction edit(const BookTransaction &stored, qint64 toman, std::optional<QString> bank,
        std::optional<QList<InvoiceLine>> lines = std::nullopt);
    void remove(const BookTransaction &stored);
    BookTransaction stored(const BookTransaction &entry) const;

    void compareWithAFreshFetch();
    // What the account and warehouse pages send after their calls.
    BankTransaction addBankTransaction(const QString &accountId, BankTransactionType direction, qint64 cost);
    void deleteBankTransaction(const BankTransaction &transaction);
    WarehouseIO addMovement(const QString &commodityId, double amount, qint64 price, WarehouseIOType type);
    void deleteMovement(const WarehouseIO &movement);
    // The edit-commodity page's call with a new sale price (none keeps the
    // stored one), then the store.
    void editCommodity(const QString &commodityId, std::optional<qint64> sellPrice);
    // The new-commodity page's call, then the store.
    Commodity addCommodity(
        const QString &name, double opening, std::optional<qint64> buyPrice, qint64 sellPrice);
    void deleteCommodity(const QString &commodityId);
    // The bank transaction an entry made on its account.
    BankTransaction bankTransactionOf(const BookTransaction &entry);
    // The reload's fetches over this test's client; `partiesOf` names the
    // book whose parties are fetched.
    UserDataSources reloadSources(const std::shared_ptr<ApiHttpClient> &client, const QString &partiesOf);

    std::unique_ptr<ServiceFixture> m_service;
    std::unique_ptr<SignedInWorld> m_world;
    std::unique_ptr<AppRegistryFixture> m_registry;
    // Taken from the registry by signUp and renewed with it, so a copy kept from an earlier user
    // would belong to the wrong session.
    std::shared_ptr<ApiHttpClient> m_client;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::unique_ptr<TransactionsController> m_transactions;
    // The reload tests replace it with a store that has fetch sources; setUp's own has none and
    // only applies events.
    std::shared_ptr<UserDataController> m_store;
    // The same object that the signed-in user holds. The two handles have to move together, which
    // useUser sees to; compareListsWithTheStore fails when they differ.
    UserHandle m_user;
    // The signed-in user following the store, its lists watched as views
    // watch them, and the entries of the first party.
    std::shared_ptr<SignedInUser> m_signedIn;
    std::unique_ptr<PartyEntriesModel> m_partyEntries;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    // The currency of the book under test. It decides how typed() writes an amount and how line()
    // reads a price.
    BookCurrency m_currency = BookCurrency::toman;
    // The date handed out last; it only moves backwards.
    QDateTime m_clock;
    // The ids in the order of setUp's plan, so position 0 is the party whose entries
    // m_partyEntries follows.
    QStringList m_parties;
    // Two accounts from setUp's plan, each opened with 100000.
    QStringList m_banks;
    // Starts with a stock of 10, a buy price of 100 and a sale price of 150.
    QString m_tea;
    // Starts with a stock of 10 and a sale price of 150 but no buy price, so its value follows the
    // sale price.
    QString m_rice;
};

void LedgerServiceTest::initTestCase()
{
    m_service = std::make_unique<ServiceFixture>();
    QVERIFY(m_service->start());
    m_world = std::make_unique<SignedInWorld>(*m_service);
}

void LedgerServiceTest::init()
{
    m_parties.clear();
    m_banks.clear();
    // Noon yesterday leaves all the dates made from it in the past, whatever the hour the test
    // runs at.
    m_clock = QDateTime(QDate::currentDate().addDays(-1), QTime(12, 0));
}

void LedgerServiceTest::cleanup()
{
    // Taken down from the watcher to the watched: the testers look at the models, the party's
    // entries follow the signed-in user, and that user follows the store. The registry goes last,
    // after everything that was taken from it.
    m_testers.clear();
    m_partyEntries.reset();
    m_signedIn.reset();
    m_store.reset();
    m_transactions.reset();
    m_user.reset();
    m_client.reset();
    m_preferences.reset();
    m_registry.reset();
}

// Runs a call to its end and gives back its JSON. A failed call is logged and gives an empty
// value; the callers hand that to a parser and check what comes out of it, so the failure shows
// there.
QJsonValue LedgerServiceTest::call(QCoro::Task<HttpResult> task)
{
    // Waits inside an event loop of its own, so network replies and timers go on being handled
    // although the test code seems to stand still.
    const HttpResult reply = QCoro::waitFor(std::move(task));
    if (!reply) {
        // A status of -1 means that there was no reply at all, as opposed to one that carried an
        // error.
        qWarning() << "call failed" << (reply.error().reply ? reply.error().reply->status : -1)
                   << (reply.error().reply ? reply.error().reply->json : QJsonValue());
        return {};
    }
    return reply->json;
}

// What the reload does: the user record, then the active book's parties and
// entries (newest first).
UserHandle LedgerServiceTest::fetchUser()
{
    // Built apart from the store on purpose: plain calls and the record readers only, with none of
    // the store's arithmetic, so that the comparison has an independent side.
    auto user = UserProfile::fromJson(call(m_client->get(QStringLiteral("users"))));
    if (!user)
        return nullptr;
    auto handle = std::make_shared<UserProfile>(std::move(*user));
    const QString activeId = m_preferences->readActiveBookId();
    for (const auto &book : std::as_const(handle->books)) {
        // Which book is active is decided by the id in the preferences, not by the user record.
        // The handle is shared with the list of books, so the parties and entries set below appear
        // on the book in that list too.
        if (book->id == activeId)
            handle->activeBook = book;
    }
    // No book carries the stored id, so there are no parties or entries to ask for.
    if (!handle->activeBook)
        return handle;
    QueryParams query { { QStringLiteral("id"), activeId } };
    // When the reply cannot be read, the book keeps the parties that came with the user record;
    // the entries below are treated alike.
    if (auto parties = JsonObjectReader::readSharedArray<AccountParty>(
            call(m_client->get(QStringLiteral("book/ap"), query))))
        handle->activeBook->parties = *parties;
    if (auto entries = JsonObjectReader::readSharedArray<BookTransaction>(
            call(m_client->get(QStringLiteral("book/transactions"), query)))) {
        // A stable sort, so entries with the same date stay in the order the service gave them.
        std::ranges::stable_sort(*entries, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
        handle->activeBook->transactions = *entries;
    }
    return handle;
}

// What an account page does: its whole list of bank transactions.
void LedgerServiceTest::loadBankLists(const UserHandle &user)
{
    for (const auto &account : std::as_const(user->bankAccounts)) {
        auto list = JsonObjectReader::readSharedArray<BankTransaction>(call(
            m_client->get(QStringLiteral("bank/transactions"), { { QStringLiteral("id"), account->id } })));
        // A failed check leaves only this helper, not the test that called it; the tests look at
        // currentTestFailed() for that reason.
        QVERIFY(list);
        account->transactions = *list;
    }
}

// Sends an event to the transactions controller and waits until its state is an S. States of other
// types on the way are passed over by the loop. Ten seconds without any new state end the wait,
// and then a default-made S is returned.
template <typename S>
S LedgerServiceTest::resultOf(TransactionsEvent event)
{
    // Set up before the event is sent, so that a state emitted straight away is counted too.
    QSignalSpy spy(m_transactions.get(), &ControllerBase::stateEmitted);
    m_transactions->add(std::move(event));
    while (!m_transactions->stateAs<S>() && spy.wait(10000)) { }
    const S *state = m_transactions->stateAs<S>();
    return state ? *state : S {};
}

bool LedgerServiceTest::signUp(const SignedInWorld::Plan &plan)
{
    // The account has to be on the service first, since the token used further down comes from it.
    if (!m_world->signUp(plan))
        return false;
    // Each user's registry on files of its own; the last one goes first,
    // since it empties the registry as it goes.
    m_registry.reset();
    m_registry = std::make_unique<AppRegistryFixture>(m_service->baseAddress().toString());
    // The order counts: the services must be registered before one of them can be given the token,
    // and the second step is not tried when the first has failed.
    if (!m_registry->registerAll() || !m_registry->signInWithToken(m_world->token()))
        return false;
    m_client = locate<ApiHttpClient>();
    m_preferences = locate<PreferencesStore>();
    return true;
}

// Changes both handles in one step, so that the lists on show and the record under comparison are
// the same object. Every refetch in the middle of a story goes through here.
void LedgerServiceTest::useUser(UserHandle user)
{
    m_user = std::move(user);
    m_signedIn->setUser(m_user);
}

// Returns false when the sign-up fails or when the user fetched at the end has no active book. The
// stories read m_user->activeBook without a check and depend on this answer.
bool LedgerServiceTest::setUp(BookCurrency currency)
{
    m_currency = currency;
    if (!signUp({ .password = QStringLiteral("secret-pass"),
            .books = { { QStringLiteral("دفتر اصلی"), currency } },
            .parties = { { QStringLiteral("علی"), QStringLiteral("0912") },
                { QStringLiteral("مینا"), QStringLiteral("0912") } },
            .commodities = { { QStringLiteral("چای"), QStringLiteral("بسته"), 10, 100, 150 },
                { QStringLiteral("برنج"), QStringLiteral("کیسه"), 10, std::nullopt, 150 } },
            .bankAccounts = { { QStringLiteral("ملت"), 100000 }, { QStringLiteral("ملی"), 100000 } } }))
        return false;
    m_transactions = std::make_unique<TransactionsController>();
    // Made without fetch sources, so this store can only apply the events it is given; the reload
    // tests make their own.
    m_store = std::make_shared<UserDataController>(m_preferences);
    m_signedIn = std::make_shared<SignedInUser>(nullptr);
    m_signedIn->followStore(m_store);
    m_partyEntries = std::make_unique<PartyEntriesModel>(m_signedIn);
    // Each tester checks its model's signals and rows whenever the model changes, and fails the
    // test on a wrong one. They are attached before useUser fills the lists, so the first filling
    // is watched as well.
    for (QAbstractItemModel *model : std::initializer_list<QAbstractItemModel *> { m_signedIn->books(),
             m_signedIn->parties(), m_signedIn->entries(), m_signedIn->bankAccounts(),
             m_signedIn->commodities(), m_partyEntries.get() })
        m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest));

    // Has to be stored before fetchUser, which picks the active book by this id.
    m_preferences->saveActiveBookId(m_world->bookId());
    m_preferences->saveBookCurrency(currency);
    m_parties = m_world->partyIds();
    m_banks = m_world->bankAccountIds();
    // The positions follow the plan above: tea was listed first and rice second.
    m_tea = m_world->commodityIds().at(0);
    m_rice = m_world->commodityIds().at(1);
    useUser(fetchUser());
    // The model shows one party's entries; compareListsWithTheStore filters the store's entries by
    // the same id to check it.
    m_partyEntries->setPartyId(m_parties.value(0));
    return m_user && m_user->activeBook;
}

// Ten Rials make one Toman, so 500 Toman is typed as "500" in a Toman book and as "5000" in a Rial
// one. This way both rows of a story tell of the same amounts.
QString LedgerServiceTest::typed(qint64 toman) const
{
    return QString::number(m_currency == BookCurrency::toman ? toman : toman * 10);
}

// Makes a line from typed text by the app's own rule for invoice lines, so quantity and price pass
// the same parsing as on the page. The commodity must be in the current user's warehouse.
InvoiceLine LedgerServiceTest::line(const QString &commodityId, const QString &quantity, qint64 priceToman)
{
    const auto &commodities = m_user->warehouse->commodities;
    const auto found = std::ranges::find_if(commodities, [&](const auto &c) { return c->id == commodityId; });
    Q_ASSERT(found != commodities.cend());
    const auto made = validateInvoiceLine(quantity, typed(priceToman), **found, m_currency);
    Q_ASSERT(made);
    return *made;
}

QDateTime LedgerServiceTest::nextDate()
{
    // One hour back each time: the first date is 11:00, the second 10:00. No two are equal, so
    // sorting by date leaves no doubt about the order, and a newly made record is older than the
    // ones made before it.
    m_clock = m_clock.addSecs(-3600);
    return m_clock;
}

BookTransaction LedgerServiceTest::create(const QString &party, BookTransActionType direction, qint64 toman,
    std::optional<QString> bank, std::optional<QList<InvoiceLine>> lines)
{
    // The amount goes in as text in the book's currency, the way the page sends it. The bank and
    // the lines are optional: with neither, this is a plain money entry.
    const auto made = resultOf<TransactionCreatedState>(
        CreateTransactionEvent { typed(toman), party, std::nullopt, direction, std::move(bank),
            std::move(lines), QStringLiteral("شرح"), nextDate(), std::nullopt, std::nullopt });
    // The empty record returned here has an empty id, which is what the mixed test checks for.
    if (!made.result) {
        qWarning() << "create failed" << made.result.error();
        return {};
    }
    // Applied only once the service has accepted the entry, and from the service's record, not the
    // typed values: that record carries the ids and the amounts the service worked out.
    m_store->add(ApplyBookTransactionAdded { *made.result, m_user });
    compareListsWithTheStore();
    return *made.result;
}

BookTransaction LedgerServiceTest::stored(const BookTransaction &entry) const
{
    // Gives a copy of the entry as the store now holds it, or an empty one when it is not there. A
    // caller can therefore pass the version it got when the entry was made, however often it was
    // edited since.
    const auto found = LedgerSignRules::findEntry(*m_user->activeBook, entry);
    return found ? *found : BookTransaction {};
}

BookTransaction LedgerServiceTest::edit(const BookTransaction &entry, qint64 toman,
    std::optional<QString> bank, std::optional<QList<InvoiceLine>> lines)
{
    // Copied before the change, because the store's event needs the old version next to the new
    // one to take back what the old one did to sums, accounts and stock.
    const BookTransaction old = stored(entry);
    // Only the amount, the bank, the lines and the description change; party, direction and date
    // are those of the stored entry. Passing no bank takes the entry off its account.
    const auto edited = resultOf<TransactionEditedState>(
        EditTransactionEvent { old.id, typed(toman), old.accountParty, old.ioType, std::move(bank),
            std::move(lines), QStringLiteral("شرح تازه"), old.date, std::nullopt });
    if (!edited.result) {
        qWarning() << "edit failed" << edited.result.error();
        return {};
    }
    m_store->add(ApplyBookTransactionEdited { m_user, old, *edited.result });
    compareListsWithTheStore();
    return *edited.result;
}

void LedgerServiceTest::remove(const BookTransaction &entry)
{
    // Only the id is sent, so an outdated copy of the entry will do. What the store takes back
    // comes from the service's answer.
    const auto deleted = resultOf<TransactionDeletedState>(DeleteTransactionEvent { entry.id });
    // The macro returns from this helper alone, which still keeps the store from being told of a
    // deletion that did not happen.
    QVERIFY2(deleted.result, qPrintable(deleted.result.error()));
    m_store->add(ApplyBookTransactionDeleted { *deleted.result, m_user });
    compareListsWithTheStore();
}

// Runs each story in a Rial and in a Toman book, under names such as "party deleted, Rial book". A
// new story needs a value in the enum, a line here and a case in the switch.
void LedgerServiceTest::storeMatchesAFreshFetch_data()
{
    QTest::addColumn<Story>("story");
    QTest::addColumn<BookCurrency>("currency");
    const QList<std::pair<const char *, Story>> stories {
        { "purchases and sales", Story::purchasesAndSales },
        { "invoice edits and deletes", Story::invoiceEditsAndDeletes },
        { "party deleted", Story::partyDeleted },
        { "book deleted", Story::bookDeleted },
        { "entry moves between banks", Story::entryMovesBetweenBanks },
        { "loaded bank lists", Story::loadedBankLists },
        { "commodity without a buy price", Story::commodityWithoutBuyPrice },
        { "bank accounts and transactions", Story::bankAccountsAndTransactions },
        { "commodities and movements", Story::commoditiesAndMovements },
        { "commodity edits with and without a buy price", Story::commodityEdits },
        { "bank transaction of an invoice", Story::bankTransactionOfAnInvoice },
        { "books and parties", Story::booksAndParties },
    };
    for (const auto &[name, story] : stories) {
        QTest::addRow("%s, Rial book", name) << story << BookCurrency::rial;
        QTest::addRow("%s, Toman book", name) << story << BookCurrency::toman;
    }
}

void LedgerServiceTest::storeMatchesAFreshFetch()
{
    QFETCH(Story, story);
    QFETCH(BookCurrency, currency);
    // Every row starts with a user of its own, so no story depends on what another one left
    // behind.
    QVERIFY(setUp(currency));
    const auto in = BookTransActionType::income;
    const auto out = BookTransActionType::outcome;
    using Lines = QList<InvoiceLine>;

    switch (story) {
    case Story::purchasesAndSales: {
        create(m_parties[0], in, 500, m_banks[0]);
        // The typed cost is the sum of the lines: 5 at 90 and 4 at 90 make 810. The sale after it
        // is 3 at 160, so 480.
        create(m_parties[1], in, 810, std::nullopt, Lines { line(m_tea, "5", 90), line(m_rice, "4", 90) });
        create(m_parties[0], out, 480, m_banks[1], Lines { line(m_tea, "3", 160) });
        create(m_parties[1], out, 300);
        break;
    }
    case Story::invoiceEditsAndDeletes: {
        // The sale is 2 at 150 and 1 at 200, so 500; its edit drops the rice and makes it 3 at
        // 155, so 465. The rice must come back into stock although the new version no longer
        // mentions it.
        const auto sale = create(
            m_parties[0], out, 500, std::nullopt, Lines { line(m_tea, "2", 150), line(m_rice, "1", 200) });
        const auto purchase = create(m_parties[1], in, 380, m_banks[0], Lines { line(m_tea, "4", 95) });
        edit(sale, 465, std::nullopt, Lines { line(m_tea, "3", 155) });
        // Swaps the commodity altogether: the 4 tea bought before leave the stock again and 2 rice
        // at 80, together 160, come in.
        edit(purchase, 160, m_banks[0], Lines { line(m_rice, "2", 80) });
        remove(sale);
        break;
    }
    case Story::partyDeleted: {
        loadBankLists(m_user);
        create(m_parties[0], in, 700, m_banks[0]);
        create(m_parties[0], out, 320, m_banks[1], Lines { line(m_tea, "2", 160) });
        create(m_parties[1], in, 200, m_banks[0]);
        // A copy taken while the party is still there, since the event wants the record and the
        // store is about to drop it.
        const AccountParty party = *m_user->activeBook->parties.at(0);
        QVERIFY(QCoro::waitFor(
            m_client->del(QStringLiteral("accountParty"), { { QStringLiteral("id"), m_parties[0] } })));
        // Both of the party's entries go with it, along with their effect on two bank accounts and
        // on the tea; the other party's entry has to stay untouched.
        m_store->add(ApplyAccountPartyDeleted { party, m_user });
        break;
    }
    case Story::bookDeleted: {
        // The book that stays once the active one is gone.
        QVERIFY(!m_world->addBook(QStringLiteral("دفتر دوم"), BookCurrency::rial).id.isEmpty());
        // The second book was made past the store, so the user is fetched again to have it in the
        // list.
        useUser(fetchUser());
        create(m_parties[0], in, 900, m_banks[0], Lines { line(m_tea, "3", 120) });
        create(m_parties[1], out, 250, m_banks[1], Lines { line(m_rice, "1", 250) });
        const Book book = *m_user->activeBook;
        QVERIFY(QCoro::waitFor(m_client->del(QStringLiteral("book"), { { QStringLiteral("id"), book.id } })));
        // The comparison that follows finds the active book by the stored id. It can pass only
        // when the store has also saved the id of the book that remains.
        m_store->add(ApplyBookDeleted { m_user, book });
        break;
    }
    case Story::entryMovesBetweenBanks: {
        // Follows one entry through the accounts: 500 on the first, 700 on the second, 650 on
        // none, 200 on the first. Each edit must clear the old account before it counts on the new
        // one. The later payment moves from the second to the first, so nothing is left on the
        // second in the end.
        const auto entry = create(m_parties[0], in, 500, m_banks[0]);
        edit(entry, 700, m_banks[1]);
        edit(entry, 650, std::nullopt);
        edit(entry, 200, m_banks[0]);
        const auto paid = create(m_parties[1], out, 300, m_banks[1]);
        edit(paid, 350, m_banks[0]);
        break;
    }
    case Story::loadedBankLists: {
        // Each account already holds a transaction when its page loads it.
        create(m_parties[0], in, 100, m_banks[0]);
        create(m_parties[1], out, 50, m_banks[1]);
        // Fetched anew so that the lists loaded next, with one transaction each, belong to the
        // user the store goes on to change.
        useUser(fetchUser());
        loadBankLists(m_user);
        // From here on the store has loaded lists to keep up to date, and compareWithAFreshFetch
        // compares their rows as well as the balances.
        const auto entry = create(m_parties[0], in, 500, m_banks[0]);
        edit(entry, 600, m_banks[1]);
        const auto other = create(m_parties[1], out, 220, m_banks[0]);
        remove(other);
        break;
    }
    case Story::bankAccountsAndTransactions: {
        auto bank = locate<BankRepository>();
        loadBankLists(m_user);
        const auto opened = QCoro::waitFor(bank->createBankAccount(40000, QString(), QStringLiteral("سپه")));
        QVERIFY(opened);
        // The service's record is turned into a shared one, because from now on the user's list of
        // accounts holds it.
        m_store->add(ApplyBankAccountAdded { std::make_shared<BankAccount>(*opened), m_user });
        const auto renamed
            = QCoro::waitFor(bank->editBankAccount(opened->id, QStringLiteral("شعبه"), "تجارت"));
        QVERIFY(renamed);
        m_store->add(ApplyBankAccountEdited { *renamed, m_user });
        addBankTransaction(m_banks[0], BankTransactionType::income, 5000);
        const auto withdrawal = addBankTransaction(m_banks[0], BankTransactionType::outcome, 1200);
        addBankTransaction(opened->id, BankTransactionType::outcome, 3000);
        // A bank transaction made with an entry takes the entry with it.
        const auto entry = create(m_parties[0], in, 700, m_banks[1]);
        create(m_parties[1], out, 90, m_banks[1]);
        const auto listed = QCoro::waitFor(bank->fetchBankTransactions(m_banks[1]));
        QVERIFY(listed);
        // The linked transaction is recognised by the entry's id that it carries; the service made
        // it together with the entry, so its own id is not known here.
        const auto linked = std::ranges::find_if(
            *listed, [&](const auto &t) { return t->bookTransaction && t->bookTransaction->id == entry.id; });
        QVERIFY(linked != listed->cend());
        // Only the linked entry may go. The other entry on the same account, the 90 paid out, has
        // to stay.
        deleteBankTransaction(**linked);
        deleteBankTransaction(withdrawal);
        // An account that no entry names (the service keeps entries of a
        // deleted account without their bank).
        const auto closed = QCoro::waitFor(bank->deleteBankAccount(opened->id));
        QVERIFY(closed);
        m_store->add(ApplyBankAccountDeleted { *closed, m_user });
        break;
    }
    case Story::commoditiesAndMovements: {
        // The opening stock is 1.25. With 2.333 more the sum is 3.583, kept as 3.58; selling 1
        // leaves 2.58, and undoing that sale further down brings 3.58 back.
        MultipartBody sugar { { "image", QVariant() }, { "name", QStringLiteral("شکر") },
            { "description", QVariant() }, { "unit", QStringLiteral("کیلو") }, { "amount", 1.25 },
            { "sellPrice", 1400 }, { "buyPrice", 1000 } };
        const auto added = Commodity::fromJson(call(m_client->post(QStringLiteral("commodity"), sugar)));
        QVERIFY(added);
        m_store->add(ApplyCommodityAdded { std::make_shared<Commodity>(*added), m_user->warehouse });
        // Goods in at a new price, then out; the stock is kept to two decimals.
        addMovement(added->id, 2.333, 1200, WarehouseIOType::income);
        const auto sold = addMovement(added->id, 1, 1500, WarehouseIOType::outcome);
        addMovement(m_rice, 3, 90, WarehouseIOType::income);
        // The edit names no buy price, so the one the tea already has must survive it.
        const auto edited = Commodity::fromJson(
            call(m_client->patch(QStringLiteral("commodity"), { { QStringLiteral("id"), m_tea } },
                MultipartBody { { "name", QStringLiteral("چای سبز") }, { "unit", QStringLiteral("بسته") },
                    { "description", QStringLiteral("تازه") }, { "sellPrice", 175 } })));
        QVERIFY(edited);
        m_store->add(ApplyCommodityEdited { *edited, m_user->warehouse });
        const auto undone = WarehouseIO::fromJson(
            call(m_client->del(QStringLiteral("warehouse/io"), { { QStringLiteral("id"), sold.id } })));
        QVERIFY(undone);
        m_store->add(ApplyWarehouseIODeleted { *undone, m_user->warehouse });
        // The rice goes after a movement of its own, so its changed stock must leave the stock
        // value in full.
        const auto gone = Commodity::fromJson(
            call(m_client->del(QStringLiteral("commodity"), { { QStringLiteral("id"), m_rice } })));
        QVERIFY(gone);
        m_store->add(ApplyCommodityDeleted { *gone, m_user->warehouse });
        break;
    }
    case Story::booksAndParties: {
        create(m_parties[0], in, 500, m_banks[0]);
        // Keeps the shared handle and not a copy: switching back later must find this very book
        // with the lists it had.
        const auto first = m_user->activeBook;
        // A new book goes first and becomes the active one; its page loads
        // its parties (none), a party is created and gets an entry.
        const auto book = QCoro::waitFor(locate<BookRepository>()->createBook(
            QStringLiteral("ریال"), QString(), QStringLiteral("دفتر نو")));
        QVERIFY(book);
        m_store->add(ApplyBookAdded { std::make_shared<Book>(*book), m_user });
        QCOMPARE(m_user->activeBook->id, book->id);
        const auto loaded = QCoro::waitFor(locate<AccountPartyRepository>()->fetchBookParties());
        QVERIFY(loaded);
        // The parties page does this when it loads. The list is empty here, so the new party below
        // is the book's first.
        m_store->add(ReplaceAccountParties { *loaded, m_user });
        const auto party = QCoro::waitFor(
            locate<AccountPartyRepository>()->createParty(QStringLiteral("رضا"), QStringLiteral("0913")));
        QVERIFY(party);
        m_store->add(SelectAccountParty { std::make_shared<AccountParty>(*party), m_user });
        create(party->id, out, 300);
        // Compared in the middle as well, while the new book is the active one; the final
        // comparison sees only the first book's lists.
        compareWithAFreshFetch();
        // Back to the first book, whose lists the store kept.
        m_store->add(SwitchActiveBook { first, m_user });
        // Switching has to save the id too, or the next fetch would fill the other book's lists.
        QCOMPARE(m_preferences->readActiveBookId(), first->id);
        create(m_parties[1], out, 120);
        break;
    }
    case Story::commodityEdits: {
        // Rice has no buy price: its stock counts at the sale price, and a
        // new sale price revalues it, below zero too.
        editCommodity(m_rice, 180);
        compareWithAFreshFetch();
        // Takes 12.5 out of a stock of 10, which leaves -2.5. At the new sale price of 95 that
        // counts as -237.5.
        addMovement(m_rice, 12.5, 170, WarehouseIOType::outcome);
        editCommodity(m_rice, 95);
        compareWithAFreshFetch();
        // The 1.25 sold here take the stock from -2.5 to -3.75, and the price of 210 then makes
        // its value -787.5.
        create(m_parties[0], out, 200, std::nullopt, Lines { line(m_rice, "1.25", 160) });
        editCommodity(m_rice, 210);
        // Tea has one: a new sale price leaves its value.
        editCommodity(m_tea, 400);
        // Brings the tea from 10 to -1, so the next edit of its sale price is made on a stock
        // below zero.
        addMovement(m_tea, 11, 120, WarehouseIOType::outcome);
        editCommodity(m_tea, 90);
        compareWithAFreshFetch();
        // A commodity without stock or buy price, then given both.
        const Commodity salt = addCommodity(QStringLiteral("نمک"), 0, std::nullopt, 30);
        editCommodity(salt.id, 35);
        // Goods coming in give the salt both its first stock and its first buy price.
        addMovement(salt.id, 2.75, 25, WarehouseIOType::income);
        // Sent without a sale price, so the 35 set before has to stay.
        editCommodity(salt.id, std::nullopt);
        break;
    }
    case Story::bankTransactionOfAnInvoice: {
        // Its entry goes with it, and the entry's goods come back.
        const auto sale = create(
            m_parties[0], out, 460, m_banks[0], Lines { line(m_tea, "2", 155), line(m_rice, "1.5", 100) });
        // Rice by steps: 10, then 8.5 after the sale of 1.5, then 12.5 with these 4 bought.
        // Deleting the sale's bank transaction gives 14, and deleting the purchase's gives 10
        // again.
        const auto purchase = create(m_parties[1], in, 360, m_banks[1], Lines { line(m_rice, "4", 90) });
        deleteBankTransaction(bankTransactionOf(sale));
        compareWithAFreshFetch();
        deleteBankTransaction(bankTransactionOf(purchase));
        break;
    }
    case Story::commodityWithoutBuyPrice: {
        // Rice by steps: 10, 7 after this sale, 6 once it is edited to 4, 4 after the next sale of
        // 2, and 8 when the first sale is removed.
        const auto sale = create(m_parties[0], out, 480, std::nullopt, Lines { line(m_rice, "3", 160) });
        edit(sale, 680, std::nullopt, Lines { line(m_rice, "4", 170) });
        create(m_parties[1], out, 340, std::nullopt, Lines { line(m_rice, "2", 170) });
        remove(sale);
        break;
    }
    }
    // A failed check inside a helper ends that helper only and lets the story run on. Comparing
    // after that would just add a second failure to the first.
    if (QTest::currentTestFailed())
        return;
    compareWithAFreshFetch();
}

BankTransaction LedgerServiceTest::addBankTransaction(
    const QString &accountId, BankTransactionType direction, qint64 cost)
{
    // The service takes the date as ISO text and the direction as "in" or "out". The cost is
    // passed as given, without the currency step that typed() does for entries.
    const auto added = QCoro::waitFor(locate<BankRepository>()->addBankTransaction(NewBankTransaction {
        accountId, cost, nextDate().toString(Qt::ISODate), QStringLiteral("واریز"), std::nullopt,
        direction == BankTransactionType::income ? QStringLiteral("in") : QStringLiteral("out"),
        QStringLiteral("کارت به کارت") }));
    if (!added) {
        qWarning() << "bank transaction failed" << added.error();
        return {};
    }
    // The event takes the account's own handle from the current user, or null when the id is not
    // among the accounts.
    const auto account
        = std::ranges::find_if(m_user->bankAccounts, [&](const auto &a) { return a->id == accountId; });
    m_store->add(ApplyBankTransactionAdded {
        *added, account != m_user->bankAccounts.cend() ? *account : nullptr, m_user });
    return *added;
}

void LedgerServiceTest::deleteBankTransaction(const BankTransaction &transaction)
{
    // The service finds it by account and id together. Its answer goes to the store, which has to
    // remove the entry that belonged to the transaction, if there was one.
    const auto deleted
        = QCoro::waitFor(locate<BankRepository>()->deleteBankTransaction(transaction.bank, transaction.id));
    QVERIFY2(deleted, qPrintable(deleted.error()));
    m_store->add(ApplyBankTransactionDeleted { m_user, *deleted });
}

WarehouseIO LedgerServiceTest::addMovement(
    const QString &commodityId, double amount, qint64 price, WarehouseIOType type)
{
    // Changes the stock directly, with no entry behind it. An empty id in the returned record
    // means that the call failed.
    const auto movement = WarehouseIO::fromJson(call(m_client->post(QStringLiteral("warehouse/io"),
        QJsonObject { { "commodity", commodityId }, { "amount", amount }, { "price", price },
            { "type", type == WarehouseIOType::income ? "in" : "out" } })));
    if (!movement) {
        qWarning() << "movement failed";
        return {};
    }
    m_store->add(ApplyWarehouseIOAdded { *movement, m_user });
    return *movement;
}

void LedgerServiceTest::deleteMovement(const WarehouseIO &movement)
{
    // The movement is named by its id in the query, and its commodity goes along in the body.
    const auto undone = WarehouseIO::fromJson(call(m_client->del(QStringLiteral("warehouse/io"),
        { { QStringLiteral("id"), movement.id } }, QJsonObject { { "commodity", movement.commodity } })));
    QVERIFY(undone);
    m_store->add(ApplyWarehouseIODeleted { *undone, m_user->warehouse });
}

void LedgerServiceTest::editCommodity(const QString &commodityId, std::optional<qint64> sellPrice)
{
    const auto &commodities = m_user->warehouse->commodities;
    const auto stored
        = std::ranges::find_if(commodities, [&](const auto &c) { return c->id == commodityId; });
    QVERIFY(stored != commodities.cend());
    // Name and unit are sent again as they are stored, so that only the description and, when
    // given, the sale price change.
    const auto edited = Commodity::fromJson(
        call(m_client->patch(QStringLiteral("commodity"), { { QStringLiteral("id"), commodityId } },
            MultipartBody { { "image", QVariant() }, { "name", (*stored)->name }, { "unit", (*stored)->unit },
                { "description", QStringLiteral("ویرایش") },
                { "sellPrice", sellPrice ? QVariant(*sellPrice) : QVariant() } })));
    QVERIFY(edited);
    m_store->add(ApplyCommodityEdited { *edited, m_user->warehouse });
}

Commodity LedgerServiceTest::addCommodity(
    const QString &name, double opening, std::optional<qint64> buyPrice, qint64 sellPrice)
{
    const auto added = Commodity::fromJson(call(m_client->post(QStringLiteral("commodity"),
        MultipartBody { { "image", QVariant() }, { "name", name }, { "description", QVariant() },
            { "unit", QStringLiteral("عدد") }, { "amount", opening }, { "sellPrice", sellPrice },
            { "buyPrice", buyPrice ? QVariant(*buyPrice) : QVariant() } })));
    if (!added) {
        qWarning() << "commodity not added";
        return {};
    }
    // The store gets a record of its own, so the copy returned to the caller stays as it was when
    // the commodity was made.
    m_store->add(ApplyCommodityAdded { std::make_shared<Commodity>(*added), m_user->warehouse });
    return *added;
}

void LedgerServiceTest::deleteCommodity(const QString &commodityId)
{
    // The service's answer carries the commodity as it was last, and the store takes it out of the
    // warehouse by that.
    const auto gone = Commodity::fromJson(
        call(m_client->del(QStringLiteral("commodity"), { { QStringLiteral("id"), commodityId } })));
    QVERIFY(gone);
    m_store->add(ApplyCommodityDeleted { *gone, m_user->warehouse });
}

BankTransaction LedgerServiceTest::bankTransactionOf(const BookTransaction &entry)
{
    // Reads the whole list of the entry's account and looks for the transaction that names the
    // entry. The entry must have a bank; when nothing is found, a warning and an empty record come
    // back.
    const auto listed
        = QCoro::waitFor(locate<BankRepository>()->fetchBankTransactions(entry.bank.value_or(QString())));
    if (listed) {
        for (const auto &t : *listed) {
            if (t->bookTransaction && t->bookTransaction->id == entry.id)
                return *t;
        }
    }
    qWarning() << "no bank transaction of entry" << entry.id;
    return {};
}

UserDataSources LedgerServiceTest::reloadSources(
    const std::shared_ptr<ApiHttpClient> &client, const QString &partiesOf)
{
    UserDataSources sources;
    sources.users = std::make_shared<UserRepositoryImpl>(
        std::make_shared<UserRemoteDataSourceImpl>(client), m_preferences);
    // The book is named from outside, so that a test can point this one fetch at another book
    // while the user and the entries are still fetched properly.
    sources.fetchBookParties = [client, partiesOf] { return fetchParties(client, partiesOf); };
    sources.fetchBookTransactions
        = [repository = locate<BookTransactionRepository>()] { return repository->fetchBookTransactions(); };
    return sources;
}

// A reload after changes made elsewhere brings the whole user as a fresh
// fetch reads it, the active book's parties and entries included.
void LedgerServiceTest::reloadGivesAFreshFetch()
{
    QVERIFY(setUp(BookCurrency::rial));
    // Kept as text before the store is replaced, because the new store's sources are tied to this
    // book.
    const QString bookId = m_user->activeBook->id;
    create(m_parties[0], BookTransActionType::income, 500, m_banks[0]);
    create(m_parties[1], BookTransActionType::outcome, 120);
    // The signed-in user follows the store that reloads, as in the app.
    m_store = std::make_shared<UserDataController>(m_preferences, reloadSources(m_client, bookId));
    m_signedIn->followStore(m_store);
    m_store->add(ReloadUserData {});
    QTRY_VERIFY(m_store->stateAs<UserDataReloaded>());
    const auto &result = m_store->stateAs<UserDataReloaded>()->result;
    QVERIFY(result);
    // A reload has to hand over a new user object, not the old one changed in place. From the next
    // line on the comparison works on the new one.
    QVERIFY(*result != m_user);
    m_user = *result;
    // Shows that the entries really came in, so the comparison below is not between two empty
    // lists.
    QCOMPARE(m_user->activeBook->transactions.size(), 2);
    compareWithAFreshFetch();
}

void LedgerServiceTest::reloadWhenAFetchFails_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("user") << "user";
    QTest::newRow("parties") << "parties";
    QTest::newRow("entries") << "entries";
}

// A failed user fetch fails the reload and leaves the user as it was. A
// failed party or entry fetch does not: the book keeps that list as the
// user record brought it, which is the service's own data too.
void LedgerServiceTest::reloadWhenAFetchFails()
{
    QFETCH(QString, failing);
    QVERIFY(setUp(BookCurrency::rial));
    create(m_parties[0], BookTransActionType::income, 500, m_banks[0]);
    create(m_parties[1], BookTransActionType::outcome, 120);
    const bool userFails = failing == QLatin1String("user");
    // A client without a token: the service turns it away with 401, which makes the user fetch the
    // failing one.
    const auto signedOutClient = std::make_shared<ApiHttpClient>(m_service->baseAddress(), QString());
    // One source is spoiled per row. For "parties" the fetch asks with an id other than the active
    // book's; the "entries" row is handled below by replacing the whole source.
    UserDataSources sources = reloadSources(userFails ? signedOutClient : m_client,
        failing == QLatin1String("parties") ? QStringLiteral("0123456789abcdef01234567")
                                            : m_user->activeBook->id);
    if (failing == QLatin1String("entries"))
        sources.fetchBookTransactions = [] { return failedEntries(); };
    m_store = std::make_shared<UserDataController>(m_preferences, std::move(sources));
    m_signedIn->followStore(m_store);
    // Set up before the event, and expected to count one state: a reload reports its end once,
    // whether it worked or not.
    QSignalSpy states(m_store.get(), &ControllerBase::stateEmitted);
    m_store->add(ReloadUserData {});
    QTRY_COMPARE(states.count(), 1);
    const auto *reloaded = m_store->stateAs<UserDataReloaded>();
    QVERIFY(reloaded);
    if (userFails) {
        QVERIFY(!reloaded->result);
        QCOMPARE(reloaded->result.error().code.value_or(-1), 401);
        QVERIFY(!reloaded->result.error().message.value_or(QString()).isEmpty());
        // Still the same object, not merely an equal one, so nothing on show has changed.
        QCOMPARE(m_signedIn->user(), m_user);
        return;
    }
    QVERIFY(reloaded->result);
    QVERIFY(*reloaded->result != m_user);
    m_user = *reloaded->result;
    // In the "parties" row these can only be the parties that came with the user record itself.
    QCOMPARE(m_user->activeBook->parties.size(), m_parties.size());
    QCOMPARE(m_user->activeBook->transactions.size(), 2);
    compareWithAFreshFetch();
}

void LedgerServiceTest::compareListsWithTheStore()
{
    const UserProfile &user = *m_user;
    QCOMPARE(m_signedIn->user(), m_user);
    // Without an active book the lists on show must be empty, so they are held against an empty
    // list. The reference keeps the temporary alive to the end of the function, and the copied
    // lists still point to the same records.
    const auto &parties = user.activeBook ? user.activeBook->parties : AccountPartyList {};
    const auto &entries = user.activeBook ? user.activeBook->transactions : BookTransactionList {};
    // The cast goes from the item model to the typed side of the same object, since roles and
    // indexes alone could not show that a row is the store's own record.
    QVERIFY(mirrors(*dynamic_cast<RecordSource<Book> *>(m_signedIn->books()), m_signedIn->books()->rowCount(),
        user.books));
    QVERIFY(mirrors(*dynamic_cast<RecordSource<AccountParty> *>(m_signedIn->parties()),
        m_signedIn->parties()->rowCount(), parties));
    QVERIFY(mirrors(*dynamic_cast<RecordSource<BookTransaction> *>(m_signedIn->entries()),
        m_signedIn->entries()->rowCount(), entries));
    QVERIFY(mirrors(*dynamic_cast<RecordSource<BankAccount> *>(m_signedIn->bankAccounts()),
        m_signedIn->bankAccounts()->rowCount(), user.bankAccounts));
    QVERIFY(mirrors(*dynamic_cast<RecordSource<Commodity> *>(m_signedIn->commodities()),
        m_signedIn->commodities()->rowCount(), user.warehouse->commodities));
    // The expected rows are worked out here from the store's entries. Filtering keeps their order,
    // so the model's order is checked as well.
    BookTransactionList ofParty;
    std::ranges::copy_if(entries, std::back_inserter(ofParty),
        [this](const auto &e) { return e->accountParty == m_partyEntries->partyId(); });
    QCOMPARE(m_partyEntries->records(), ofParty);
}

void LedgerServiceTest::compareWithAFreshFetch()
{
    // Done before the fetch, so that a wrong list is reported as such and not as a difference from
    // the service.
    compareListsWithTheStore();
    const UserHandle fresh = fetchUser();
    QVERIFY(fresh);
    const UserProfile &kept = *m_user;

    // Books, and which one is active.
    QCOMPARE(kept.books.size(), fresh->books.size());
    // Compared by id, with an empty one for no book, so that one side having a book and the other
    // none shows up here before the books are read.
    QCOMPARE(kept.activeBook ? kept.activeBook->id : QString(),
        fresh->activeBook ? fresh->activeBook->id : QString());
    QVERIFY(kept.activeBook);
    const Book &keptBook = *kept.activeBook;
    const Book &readBook = *fresh->activeBook;
    QCOMPARE(keptBook.bookCurrency, readBook.bookCurrency);
    QCOMPARE(keptBook.debtSum, readBook.debtSum);
    QCOMPARE(keptBook.claimSum, readBook.claimSum);
    QCOMPARE(keptBook.balance, readBook.balance);
    QCOMPARE(keptBook.status, readBook.status);

    // Parties and their sums.
    QCOMPARE(keptBook.parties.size(), readBook.parties.size());
    // Parties are matched by id, so their order does not count. With equal sizes checked above,
    // finding each fetched party leaves no room for an extra one in the store.
    for (const auto &party : readBook.parties) {
        const auto mine
            = std::ranges::find_if(keptBook.parties, [&](const auto &p) { return p->id == party->id; });
        QVERIFY(mine != keptBook.parties.cend());
        const AccountParty &p = **mine;
        QCOMPARE(p.debtSum, party->debtSum);
        QCOMPARE(p.claimSum, party->claimSum);
        QCOMPARE(p.balance, party->balance);
        QCOMPARE(p.status, party->status);
        QCOMPARE(p.debtSumToman, party->debtSumToman);
        QCOMPARE(p.claimSumToman, party->claimSumToman);
        QCOMPARE(p.balanceToman, party->balanceToman);
    }

    // Entries, in date order (an edited entry stands first in the store
    // until the next new one), with their lines.
    QCOMPARE(keptBook.transactions.size(), readBook.transactions.size());
    // A copy is sorted and the store's own order stays as it was; that order is what the list
    // models are checked against.
    auto keptEntries = keptBook.transactions;
    std::ranges::stable_sort(keptEntries, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
    for (qsizetype i = 0; i < readBook.transactions.size(); ++i) {
        const BookTransaction &k = *keptEntries.at(i);
        const BookTransaction &r = *readBook.transactions.at(i);
        QCOMPARE(k.id, r.id);
        QCOMPARE(k.cost, r.cost);
        QCOMPARE(k.costToman, r.costToman);
        QCOMPARE(k.ioType, r.ioType);
        QCOMPARE(k.accountParty, r.accountParty);
        QCOMPARE(k.book, r.book);
        QCOMPARE(k.bank, r.bank);
        QCOMPARE(k.bankTransaction, r.bankTransaction);
        QCOMPARE(k.date, r.date);
        QCOMPARE(k.description, r.description);
        QCOMPARE(k.haveCommodity, r.haveCommodity);
        QCOMPARE(k.hasCommodities(), r.hasCommodities());
        QCOMPARE(k.commodities.size(), r.commodities.size());
        // Lines are compared by position, so an invoice must keep them in the order the service
        // gives.
        for (qsizetype j = 0; j < r.commodities.size(); ++j) {
            const WarehouseIO &kl = k.commodities.at(j);
            const WarehouseIO &rl = r.commodities.at(j);
            QCOMPARE(kl.id, rl.id);
            QCOMPARE(kl.commodity, rl.commodity);
            QCOMPARE(kl.amount, rl.amount);
            QCOMPARE(kl.price, rl.price);
            QCOMPARE(kl.total, rl.total);
            QCOMPARE(kl.type, rl.type);
        }
    }

    // Bank accounts, their totals and any list a page loaded.
    QCOMPARE(kept.bankBalanceTotal, fresh->bankBalanceTotal);
    QCOMPARE(kept.bankBalanceTotalToman, fresh->bankBalanceTotalToman);
    QCOMPARE(kept.bankAccounts.size(), fresh->bankAccounts.size());
    // Accounts too are compared by position: a wrong order in the store fails at the ids.
    for (qsizetype i = 0; i < fresh->bankAccounts.size(); ++i) {
        const BankAccount &k = *kept.bankAccounts.at(i);
        const BankAccount &r = *fresh->bankAccounts.at(i);
        QCOMPARE(k.id, r.id);
        QCOMPARE(k.balance, r.balance);
        QCOMPARE(k.balanceToman, r.balanceToman);
        // An empty list is taken to mean that no page has loaded this account, so there is nothing
        // to hold against the service.
        if (k.transactions.isEmpty())
            continue;
        auto list = JsonObjectReader::readSharedArray<BankTransaction>(
            call(m_client->get(QStringLiteral("bank/transactions"), { { QStringLiteral("id"), r.id } })));
        QVERIFY(list);
        // Each transaction becomes one line of text made of its id, both amounts and its
        // direction. Sorting both sides leaves the order out of the comparison, and a failure
        // names the first differing row.
        QStringList keptRows, readRows;
        for (const auto &t : k.transactions)
            keptRows << QStringLiteral("%1:%2:%3:%4")
                            .arg(t->id)
                            .arg(t->cost)
                            .arg(t->costToman)
                            .arg(int(t->ioType));
        for (const auto &t : *list)
            readRows << QStringLiteral("%1:%2:%3:%4")
                            .arg(t->id)
                            .arg(t->cost)
                            .arg(t->costToman)
                            .arg(int(t->ioType));
        keptRows.sort();
        readRows.sort();
        QCOMPARE(keptRows, readRows);
    }

    // The warehouse: stock, prices and their Rial copies, and the stock value.
    QCOMPARE(kept.warehouse->commodities.size(), fresh->warehouse->commodities.size());
    for (qsizetype i = 0; i < fresh->warehouse->commodities.size(); ++i) {
        const Commodity &k = *kept.warehouse->commodities.at(i);
        const Commodity &r = *fresh->warehouse->commodities.at(i);
        QCOMPARE(k.id, r.id);
        // Compared with == because QCOMPARE lets doubles that are nearly equal pass. The message
        // prints both to the last digit.
        QVERIFY2(k.amount == r.amount, qPrintable(exactly(k.amount, r.amount)));
        QCOMPARE(k.buyPrice, r.buyPrice);
        QCOMPARE(k.sellPrice, r.sellPrice);
        QCOMPARE(k.buyPriceRial, r.buyPriceRial);
        QCOMPARE(k.sellPriceRial, r.sellPriceRial);
    }
    // To the last bit, not fuzzily: a value moved change by change drifts
    // by what each change leaves behind.
    QVERIFY2(kept.warehouse->stockValue == fresh->warehouse->stockValue,
        qPrintable(exactly(kept.warehouse->stockValue, fresh->warehouse->stockValue)));
    // The warehouse page shows the signed-in user's.
    QVERIFY2(m_signedIn->stockValue() == fresh->warehouse->stockValue,
        qPrintable(exactly(m_signedIn->stockValue(), fresh->warehouse->stockValue)));
}

// Without a book there are no parties or entries to fetch: the reload
// succeeds, and a book made elsewhere comes in with the next one.
void LedgerServiceTest::reloadWithoutABookSucceedsAndFindsABookMadeLater()
{
    // Uses signUp alone, since setUp expects a book. m_partyEntries is therefore never made, and
    // the list comparison that needs it cannot be used here; the test asks the signed-in user
    // directly.
    QVERIFY(signUp({ .password = QStringLiteral("secret-pass"), .books = {} }));
    UserDataSources sources;
    sources.users = locate<UserRepository>();
    // The real repositories from the registry, so the book they ask for comes from the app's own
    // state and not from an id this test hands in.
    sources.fetchBookParties
        = [repository = locate<AccountPartyRepository>()] { return repository->fetchBookParties(); };
    sources.fetchBookTransactions
        = [repository = locate<BookTransactionRepository>()] { return repository->fetchBookTransactions(); };
    m_store = std::make_shared<UserDataController>(m_preferences, std::move(sources));
    m_signedIn = std::make_shared<SignedInUser>(nullptr);
    m_signedIn->followStore(m_store);
    auto user = UserProfile::fromJson(call(m_client->get(QStringLiteral("users"))));
    QVERIFY(user);
    QVERIFY(!user->activeBook);
    m_signedIn->setUser(std::make_shared<UserProfile>(*user));
    // Success and failure are both counted, and the waits below watch the sum. A failed reload
    // then ends the wait at once and is reported by the next line, not by a timeout.
    QSignalSpy reloaded(m_signedIn.get(), &SignedInUser::userDataReloaded);
    QSignalSpy failed(m_signedIn.get(), &SignedInUser::userDataReloadFailed);

    m_signedIn->reloadUserData();
    QTRY_COMPARE(reloaded.count() + failed.count(), 1);
    QCOMPARE(failed.count(), 0);
    QVERIFY(m_signedIn->signedIn());
    QVERIFY(!m_signedIn->hasActiveBook());

    // Made on the service only. Neither the store nor the preferences hear of it before the second
    // reload.
    const QString bookId = m_world->addBook(QStringLiteral("دفتر بیرونی"), BookCurrency::toman).id;
    QVERIFY(!bookId.isEmpty());
    m_signedIn->reloadUserData();
    QTRY_COMPARE(reloaded.count() + failed.count(), 2);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(m_signedIn->activeBookId(), bookId);
    QCOMPARE(m_signedIn->activeBookName(), QStringLiteral("دفتر بیرونی"));
    QCOMPARE(m_signedIn->books()->rowCount(), 1);
    // Nobody chose this book: the reload itself has to make it the active one and save its id.
    QCOMPARE(m_preferences->readActiveBookId(), bookId);
}

// A long mix of the changes a day in the shop makes, drawn from a fixed seed
// so that a failure comes back the same: money entries and invoices made,
// edited and deleted, commodities added, edited (with and without a buy
// price) and deleted, stock moved in and out (below zero too) and movements
// deleted, bank transactions added and deleted (an entry's taking its entry
// and goods with it). After every step the store is what a fresh fetch
// reads.
void LedgerServiceTest::mixedChangesMatchAFreshFetchAfterEachStep()
{
    QVERIFY(setUp(BookCurrency::toman));
    // The account pages have loaded their lists, each holding a deposit
    // that stays: the store adds an entry's bank transaction only to a
    // list a page loaded, which it takes an empty list not to be.
    loadBankLists(m_user);
    for (const QString &account : std::as_const(m_banks))
        QVERIFY(!addBankTransaction(account, BankTransactionType::income, 1000).id.isEmpty());
    // The standard fixes the numbers this generator gives for a seed. An extra draw anywhere, even
    // in a branch that does nothing, shifts all that follow.
    std::mt19937 random(39);
    // A plain remainder and not one of the standard distributions, whose results may differ from
    // one library to another. The bound must be above zero.
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    const auto chance = [&below](int percent) { return below(100) < percent; };
    // The list must not be empty, since the draw would then divide by zero; the steps that may
    // meet an empty list check it first.
    const auto pick = [&below](const auto &list) { return list.at(below(int(list.size()))); };
    // As text, the way a quantity is typed. Twelve is more than the opening stock of 10, so a
    // single sale can go below zero.
    const QStringList quantities { "1", "2", "3", "0.5", "1.25", "2.75", "12" };
    const QList<double> moved { 0.5, 1, 2.33, 3.25, 7, 15 };
    // Only the movements made by the "stock moved" step. Those that belong to invoices are not in
    // here and are undone through their entries.
    QList<WarehouseIO> movements;
    // Only the transactions added by the last step. The two first deposits are left out, so
    // nothing deletes them and neither account's list can become empty.
    QList<BankTransaction> deposits;
    int commoditiesMade = 0;

    // Invoice lines of one or two commodities; the entry's cost is their sum.
    const auto invoiceLines = [&](qint64 &toman) {
        QList<InvoiceLine> lines;
        // One or two lines; the same commodity may be drawn for both. The price is between 20 and
        // 319.
        const int count = 1 + below(2);
        toman = 0;
        for (int i = 0; i < count; ++i) {
            const auto commodity = pick(m_user->warehouse->commodities);
            lines.append(line(commodity->id, pick(quantities), 20 + below(300)));
            // The sum goes back through the parameter and becomes the entry's typed cost, so cost
            // and lines always agree in this test.
            toman += lines.last().total;
        }
        return lines;
    };
    const auto entries = [this](bool withLines) {
        // Splits the active book's entries into invoices and money entries, so that a step edits
        // an entry into one of the same kind.
        BookTransactionList found;
        std::ranges::copy_if(m_user->activeBook->transactions, std::back_inserter(found),
            [withLines](const auto &e) { return e->hasCommodities() == withLines; });
        return found;
    };
    const auto bank = [&]() -> std::optional<QString> {
        return chance(50) ? std::optional(pick(m_banks)) : std::nullopt;
    };
    const auto direction
        = [&] { return chance(50) ? BookTransActionType::income : BookTransActionType::outcome; };

    // Each step works on what the earlier ones left, so a small error in one change has many later
    // comparisons in which to show.
    constexpr int steps = 200;
    for (int step = 0; step < steps; ++step) {
        QString what;
        // Draws 0 to 11. Commodity edits have two of the numbers and so come up twice as often as
        // any other step.
        switch (below(12)) {
        case 0: {
            what = QStringLiteral("money entry");
            QVERIFY(!create(pick(m_parties), direction(), 10 + below(2000), bank()).id.isEmpty());
            break;
        }
        case 1: {
            what = QStringLiteral("invoice");
            qint64 toman = 0;
            const auto lines = invoiceLines(toman);
            QVERIFY(!create(pick(m_parties), direction(), toman, bank(), lines).id.isEmpty());
            break;
        }
        case 2: {
            what = QStringLiteral("money entry edited");
            const auto list = entries(false);
            // With no entry of this kind yet the step changes nothing, and the comparison below
            // still runs.
            if (!list.isEmpty())
                QVERIFY(!edit(*pick(list), 10 + below(2000), bank()).id.isEmpty());
            break;
        }
        case 3: {
            what = QStringLiteral("invoice edited");
            const auto list = entries(true);
            if (list.isEmpty())
                break;
            qint64 toman = 0;
            const auto lines = invoiceLines(toman);
            // The bank is drawn afresh, so an edit may put the invoice on an account, take it off
            // or move it to the other, while all its lines are replaced.
            QVERIFY(!edit(*pick(list), toman, bank(), lines).id.isEmpty());
            break;
        }
        case 4: {
            what = QStringLiteral("entry deleted");
            if (!m_user->activeBook->transactions.isEmpty())
                remove(*pick(m_user->activeBook->transactions));
            break;
        }
        case 5:
        case 6: {
            what = QStringLiteral("commodity edited");
            // Four times in five a new sale price from 10 to 509, otherwise none, which has to
            // leave the old one standing.
            editCommodity(pick(m_user->warehouse->commodities)->id,
                chance(80) ? std::optional<qint64>(10 + below(500)) : std::nullopt);
            break;
        }
        case 7: {
            what = QStringLiteral("stock moved");
            const auto type = chance(50) ? WarehouseIOType::income : WarehouseIOType::outcome;
            const auto movement
                = addMovement(pick(m_user->warehouse->commodities)->id, pick(moved), 10 + below(400), type);
            QVERIFY(!movement.id.isEmpty());
            movements.append(movement);
            break;
        }
        case 8: {
            what = QStringLiteral("stock movement deleted");
            // Taken out of the list as it is used, so that no movement is deleted twice.
            if (!movements.isEmpty())
                deleteMovement(movements.takeAt(below(int(movements.size()))));
            break;
        }
        case 9: {
            what = QStringLiteral("commodity added or deleted");
            const auto &commodities = m_user->warehouse->commodities;
            // Deleting needs more than three commodities and so leaves at least three. The steps
            // that pick one always find something.
            if (commodities.size() > 3 && chance(40)) {
                // Copied before the deletion, because the record it comes from leaves the
                // warehouse and the id is still needed for the next line.
                const QString id = pick(commodities)->id;
                deleteCommodity(id);
                // The movements of a commodity that is gone are forgotten, so that the deleting
                // step cannot choose one of them later.
                movements.removeIf([&id](const WarehouseIO &m) { return m.commodity == id; });
            } else {
                // The counter gives each new commodity a name of its own. Opening stock and buy
                // price are each left out about half of the time, so all four combinations can
                // come up.
                QVERIFY(!addCommodity(QStringLiteral("کالا ") + QString::number(++commoditiesMade),
                    chance(50) ? pick(moved) : 0,
                    chance(50) ? std::optional<qint64>(10 + below(200)) : std::nullopt, 10 + below(300))
                             .id.isEmpty());
            }
            break;
        }
        case 10: {
            what = QStringLiteral("bank transaction of an entry deleted");
            BookTransactionList banked;
            // Gathers invoices as well as money entries, so the deletion may have to bring back
            // goods as well as money.
            std::ranges::copy_if(m_user->activeBook->transactions, std::back_inserter(banked),
                [](const auto &e) { return e->bank.has_value(); });
            if (!banked.isEmpty())
                deleteBankTransaction(bankTransactionOf(*pick(banked)));
            break;
        }
        case 11: {
            what = QStringLiteral("bank transaction");
            if (!deposits.isEmpty() && chance(40)) {
                deleteBankTransaction(deposits.takeAt(below(int(deposits.size()))));
            } else {
                deposits.append(addBankTransaction(pick(m_banks),
                    chance(50) ? BankTransactionType::income : BankTransactionType::outcome,
                    100 + below(5000)));
                QVERIFY(!deposits.last().id.isEmpty());
            }
            break;
        }
        }
        // Skipped when the step itself has failed, as the two sides then differ anyway.
        if (!QTest::currentTestFailed())
            compareWithAFreshFetch();
        // Asked a second time because the comparison may have failed just now. The step's number
        // and name are logged, and the run stops, since the steps after it would build on a wrong
        // state.
        if (QTest::currentTestFailed()) {
            qWarning() << "after step" << step << what;
            return;
        }
    }
}

// No window is opened here, so an application with an event loop and no GUI is enough.
QTEST_GUILESS_MAIN(LedgerServiceTest)
#include "LedgerServiceTest.moc"
