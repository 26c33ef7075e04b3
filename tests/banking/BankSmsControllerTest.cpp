/*
 * Drives the bank-SMS controller through its permission, loading, search, sort and registration
 * steps, and checks the states, signals and stored data that come out. Qt Test runs init() before
 * each test function and each data row, so the tests start from a new folder, inbox, preferences
 * and database. A test first arranges stored senders, fake answers or links, then calls
 * makeController(), and a StateRecorder or QSignalSpy reports only what happens after it was
 * attached. Controllers made within one test share the fixture's preferences and database, which
 * is how memory across openings is checked.
 */
#include "banking/sms/BankSmsController.h"
#include "FakeSmsPlatform.h"
#include "RecordIds.h"
#include "StateRecorder.h"
#include "banking/sms/LocalDatabase.h"
#include "core/preferences/PreferencesStore.h"
#include "core/preferences/TokenVault.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using PermissionAnswer = QMap<int, int>;

namespace {

const QString mellat = u"+98700717"_s;
const QString saderat = u"Saderat"_s;
const QString friendPhone = u"09120000000"_s;

// The balance line carries a second, larger number, so an amount read from this text must come
// from the amount line. For message 12 that means 75000 and not 9000000.
QString deposit(const QString &amount)
{
    return u"بانک ملت\nواریز به حساب 1234\nمبلغ : "_s + amount + u"\nمانده : 9,000,000"_s;
}

// Differs from deposit() on purpose of coverage: no space follows the colon, and a date in Persian
// digits stands after the amount, so neither may disturb the amount that is read.
QString withdrawal(const QString &amount)
{
    return u"بانک صادرات\nبرداشت کارتی\nمبلغ :"_s + amount + u"\n۱۴۰۲/۰۹/۱۲"_s;
}

// Keeps the list's order, so a comparison with its result checks which messages are marked and
// also where they stand. An empty result means that no message carries the mark.
QList<qint64> registeredIds(const QList<BankSms> &messages)
{
    QList<qint64> ids;
    for (const BankSms &sms : messages) {
        if (sms.registered)
            ids.append(sms.smsId);
    }
    return ids;
}

// Only the id is filled in, since the tests identify a recorded link by its entry id.
BookTransaction entry(const QString &id)
{
    BookTransaction transaction;
    transaction.id = id;
    return transaction;
}

} // namespace

// The bank-SMS controller with a fake inbox and fake permissions, real
// preferences and a real local database in a scratch folder.
class BankSmsControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void privacyNoteOnlyOnTheFirstOpening();
    void openingWithPermissionLoads();
    void readRequestFollowsThePermission_data();
    void readRequestFollowsThePermission();
    void withoutPlatformServicesReadingSaysItCannot();
    void loadOffersSendersThenKeepsTheChosenOnes();
    void storedLinksMarkTheirMessages();
    void failedLoadLeavesNothingWaiting_data();
    void failedLoadLeavesNothingWaiting();
    void recordingMarksEveryListAndSurvivesARestart();
    void recordingFailuresAreSilent();
    void shownListFollowsSearchAndSort();
    void tappingACardOffersTheChooserOnce();

private:
    std::unique_ptr<BankSmsController> makeController();
    // Loads with the inbox as set up and waits for the load's last state.
    void loadAndWait(BankSmsController &controller);

    // Holds the token, preferences and database files. QTemporaryDir deletes the folder when it is
    // destroyed, so it has to outlive the objects that use those files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeSmsPlatform> m_platform;
    std::shared_ptr<PreferencesStore> m_preferences;
    // Shared with the controllers, and replaced by a newly opened instance in the restart test. A
    // controller made before that keeps the old one.
    std::shared_ptr<LocalDatabase> m_database;
};

