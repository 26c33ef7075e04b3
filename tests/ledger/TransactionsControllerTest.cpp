/*
 * Drives a TransactionsController through its events and recorder calls, and checks the states it
 * emits, the requests it sends and what reaches the store and the local database. Each test, and
 * each data row, gets its own scripted server, preferences, database and controller from init(),
 * and cleanup() takes them down again. Calls to the service go over HTTP to the scripted server,
 * so those tests wait for the states they expect, while sorting, searching and amount refusals are
 * read straight after the call. The list tests compare the search and sort functions with a plain
 * scan of the same entries.
 */
#include "ledger/transactions/TransactionsController.h"

#include "FixedDirectories.h"
#include "LaterCall.h"
#include "RecordIds.h"
#include "ScriptedServer.h"
#include "SmsCredit.h"
#include "StateRecorder.h"
#include "banking/accounts/BankRemoteDataSourceImpl.h"
#include "banking/accounts/BankRepositoryImpl.h"
#include "banking/sms/LocalDatabase.h"
#include "core/format/PersianFormat.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/StoreListModel.h"
#include "core/store/UserDataController.h"
#include "goods/documents/InvoiceDocumentCache.h"
#include "goods/documents/InvoicePdfBuilder.h"
#include "ledger/transactions/BookTransactionRemoteDataSourceImpl.h"
#include "ledger/transactions/BookTransactionRepositoryImpl.h"
#include "ledger/transactions/TransactionListQuery.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// The default answer for a single entry, which init() scripts for create, edit and delete alike.
// Tests rely on its id "t1", its cost of 250 and its "in" direction:
// acceptedChangesReachTheStoreOnce, for example, expects a store sum of 100 to become 350 after a
// create.
const QByteArray entryReply
    = R"({"id":"t1","cost":250,"accountParty":"p1","book":"b1","date":"2024-03-01T10:00:00.000","ioType":"in"})";

// Makes an entry whose party id is "p-" plus its own id, so a test can name one entry's party
// without setting it. With lines, a cost of 500 gives one line of 2 at 25, totalling 50, so the
// line's total is a tenth of the cost. The commodity id "c1" is what the invoice test's commodity
// must carry to be matched.
std::shared_ptr<BookTransaction> entry(const QString &id, qint64 cost, BookTransActionType direction,
    bool lines, const QString &description = {})
{
    auto e = std::make_shared<BookTransaction>();
    e->id = id;
    e->cost = cost;
    e->ioType = direction;
    e->accountParty = QStringLiteral("p-") + id;
    if (lines) {
        WarehouseIO line;
        line.commodity = QStringLiteral("c1");
        line.amount = 2;
        line.price = cost / 20;
        line.total = cost / 10;
        e->commodities = { line };
        e->haveCommodity = true;
    }
    // An empty text leaves the description unset, so this helper can't make an entry with a
    // present but empty one. A test that needs that sets the field itself.
    if (!description.isEmpty())
        e->description = description;
    return e;
}

// Newest first: a receipt, a payment, a sale and a purchase.
BookTransactionList sampleList()
{
    // Two flags make the four kinds: income without lines is a receipt, outcome without lines a
    // payment, outcome with lines a sale and income with lines a purchase. The costs 300, 100, 500
    // and 200 all differ, so a sort by cost has just one right order, and the payment and the sale
    // carry no description.
    return { entry(
                 QStringLiteral("r"), 300, BookTransActionType::income, false, QStringLiteral("نقد فروشگاه")),
        entry(QStringLiteral("p"), 100, BookTransActionType::outcome, false),
        entry(QStringLiteral("s"), 500, BookTransActionType::outcome, true),
        entry(QStringLiteral("u"), 200, BookTransActionType::income, true, QStringLiteral("خرید عمده")) };
}

QString partText(const ScriptedServer::Request &request, const QByteArray &name)
{
    for (const auto &part : request.parts) {
        if (part.name == name)
            return QString::fromUtf8(part.content);
    }
    return QStringLiteral("<none>");
}

} // namespace

// The controller is declared last and so would be destroyed first, before the database,
// preferences, client and server it works with. cleanup() keeps to the same rule by resetting it
// before anything else.
class TransactionsControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void amountRule_data();
    void amountRule();
    void eachChangeTellsItsCallerOnce_data();
    void eachChangeTellsItsCallerOnce();
    void aCallsOutcomeNeverReachesAnotherCaller();
    void sortAndFilter_data();
    void sortAndFilter();
    void equalCostsKeepTheListOrder_data();
    void equalCostsKeepTheListOrder();
    void search_data();
    void search();
    void eachDescriptionIsSearchedOnItsOwn();
    void oneCharacterFindsTheCostsWrittenWithIt();
    void aKeptListAnswersEachQueryAfresh();
    void aListReadAheadAnswersAsOneReadAtOnce_data();
    void aListReadAheadAnswersAsOneReadAtOnce();
    void aResultShowsOnlyWhileItIsTheLatestState_data();
    void aResultShowsOnlyWhileItIsTheLatestState();
    void smsAndBankChecks_data();
    void smsAndBankChecks();
    void entryWithoutLinesIsSharedAsText();
    void invoiceDocumentIsBuiltOnlyWhenMissingOrStale();
    void invoiceBuildFailureEndsTheBusyState();
    void deleteRemovesTheRecordedSmsLink();
    void deleteStaysDoneWhenTheLinkCannotBeRemoved();
    void failedAmountsListLoadEndsTheBusyState();
    void acceptedChangesReachTheStoreOnce_data();
    void acceptedChangesReachTheStoreOnce();
    void createdStateTellsWhetherAnSmsWasAsked_data();
    void createdStateTellsWhetherAnSmsWasAsked();
    void loadedBanksAreShownWithTheStoresRoles();

private:
    // Runs `send` and returns the state kinds in the order they came. `expected` is only the count
    // to wait for: extra states are returned too, and after five seconds a shorter list is, so the
    // caller has to compare the whole list.
    QStringList statesDuring(const std::function<void()> &send, int expected);

    // One folder serves the whole run, so file names in it must differ from test to test. init()
    // numbers them for that.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedServer> m_server;
    std::shared_ptr<ApiHttpClient> m_client;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<LocalDatabase> m_database;
    std::unique_ptr<TransactionsController> m_controller;
};

void TransactionsControllerTest::initTestCase()
{
    // Test mode points QStandardPaths at separate locations, so the run leaves the user's own
    // settings and data alone. Both this and the environment variable have to be set before init()
    // makes the first client and preferences.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QVERIFY(m_dir.isValid());
}

// Runs before each test function and again before each of its data rows. The order matters: the
// server comes before the client that takes its address, the locator is emptied before anything is
// registered, and the controller comes last because it looks up both repositories.
void TransactionsControllerTest::init()
{
    // Counts across the whole run, so the third call uses p3.ini, db3 and docs3. Without the
    // number, a test would find the currency, SMS links or invoice files an earlier one left
    // behind.
    static int run = 0;
    ++run;
    m_server = std::make_unique<ScriptedServer>();
    m_server->script("book/transaction", { 200, entryReply });
    m_preferences
        = QCoro::waitFor(PreferencesStore::load(m_dir.filePath(QStringLiteral("p%1.ini").arg(run))));
    // The active book has the id that the scripted reply carries and that
    // acceptedChangesReachTheStoreOnce gives its book, so an answered entry belongs to the book in
    // use.
    m_preferences->saveActiveBookId(QStringLiteral("b1"));
    m_client = std::make_shared<ApiHttpClient>(QUrl(m_server->baseAddress()), QStringLiteral("tok"));
    auto &locator = ServiceLocator::instance();
    locator.reset();
    locator.registerSingleton<BankRepository>(
        std::make_shared<BankRepositoryImpl>(std::make_shared<BankRemoteDataSourceImpl>(m_client)));
    locator.registerSingleton<BookTransactionRepository>(std::make_shared<BookTransactionRepositoryImpl>(
        std::make_shared<BookTransactionRemoteDataSourceImpl>(m_client), m_preferences));
    m_database = *LocalDatabase::open(m_dir.filePath(QStringLiteral("db%1").arg(run)));
    locator.registerSingleton(m_database);
    const QString documents = m_dir.filePath(QStringLiteral("docs%1").arg(run));
    QVERIFY(QDir().mkpath(documents));
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        QStringLiteral("dirs"), std::make_shared<FixedDirectories>(documents));
    // This session's documents: new for each test.
    m_controller = std::make_unique<TransactionsController>(locate<BankRepository>(),
        locate<BookTransactionRepository>(), nullptr, m_database, std::make_shared<InvoiceDocumentCache>());
}

