/*
 * Drives PartyDetailController against a locally started service and checks what it emits, stores
 * and sends. A test usually builds a controller, attaches a StateRecorder before the first call,
 * acts, and then compares the recorded kinds in order. Checks that need no call are read straight
 * after the method returns, while answers from the service are waited for up to ten seconds with
 * the event loop running. The service and the signed-in world are made once and shared, so tests
 * that need a stored party add their own and find it by id. The signed-in user store is also
 * shared, and it is emptied after each test.
 */
#include "ledger/party/PartyDetailController.h"

#include "LaterCall.h"
#include "RecordIds.h"
#include "RecordingUrlOpener.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "core/format/PersianFormat.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "ledger/parties/AccountPartyRemoteDataSourceImpl.h"
#include "ledger/parties/AccountPartyRepositoryImpl.h"
#include "ledger/transactions/TransactionsController.h"

#include <QTcpServer>
#include <QTest>

namespace {

// Records the addresses the page asks the platform to open.
std::shared_ptr<BookTransaction> dated(const QString &id, const QDateTime &date)
{
    // Only the id and the date are filled in, because the period tests select by date and compare
    // by id.
    auto entry = std::make_shared<BookTransaction>();
    entry->id = id;
    entry->date = date;
    return entry;
}

} // namespace

// The party page's controller against the reference service: the edit's
// checks and what reaches the service, delete and the refresh that finds a
// party gone, the notes, and the checks that need no call.
class PartyDetailControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the tests, and cleanup() after each test function, including
    // after each row of a data-driven one.
    void initTestCase();
    void cleanup();
    void editChecksTheFormAndSendsItAsTyped_data();
    void editChecksTheFormAndSendsItAsTyped();
    void refreshFollowsTheServiceAndFindsADeletedParty();
    void refreshWithoutAConnectionEmitsNothing();
    void notesComeNewestFirstAndFollowCreateAndDelete();
    void callAndMessageNeedANumber_data();
    void callAndMessageNeedANumber();
    void thePhoneAddressCannotCarryMore();
    void statementPeriodCountsWholeDays();
    void statementBuildsOnlyTheEntriesOfThePeriod();
    void goodsEntryNeedsGoods();

private:
    // With no argument the builder is empty, which is itself a tested case: a report request then
    // ends in a failed state.
    std::unique_ptr<PartyDetailController> newController(PartyReportBuilder builder = {}) const;
    template <typename S>
    static bool waitFor(const PartyDetailController &controller)
    {
        // Looks only at the controller's current state, so it returns at once if that state is
        // already of kind S and misses one that has since been replaced. Where the same kind can
        // come twice, the tests wait on a count or an id instead. It gives false after ten
        // seconds, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([&] { return controller.stateAs<S>() != nullptr; }, 10000);
    }

    // Declared before m_world, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
};

void PartyDetailControllerTest::initTestCase()
{
    // The service has to be running before the world is created on it.
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .name = QStringLiteral("مینا") }));
}

void PartyDetailControllerTest::cleanup()
{
    // Drops the user that the edit test installs, so its hand-made book does not reach the next
    // test or row.
    SignedInUser::registered()->setUser(nullptr);
}

std::unique_ptr<PartyDetailController> PartyDetailControllerTest::newController(
    PartyReportBuilder builder) const
{
    // The controller gets the same registered user store that the tests fill, which is how an edit
    // can show up in a party object held by the test.
    return std::make_unique<PartyDetailController>(
        locate<AccountPartyRepository>(), std::move(builder), SignedInUser::registered());
}

void PartyDetailControllerTest::editChecksTheFormAndSendsItAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<QString>("storedPhone");

    // The name is checked first.
    QTest::newRow("blank name, short phone") << "   "
                                             << "12345" << PartyDetailTexts::nameMissing << "";
    // One digit short: ten are refused, while the eleven of the next row are accepted and stored
    // as Latin digits.
    QTest::newRow("ten Persian digits") << "رضا"
                                        << "۰۹۱۲۳۴۵۶۷۸" << PartyDetailTexts::phoneInvalid << "";
    QTest::newRow("eleven Persian digits") << "رضا"
                                           << "۰۹۱۲۳۴۵۶۷۸۹"
                                           << ""
                                           << "09123456789";
    // The phone is optional: an empty one is accepted and stored empty.
    QTest::newRow("no phone") << "رضا"
                              << ""
                              << ""
                              << "";
}