void BankSmsControllerTest::init()
{
    // The folder comes first because the paths of the vault, the preferences and the database are
    // built from it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_platform = std::make_unique<FakeSmsPlatform>();
    auto vault = std::make_shared<OwnerOnlyFileVault>(m_dir->filePath(u"token"_s));
    // Loading is a coroutine. waitFor() runs it to its end here, so the tests can use the
    // preferences without waiting themselves.
    m_preferences = QCoro::waitFor(PreferencesStore::load(m_dir->filePath(u"prefs.ini"_s), vault));
    // The result must be checked before it is dereferenced. QVERIFY returns from init() on
    // failure, and Qt Test then does not run the test function.
    auto database = LocalDatabase::open(m_dir->path());
    QVERIFY(database);
    m_database = *database;

    // Sent, then received, then unsent; two senders of notices, one friend.
    auto &inbox = *m_platform->inbox;
    inbox.sent = { FakeSmsInbox::message(1, friendPhone, u"سلام"_s) };
    // Message 13 has an amount and a deposit word but comes from a friend, so it checks that such
    // wording alone does not make a notice. Each of the two notice senders has two messages,
    // counting the draft, which lets the tests tell one row per sender from one row per message.
    inbox.inbox = { FakeSmsInbox::message(10, mellat, deposit(u"1,500,000"_s)),
        FakeSmsInbox::message(11, saderat, withdrawal(u"250,000"_s)),
        FakeSmsInbox::message(12, mellat, deposit(u"75,000"_s)),
        FakeSmsInbox::message(13, friendPhone, u"مبلغ: 5 واریز شد"_s) };
    inbox.draft = { FakeSmsInbox::message(20, saderat, withdrawal(u"9,000"_s)) };
}

void BankSmsControllerTest::cleanup()
{
    // The database and preferences are let go before the folder that holds their files is removed.
    m_platform.reset();
    m_database.reset();
    m_preferences.reset();
    m_dir.reset();
}

std::unique_ptr<BankSmsController> BankSmsControllerTest::makeController()
{
    return std::make_unique<BankSmsController>(m_preferences, m_database, nullptr);
}

void BankSmsControllerTest::loadAndWait(BankSmsController &controller)
{
    // The wait works only if load() has turned busy on before it returns; otherwise the condition
    // would hold at once. On a timeout QTRY_VERIFY leaves just this helper, so the calling test
    // goes on to its own state checks.
    controller.load();
    QTRY_VERIFY(!controller.isBusy());
}

void BankSmsControllerTest::privacyNoteOnlyOnTheFirstOpening()
{
    // The second round makes a new controller over the same fixture, so what stops the note must
    // have been remembered outside the first controller. In that round open() yields no state at
    // all.
    for (const bool first : { true, false }) {
        auto controller = makeController();
        StateRecorder recorder(*controller);
        QSignalSpy note(controller.get(), &BankSmsController::privacyNoteDue);
        controller->open();
        // Denied: the check answers and nothing more comes.
        QCOMPARE(recorder.kinds(), first ? stateKinds<SmsPrivacyNoteDue>() : QStringList {});
        QCOMPARE(note.size(), first ? 1 : 0);
        QVERIFY(!controller->listShown());
    }
}

void BankSmsControllerTest::openingWithPermissionLoads()
{
    // The status has to be set before open(), which looks it up. No sender is stored yet, so the
    // load it starts ends by asking for senders instead of showing a list.
    m_platform->permissions->status = RuntimePermissions::granted;
    auto controller = makeController();
    StateRecorder recorder(*controller);
    controller->open();
    QTRY_COMPARE(recorder.kinds(),
        (stateKinds<SmsPrivacyNoteDue, SmsPermissionGranted, BankSmsLoading, SmsSendersNeeded>()));
    QVERIFY(!controller->isBusy());
}

void BankSmsControllerTest::readRequestFollowsThePermission_data()
{
    QTest::addColumn<PermissionAnswer>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("blocked");
    // The info message the page shows, if any.
    QTest::addColumn<QString>("message");

    // The key under which the answer map holds the status for reading messages. The rows vary the
    // status beside it: 0 denies, 1 grants and 4 blocks for good.
    const int sms = RuntimePermissions::smsPermission;
    const QString needed = u"برای ثبت پیامک ها دسترسی به sms ضروری است"_s;
    QTest::newRow("denied") << PermissionAnswer { { sms, 0 } } << false << stateKinds<SmsPermissionDenied>()
                            << false << needed;
    // The answer speaks of permission 7 only. A missing entry for messages is treated like a
    // denial, even though the other permission was granted.
    QTest::newRow("not in the answer")
        << PermissionAnswer { { 7, 1 } } << false << stateKinds<SmsPermissionDenied>() << false << needed;
    QTest::newRow("granted") << PermissionAnswer { { sms, 1 } } << false
                             << stateKinds<SmsPermissionGranted, BankSmsLoading, SmsSendersNeeded>() << false
                             << QString();
    // The message column stays empty because this case speaks through a toast, not through
    // infoMessage.
    QTest::newRow("permanently denied") << PermissionAnswer { { sms, 4 } } << false
                                        << stateKinds<SmsPermissionBlocked>() << true << QString();
    // These statuses cause no state, no message and no toast, so the controller stays as it was.
    for (const int other : { 2, 3, 5 })
        QTest::addRow("status %d", other)
            << PermissionAnswer { { sms, other } } << false << QStringList {} << false << QString();
    // Asking failed: the user hears that this device cannot read messages.
    QTest::newRow("failed call")
        << PermissionAnswer {} << true << stateKinds<SmsReadingUnavailable>() << false
        << u"خواندن پیامک در این دستگاه امکان‌پذیر نیست"_s;
}