void TransactionsControllerTest::cleanup()
{
    // The controller goes first, while the things it was built from still exist. The signed-in
    // user and the plugins are reached through static accessors and would carry one test's store,
    // user or folder into the next if they weren't cleared here.
    m_controller.reset();
    SignedInUser::registered()->followStore(nullptr);
    SignedInUser::registered()->setUser(nullptr);
    // The invoice test's builder holds a reference to a counter local to that test. Left in place,
    // a later share would write to a variable that no longer exists.
    setInvoicePdfBuilder({});
    PlatformPlugins::instance().reset();
    ServiceLocator::instance().reset();
    m_database.reset();
    m_client.reset();
    m_server.reset();
}

// The names of the states an event causes, once `expected` have arrived.
QStringList TransactionsControllerTest::statesDuring(const std::function<void()> &send, int expected)
{
    // The recorder has to exist before send() runs: sorts, searches and refusals change the state
    // before add() returns, and a recorder made afterwards would miss them.
    StateRecorder states(*m_controller);
    send();
    // The caller compares the kinds: a shortfall shows there.
    static_cast<void>(QTest::qWaitFor([&] { return states.size() >= expected; }, 5000));
    // Nothing further may follow: a state a call of the event still brought
    // would have come by the end of a call sent after it.
    waitForALaterCall(*m_client);
    return states.kinds();
}

// The controller applies the one amount rule (EntryAmountTest has its
// cases) to a create and an edit, before any call, and sends Rial.
void TransactionsControllerTest::amountRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<bool>("toman");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("cost"); // what is sent

    // An empty amount has two messages: a plain entry is told to enter one, while an entry with
    // lines is told that the amount isn't valid. The first two rows differ only in the invoice
    // flag.
    const QString missing = QStringLiteral("مبلغ را وارد کنید");
    const QString invalid = QStringLiteral("مبلغ معتبر نیست");
    QTest::newRow("empty") << "" << false << false << false << missing << "";
    QTest::newRow("empty invoice amount") << "" << true << false << false << invalid << "";
    QTest::newRow("negative on edit") << "-5" << false << false << true << invalid << "";
    QTest::newRow("grouped with commas") << "1,500" << false << false << false << ""
                                         << "1500";
    QTest::newRow("Persian digits, blanks around") << " ۲۵ " << false << false << false << ""
                                                   << "25";
    // One Toman is ten Rial, so 25 typed in a Toman book is sent as 250. The edit row has Persian
    // digits and a grouping comma as well: ۱,۵۰۰ is read as 1500 and sent as 15000.
    QTest::newRow("Toman book sends Rial") << "25" << false << true << false << ""
                                           << "250";
    QTest::newRow("Toman edit sends Rial") << "۱,۵۰۰" << false << true << true << ""
                                           << "15000";
}

void TransactionsControllerTest::amountRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, invoice);
    QFETCH(bool, toman);
    QFETCH(bool, edit);
    QFETCH(QString, message);
    // The currency is saved after init() has built the controller, so the change has to go by the
    // preference as it stands now, not by one read at construction.
    m_preferences->saveBookCurrency(toman ? BookCurrency::toman : BookCurrency::rial);
    // What marks an invoice is that the list of lines is present, not that it holds any. An empty
    // list is enough to select the invoice message, while no list means a plain entry.
    const std::optional<QList<InvoiceLine>> lines
        = invoice ? std::optional(QList<InvoiceLine> {}) : std::nullopt;

    // An accepted change brings two states, busy and then done, and a refused one brings a single
    // state. Asking for two in the refused case would only spend the full five seconds waiting.
    const QStringList states = statesDuring(
        [&] {
            if (edit)
                m_controller->add(EditTransactionEvent { QStringLiteral("t1"), typed, QStringLiteral("p1"),
                    BookTransActionType::income, std::nullopt, lines, QStringLiteral("d"), std::nullopt,
                    std::nullopt });
            else
                m_controller->add(CreateTransactionEvent { typed, QStringLiteral("p1"), std::nullopt,
                    BookTransActionType::income, std::nullopt, lines, QStringLiteral("d"),
                    QDateTime::currentDateTime(), std::nullopt, std::nullopt });
        },
        message.isEmpty() ? 2 : 1);

    if (!message.isEmpty()) {
        // Refused before any call: no busy state, nothing sent.
        QCOMPARE(states, QStringList { stateKind<TransactionInputErrorState>() });
        QCOMPARE(m_controller->stateAs<TransactionInputErrorState>()->message, message);
        // statesDuring() has sent one more call by now. That call must not show up in this
        // server's record, or this check and the lastRequest() below would be looking at the wrong
        // request.
        QVERIFY(m_server->requests().isEmpty());
        return;
    }
    const QString done = edit ? stateKind<TransactionEditedState>() : stateKind<TransactionCreatedState>();
    QCOMPARE(states, (QStringList { stateKind<TransactionsBusyState>(), done }));
    QTEST(partText(m_server->lastRequest(), "cost"), "cost");
}

void TransactionsControllerTest::eachChangeTellsItsCallerOnce_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status"); // the service's answer
    QTest::addColumn<QString>("message"); // empty: the entry is stored
    QTest::addColumn<QStringList>("states"); // emitted when the caller is told

    // A refusal by the service still ends in the created or edited state, whose result then holds
    // the error. Only an amount refused before the call gives the input error state, and then no
    // busy state comes first.
    const QStringList created = stateKinds<TransactionsBusyState, TransactionCreatedState>();
    const QStringList edited = stateKinds<TransactionsBusyState, TransactionEditedState>();
    const QStringList refused = stateKinds<TransactionInputErrorState>();
    QTest::newRow("create stored") << false << "25" << 200 << "" << created;
    QTest::newRow("create refused by the service") << false << "25" << 400 << "دفتر پیدا نشد" << created;
    QTest::newRow("create refused before any call") << false << "" << 200 << "مبلغ را وارد کنید" << refused;
    QTest::newRow("edit stored") << true << "25" << 200 << "" << edited;
    QTest::newRow("edit refused by the service") << true << "25" << 400 << "دفتر پیدا نشد" << edited;
    // Zero is refused like any other invalid amount and gets the "not valid" message. The
    // "missing" message is for an empty text.
    QTest::newRow("edit refused before any call") << true << "0" << 200 << "مبلغ معتبر نیست" << refused;
}