void PartyDetailControllerTest::editChecksTheFormAndSendsItAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, refusal);
    QFETCH(QString, storedPhone);
    // Each row adds its own party, so an edit made by one row cannot satisfy another.
    const QString partyId = m_world.addParty(QStringLiteral("قبلی"), QStringLiteral("09120000000")).id;
    QVERIFY(!partyId.isEmpty());
    // The signed-in user's book holds the party as the store has it.
    auto inStore = std::make_shared<AccountParty>();
    inStore->id = partyId;
    inStore->name = QStringLiteral("قبلی");
    auto book = std::make_shared<Book>();
    book->id = m_world.bookId();
    book->parties = { inStore };
    auto user = std::make_shared<UserProfile>();
    user->books = { book };
    // The active book is the same object as the one in the list, so a change to its party is seen
    // through both.
    user->activeBook = book;
    SignedInUser::registered()->setUser(user);
    auto controller = newController();
    StateRecorder states(*controller);

    controller->editParty(partyId, name, phone);
    // There is no wait here: a refusal must be emitted before editParty returns, with no busy
    // state ahead of it, and must leave the stored party as it was.
    if (!refusal.isEmpty()) {
        QCOMPARE(states.kinds(), stateKinds<PartyInputErrorState>());
        QCOMPARE(states.as<PartyInputErrorState>(0)->message, refusal);
        QCOMPARE(inStore->name, QStringLiteral("قبلی"));
        return;
    }
    QVERIFY(waitFor<PartyEditedState>(*controller));
    QCOMPARE(states.kinds(), (stateKinds<PartyBusyState, PartyEditedState>()));
    const auto &result = controller->stateAs<PartyEditedState>()->result;
    // The error may be read only when there is no value, hence the choice inside the message.
    QVERIFY2(result.has_value(), qPrintable(result ? QString() : result.error()));
    QCOMPARE(result->name, name);
    QCOMPARE(result->phoneNumber, storedPhone);
    // The controller put the edit in the store.
    QCOMPARE(inStore->name, name);
    QCOMPARE(inStore->phoneNumber, storedPhone);

    // The service holds the same.
    const auto parties = QCoro::waitFor(locate<AccountPartyRepository>()->fetchBookParties());
    QVERIFY(parties);
    // Searched by id because the shared world also holds the parties of other rows and tests.
    const auto held = std::ranges::find_if(*parties, [&](const auto &p) { return p->id == partyId; });
    QVERIFY(held != parties->cend());
    QCOMPARE((*held)->phoneNumber, storedPhone);
}

void PartyDetailControllerTest::refreshFollowsTheServiceAndFindsADeletedParty()
{
    const QString partyId = m_world.addParty(QStringLiteral("سهیل"), QStringLiteral("09121111111")).id;
    QVERIFY(!partyId.isEmpty());
    AccountParty shown;
    shown.id = partyId;
    shown.name = QStringLiteral("سهیل");

    // An entry made elsewhere changes the party's balance.
    TransactionsController entries;
    // Goes through a separate controller, so the page's controller can learn of the entry only
    // from the service. An outcome of 700 on the new party must come back as a balance of 700 with
    // the status debtor.
    entries.add(CreateTransactionEvent { QStringLiteral("700"), partyId, std::nullopt,
        BookTransActionType::outcome, std::nullopt, std::nullopt, QString(), QDateTime::currentDateTime(),
        std::nullopt, std::nullopt });
    QVERIFY(QTest::qWaitFor([&] { return entries.stateAs<TransactionCreatedState>() != nullptr; }, 10000));

    auto controller = newController();
    StateRecorder states(*controller);
    // A refresh that succeeds emits its result alone; the kinds compared further down show no busy
    // state before it.
    controller->refreshParty(shown);
    QVERIFY(waitFor<PartyRefreshedState>(*controller));
    QCOMPARE(controller->stateAs<PartyRefreshedState>()->party.balance, 700);
    QCOMPARE(controller->stateAs<PartyRefreshedState>()->party.status, AccountPartyStatus::debtor);

    // Deleted here: busy, then the deleted party.
    controller->deleteParty(partyId);
    QVERIFY(waitFor<PartyDeletedState>(*controller));
    const auto &deleted = controller->stateAs<PartyDeletedState>()->result;
    QVERIFY(deleted);
    QCOMPARE(deleted->id, partyId);
    QCOMPARE(states.kinds(), (stateKinds<PartyRefreshedState, PartyBusyState, PartyDeletedState>()));

    // A second delete fails with the service's message.
    controller->deleteParty(partyId);
    // Waits on the count because a PartyDeletedState has already been recorded. Three states exist
    // so far and this deletion adds two, so its answer is at index 4.
    QVERIFY(QTest::qWaitFor([&] { return states.size() == 5; }, 10000));
    QVERIFY(!states.as<PartyDeletedState>(4)->result.has_value());
    QVERIFY(!states.as<PartyDeletedState>(4)->result.error().isEmpty());

    // A page still showing it learns on refresh that the party is gone.
    auto other = newController();
    // The missing party is reported as a successful deletion, not as an error, and carries the id
    // and name that the page passed in.
    other->refreshParty(shown);
    QVERIFY(waitFor<PartyDeletedState>(*other));
    const auto &gone = other->stateAs<PartyDeletedState>()->result;
    QVERIFY(gone);
    QCOMPARE(gone->id, partyId);
    QCOMPARE(gone->name, shown.name);
}