void BankSmsControllerTest::readRequestFollowsThePermission()
{
    // The alias matters here: the comma in QMap<int, int> would be read by the QFETCH macro as the
    // end of its first argument.
    QFETCH(PermissionAnswer, answer);
    QFETCH(bool, fails);
    QFETCH(QStringList, kinds);
    QFETCH(bool, blocked);
    QFETCH(QString, message);

    m_platform->permissions->answer = answer;
    m_platform->permissions->requestFails = fails;
    auto controller = makeController();
    StateRecorder recorder(*controller);
    QSignalSpy info(controller.get(), &BankSmsController::infoMessage);
    controller->readSms();
    // The request may finish after readSms() returns, so the comparison is retried until the full
    // sequence has arrived. The granted row goes on through loading to the request for senders.
    QTRY_COMPARE(recorder.kinds(), kinds);
    QCOMPARE(info.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(info.at(0).at(0).toString(), message);
    // Holds for the granted row too, since no sender has been chosen and the load stops before a
    // list.
    QVERIFY(!controller->listShown());
    // Blocked: the toast says so and the app's settings open.
    QCOMPARE(m_platform->permissions->settingsOpened, blocked ? 1 : 0);
    QCOMPARE(m_platform->toast->shown.size(), blocked ? 1 : 0);
    if (blocked) {
        const QVariantMap toast = m_platform->toast->shown.constFirst();
        QCOMPARE(toast.value(u"msg"_s).toString(), u"دسترسی به sms را فعال کنید"_s);
        QCOMPARE(toast.value(u"gravity"_s).toString(), u"center"_s);
        QCOMPARE(toast.value(u"length"_s).toString(), u"long"_s);
        // Compared as a 64-bit number because 0xFF092A5A is 4278790746, more than a signed 32-bit
        // int can hold.
        QCOMPARE(toast.value(u"bgcolor"_s).toLongLong(), 0xFF092A5A);
        QCOMPARE(toast.value(u"fontSize"_s).toInt(), 16);
    }
}

void BankSmsControllerTest::withoutPlatformServicesReadingSaysItCannot()
{
    // The services are dropped before the controller is made, so it never meets the fakes that
    // init() set up.
    PlatformPlugins::instance().reset();
    auto controller = makeController();
    StateRecorder recorder(*controller);
    QSignalSpy info(controller.get(), &BankSmsController::infoMessage);
    // Opening asks nothing of the user, so it says nothing more.
    controller->open();
    QCOMPARE(recorder.kinds(), stateKinds<SmsPrivacyNoteDue>());
    QVERIFY(info.isEmpty());
    controller->readSms();
    // The recorder still holds the state from open(), so readSms() added exactly one. No retry is
    // used: without services the answer is there when the call returns.
    QCOMPARE(recorder.kinds(), (stateKinds<SmsPrivacyNoteDue, SmsReadingUnavailable>()));
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.at(0).at(0).toString(),
        u"خواندن پیامک در این دستگاه امکان‌پذیر نیست"_s);
    QVERIFY(!controller->listShown());
    QVERIFY(!controller->isBusy());
}