// A form's call through the controller's recorder face: its outcome comes
// once, after the page's own result state.
void TransactionsControllerTest::eachChangeTellsItsCallerOnce()
{
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QStringList, states);
    // Any status but 200 is answered with a body holding a message, and that text is what the
    // caller should receive as its error. The rows refused before any call never use this script.
    m_server->script(
        "book/transaction", { status, status == 200 ? entryReply : R"({"message":"دفتر پیدا نشد"})" });
    // The cast gives null unless the controller declares the interface to Qt's meta-object system,
    // so inheriting from EntryRecorder alone wouldn't be enough.
    auto *recorder = qobject_cast<EntryRecorder *>(m_controller.get());
    QVERIFY(recorder);
    StateRecorder recorded(*m_controller);
    QList<Result<BookTransaction>> outcomes;
    QStringList statesWhenTold;
    // Copies the states seen so far at the moment the caller is told. If the caller were told
    // before the page's result state, the copy would hold the busy state alone and the comparison
    // below would fail, even though the final list is the same.
    const EntryOutcome outcome = [&](const Result<BookTransaction> &result) {
        outcomes.append(result);
        statesWhenTold = recorded.kinds();
    };
    if (edit) {
        EditedEntry entry;
        entry.transactionId = QStringLiteral("t1");
        entry.amountText = typed;
        entry.partyId = QStringLiteral("p1");
        recorder->editEntry(entry, outcome);
    } else {
        NewEntry entry;
        entry.amountText = typed;
        entry.partyId = QStringLiteral("p1");
        entry.date = QDateTime::currentDateTime();
        recorder->createEntry(entry, outcome);
    }
    QTRY_COMPARE(outcomes.size(), 1);
    QCOMPARE(statesWhenTold, states);
    if (message.isEmpty()) {
        QVERIFY(outcomes.at(0));
        QCOMPARE(outcomes.at(0)->id, QStringLiteral("t1"));
    } else {
        QCOMPARE(outcomes.at(0).error(), message);
    }
    // The controller is idle again and nothing more is told.
    QVERIFY(!m_controller->isBusy());
    QCOMPARE(recorded.kinds(), states);
    QCOMPARE(outcomes.size(), 1);
}

// Two forms' calls (or a form's and the page's) at once through one
// controller: each hears its own outcome only.
void TransactionsControllerTest::aCallsOutcomeNeverReachesAnotherCaller()
{
    auto *recorder = qobject_cast<EntryRecorder *>(m_controller.get());
    QVERIFY(recorder);
    // Holding the answer keeps the first create under way until release(), so everything in
    // between happens while its outcome is still open.
    m_server->hold("book/transaction");
    QList<Result<BookTransaction>> first;
    QList<Result<BookTransaction>> second;
    NewEntry entry;
    entry.amountText = QStringLiteral("25");
    entry.partyId = QStringLiteral("p1");
    entry.date = QDateTime::currentDateTime();
    recorder->createEntry(entry, [&](const Result<BookTransaction> &result) { first.append(result); });
    // Waits until the first request has reached the server. Without this the second call might
    // start before the first was really under way, and the overlap wouldn't be tested.
    QTRY_COMPARE(m_server->requests().size(), 1);

    // Another caller's amount is refused while the first call is under way;
    // the page's load fails as well.
    entry.amountText = QStringLiteral("abc");
    recorder->createEntry(entry, [&](const Result<BookTransaction> &result) { second.append(result); });
    // No waiting here: a refused amount is told to its caller before createEntry() returns, even
    // while another call is busy.
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.at(0).error(), QStringLiteral("مبلغ معتبر نیست"));
    QSignalSpy failed(m_controller.get(), &TransactionsController::failed);
    // The list has its own path, "book/transactions", so it can fail at once while the
    // single-entry path is still held.
    m_server->script("book/transactions", { 500, R"({"message":"فهرست نیامد"})" });
    m_controller->reloadBookTransactions();
    QTRY_COMPARE(failed.size(), 1);
    // By now the shared controller has gone through a refusal and a failed load. If outcomes were
    // matched to whatever state came last, the first caller would already have heard one of them.
    QVERIFY(first.isEmpty());

    m_server->release("book/transaction");
    QTRY_COMPARE(first.size(), 1);
    QVERIFY(first.at(0));
    QCOMPARE(first.at(0)->id, QStringLiteral("t1"));
    QCOMPARE(second.size(), 1);
}

void TransactionsControllerTest::sortAndFilter_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QList<bool>>("flags"); // receipts, payments, sales, purchases
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("label");

    // Nothing ticked and everything ticked both mean no filter. Treating four false flags
    // literally would leave an empty list.
    const QList<bool> none { false, false, false, false };
    const QList<bool> all { true, true, true, true };
    QTest::newRow("nothing ticked shows all")
        << int(ListSortType::newest) << none << QStringList { "r", "p", "s", "u" } << "جدیدترین";
    QTest::newRow("everything ticked shows all")
        << int(ListSortType::oldest) << all << QStringList { "u", "s", "p", "r" } << "قدیمی ترین";
    QTest::newRow("receipts") << int(ListSortType::newest) << QList<bool> { true, false, false, false }
                              << QStringList { "r" } << "جدیدترین";
    QTest::newRow("invoices, oldest") << int(ListSortType::oldest) << QList<bool> { false, false, true, true }
                                      << QStringList { "u", "s" } << "قدیمی ترین";
    QTest::newRow("payments and purchases")
        << int(ListSortType::newest) << QList<bool> { false, true, false, true } << QStringList { "p", "u" }
        << "جدیدترین";
    // Costs are r 300, p 100, s 500 and u 200, so the lowest first gives p, u, r, s. Sorting by
    // date needs no dates: newest is the list as given and oldest is its reverse.
    QTest::newRow("lowest cost") << int(ListSortType::lowestCost) << none
                                 << QStringList { "p", "u", "r", "s" } << "کمترین مبلغ";
    QTest::newRow("highest cost") << int(ListSortType::highestCost) << none
                                  << QStringList { "s", "r", "u", "p" } << "بیشترین مبلغ";
    // The alphabetic choice has no ordering of its own here: the list comes back as given, with an
    // empty label.
    QTest::newRow("alphabetic keeps the order")
        << int(ListSortType::alphabetic) << none << QStringList { "r", "p", "s", "u" } << "";
}

void TransactionsControllerTest::sortAndFilter()
{
    QFETCH(int, sort);
    QFETCH(QList<bool>, flags);
    const BookTransactionList list = sampleList();
    m_controller->add(SortFilterTransactionsEvent {
        ListSortType(sort), flags.at(0), flags.at(1), flags.at(2), flags.at(3), list });
    // The state is read straight after add(), without an event loop, so sorting must stay
    // synchronous for this check to hold.
    const auto *sorted = m_controller->stateAs<TransactionsSortedState>();
    QVERIFY(sorted);
    QTEST(idsOf(sorted->transactions), "ids");
    QTEST(sorted->sortLabel, "label");
    QCOMPARE(int(sorted->sortType), sort);
    QCOMPARE(
        QList<bool>({ sorted->showReceipts, sorted->showPayments, sorted->showSales, sorted->showPurchases }),
        flags);
    // The sort must leave the caller's list alone, since the page goes on to filter from the same
    // list.
    QCOMPARE(idsOf(list), (QStringList { "r", "p", "s", "u" }));
}

void TransactionsControllerTest::equalCostsKeepTheListOrder_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QStringList>("ids");
    // Entries a and c cost 300, b and d cost 200, and the one between costs 250. Within equal
    // costs the list order holds in both directions, so the highest order isn't the lowest
    // reversed: that would give c, a, -, d, b.
    QTest::newRow("lowest") << int(ListSortType::lowestCost) << QStringList { "b", "d", "-", "a", "c" };
    QTest::newRow("highest") << int(ListSortType::highestCost) << QStringList { "a", "c", "-", "b", "d" };
}

