/*
 * Runs a PartiesController against a started service and compares the states it passes through,
 * the rows of its list model, its signals and its sums. The suite creates one user with a main
 * book, three parties and one entry, and every test function builds its own controller on top of
 * that. Controllers share the preferences, which name the active book, and the signed-in user's
 * store, so before each function the main book is made active and the user read again. What a
 * function writes to the service stays there, which is why some functions work in books of their
 * own.
 */
#include "ledger/parties/PartiesController.h"
#include "FixedClock.h"
#include "LaterCall.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// PartiesController against the reference service: loading the active
// book's parties (found, none, failing), the tutorial gate, creating a
// party, the no-book gate, and the page's list, sums and store reactions.
class PartiesControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void refreshFindsTheBooksParties();
    void refreshOfABookWithoutPartiesSaysSo();
    void withoutABookThereIsNothingToFetch();
    void failingRefreshShowsTheLoadFailure_data();
    void failingRefreshShowsTheLoadFailure();
    void tutorialGateTakesTheFirstLoadOnly();
    void createSendsTrimmedNameAndAsciiPhone_data();
    void createSendsTrimmedNameAndAsciiPhone();
    void createRefusalsAndFailures();
    void newPartyNeedsABook();
    void sortSearchAndPeriodFollowTheLatestState();
    void anEntryAddedResetsThePeriodToTotal();

private:
    // Blocks until the service has answered. A refusal comes back as a default BookTransaction, so
    // callers check that the id is not empty.
    BookTransaction createEntry(
        const QString &partyId, BookTransActionType direction, qint64 amount, QDateTime date);
    // Makes the book active and reads the user again.
    void useBook(const QString &bookId);
    QStringList shownIds(const PartiesController &controller) const;

    // Must stay above m_world, which is built with a reference to it. Members are destroyed in
    // reverse order, so the world goes before the service it refers to.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::shared_ptr<FixedClock> m_clock;
    QString m_bookId;
    QStringList m_partyIds; // in creation order
};

void PartiesControllerTest::initTestCase()
{
    // The service must be up before the world is created on it. A failure in initTestCase keeps Qt
    // Test from running the test functions at all.
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .name = QStringLiteral("کاوه"),
        .books = { { QStringLiteral("دفتر اصلی") } },
        .parties = { { QStringLiteral("آرش") }, { QStringLiteral("بهرام") }, { QStringLiteral("پویا") } } }));
    m_clock = std::make_shared<FixedClock>(QDateTime::currentDateTime());
    // Registered before the first controller is built, as controllers are made only inside the
    // test functions.
    ServiceLocator::instance().registerSingleton<Clock>(m_clock);
    m_bookId = m_world.bookId();
    m_partyIds = m_world.partyIds();
    // Forty days is longer than a month of 31 days, so this entry counts in the total but in
    // neither today nor this month. It also makes party 0 the one updated last, which the order
    // checks rely on.
    QVERIFY(!createEntry(
        m_partyIds.at(0), BookTransActionType::income, 4000, QDateTime::currentDateTime().addDays(-40))
                 .id.isEmpty());
}

// Qt Test calls this before each function and before each data row. It repairs what a function may
// leave behind, such as an empty active book id or a store holding a bare user.
void PartiesControllerTest::init()
{
    useBook(m_bookId);
}

BookTransaction PartiesControllerTest::createEntry(
    const QString &partyId, BookTransActionType direction, qint64 amount, QDateTime date)
{
    BookTransactionInput input;
    input.partyId = partyId;
    input.amount = amount;
    input.dateText = WireDate::write(date);
    input.ioType = toWire(direction);
    const auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    return created.value_or(BookTransaction {});
}

// A QVERIFY that fails in here returns from this helper alone: a test function calling it is
// marked failed but carries on with its next line.
void PartiesControllerTest::useBook(const QString &bookId)
{
    locate<PreferencesStore>()->saveActiveBookId(bookId);
    QVERIFY(m_world.readUser());
}

QStringList PartiesControllerTest::shownIds(const PartiesController &controller) const
{
    QStringList ids;
    const auto *rows = controller.parties();
    // Reads through the role name, as a view's delegate would. QHash::key gives 0 for a name it
    // doesn't find, so a renamed role would quietly read Qt::DisplayRole instead of failing here.
    for (int row = 0; row < rows->rowCount(); ++row)
        ids << rows->data(rows->index(row, 0), rows->roleNames().key("partyId")).toString();
    return ids;
}