void BankSmsControllerTest::loadOffersSendersThenKeepsTheChosenOnes()
{
    auto controller = makeController();
    StateRecorder recorder(*controller);
    QSignalSpy sheet(controller.get(), &BankSmsController::sendersSheetRequested);
    loadAndWait(*controller);
    // Entry 0 is the loading state, so the request for senders is entry 1. The pointer is checked
    // before its messages are read.
    const auto *needed = recorder.as<SmsSendersNeeded>(1);
    QVERIFY(needed);
    // Every notice in the inbox's order, none marked; the friend's are no notices.
    QCOMPARE(idsOf(needed->messages), (QList<qint64> { 10, 11, 12, 20 }));
    QCOMPARE(registeredIds(needed->messages), QList<qint64> {});
    QCOMPARE(sheet.size(), 1);

    // The sheet offers one row per sender; nothing ticked sends nothing.
    QCOMPARE(idsOf(controller->senders()->messages()), (QList<qint64> { 10, 11 }));
    // Attached after the load, so the one message counted below comes from submitSenders().
    QSignalSpy info(controller.get(), &BankSmsController::infoMessage);
    QVERIFY(!controller->submitSenders());
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.at(0).at(0).toString(), u"شماره ای انتخاب نشده"_s);
    // A refused submission must not write an empty choice over the stored one.
    QVERIFY(m_preferences->readSelectedNumbers().isEmpty());

    // Row 0 stands for the sender of message 10 and row 1 for that of message 11. Ticking and
    // unticking row 1 leaves only the first sender, which shows that a tick can be taken back.
    controller->tickSender(0, true);
    controller->tickSender(1, true);
    controller->tickSender(1, false);
    QVERIFY(controller->submitSenders());
    // An accepted submission starts another load, which ends later, so the state is awaited.
    // Messages 11 and 20 then fall away because their sender was not kept.
    QTRY_VERIFY(controller->stateAs<BankSmsLoaded>());
    QCOMPARE(m_preferences->readSelectedNumbers(), QStringList { mellat });
    QCOMPARE(idsOf(controller->stateAs<BankSmsLoaded>()->messages), (QList<qint64> { 10, 12 }));
    QVERIFY(controller->listShown());
    QCOMPARE(idsOf(controller->messages()->messages()), (QList<qint64> { 10, 12 }));
}

void BankSmsControllerTest::storedLinksMarkTheirMessages()
{
    // With the senders stored beforehand, the load goes straight to the loaded state and no sheet
    // is needed.
    m_preferences->writeSelectedNumbers({ mellat, saderat });
    // A link to message 12, one to a message gone from the inbox, and a
    // second link to message 12.
    QVERIFY(m_database->insert(12, u"entry-a"_s));
    // The insert succeeds although no message has id 99; the database does not depend on the
    // inbox. On loading, this link simply marks nothing.
    QVERIFY(m_database->insert(99, u"entry-b"_s));
    QVERIFY(m_database->insert(12, u"entry-c"_s));
    // A link may have no message id at all. It is stored, and must not mark a message either.
    QVERIFY(m_database->insert(std::nullopt, u"entry-d"_s));
    auto controller = makeController();
    loadAndWait(*controller);
    const auto *loaded = controller->stateAs<BankSmsLoaded>();
    QVERIFY(loaded);
    QCOMPARE(idsOf(loaded->messages), (QList<qint64> { 10, 11, 12, 20 }));
    QCOMPARE(registeredIds(loaded->messages), QList<qint64> { 12 });
}

void BankSmsControllerTest::failedLoadLeavesNothingWaiting_data()
{
    // Names the one box whose reading fails; an empty name is used by the rows where the failure
    // comes from elsewhere. One row per box shows that a single failing box is enough to fail the
    // load.
    QTest::addColumn<QString>("failingBox");
    QTest::addColumn<bool>("noInbox");
    QTest::addColumn<bool>("databaseClosed");
    QTest::newRow("sent box") << u"sent"_s << false << false;
    QTest::newRow("inbox") << u"inbox"_s << false << false;
    QTest::newRow("drafts") << u"draft"_s << false << false;
    QTest::newRow("no inbox service") << QString() << true << false;
    QTest::newRow("database closed") << QString() << false << true;
}