void PartyDetailControllerTest::refreshWithoutAConnectionEmitsNothing()
{
    // A port that was free a moment ago: nothing answers there.
    QTcpServer probe;
    // No port is given, so the system picks a free one. It has to be read before close(), since a
    // server that is not listening reports port 0.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/ac/").arg(probe.serverPort()));
    probe.close();
    // This test has its own client and repository, so the dead address does not affect the located
    // ones used elsewhere.
    auto client = std::make_shared<ApiHttpClient>(closed, QStringLiteral("token"));
    auto repository = std::make_shared<AccountPartyRepositoryImpl>(
        std::make_shared<AccountPartyRemoteDataSourceImpl>(client), locate<PreferencesStore>());
    PartyDetailController controller(repository, {}, SignedInUser::registered());
    StateRecorder states(controller);
    AccountParty shown;
    shown.id = QStringLiteral("p1");

    controller.refreshParty(shown);
    // The notes load answers (with a failure) after the refresh was sent
    // over the same dead address: by then the refresh is over too.
    controller.loadNotes(shown.id);
    QVERIFY(waitFor<NotesLoadedState>(controller));
    waitForALaterCall(*client);
    // The failed refresh leaves no state at all. In particular, an unreachable service is not
    // taken for a deleted party, which would close a page whose party still exists.
    QCOMPARE(states.kinds(), stateKinds<NotesLoadedState>());
}

void PartyDetailControllerTest::notesComeNewestFirstAndFollowCreateAndDelete()
{
    const QString partyId = m_world.addParty(QStringLiteral("نوشین"), QString()).id;
    QVERIFY(!partyId.isEmpty());
    auto controller = newController();
    StateRecorder states(*controller);
    QSignalSpy failures(controller.get(), &PartyDetailController::failed);

    // A text of spaces only is refused at once, with no busy state, so nothing is waited for.
    controller->createNote(QStringLiteral("   "), QDateTime::currentDateTime(), partyId);
    QCOMPARE(states.kinds(), stateKinds<NoteInputErrorState>());
    QCOMPARE(states.as<NoteInputErrorState>(0)->message, PartyDetailTexts::noteTextMissing);

    // Both notes share this date, so their order in the list has to come from the order of
    // creation and not from the date.
    const QDateTime date(QDate(2024, 3, 20), QTime(9, 30));
    for (const QString &text : { QStringLiteral("  اول  "), QStringLiteral("دوم") }) {
        // Each creation adds a busy state and a result. The refusal above is state 0, so the first
        // note gives states 1 and 2 and the second gives 3 and 4.
        const auto before = states.size();
        controller->createNote(text, date, partyId);
        QVERIFY(QTest::qWaitFor([&] { return states.size() == before + 2; }, 10000));
        QVERIFY(states.as<NoteBusyState>(before));
        QVERIFY(states.as<NoteCreatedState>(before + 1)->result);
    }
    // Sent trimmed; the newest first in the page's list.
    QCOMPARE(controller->notes()->notes().constFirst().text, QStringLiteral("دوم"));
    QCOMPARE(controller->notes()->notes().constLast().text, QStringLiteral("اول"));
    // A missing time text becomes an empty string here, so it shows up as a failed comparison.
    QCOMPARE(controller->notes()->notes().constFirst().timeText.value_or(QString()), formatTime(date));

    // A new page loads them in the reverse of the service's order.
    auto page = newController();
    page->loadNotes(partyId);
    QVERIFY(waitFor<NotesLoadedState>(*page));
    QVERIFY(page->hasNotes());
    const auto &loaded = page->stateAs<NotesLoadedState>()->result;
    QVERIFY(loaded);
    QCOMPARE(loaded->size(), 2);
    QCOMPARE(loaded->constFirst().text, QStringLiteral("دوم"));

    // Deleting both empties the list.
    for (const AccountPartyNote &note : *loaded) {
        page->deleteNote(note.id);
        // The id is compared as well, because after the first deletion the controller may still
        // hold a NoteDeletedState that belongs to the other note.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return page->stateAs<NoteDeletedState>() && page->stateAs<NoteDeletedState>()->result
                    && page->stateAs<NoteDeletedState>()->result->id == note.id;
            },
            10000));
    }
    QVERIFY(!page->hasNotes());
    QCOMPARE(page->notes()->rowCount(), 0);
    // This spy watches the first controller only: neither the refused blank note nor the two
    // creations may emit failed.
    QCOMPARE(failures.size(), 0);

    // Notes of a party that is not there: the load's own message.
    page->loadNotes(QStringLiteral("missing"));
    // Attached after the call, so it sees only a failure delivered while wait() runs the event
    // loop; one emitted inside loadNotes would be missed.
    QSignalSpy pageFailures(page.get(), &PartyDetailController::failed);
    QVERIFY(pageFailures.wait(10000));
    QCOMPARE(pageFailures.constFirst().constFirst().toString(), PartyDetailTexts::notesLoadFailed);
}