void TransactionsControllerTest::equalCostsKeepTheListOrder()
{
    QFETCH(int, sort);
    const auto out = BookTransActionType::outcome;
    const BookTransactionList list { entry(QStringLiteral("a"), 300, out, false),
        entry(QStringLiteral("b"), 200, out, false), entry(QStringLiteral("-"), 250, out, false),
        entry(QStringLiteral("c"), 300, out, false), entry(QStringLiteral("d"), 200, out, false) };
    m_controller->add(SortFilterTransactionsEvent { ListSortType(sort), false, false, false, false, list });
    const auto *sorted = m_controller->stateAs<TransactionsSortedState>();
    QVERIFY(sorted);
    QTEST(idsOf(sorted->transactions), "ids");
}

void TransactionsControllerTest::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("amounts");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("ids");

    const QString searched = stateKind<TransactionsSearchedState>();
    const QString amountsSearched = stateKind<AmountsSearchedState>();
    // A blank query returns the whole list, and on the amounts list it ends in the plain searched
    // state rather than the amounts one. aResultShowsOnlyWhileItIsTheLatestState and the kept-list
    // test read the two states separately, so the difference matters to them too.
    QTest::newRow("blank query") << "  " << false << searched << QStringList { "r", "p", "s", "u" };
    QTest::newRow("blank query, amounts list")
        << "" << true << searched << QStringList { "r", "p", "s", "u" };
    // Costs match on any run of their digits: "00" is in 300, 100, 500 and 200, while ۵۰ is read
    // as 50 and found only in 500.
    QTest::newRow("cost digits") << "00" << false << searched << QStringList { "r", "p", "s", "u" };
    QTest::newRow("Persian digits match the cost") << "۵۰" << false << searched << QStringList { "s" };
    QTest::newRow("one digit") << "۵" << false << searched << QStringList { "s" };
    QTest::newRow("one digit, none") << "9" << false << searched << QStringList {};
    QTest::newRow("description") << "خرید" << false << searched << QStringList { "u" };
    QTest::newRow("party name only on the amounts list") << "علی" << false << searched << QStringList {};
    QTest::newRow("party name") << "علی" << true << amountsSearched << QStringList { "p" };
    // The receipt's description starts with this word and has no blank before it. The leading
    // blank is part of the query, so nothing matches.
    QTest::newRow("query is not trimmed") << " نقد" << false << searched << QStringList {};
}

void TransactionsControllerTest::search()
{
    QFETCH(QString, query);
    QFETCH(bool, amounts);
    const BookTransactionList list = sampleList();
    // "p-p" is the party id entry() gave to the payment "p", so a search for this name on the
    // amounts list finds that entry through its party.
    auto ali = std::make_shared<AccountParty>();
    ali->id = QStringLiteral("p-p");
    ali->name = QStringLiteral("علی رضایی");
    const QStringList states = statesDuring(
        [&] {
            if (amounts)
                m_controller->add(SearchAmountsListEvent { query, list, { ali } });
            else
                m_controller->add(SearchTransactionsEvent { query, list });
        },
        1);
    // Exactly one state, so a search shows no busy state before its result.
    QCOMPARE(states.size(), 1);
    QTEST(states.at(0), "state");
    const auto *searched = m_controller->stateAs<TransactionsSearchedState>();
    const auto *amountsSearched = m_controller->stateAs<AmountsSearchedState>();
    // The state check above returns from the test when the kind is wrong, so one of the two
    // pointers is set by the time they are used here.
    QTEST(idsOf(searched ? searched->transactions : amountsSearched->transactions), "ids");
}

// The descriptions are searched all in one pass: a query finds the entries
// whose own description holds it, as each description searched alone would,
// never one that runs from a description into the next (with none, an empty
// one, or one holding the character that parts them, between).
void TransactionsControllerTest::eachDescriptionIsSearchedOnItsOwn()
{
    const QChar parting(0);
    // Three kinds of gap sit between the texts: a null string, which becomes an entry with no
    // description, an empty but present one, and one with the zero character inside. Each could
    // let a search over joined texts run on into its neighbour or attribute a match to the wrong
    // entry.
    const QStringList descriptions { QStringLiteral("بابت اجاره"), QString(), QStringLiteral("ره ره"),
        QString(QStringLiteral("")), QStringLiteral("x") + parting + QStringLiteral("y"),
        QStringLiteral("اجاره بهمن"), QStringLiteral("ab"), QStringLiteral("cd") };
    BookTransactionList list;
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        // All entries cost 7 and no query below holds a 7, so only the descriptions decide what is
        // found.
        auto made = entry(QString::number(i), 7, BookTransActionType::income, false);
        // A null text is an entry without a description.
        if (!descriptions.at(i).isNull())
            made->description = descriptions.at(i);
        list.append(made);
    }
    // Every piece of each description, and pieces across two neighbours.
    QStringList queries { QStringLiteral("bc"), QStringLiteral("نره"), QStringLiteral("هx"),
        QStringLiteral("yا"), QString(parting), parting + QStringLiteral("y"), QStringLiteral("قهوه") };
    for (const QString &text : descriptions) {
        // Takes every piece of up to four characters: "ab" gives "a", "ab" and "b". The fixed
        // queries cover the joins, such as "bc" from "ab" and "cd", which must find nothing.
        for (qsizetype from = 0; from < text.size(); ++from) {
            for (qsizetype length = 1; from + length <= text.size() && length <= 4; ++length)
                queries << text.mid(from, length);
        }
    }
    const EntryList kept(list);
    for (const QString &query : std::as_const(queries)) {
        // Pieces such as the single blank in "ره ره" are skipped because a blank query returns the
        // whole list, not the entries that contain a blank.
        if (query.trimmed().isEmpty())
            continue;
        QStringList expected;
        for (const auto &e : std::as_const(list)) {
            if (e->description.value_or(QString()).contains(query))
                expected << e->id;
        }
        QCOMPARE(idsOf(searchTransactions(kept, query)), expected);
    }
}