void PartiesControllerTest::refreshFindsTheBooksParties()
{
    PartiesController controller;
    // Checks the model's consistency whenever it signals a change, and reports a breach as a
    // failure of this test. Declared after the controller, so it is destroyed before the model it
    // watches.
    QAbstractItemModelTester tester(
        controller.parties(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    StateRecorder states(controller);
    // The user fetch brought the book's parties: the page shows them at once.
    controller.start(false);
    QCOMPARE(states.size(), 0);
    QCOMPARE(controller.parties()->rowCount(), 3);

    controller.loadParties();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 3, 10000);
    QCOMPARE(
        states.kinds(), (stateKinds<PartiesBusyState, PartiesLoadedState, BookTransactionsLoadedState>()));
    // The repository gives the last party the service sent first.
    const auto &loaded = states.as<PartiesLoadedState>(1)->result;
    QVERIFY(loaded);
    QStringList loadedIds;
    for (const auto &p : *loaded)
        loadedIds << p->id;
    QCOMPARE(loadedIds, (QStringList { m_partyIds.at(2), m_partyIds.at(1), m_partyIds.at(0) }));

    // The store holds the loaded list as the active book's, latest update
    // first (the party with an entry was updated last), and the entries.
    const auto user = SignedInUser::registered()->user();
    QCOMPARE(user->activeBook->parties.size(), 3);
    QCOMPARE(user->activeBook->parties.constFirst()->id, m_partyIds.at(0));
    // Compares addresses, not values: the store and the loaded list share the same record. Party 0
    // is last in the loaded list and first in the store's.
    QCOMPARE(user->activeBook->parties.constFirst().get(), loaded->constLast().get());
    QCOMPARE(shownIds(controller).constFirst(), m_partyIds.at(0));
    QCOMPARE(user->activeBook->transactions.size(), 1);
    QCOMPARE(controller.listMessage(), QString());
    QVERIFY(!controller.isBusy());
}

void PartiesControllerTest::refreshOfABookWithoutPartiesSaysSo()
{
    useBook(m_world.addBook(QStringLiteral("دفتر خالی"), BookCurrency::rial).id);
    PartiesController controller;
    StateRecorder states(controller);
    // No loadParties call is needed here. With no parties in the store, start(false) loads by
    // itself; with three in it, as in the test above, it emits no state.
    controller.start(false);
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 3, 10000);
    QVERIFY(states.as<PartiesLoadedState>(1)->result);
    QVERIFY(states.as<PartiesLoadedState>(1)->result->isEmpty());
    QCOMPARE(controller.parties()->rowCount(), 0);
    QCOMPARE(controller.listMessage(), PartiesTexts::noParties);
    QVERIFY(!controller.listPicture());
}

// A user without a book has no parties: the load asks the service nothing
// and succeeds with the empty list.
void PartiesControllerTest::withoutABookThereIsNothingToFetch()
{
    // Clears the preference alone, without reading the user again, so the store still holds the
    // main book. The load follows the preference, and it ends after two states because no entries
    // are fetched.
    locate<PreferencesStore>()->saveActiveBookId(QString());
    PartiesController controller;
    StateRecorder states(controller);
    controller.loadParties();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 10000);
    QCOMPARE(states.kinds(), (stateKinds<PartiesBusyState, PartiesLoadedState>()));
    const auto &result = states.as<PartiesLoadedState>(1)->result;
    QVERIFY(result);
    QVERIFY(result->isEmpty());
    QCOMPARE(controller.listMessage(), PartiesTexts::noParties);
}

void PartiesControllerTest::failingRefreshShowsTheLoadFailure_data()
{
    QTest::addColumn<QString>("bookId");
    QTest::newRow("unknown book") << QStringLiteral("no-such-book");
}

void PartiesControllerTest::failingRefreshShowsTheLoadFailure()
{
    QFETCH(QString, bookId);
    PartiesController controller;
    StateRecorder states(controller);
    // Set directly rather than through useBook, which would read the user again for a book that
    // doesn't exist. The store keeps the main book from init.
    locate<PreferencesStore>()->saveActiveBookId(bookId);
    controller.loadParties();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 10000);
    QCOMPARE(states.kinds(), (stateKinds<PartiesBusyState, PartiesLoadedState>()));
    const auto &result = states.as<PartiesLoadedState>(1)->result;
    QVERIFY(!result);
    QVERIFY(!result.error().isEmpty());
    QCOMPARE(controller.listMessage(), PartiesTexts::loadFailed);
    // No entries are asked for after a failed load, and the store's list stays.
    waitForALaterCall(*locate<ApiHttpClient>());
    QCOMPARE(states.size(), 2);
}