void PartyDetailControllerTest::callAndMessageNeedANumber_data()
{
    QTest::addColumn<bool>("message");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("expected");

    // The expected kind is stored as text, so one test body can serve all four rows.
    QTest::newRow("call") << false << "09121234567" << stateKind<LaunchCallState>();
    QTest::newRow("call without number") << false << "" << stateKind<NoPartyPhoneState>();
    QTest::newRow("sms") << true << "09121234567" << stateKind<LaunchSmsState>();
    QTest::newRow("sms without number") << true << "" << stateKind<NoPartyPhoneState>();
}

void PartyDetailControllerTest::callAndMessageNeedANumber()
{
    QFETCH(bool, message);
    QFETCH(QString, phone);
    QFETCH(QString, expected);
    auto controller = newController();
    StateRecorder states(*controller);
    if (message)
        controller->messageParty(phone);
    else
        controller->callParty(phone);
    // Exactly one state is allowed, emitted before the call returns: either the launch or the
    // missing number, with no busy state.
    QCOMPARE(states.kinds(), QStringList { expected });
}

void PartyDetailControllerTest::thePhoneAddressCannotCarryMore()
{
    auto opener = std::make_shared<RecordingUrlOpener>();
    PlatformPlugins::instance().registerPlugin<UrlOpener>(QStringLiteral("url opening"), opener);
    QVERIFY(PartyDetailController::openPhoneAddress(QStringLiteral("tel"), QStringLiteral("09121234567")));
    // Parsed as an ordinary address, this text would split into a path, a query and a fragment.
    // All of it has to stay in the path, so that a stored phone number cannot add a message body.
    QVERIFY(PartyDetailController::openPhoneAddress(QStringLiteral("sms"), QStringLiteral("0912?body=x#y")));
    QCOMPARE(opener->opened.size(), 2);
    QCOMPARE(opener->opened.at(0).toString(), QStringLiteral("tel:09121234567"));
    QCOMPARE(opener->opened.at(1).scheme(), QStringLiteral("sms"));
    QCOMPARE(opener->opened.at(1).path(), QStringLiteral("0912?body=x#y"));
    QVERIFY(!opener->opened.at(1).hasQuery());
    QVERIFY(!opener->opened.at(1).hasFragment());
    // Clears the registration so that the recording opener does not stay in place for later tests.
    PlatformPlugins::instance().reset();
}