// A query of one digit or a minus, Persian or ASCII, finds the costs
// written with it, as a search of each written cost would.
void TransactionsControllerTest::oneCharacterFindsTheCostsWrittenWithIt()
{
    // 1234567890 holds all ten digits, and 0 checks that a cost of zero still counts as written
    // with a "0". The smallest qint64 has no positive counterpart, so code that negates a cost
    // before taking its digits would overflow on it. The minus finds only the entries at positions
    // 2 and 5.
    const QList<qint64> costs { 0, 7, -7, 1'234'567'890, 100, std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max() };
    BookTransactionList list;
    for (qsizetype i = 0; i < costs.size(); ++i)
        list.append(entry(QString::number(i), costs.at(i), BookTransActionType::income, false));
    const EntryList kept(list);
    QStringList queries { QStringLiteral("-") };
    // The Persian digits follow one another in Unicode, so adding 3 to ۰ gives ۳. Each digit is
    // asked for in both scripts and must find the same entries.
    for (int digit = 0; digit <= 9; ++digit)
        queries << QString::number(digit) << QString(QChar(u'۰' + digit));
    for (const QString &query : std::as_const(queries)) {
        QStringList expected;
        for (const auto &e : std::as_const(list)) {
            if (QString::number(e->cost).contains(toEnglishDigits(query)))
                expected << e->id;
        }
        QCOMPARE(idsOf(searchTransactions(kept, query)), expected);
    }
}

// A page keeps its list, and what the queries read from it, between two
// changes of its book: each query over it still answers from its own
// parties, filters and sort.
void TransactionsControllerTest::aKeptListAnswersEachQueryAfresh()
{
    BookTransactionList list = sampleList();
    // A second payment to the payment's party, at the receipt's cost.
    list.append(entry(QStringLiteral("q"), 300, BookTransActionType::outcome, false));
    // Entries are shared by pointer, so the party is changed before the EntryList is made.
    // Otherwise it would be changing an entry under a list that may already have read it.
    list.constLast()->accountParty = QStringLiteral("p-p");
    const EntryList kept(list);
    const auto party = [](const QString &id, const QString &name) {
        auto made = std::make_shared<AccountParty>();
        made->id = id;
        made->name = name;
        return made;
    };
    const AccountPartyList parties { party(QStringLiteral("p-p"), QStringLiteral("علی رضایی")),
        party(QStringLiteral("p-p"), QStringLiteral("مریم")),
        party(QStringLiteral("p-s"), QStringLiteral("سارا")) };
    const AccountPartyList saraOnly { parties.at(2) };

    struct Step {
        TransactionsEvent event;
        QStringList ids;
    };
    // Costs are r 300, p 100, s 500, u 200 and q 300. Highest first therefore gives s, r, q, u, p,
    // with r before q because the list has them so. The steps switch between parties, searches and
    // filters on purpose: an answer remembered from an earlier step would show up as a wrong list
    // in a later one.
    const QList<Step> steps {
        { SearchAmountsListEvent { QStringLiteral("علی"), kept, parties }, { "p", "q" } },
        // The first of two parties with one id names it.
        { SearchAmountsListEvent { QStringLiteral("مریم"), kept, parties }, {} },
        { SearchAmountsListEvent { QStringLiteral("سارا"), kept, saraOnly }, { "s" } },
        // A party the event does not carry names nothing.
        { SearchAmountsListEvent { QStringLiteral("علی"), kept, saraOnly }, {} },
        { SearchAmountsListEvent { QStringLiteral("۳۰۰"), kept, saraOnly }, { "r", "q" } },
        { SortFilterTransactionsEvent { ListSortType::highestCost, true, true, true, true, kept },
            { "s", "r", "q", "u", "p" } },
        { SortFilterTransactionsEvent { ListSortType::lowestCost, false, true, false, false, kept },
            { "p", "q" } },
        { SortFilterTransactionsEvent { ListSortType::oldest, true, false, true, false, kept },
            { "s", "r" } },
        { SearchTransactionsEvent { QStringLiteral("عمده"), kept }, { "u" } },
    };
    for (const Step &step : steps) {
        m_controller->add(step.event);
        const auto *sorted = m_controller->stateAs<TransactionsSortedState>();
        const auto *searched = m_controller->stateAs<TransactionsSearchedState>();
        const auto *amountsSearched = m_controller->stateAs<AmountsSearchedState>();
        // The controller holds one state at a time, so just one of the three pointers is set. No
        // step has a blank query, so a step on the amounts list ends in the amounts state.
        const EntryResult &result = sorted ? sorted->transactions
            : searched                     ? searched->transactions
                                           : amountsSearched->transactions;
        QCOMPARE(idsOf(result), step.ids);
    }
    QCOMPARE(idsOf(kept.records()), (QStringList { "r", "p", "s", "u", "q" }));
}

void TransactionsControllerTest::aListReadAheadAnswersAsOneReadAtOnce_data()
{
    QTest::addColumn<int>("slices");
    QTest::newRow("nothing read ahead") << 0;
    QTest::newRow("one slice read ahead, the rest by the query") << 1;
    QTest::newRow("two slices read ahead") << 2;
    // The loop below counts up from 0 and never meets -1, so for this row only hasFields() ends
    // it.
    QTest::newRow("all read ahead") << -1;
}

// What a search reads of a long list may be read ahead, a slice at a time,
// before the first query: each query answers as it does over the entries
// themselves, whatever part was read ahead, across the slices' bounds.
void TransactionsControllerTest::aListReadAheadAnswersAsOneReadAtOnce()
{
    QFETCH(int, slices);
    const QStringList names { QStringLiteral("علی"), QStringLiteral("مریم"), QStringLiteral("رضا"),
        QStringLiteral("سارا") };
    AccountPartyList parties;
    for (qsizetype p = 0; p < names.size(); ++p) {
        auto party = std::make_shared<AccountParty>();
        party->id = QStringLiteral("party-%1").arg(p);
        party->name = names.at(p);
        parties.append(party);
    }
    // More rows than two slices read (a slice reads at least a thousand).
    BookTransactionList list;
    for (int i = 0; i < 2'600; ++i) {
        // The periods 3, 4, 5 and 7 share no factor, so direction, description, lines and party
        // fall together in many combinations. Row 9, for example, is income with the rent text, no
        // lines and the third party.
        const auto direction = i % 3 == 0 ? BookTransActionType::income : BookTransActionType::outcome;
        const QString description = i % 4 == 0 ? QString()
            : i % 4 == 1 ? QStringLiteral("اجاره ") + toPersianDigits(QString::number(i))
                         : QStringLiteral("خرید عمده ") + toPersianDigits(QString::number(i));
        // Costs run from 1000 to 5999: row 200 gives 7400 % 5000 = 2400 and so 3400. They are in
        // ASCII digits when written out, while the descriptions hold the row number in Persian
        // digits.
        auto made = entry(QString::number(i), 1'000 + (i * 37) % 5'000, direction, i % 5 == 0, description);
        made->accountParty = parties.at(i % 7 % parties.size())->id;
        list.append(made);
    }
    const EntryList kept(list);
    // With no time allowed, each call reads just its least amount. Two slices of a thousand leave
    // 600 of the 2600 rows unread, so the last part falls to the query. If a slice came to read
    // 1300 rows or more, the two-slice row would end with everything read and fail the check
    // below.
    for (int slice = 0; slice != slices && !kept.hasFields(); ++slice)
        kept.readFieldsAhead(std::chrono::nanoseconds(0));
    QCOMPARE(kept.hasFields(), slices < 0);

    // Goes by the first party with the entry's id and stops there, matching the rule that the
    // first of two parties with one id names it.
    const auto named = [&](const BookTransaction &e, const QString &query) {
        for (const auto &party : std::as_const(parties)) {
            if (party->id == e.accountParty)
                return party->name.contains(query);
        }
        return false;
    };
    // The description is compared with the query as typed, and only the cost with the query in
    // English digits. So ۷ can match either, while "45" can only match a cost.
    const auto ownFields = [](const BookTransaction &e, const QString &query) {
        return e.description.value_or(QString()).contains(query)
            || QString::number(e.cost).contains(toEnglishDigits(query));
    };
    // The longer queries aim at rows near the slice bounds: "اجاره ۱۰" finds row 1001, just past
    // the first thousand, and "عمده ۲۵۹" finds rows such as 2590 and 2599 at the far end. The
    // single letters also occur in party names, and "x" finds nothing.
    for (const QString &query : { QStringLiteral("ر"), QStringLiteral("ی"), QStringLiteral("اجاره ۱۰"),
             QStringLiteral("عمده ۲۵۹"), QStringLiteral("۷"), QStringLiteral("45"), QStringLiteral("x") }) {
        QStringList amounts;
        QStringList own;
        for (const auto &e : std::as_const(list)) {
            if (ownFields(*e, query)) {
                amounts << e->id;
                own << e->id;
            } else if (named(*e, query)) {
                amounts << e->id;
            }
        }
        QCOMPARE(idsOf(searchAmountsList(kept, query, parties)), amounts);
        QCOMPARE(idsOf(searchTransactions(kept, query)), own);
    }
    // The sales alone, which reads each entry's kind.
    QStringList sales;
    for (const auto &e : std::as_const(list)) {
        if (e->hasCommodities() && e->ioType == BookTransActionType::outcome)
            sales << e->id;
    }
    // The flags stand for receipts, payments, sales and purchases. Sales are the rows divisible by
    // 5 but not by 3, starting 5, 10, 20, since those divisible by 3 are income.
    const EntryKindFilter salesOnly { false, false, true, false };
    QCOMPARE(idsOf(sortFilterTransactions(kept, ListSortType::newest, salesOnly)), sales);
    // Whatever was read ahead, the queries have read the rest by now, including in the row that
    // started with nothing.
    QVERIFY(kept.hasFields());
}

void TransactionsControllerTest::aResultShowsOnlyWhileItIsTheLatestState_data()
{
    QTest::addColumn<bool>("sorted"); // else searched
    QTest::addColumn<int>("next"); // 0: a share, 1: an SMS check, 2: a refused amount, 3: a failed load

    for (const bool sorted : { true, false }) {
        const char *result = sorted ? "sorted" : "searched";
        QTest::addRow("%s, then a share", result) << sorted << 0;
        QTest::addRow("%s, then an SMS check", result) << sorted << 1;
        QTest::addRow("%s, then a refused amount", result) << sorted << 2;
        QTest::addRow("%s, then a failed load", result) << sorted << 3;
    }
}

// A filter or a search shows as long as the page says so: the chips follow
// the latest state, and so must the list, or it stays filtered with no sign
// of it.
void TransactionsControllerTest::aResultShowsOnlyWhileItIsTheLatestState()
{
    QFETCH(bool, sorted);
    QFETCH(int, next);
    m_server->script("accountParty/transactions", { 500, R"({"message":"خطای سرور"})" });
    // The credit is needed only for the SMS step, which would otherwise be refused for lack of it.
    // The failing script above serves only the load step.
    signInWithSmsCredit(3);
    BookTransactionListModel model;
    model.setEntries(sampleList());
    m_controller->setModel(&model);

    // Receipts only, or the search that finds the purchase alone.
    if (sorted)
        m_controller->sortFilter(ListSortType::newest, true, false, false, false);
    else
        m_controller->search(QStringLiteral("خرید"));
    // Either way one of the four entries is left: the receipt filter keeps "r" and the search
    // keeps "u". That makes the return to four rows below a real change.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(m_controller->isSortApplied(), sorted);

    QSignalSpy failed(m_controller.get(), &TransactionsController::failed);
    switch (next) {
    case 0:
        // The receipt has no lines, so it is shared as text and needs no invoice builder. Sharing
        // goes through a busy state first, hence the wait, unlike the SMS check and the refused
        // amount below.
        m_controller->shareTransaction(*sampleList().constFirst(), AccountParty {});
        QTRY_VERIFY(m_controller->stateAs<TransactionShareReadyState>());
        break;
    case 1:
        m_controller->checkNotificationSms(QStringLiteral("09120000000"));
        QVERIFY(m_controller->stateAs<SmsAllowedState>());
        break;
    case 2:
        // A fraction is refused as an amount before any call, so the input error is there as soon
        // as add() returns.
        m_controller->add(EditTransactionEvent { EditedEntry { .amountText = QStringLiteral("12.5") }, {} });
        QVERIFY(m_controller->stateAs<TransactionInputErrorState>());
        break;
    default:
        m_controller->loadPartyTransactions(QStringLiteral("p1"));
        QTRY_COMPARE(failed.size(), 1);
        break;
    }
    QVERIFY(!m_controller->isSortApplied());
    // All four rows are back without a new query: leaving the result state is enough to show the
    // whole list again.
    QCOMPARE(model.rowCount(), 4);
    // The next filter still starts from the whole list.
    m_controller->sortFilter(ListSortType::newest, false, true, false, false);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(
        model.data(model.index(0, 0), BookTransactionListModel::EntryIdRole).toString(), QStringLiteral("p"));
}

void TransactionsControllerTest::smsAndBankChecks_data()
{
    QTest::addColumn<int>("event"); // 0: SMS check, 1: use-bank switch
    QTest::addColumn<qint64>("credit");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("accounts");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");

    // The phone is filled in here, so only the missing credit can refuse. The next row has credit
    // and a phone of blanks, which counts as no phone, so each row tests one reason.
    QTest::newRow("no SMS credit")
        << 0 << qint64(0) << "0912" << 0 << stateKind<SmsNotAllowedState>()
        << "اعتبار پیامکی شما برای ارسال پیام کافی نیست برای افزایش اعتبار به پشتیبانی برنامه پیام بدهید";
    QTest::newRow("party without phone")
        << 0 << qint64(3) << "  " << 0 << stateKind<SmsNotAllowedState>()
        << "شماره همراه طرف حساب وارد نشده، ابتدا از قسمت ویرایش طرف حساب شماره همراه را وارد کنید";
    QTest::newRow("allowed") << 0 << qint64(3) << "0912" << 0 << stateKind<SmsAllowedState>() << "";
    QTest::newRow("no bank account") << 1 << qint64(0) << "" << 0 << stateKind<NoBankAccountState>() << "";
    QTest::newRow("bank accounts") << 1 << qint64(0) << "" << 2 << stateKind<UseBankState>() << "";
}

void TransactionsControllerTest::smsAndBankChecks()
{
    QFETCH(int, event);
    QFETCH(qint64, credit);
    QFETCH(QString, phone);
    QFETCH(int, accounts);
    QFETCH(QString, message);
    signInWithSmsCredit(credit);
    // The accounts stay at their defaults because only the number of them decides whether the bank
    // can be switched on.
    BankAccountList list;
    for (int i = 0; i < accounts; ++i)
        list << std::make_shared<BankAccount>();
    if (event == 0)
        m_controller->add(CheckNotificationSmsEvent { phone });
    else
        m_controller->add(UseBankToggleEvent { true, list });
    QTEST(stateKindOf(m_controller->state()), "state");
    // The message column is compared only when the check was refused. The other rows leave it
    // empty.
    if (const auto *refused = m_controller->stateAs<SmsNotAllowedState>())
        QCOMPARE(refused->message, message);
    if (const auto *useBank = m_controller->stateAs<UseBankState>())
        QVERIFY(useBank->useBank);
}

void TransactionsControllerTest::entryWithoutLinesIsSharedAsText()
{
    BookTransaction payment = *entry(QStringLiteral("t"), 1250000, BookTransActionType::outcome, false);
    // The date is shared as this text, so the entry's own date field isn't needed.
    payment.dateText = QStringLiteral("جمعه, ۱ فروردین ۱۴۰۳");
    AccountParty party;
    party.name = QStringLiteral("مریم");
    const QStringList states = statesDuring(
        [&] {
            m_controller->add(ShareTransactionEvent { payment, {}, party });
        },
        2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, TransactionShareReadyState>()));
    const auto *ready = m_controller->stateAs<TransactionShareReadyState>();
    QVERIFY(!ready->pdfFile);
    // The whole text is compared, blanks included. An outcome entry reads as a payment to the
    // party, the cost 1250000 is grouped and written in Persian digits, and a missing description
    // leaves its label with nothing after it.
    QCOMPARE(*ready->shareText,
        QStringLiteral(
            "پرداخت به  (مریم) \n مبلغ :۱,۲۵۰,۰۰۰  ریال \n تاریخ : جمعه, ۱ فروردین ۱۴۰۳ \n توضیحات : "));
}