void BankSmsControllerTest::failedLoadLeavesNothingWaiting()
{
    QFETCH(QString, failingBox);
    QFETCH(bool, noInbox);
    QFETCH(bool, databaseClosed);

    // A stored sender rules out the request for senders as the ending, so the failure is what
    // decides the last state.
    m_preferences->writeSelectedNumbers({ mellat });
    m_platform->inbox->failing = failingBox;
    if (noInbox)
        PlatformPlugins::instance().reset();
    // Closed before the controller is made, so the inbox can be read but the stored links cannot.
    if (databaseClosed)
        m_database->close();
    auto controller = makeController();
    StateRecorder recorder(*controller);
    QSignalSpy busy(controller.get(), &ControllerBase::busyChanged);
    loadAndWait(*controller);
    QCOMPARE(recorder.kinds(), (stateKinds<BankSmsLoading, BankSmsLoadFailed>()));
    // The overlay went up and came down again; the page shows its intro.
    QCOMPARE(busy.size(), 2);
    QVERIFY(!controller->listShown());
}

void BankSmsControllerTest::recordingMarksEveryListAndSurvivesARestart()
{
    m_preferences->writeSelectedNumbers({ mellat, saderat });
    auto controller = makeController();
    loadAndWait(*controller);
    // A search and a sort are on screen; the sort result is shown.
    controller->search(u"۷۵"_s);
    // The Persian digits are matched as 75, which is found in the amount 75000 of message 12 and
    // in no other message.
    QCOMPARE(idsOf(controller->searchList()), QList<qint64> { 12 });
    // Sorting starts from the loaded list and not from the search result: message 10 comes back
    // although the search had left it out. Deposits only, highest first, gives 1500000 and then
    // 75000.
    controller->sortFilter(BankSmsListSortType::highestCost, true, false);
    QCOMPARE(idsOf(controller->messages()->messages()), (QList<qint64> { 10, 12 }));

    // Taken as a copy, so it stays unmarked when the lists are updated. It is used again below as
    // an outdated version of the same message.
    const BankSms message = controller->messages()->messages().at(1);
    controller->registerSms(message, entry(u"entry-1"_s));
    QVERIFY(controller->stateAs<BankSmsRegistered>());
    // The mark must reach the loaded, searched and sorted lists alike, or it would vanish when the
    // page switches from one to another.
    QCOMPARE(registeredIds(controller->baseList()), QList<qint64> { 12 });
    QCOMPARE(registeredIds(controller->searchList()), QList<qint64> { 12 });
    QCOMPARE(registeredIds(controller->sortedList()), QList<qint64> { 12 });
    // The sorted list stays in sight, with the mark, and its chips.
    QCOMPARE(registeredIds(controller->messages()->messages()), QList<qint64> { 12 });
    QVERIFY(controller->sortApplied());

    // The same message again (its copy before the mark) is not linked twice.
    StateRecorder recorder(*controller);
    // The entry id is new, so only the message can be the ground for refusing. The copy still says
    // it is unregistered, which means its own flag is not enough to decide this.
    controller->registerSms(message, entry(u"entry-2"_s));
    controller->registerSms(controller->messages()->messages().at(1), entry(u"entry-3"_s));
    QCOMPARE(recorder.size(), 0);
    // One row proves that neither entry-2 nor entry-3 was written.
    QCOMPARE(m_database->readAll()->size(), 1);

    // A new page after a restart reads the mark back.
    controller.reset();
    m_database->close();
    // Opens the same folder again, so the mark can come only from what was written to disk.
    // makeController() then passes on this new instance.
    m_database = *LocalDatabase::open(m_dir->path());
    auto reopened = makeController();
    loadAndWait(*reopened);
    QCOMPARE(registeredIds(reopened->baseList()), QList<qint64> { 12 });
}

void BankSmsControllerTest::recordingFailuresAreSilent()
{
    m_preferences->writeSelectedNumbers({ mellat });
    auto controller = makeController();
    loadAndWait(*controller);
    const QList<BankSms> loaded = controller->baseList();
    // Uses up the entry id with a link to another message. An entry can be linked once, while the
    // database accepts several links to one message id, as storedLinksMarkTheirMessages() shows.
    QVERIFY(m_database->insert(55, u"taken"_s));
    StateRecorder recorder(*controller);
    // No entry came back; the entry already has a link.
    controller->add(BankSmsRegisterRequested { loaded.at(0), std::nullopt });
    controller->registerSms(loaded.at(0), entry(u"taken"_s));
    // Neither attempt produces a state, not even a failure, and the message stays unmarked.
    QCOMPARE(recorder.size(), 0);
    QCOMPARE(registeredIds(controller->baseList()), QList<qint64> {});

    // A message without an id is linked without one, and never taken for
    // the message with an id whose text it shares.
    BankSms noId = loaded.at(0);
    // Both fields are cleared so that the copy really has no id; the text, sender and amount stay
    // those of message 10.
    noId.hasSmsId = false;
    noId.smsId = 0;
    controller->registerSms(noId, entry(u"entry-x"_s));
    QVERIFY(controller->stateAs<BankSmsRegistered>());
    QCOMPARE(registeredIds(controller->baseList()), QList<qint64> {});
    // The link is the last one written and has an empty message id, rather than 0, which would
    // look like a real one.
    QVERIFY(!m_database->readAll()->constLast().smsId);
}