void PartyDetailControllerTest::statementPeriodCountsWholeDays()
{
    const QDateTime from(QDate(2024, 5, 10), QTime(10, 0));
    const QDateTime to(QDate(2024, 5, 20), QTime(10, 0));
    const BookTransactionList entries {
        dated(QStringLiteral("after-to-by-23h"), to.addSecs(23 * 3600)),
        dated(QStringLiteral("after-to-by-a-day"), to.addDays(1)),
        dated(QStringLiteral("inside"), QDateTime(QDate(2024, 5, 15), QTime(12, 0))),
        dated(QStringLiteral("day-before-11h"), QDateTime(QDate(2024, 5, 9), QTime(11, 0))),
        dated(QStringLiteral("a-day-before"), from.addDays(-1)),
        std::make_shared<BookTransaction>(), // no date
    };
    // An entry counts when it is less than a full day outside either end. With the period from 10
    // May 10:00 to 20 May 10:00, 21 May 09:00 and 9 May 11:00 are kept, being 23 hours outside,
    // while 21 May 10:00 and 9 May 10:00 are exactly 24 hours outside and dropped. An entry
    // without a date is dropped too, and the input order is kept.
    QCOMPARE(idsOf(entriesInReportPeriod(entries, from, to)),
        (QStringList { "after-to-by-23h", "inside", "day-before-11h" }));
}

void PartyDetailControllerTest::statementBuildsOnlyTheEntriesOfThePeriod()
{
    QString builtFor;
    QStringList builtIds;
    // The parameters are taken by value so that the coroutine owns its copies. What it receives
    // goes into the two locals above, which are declared before the controller and so outlive it.
    auto builder = [&](QString name, BookTransactionList entries) -> QCoro::Task<Result<QString>> {
        builtFor = name;
        builtIds = idsOf(entries);
        co_return QStringLiteral("/tmp/statement.pdf");
    };
    auto controller = newController(builder);
    StateRecorder states(*controller);
    AccountParty party;
    party.name = QStringLiteral("آرش");
    BookTransactionListModel list;
    const QDateTime day(QDate(2024, 6, 1), QTime(12, 0));
    list.setEntries({ dated(QStringLiteral("new"), day.addDays(5)), dated(QStringLiteral("old"), day) });

    // A period without entries: no document.
    controller->buildPartyReport(&list, party, day.addDays(20), day.addDays(30));
    QCOMPARE(states.kinds(), (stateKinds<PartyBusyState, EmptyReportRangeState>()));
    QVERIFY(builtFor.isEmpty());

    // From 4 to 7 June: the entry of 6 June is inside, and that of 1 June is more than a day too
    // early even with the day of slack at each end.
    controller->buildPartyReport(&list, party, day.addDays(3), day.addDays(6));
    QVERIFY(waitFor<PartyReportReadyState>(*controller));
    QCOMPARE(controller->stateAs<PartyReportReadyState>()->file, QStringLiteral("/tmp/statement.pdf"));
    QCOMPARE(builtFor, party.name);
    QCOMPARE(builtIds, QStringList { "new" });

    // Without a builder the busy state still ends, with a message.
    auto unbuilt = newController();
    StateRecorder unbuiltStates(*unbuilt);
    // The period is the single moment of the older entry, so it is not empty and the failure can
    // come only from the absent builder.
    unbuilt->buildPartyReport(&list, party, day, day);
    QCOMPARE(unbuiltStates.kinds(), (stateKinds<PartyBusyState, PartyReportFailedState>()));
    QVERIFY(!unbuilt->isBusy());
}

void PartyDetailControllerTest::goodsEntryNeedsGoods()
{
    auto controller = newController();
    StateRecorder states(*controller);
    // An empty goods list is answered at once, and the state keeps the entry type that was asked
    // for.
    controller->add(GoodsEntryEvent { {}, BookTransActionType::outcome });
    QVERIFY(states.as<NoGoodsState>(0));
    QCOMPARE(states.as<NoGoodsState>(0)->type, BookTransActionType::outcome);

    // One item is enough to go on to the invoice, even a default-constructed one. The same
    // controller is used, so this answer is state 1.
    controller->add(GoodsEntryEvent { { std::make_shared<Commodity>() }, BookTransActionType::income });
    QVERIFY(states.as<OpenInvoiceEntryState>(1));
    QCOMPARE(states.as<OpenInvoiceEntryState>(1)->type, BookTransActionType::income);
}

// Creates a QCoreApplication, which supplies the event loop the waits need without requiring a
// display. The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PartyDetailControllerTest)
#include "PartyDetailControllerTest.moc"