void PartiesControllerTest::tutorialGateTakesTheFirstLoadOnly()
{
    auto preferences = locate<PreferencesStore>();
    // A new user's first book: the tutorial was asked for, the parties'
    // coach marks not yet shown.
    preferences->markDashboardTutorialSeen();
    QVERIFY(!preferences->isMainTutorialSeen());
    PartiesController controller;
    StateRecorder states(controller);
    QSignalSpy tutorial(&controller, &PartiesController::tutorialRequested);
    // The gate answers within the call, so the states are compared without waiting. Asking for the
    // tutorial also marks it seen, which is what lets the second load through.
    controller.loadParties();
    QCOMPARE(states.kinds(), stateKinds<ShowPartiesTutorialState>());
    QCOMPARE(tutorial.size(), 1);
    QVERIFY(preferences->isMainTutorialSeen());
    controller.loadParties();
    // The recorder was not cleared: one tutorial state plus the three of a normal load make four.
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 4, 10000);
    QCOMPARE(states.kinds(),
        (stateKinds<ShowPartiesTutorialState, PartiesBusyState, PartiesLoadedState,
            BookTransactionsLoadedState>()));
}

void PartiesControllerTest::createSendsTrimmedNameAndAsciiPhone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedPhone");
    QTest::newRow("spaces around, persian digits")
        << QStringLiteral("  رضا  ") << QStringLiteral("۰۹۱۲۱۱۱۲۲۳۳") << QStringLiteral("رضا")
        << QStringLiteral("09121112233");
    // Mixes two digit sets, Persian ۹۸ and Arabic ٩١٢. Both become ASCII while the plus and the
    // hyphen stay, giving +98-912.
    QTest::newRow("other signs unchanged") << QStringLiteral("نیما") << QStringLiteral("+۹۸-٩١٢")
                                           << QStringLiteral("نیما") << QStringLiteral("+98-912");
    // QString equality treats null and empty alike, so this row accepts either from the service.
    QTest::newRow("no phone") << QStringLiteral("سینا") << QString() << QStringLiteral("سینا") << QString();
}

void PartiesControllerTest::createSendsTrimmedNameAndAsciiPhone()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, storedName);
    QFETCH(QString, storedPhone);
    // A book of its own keeps the main book's parties as they are; a name
    // of its own, or the service refuses the book.
    static int books = 0;
    // The function runs once per data row, so the counter is static: the three rows get books
    // numbered 1, 2 and 3.
    useBook(m_world.addBook(QStringLiteral("دفتر تازه %1").arg(++books), BookCurrency::rial).id);
    PartiesController controller;
    StateRecorder states(controller);
    QSignalSpy created(&controller, &PartiesController::partyCreated);
    controller.createParty(name, phone);
    // The request has been sent but its answer needs the event loop, which first turns in the wait
    // below. That makes the busy state observable here.
    QCOMPARE(states.kinds(), stateKinds<PartiesBusyState>());
    QVERIFY(controller.isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 10000);
    QCOMPARE(states.kinds(), (stateKinds<PartiesBusyState, PartyCreatedState>()));
    QVERIFY(!controller.isBusy());
    const auto party = created.at(0).at(0).value<AccountParty>();
    QCOMPARE(party.name, storedName);
    QCOMPARE(party.phoneNumber, storedPhone);
    QVERIFY(!party.id.isEmpty());
}

void PartiesControllerTest::createRefusalsAndFailures()
{
    PartiesController controller;
    StateRecorder states(controller);
    QSignalSpy failed(&controller, &PartiesController::failed);
    // Blanks and a tab trim to nothing, so the name is refused before the controller turns busy or
    // asks the service.
    controller.createParty(QStringLiteral("  \t "), QStringLiteral("0912"));
    QCOMPARE(states.kinds(), stateKinds<NewPartyInputErrorState>());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("نام طرف حساب را وارد کنید"));

    // Without an active book the service refuses; its message is shown.
    states.clear();
    locate<PreferencesStore>()->saveActiveBookId(QString());
    controller.createParty(QStringLiteral("رضا"), QString());
    // The states were cleared but the spy was not, so this is its second failure, at index 1,
    // while the recorder counts from 0 again.
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, 10000);
    QCOMPARE(states.kinds(), (stateKinds<PartiesBusyState, PartyCreatedState>()));
    // PartyCreatedState ends a failed creation as well as a successful one; its result tells
    // which.
    QVERIFY(!states.as<PartyCreatedState>(1)->result);
    QCOMPARE(failed.at(1).at(0).toString(), states.as<PartyCreatedState>(1)->result.error());
    QVERIFY(!failed.at(1).at(0).toString().isEmpty());
}

void PartiesControllerTest::newPartyNeedsABook()
{
    PartiesController controller;
    QSignalSpy bookRequired(&controller, &PartiesController::bookRequired);
    QSignalSpy sheet(&controller, &PartiesController::newPartySheetRequested);
    controller.requestNewParty();
    QCOMPARE(controller.stateAs<NewPartyGateState>()->noBook, false);
    QCOMPARE(sheet.size(), 1);
    QCOMPARE(bookRequired.size(), 0);

    // The preference still names the main book, so this shows that the gate looks at the user in
    // the store. The next init puts the real user back.
    SignedInUser::registered()->setUser(std::make_shared<UserProfile>());
    controller.requestNewParty();
    QCOMPARE(controller.stateAs<NewPartyGateState>()->noBook, true);
    QCOMPARE(bookRequired.size(), 1);
    QCOMPARE(sheet.size(), 1);
}