void BankSmsControllerTest::shownListFollowsSearchAndSort()
{
    m_preferences->writeSelectedNumbers({ mellat, saderat });
    auto controller = makeController();
    loadAndWait(*controller);
    // Reads the model anew on each call, so every check sees the list as it stands after the last
    // step.
    const auto shown = [&controller] { return idsOf(controller->messages()->messages()); };
    QCOMPARE(shown(), (QList<qint64> { 10, 11, 12, 20 }));

    controller->search(u"صادرات"_s);
    QCOMPARE(shown(), (QList<qint64> { 11, 20 }));
    // No match: the whole loaded list again.
    controller->search(u"پاسارگاد"_s);
    QCOMPARE(shown(), (QList<qint64> { 10, 11, 12, 20 }));

    controller->sortFilter(BankSmsListSortType::lowestCost, false, true);
    // Withdrawals only, cheapest first: 9000 of message 20 before 250000 of message 11. The search
    // without a match does not narrow the sort.
    QCOMPARE(shown(), (QList<qint64> { 20, 11 }));
    QVERIFY(controller->sortApplied());
    QCOMPARE(controller->sortLabel(), u"کمترین مبلغ"_s);
    QVERIFY(!controller->showDeposits());
    QVERIFY(controller->showWithdrawals());
    // A sort that keeps nothing leaves the previous sorted list in sight.
    controller->add(BankSmsSortFilterChanged { BankSmsListSortType::oldest, false, true, {} });
    QCOMPARE(shown(), (QList<qint64> { 20, 11 }));
    // The label follows the latest request even though the list in sight did not change.
    QCOMPARE(controller->sortLabel(), u"قدیمی ترین"_s);
    // An empty search ends the sort as well and brings back the loaded list in its own order.
    controller->search(QString());
    QVERIFY(!controller->sortApplied());
    QCOMPARE(shown(), (QList<qint64> { 10, 11, 12, 20 }));
}

void BankSmsControllerTest::tappingACardOffersTheChooserOnce()
{
    m_preferences->writeSelectedNumbers({ mellat });
    auto controller = makeController();
    loadAndWait(*controller);
    QSignalSpy chooser(controller.get(), &BankSmsController::partyChooserRequested);
    QSignalSpy info(controller.get(), &BankSmsController::infoMessage);
    // The argument is a row of the shown list, counted from 0. With one sender kept the rows are
    // 10 and 12, so row 1 is message 12.
    controller->tapMessage(1);
    QCOMPARE(chooser.size(), 1);
    const auto sms = chooser.at(0).at(0).value<BankSms>();
    QCOMPARE(sms.smsId, 12);
    // The amount is offered as a 64-bit number without its grouping comma: 75,000 becomes 75000.
    QCOMPARE(BankSmsController::prefilledAmount(sms), QVariant(qint64(75000)));
    QCOMPARE(BankSmsController::entryDirection(sms), BookTransActionType::income);

    controller->registerSms(sms, entry(u"entry-1"_s));
    // The row now carries the mark, so the tap gives a message instead of a second chooser. That
    // info holds one entry in total also shows that the first tap gave none.
    controller->tapMessage(1);
    QCOMPARE(chooser.size(), 1);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.at(0).at(0).toString(), u"قبلا ثبت شده"_s);
}

// Runs under QCoreApplication: the retrying checks need an event loop, but nothing here needs a
// display.
QTEST_GUILESS_MAIN(BankSmsControllerTest)
#include "BankSmsControllerTest.moc"