void TransactionsControllerTest::invoiceDocumentIsBuiltOnlyWhenMissingOrStale()
{
    int builds = 0;
    // Stands in for the real drawing and counts its runs. It has to write a file with some
    // content, because a document that is missing or empty is built again at the next share, and
    // the count would then grow with each one.
    setInvoicePdfBuilder([&builds](InvoicePdfRequest request) -> QCoro::Task<InvoicePdfResult> {
        ++builds;
        const QString path = *invoicePdfPath(request.fileId);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Uses the commodity's name, so the request's lines must already be joined with the
        // commodities the event carries.
        file.write("%PDF " + request.lines.at(0).commodity.name.toUtf8());
        co_return path;
    });
    BookTransaction invoice = *entry(QStringLiteral("inv"), 500, BookTransActionType::outcome, true);
    AccountParty party;
    auto tea = std::make_shared<Commodity>(
        Commodity::makeCommodity(QStringLiteral("c1"), QStringLiteral("چای"), {}, {}, 5, 1, 2));
    // Each share goes busy and then ready with the document's path.
    const auto share = [&]() -> QString {
        const QStringList states = statesDuring(
            [&] {
                m_controller->add(ShareTransactionEvent { invoice, { tea }, party });
            },
            2);
        const auto *ready = m_controller->stateAs<TransactionShareReadyState>();
        // The kinds are compared first because `ready` is null when the share failed, and the
        // order keeps it from being read then. The empty string returned fails the caller's path
        // check.
        if (states != stateKinds<TransactionsBusyState, TransactionShareReadyState>() || !ready->pdfFile)
            return QString();
        return *ready->pdfFile;
    };

    // The file takes its name from the entry's id, so later shares of this entry come back to the
    // same path and a rebuild replaces the file there. The second share below finds an unchanged
    // entry and a filled file, so the count stays at 1.
    const QString path = share();
    QVERIFY(path.endsWith(QStringLiteral("/inv.pdf")));
    QCOMPARE(share(), path);
    QCOMPARE(builds, 1);

    // An edited entry's document is rebuilt, never handed out stale.
    invoice.commodities[0].amount = 3;
    QCOMPARE(share(), path);
    QCOMPARE(builds, 2);

    // So is one that another screen overwrote or left empty.
    QFile(path).resize(0);
    QCOMPARE(share(), path);
    QCOMPARE(builds, 3);
}