void PartiesControllerTest::sortSearchAndPeriodFollowTheLatestState()
{
    PartiesController controller;
    controller.start(false);
    controller.loadParties();
    // The entries arrive last in a load, so once this state is reached the parties' standings can
    // be filtered.
    QTRY_VERIFY_WITH_TIMEOUT(controller.stateAs<BookTransactionsLoadedState>(), 10000);
    const QStringList page = shownIds(controller);
    QCOMPARE(page.size(), 3);
    QSignalSpy sortChanges(&controller, &PartiesController::sortChanged);

    // The third argument keeps creditors and the fourth debtors. Parties 1 and 2 have no entries,
    // so they drop out here.
    controller.sortFilter(ListSortType::alphabetic, false, true, false);
    // Only the creditor (the party that gave 4000) is left.
    QCOMPARE(shownIds(controller), QStringList { m_partyIds.at(0) });
    QVERIFY(controller.isSortApplied());
    QCOMPARE(controller.sortLabel(), QStringLiteral("حروف الفبا(آ-ی)"));
    QVERIFY(controller.showCreditors());
    // Debtors alone are asked for and nobody owes the user, so the list is empty. A filter without
    // a match shows the picture; a search without one, further down, does not.
    controller.sortFilter(ListSortType::newest, false, false, true);
    QCOMPARE(shownIds(controller), QStringList {});
    QCOMPARE(controller.listMessage(), PartiesTexts::nothingFound);
    QVERIFY(controller.listPicture());

    // The search starts from the page's whole list, not from the filtered one, which is empty at
    // this point.
    controller.search(QStringLiteral("بهر"));
    QCOMPARE(shownIds(controller), QStringList { m_partyIds.at(1) });
    QVERIFY(!controller.isSortApplied());
    // The last sort and flags stay for the sheet.
    QVERIFY(controller.showDebtors());
    controller.search(QStringLiteral("ژ"));
    QCOMPARE(controller.listMessage(), PartiesTexts::nothingFound);
    QVERIFY(!controller.listPicture());

    // A period shows the page's list again and sums its entries.
    controller.summarizePeriod(DateFilter::today);
    QCOMPARE(shownIds(controller), page);
    QCOMPARE(controller.period(), DateFilter::today);
    // The only entry is 40 days old, so today sums to nothing, and a net of zero has the status
    // clear.
    QCOMPARE(controller.net(), 0);
    QCOMPARE(controller.summaryStatus(), BookStatus::clear);
    controller.summarizePeriod(DateFilter::total);
    // Income from a party counts as the user's debt. The net is debt minus claim, 4000 - 0, and a
    // positive net means debtor.
    QCOMPARE(controller.debtLine(), 4000);
    QCOMPARE(controller.claimLine(), 0);
    QCOMPARE(controller.net(), 4000);
    QCOMPARE(controller.summaryStatus(), BookStatus::debtor);
    // A lower bound on purpose: it does not fix which of the six calls since the spy was set emit
    // the signal.
    QVERIFY(sortChanges.size() >= 3);
}

// Leaves a second entry in the main book. Qt Test runs the functions in declaration order, and
// earlier ones count on a single entry and a net of 4000, so this one has to stay last.
void PartiesControllerTest::anEntryAddedResetsThePeriodToTotal()
{
    PartiesController controller;
    controller.start(false);
    // The sum is there before any load, taken from the user that init read, with the total as the
    // starting period.
    QCOMPARE(controller.net(), 4000);
    controller.loadParties();
    QTRY_VERIFY_WITH_TIMEOUT(controller.stateAs<BookTransactionsLoadedState>(), 10000);
    // Brings the net to 0 first, so that the return to the total can be seen.
    controller.summarizePeriod(DateFilter::thisMonth);
    QCOMPARE(controller.net(), 0);
    const BookTransaction paid
        = createEntry(m_partyIds.at(2), BookTransActionType::outcome, 1500, QDateTime::currentDateTime());
    QVERIFY(!paid.id.isEmpty());
    // The checks below follow without a wait, so the controller has to react to the store within
    // this call. The net becomes 4000 - 1500 = 2500.
    SignedInUser::registered()->applyTransactionAdded(paid);
    QCOMPARE(controller.period(), DateFilter::total);
    QCOMPARE(controller.debtLine(), 4000);
    QCOMPARE(controller.claimLine(), 1500);
    QCOMPARE(controller.net(), 2500);
    // The party the entry touched is updated last: first in the page's list.
    QCOMPARE(shownIds(controller).constFirst(), m_partyIds.at(2));
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(PartiesControllerTest)
#include "PartiesControllerTest.moc"