void TransactionsControllerTest::invoiceBuildFailureEndsTheBusyState()
{
    // No builder has been set for this test, and the event carries no commodity for the invoice's
    // line. The failure must still follow the busy state with a state of its own that has a
    // message for the user.
    BookTransaction invoice = *entry(QStringLiteral("inv2"), 500, BookTransActionType::outcome, true);
    const QStringList states = statesDuring(
        [&] {
            m_controller->add(ShareTransactionEvent { invoice, {}, AccountParty {} });
        },
        2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, TransactionShareFailedState>()));
    QVERIFY(!m_controller->stateAs<TransactionShareFailedState>()->message.isEmpty());
}

void TransactionsControllerTest::deleteRemovesTheRecordedSmsLink()
{
    // Links an SMS numbered 77 to the entry, the record that a successful delete is expected to
    // take away.
    QVERIFY(m_database->insert(77, QStringLiteral("t1")));
    // What a page hears: the failure's text, or the entry that is gone.
    QSignalSpy failed(m_controller.get(), &TransactionsController::failed);
    QSignalSpy deleted(m_controller.get(), &TransactionsController::transactionDeleted);
    // A refused delete leaves the link alone.
    m_server->script("book/transaction", { 404, R"({"message":"پیدا نشد"})" });
    QStringList states = statesDuring([&] { m_controller->deleteTransaction(QStringLiteral("t1")); }, 2);
    // A refused delete ends in the same state kind as an accepted one. The result inside tells
    // them apart, and the controller turns it into either `failed` or `transactionDeleted`.
    QCOMPARE(states, (stateKinds<TransactionsBusyState, TransactionDeletedState>()));
    QCOMPARE(m_controller->stateAs<TransactionDeletedState>()->result.error(), QStringLiteral("پیدا نشد"));
    QCOMPARE(m_database->whereBookTransactionIdEquals(QStringLiteral("t1"))->size(), 1);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("پیدا نشد"));
    QVERIFY(deleted.isEmpty());
    QVERIFY(!m_controller->isBusy());

    m_server->script("book/transaction", { 200, entryReply });
    states = statesDuring([&] { m_controller->deleteTransaction(QStringLiteral("t1")); }, 2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, TransactionDeletedState>()));
    QVERIFY(m_controller->stateAs<TransactionDeletedState>()->result);
    QVERIFY(m_database->whereBookTransactionIdEquals(QStringLiteral("t1"))->isEmpty());
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.at(0).at(0).value<BookTransaction>().id, QStringLiteral("t1"));
    // Still the one failure from the refused delete: the accepted one added nothing to it.
    QCOMPARE(failed.size(), 1);
}

void TransactionsControllerTest::deleteStaysDoneWhenTheLinkCannotBeRemoved()
{
    QVERIFY(m_database->insert(77, QStringLiteral("t1")));
    // With the database closed, removing the link fails after the service has already deleted the
    // entry. Reporting that as a failed delete would be wrong, as the entry is gone, so the result
    // must still hold it.
    m_database->close();
    const QStringList states
        = statesDuring([&] { m_controller->add(DeleteTransactionEvent { QStringLiteral("t1") }); }, 2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, TransactionDeletedState>()));
    const auto &result = m_controller->stateAs<TransactionDeletedState>()->result;
    QVERIFY(result);
    QCOMPARE(result->id, QStringLiteral("t1"));
}

void TransactionsControllerTest::failedAmountsListLoadEndsTheBusyState()
{
    auto party = std::make_shared<AccountParty>();
    // An HTML body holds no message to show, so the user gets the general "unknown error" text
    // instead of the markup.
    m_server->script("book/transactions", { 500, "<html>down</html>", "text/html" });
    QStringList states
        = statesDuring([&] { m_controller->add(LoadAmountsListEvent { AccountPartyList { party } }); }, 2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, AmountsListLoadFailedState>()));
    QCOMPARE(m_controller->stateAs<AmountsListLoadFailedState>()->message, QStringLiteral("خطای نامشخص"));

    // The same controller loads again after the failure. An empty list of transactions is a
    // success, and the party given in the event comes back with it.
    m_server->script("book/transactions", { 200, "[]" });
    states = statesDuring([&] { m_controller->add(LoadAmountsListEvent { AccountPartyList { party } }); }, 2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, AmountsListLoadedState>()));
    QCOMPARE(m_controller->stateAs<AmountsListLoadedState>()->parties.size(), 1);
}

void TransactionsControllerTest::acceptedChangesReachTheStoreOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<qint64>("storedCost"); // of the entry the store holds
    QTest::addColumn<qint64>("debtSum"); // the book's, after the change
    QTest::addColumn<int>("copies"); // of the service's entry "t1" in the book

    // The service answers every change with "t1", received, 250 Rial.
    QTest::newRow("created") << "create" << qint64(100) << qint64(350) << 1;
    // The old cost must come out before the new one goes in: 100 - 100 + 250 is 250. Adding
    // without taking out would give 350, which is the right sum only for a create.
    QTest::newRow("edited") << "edit" << qint64(100) << qint64(250) << 1;
    // The stored entry has the cost the service answers with, 250, so removing it brings the sum
    // to zero.
    QTest::newRow("deleted") << "delete" << qint64(250) << qint64(0) << 0;
    QTest::newRow("refused") << "refused" << qint64(100) << qint64(100) << 0;
}

// The controller that made the call puts its accepted result in the store,
// once, before the page hears of it; a refusal changes nothing.
void TransactionsControllerTest::acceptedChangesReachTheStoreOnce()
{
    QFETCH(QString, change);
    QFETCH(qint64, storedCost);
    const QDateTime date(QDate(2024, 3, 1), QTime(10, 0));
    auto party = std::make_shared<AccountParty>();
    party->id = QStringLiteral("p1");
    auto stored = std::make_shared<BookTransaction>();
    // For a create or a refusal the stored entry is "t0", so any "t1" found in the book afterwards
    // can only have come from the service's answer.
    stored->id = change == QLatin1String("create") || change == QLatin1String("refused")
        ? QStringLiteral("t0")
        : QStringLiteral("t1");
    stored->cost = storedCost;
    stored->accountParty = party->id;
    stored->ioType = BookTransActionType::income;
    stored->date = date;
    auto book = std::make_shared<Book>();
    book->id = QStringLiteral("b1");
    book->parties = { party };
    book->transactions = { stored };
    // The sum is set by hand and has to equal the stored entry's cost, since the expected sums are
    // worked out from it.
    book->debtSum = storedCost;
    book->recomputeBalance();
    auto user = std::make_shared<UserProfile>();
    user->books = { book };
    user->activeBook = book;
    auto store = std::make_shared<UserDataController>(m_preferences);
    const auto signedInUser = SignedInUser::registered();
    signedInUser->followStore(store);
    signedInUser->setUser(user);
    // Made after sign-in, so it records only what the change itself brings to the store.
    StateRecorder storeStates(*store);
    // What the store held when the page heard of the change.
    qint64 heardAt = -1;
    // Takes the book's sum at the moment the page is told. If the signal came before the store was
    // changed, a create would record 100 here instead of 350. The starting -1 can't be a real sum
    // in these rows, so it shows that no signal came.
    const auto heard = [&] { heardAt = book->debtSum; };
    connect(m_controller.get(), &TransactionsController::transactionCreated, this, heard);
    connect(m_controller.get(), &TransactionsController::transactionEdited, this, heard);
    connect(m_controller.get(), &TransactionsController::transactionDeleted, this, heard);

    if (change == QLatin1String("refused"))
        m_server->script("book/transaction", { 400, R"({"message":"نه"})" });
    StateRecorder states(*m_controller);
    if (change == QLatin1String("create") || change == QLatin1String("refused"))
        m_controller->add(CreateTransactionEvent { QStringLiteral("250"), party->id, std::nullopt,
            BookTransActionType::income, std::nullopt, std::nullopt, QString(), date, std::nullopt,
            std::nullopt });
    else if (change == QLatin1String("edit"))
        m_controller->add(EditTransactionEvent { QStringLiteral("t1"), QStringLiteral("250"), party->id,
            BookTransActionType::income, std::nullopt, std::nullopt, QString(), std::nullopt, std::nullopt });
    else
        m_controller->deleteTransaction(QStringLiteral("t1"));
    // Waits for busy and done, which a refused create gives as well, so the store is examined only
    // after the answer has been handled.
    QTRY_COMPARE(states.size(), 2);

    QTEST(book->debtSum, "debtSum");
    // Counts rather than looks for the entry, so one added twice is caught too.
    QTEST(int(std::ranges::count_if(book->transactions, [](const auto &e) { return e->id == u"t1"; })),
        "copies");
    const QStringList applied = stateKinds<BookTransactionAddedApplied, BookTransactionEditedApplied,
        BookTransactionDeletedApplied>();
    // Counts only the three kinds of applied change, as the store may emit other states along the
    // way. The result must be exactly one, so a page that applied the same change a second time
    // would be noticed.
    const auto applies
        = std::ranges::count_if(storeStates.kinds(), [&](const QString &k) { return applied.contains(k); });
    if (change == QLatin1String("refused")) {
        QCOMPARE(applies, 0);
        QCOMPARE(heardAt, qint64(-1));
    } else {
        QCOMPARE(applies, 1);
        QCOMPARE(heardAt, book->debtSum);
    }
}

void TransactionsControllerTest::createdStateTellsWhetherAnSmsWasAsked_data()
{
    // The choice has three values: not said, no and yes. The first two both have to end as "not
    // sent", so only an explicit yes sets the flag.
    QTest::addColumn<std::optional<bool>>("asked");
    QTest::addColumn<bool>("sent");
    QTest::newRow("not said") << std::optional<bool>() << false;
    QTest::newRow("no") << std::optional(false) << false;
    QTest::newRow("yes") << std::optional(true) << true;
}

void TransactionsControllerTest::createdStateTellsWhetherAnSmsWasAsked()
{
    QFETCH(std::optional<bool>, asked);
    m_controller->add(CreateTransactionEvent { QStringLiteral("250"), QStringLiteral("p1"), std::nullopt,
        BookTransActionType::income, std::nullopt, std::nullopt, QString(), QDateTime::currentDateTime(),
        std::nullopt, asked });
    QTRY_VERIFY(m_controller->stateAs<TransactionCreatedState>());
    QVERIFY(m_controller->stateAs<TransactionCreatedState>()->result);
    // The service's reply says nothing about an SMS, so the flag reflects what the event asked for
    // and isn't proof that a message was delivered.
    QTEST(m_controller->stateAs<TransactionCreatedState>()->notificationSmsSent, "sent");
}

// The edit form's bank menu: the accounts the service sent, by the names the
// store's own bank list uses; a failure empties it and says why.
void TransactionsControllerTest::loadedBanksAreShownWithTheStoresRoles()
{
    StoreListModel *banks = m_controller->banks();
    // Equal role names let the same menu read either list, so a role renamed in one must be
    // renamed in the other.
    QCOMPARE(banks->roleNames(), SignedInUser::registered()->bankAccounts()->roleNames());
    QSignalSpy failed(m_controller.get(), &TransactionsController::failed);
    m_server->script("bank",
        { 200,
            R"([{"id":"a1","name":"ملت","description":"","balance":5000},)"
            R"({"id":"a2","name":"ملی","description":"جاری","balance":70}])" });
    QStringList states = statesDuring([&] { m_controller->loadBanks(); }, 2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, BanksLoadedState>()));
    // Finds the role number by its name, so the checks don't depend on how the roles are numbered.
    const auto role = [banks](int row, const QByteArray &name) {
        return banks->data(banks->index(row), banks->roleNames().key(name));
    };
    QCOMPARE(banks->rowCount(), 2);
    QCOMPARE(role(0, "accountId").toString(), QStringLiteral("a1"));
    QCOMPARE(role(1, "name").toString(), QStringLiteral("ملی"));
    QCOMPARE(role(0, "balance").toLongLong(), qint64(5000));
    QVERIFY(failed.isEmpty());

    // Loading fails after two accounts were shown. The state kind is the same as for a success, so
    // the emptied list and the `failed` signal are what show the difference, and keeping the old
    // rows would offer accounts that were not confirmed.
    m_server->script("bank", { 500, R"({"message":"خطا"})" });
    states = statesDuring([&] { m_controller->loadBanks(); }, 2);
    QCOMPARE(states, (stateKinds<TransactionsBusyState, BanksLoadedState>()));
    QCOMPARE(banks->rowCount(), 0);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("خطا"));
}

// Runs the tests with a core application: the network calls and waits need its event loop, and no
// window is opened. The include after it is needed because the class with Q_OBJECT is declared in
// a source file, so its generated code has to be compiled in here.
QTEST_GUILESS_MAIN(TransactionsControllerTest)
#include "TransactionsControllerTest.moc"
