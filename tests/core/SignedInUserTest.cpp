/*
 * Sends events to a user data store and checks that the lists and values of a SignedInUser follow,
 * both in content and in the signals a view receives. A fresh store, follower and sample user are
 * built before a test function or data row runs, and most tests then hand the user over with
 * setUser and send events through send(). The store changes the objects behind m_user in place, so
 * expected values are often read from that same handle. Signals are counted by ModelSignals and
 * QSignalSpy, which see nothing sent before they were constructed, so where a test creates them
 * decides what its counts include.
 */
#include "core/store/SignedInUser.h"
#include "MirrorView.h"
#include "RecordIds.h"
#include "SampleUser.h"
#include "core/preferences/PreferencesStore.h"
#include "core/store/PartyEntriesModel.h"
#include "core/store/StoreRows.h"
#include "core/store/UserDataController.h"

#include <QAbstractItemModelTester>
#include <QMetaMethod>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three days at the same hour, so that order by date depends on the day alone. The lists show the
// newest day first.
const QDateTime day1(QDate(2024, 3, 1), QTime(9, 0));
const QDateTime day2(QDate(2024, 3, 2), QTime(9, 0));
const QDateTime day3(QDate(2024, 3, 3), QTime(9, 0));

// Makes a record with its id set and the other fields at their defaults, which is enough where
// rows are told apart by id.
template <typename T>
std::shared_ptr<T> withId(const QString &id)
{
    auto record = std::make_shared<T>();
    record->id = id;
    return record;
}

// An entry of book b1; `bank` also links a bank transaction "bt-<id>".
BookTransaction entryOf(const QString &party, const QString &id, qint64 cost, BookTransActionType direction,
    const QDateTime &date, const QString &bank = {}, const QList<WarehouseIO> &lines = {})
{
    BookTransaction e;
    e.id = id;
    e.book = QStringLiteral("b1");
    e.accountParty = party;
    e.cost = cost;
    // Integer division: 5000 becomes 500, and a cost of 9 becomes 0.
    e.costToman = cost / 10;
    e.ioType = direction;
    e.date = date;
    if (!bank.isEmpty()) {
        e.bank = bank;
        e.bankTransaction = QStringLiteral("bt-") + id;
    }
    e.commodities = lines;
    // Follows from the lines, so an entry built without any never claims to have goods.
    e.haveCommodity = !lines.isEmpty();
    return e;
}

// Builds an outgoing goods line. The result of lineTotal is dereferenced without a test, so price
// and amount must be a pair for which it yields a value.
WarehouseIO goodsOut(const QString &id, const QString &commodity, double amount, qint64 price)
{
    WarehouseIO io;
    io.id = id;
    io.commodity = commodity;
    io.amount = amount;
    io.price = price;
    io.total = *WarehouseIO::lineTotal(price, amount);
    io.type = WarehouseIOType::outcome;
    return io;
}

// Books b1 (active; parties p1, p2) and b2 (party q1); account a1 (10000,
// its page loaded: one transaction bt0) and a2 (20000, not loaded);
// commodity c1 (10 at 100, movements loaded: m0) and c2 (5 at 50).
UserHandle makeUser(const QString &name = QStringLiteral("مریم احمدی"))
{
    // The order of these calls fixes the row numbers used in the tests: b1, a1 and c1 are row 0,
    // and b2, a2 and c2 are row 1.
    auto user
        = sample::User(name)
              .book(QStringLiteral("b1"), { QStringLiteral("p1"), QStringLiteral("p2") }, BookCurrency::rial,
                  QStringLiteral("دفتر اصلی"))
              .book(QStringLiteral("b2"), { QStringLiteral("q1") }, BookCurrency::toman,
                  QStringLiteral("دفتر دوم"))
              .account(QStringLiteral("a1"), 10000)
              .account(QStringLiteral("a2"), 20000)
              .commodity(QStringLiteral("c1"), QStringLiteral("چای"), QStringLiteral("بسته"), 10, 100, 150)
              .commodity(QStringLiteral("c2"), QStringLiteral("قند"), QStringLiteral("کیلو"), 5, 50, 80)
              .build();
    // The SMS credit tests count from this 3.
    user->smsCredit = 3;
    auto bt0 = withId<BankTransaction>(QStringLiteral("bt0"));
    bt0->cost = 700;
    bt0->bank = QStringLiteral("a1");
    // Filled on the built objects directly, so no store event and no signal is involved.
    // constFirst() is a1 here and c1 below.
    user->bankAccounts.constFirst()->transactions = { bt0 };
    user->warehouse->commodities.constFirst()->movements
        = QList<WarehouseIO> { goodsOut(QStringLiteral("m0"), QStringLiteral("c1"), 1, 150) };
    return user;
}

QVariant valueAt(const QAbstractItemModel &model, int row, const QByteArray &role)
{
    // Looks the role number up by its name. QHash::key gives 0 for a name that is not there, which
    // is Qt::DisplayRole, so a misspelt role reads that role's data instead of failing at once.
    return model.data(model.index(row, 0), model.roleNames().key(role));
}

// The ids of the rows, read from the role of the record's own id.
// What a view saw of a model: row signals by kind, and resets.
struct ModelSignals {
    // The spies connect here. Created after the first fill, the object leaves that fill's reset
    // out of the counts; created before it, as in books(), it counts it.
    explicit ModelSignals(const QAbstractItemModel *model)
        : inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , changed(model, &QAbstractItemModel::dataChanged)
        , resets(model, &QAbstractItemModel::modelReset)
    {
    }
    // Starts the counts again, so the next step of a test is compared on its own.
    void clear()
    {
        inserted.clear();
        removed.clear();
        changed.clear();
        resets.clear();
    }
    // First row of each signal of a kind.
    static QList<int> firstRows(const QSignalSpy &spy, int argument)
    {
        // The position of the row depends on the signal: rowsInserted and rowsRemoved carry the
        // first row as an int in argument 1, while dataChanged carries the top left index in
        // argument 0.
        QList<int> rows;
        for (const auto &call : spy)
            rows << (argument == 0 ? call.at(0).toModelIndex().row() : call.at(argument).toInt());
        return rows;
    }
    // Gives one number per signal, not per row: a run of two rows inserted at 3 reads as a single
    // 3.
    QList<int> insertedAt() const { return firstRows(inserted, 1); }
    QList<int> removedAt() const { return firstRows(removed, 1); }
    QList<int> changedAt() const { return firstRows(changed, 0); }

    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy changed;
    QSignalSpy resets;
};

} // namespace

// The signed-in user's lists and values as the screens read them, while the
// store applies changes: each list is watched by QAbstractItemModelTester and
// checked row by row after each event.
class SignedInUserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rowsFollowTheStoresSteps_data();
    void rowsFollowTheStoresSteps();
    void eachStepReadsAsItLeftTheList();
    void partyEntriesAmongOtherParties();
    void books();
    void parties();
    void partyEntries();
    void bankAccounts();
    void commodities();
    void shownValuesNotifyOnlyOnChange();
    void smsCreditHasOneHolder();
    void aNewUserStartsTheListsOver();
    void valuesHandedInChangeTheHeldObjects();
    void screensReachOnlyThePageRequests();

private:
    // The tests compare right after this call without running an event loop, so they rely on the
    // store having applied the event when add() returns.
    void send(UserDataEvent event) { m_store->add(std::move(event)); }

    // One directory for the whole run. It holds the preferences files and is removed with the test
    // object.
    QTemporaryDir m_dir;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<UserDataController> m_store;
    std::shared_ptr<SignedInUser> m_signedIn;
    // Shares the user object with the store, so a test can read through it what an event did.
    UserHandle m_user;
};

void SignedInUserTest::initTestCase()
{
    // Sends the standard locations to test directories, so a run leaves the real user's files
    // alone. This and the variable below are set before init() creates the first store.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    // A failure here stops the run before any test function, since the preferences files would
    // have nowhere to go.
    QVERIFY(m_dir.isValid());
}

void SignedInUserTest::init()
{
    // Static, so the number goes on rising between calls. Test functions and data rows thus get
    // files of their own, prefs1.ini, prefs2.ini and so on, and a saved active book cannot leak
    // into the next one.
    static int run = 0;
    // Loading is a coroutine; waitFor runs an event loop until it has finished, so the code below
    // has a loaded object.
    m_preferences
        = QCoro::waitFor(PreferencesStore::load(m_dir.filePath(QStringLiteral("prefs%1.ini").arg(++run))));
    // Saved before the store is created with these preferences, so b1 is already the remembered
    // book then.
    m_preferences->saveActiveBookId(QStringLiteral("b1"));
    m_store = std::make_shared<UserDataController>(m_preferences);
    m_signedIn = std::make_shared<SignedInUser>(nullptr);
    // Ties the holder to the store. Without it, events sent to the store would not reach the
    // lists.
    m_signedIn->followStore(m_store);
    // Built but not handed over: a test calls setUser itself, so it can attach its spies before or
    // after the first fill.
    m_user = makeUser();
}

void SignedInUserTest::cleanup()
{
    // The follower goes before the store it follows, and the store before the preferences it was
    // given.
    m_signedIn.reset();
    m_store.reset();
    m_preferences.reset();
    m_user.reset();
}

void SignedInUserTest::rowsFollowTheStoresSteps_data()
{
    // The store's list before, what the store did to it (in order: "+2 n"
    // inserts n at row 2, "-1" removes row 1, "~0 x" puts a new record x at
    // row 0, "*" replaces the list by `after`), and how many row signals of
    // each kind a view saw: one per run of neighbouring rows.
    QTest::addColumn<QString>("before");
    // Names and types of these columns must match the QFETCH lines of the test function.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("insertions");
    QTest::addColumn<int>("removals");
    QTest::addColumn<int>("changes");

    QTest::newRow("insert first") << "a b c"
                                  << "+0 n"
                                  << "n a b c" << 1 << 0 << 0;
    // The list goes a b c, then a m b c, then a m n b c. The second step touches the first, so the
    // view hears of one insertion of two rows.
    QTest::newRow("a run inserted") << "a b c"
                                    << "+1 m;+2 n"
                                    << "a m n b c" << 1 << 0 << 0;
    QTest::newRow("insert last") << "a b"
                                 << "+2 n"
                                 << "a b n" << 1 << 0 << 0;
    // Takes out d, c and b in that order. The steps run backwards, yet they cover rows 1 to 3
    // without a gap and give one removal.
    QTest::newRow("a run removed from the end") << "a b c d e"
                                                << "-3;-2;-1"
                                                << "a e" << 0 << 1 << 0;
    // After b has left, c has moved up to row 1, so the same row number twice removes two
    // neighbours.
    QTest::newRow("a run removed from the front") << "a b c d"
                                                  << "-1;-1"
                                                  << "a d" << 0 << 1 << 0;
    // Takes out e and then b. Rows c and d stay between them, so there are two removals.
    QTest::newRow("removals apart") << "a b c d e"
                                    << "-4;-1"
                                    << "a c d" << 0 << 2 << 0;
    // Rows 2 and 1 are changed in falling order and are still told as one range.
    QTest::newRow("neighbours changed") << "a b c"
                                        << "~2 x;~1 y"
                                        << "a y x" << 0 << 0 << 1;
    // The view sees one change, straight to y; x is never shown.
    QTest::newRow("a row changed twice") << "a b"
                                         << "~1 x;~1 y"
                                         << "a y" << 0 << 0 << 1;
    // The steps give n a b, then n a x, then m a x. Row 0 is new to the view, so its change is
    // part of the insertion, and x alone counts as a change.
    QTest::newRow("an inserted row changed") << "a b"
                                             << "+0 n;~2 x;~0 m"
                                             << "m a x" << 1 << 0 << 1;
    // Taking d out and putting it back at row 1 counts as one removal and one insertion, not as a
    // move of its own kind.
    QTest::newRow("moved by date") << "a b c d"
                                   << "-3;+1 d"
                                   << "a d b c" << 1 << 1 << 0;
    // The steps give a b c d, a x c d, n a x c d and n a x d. The rows e and c that left had d
    // between them, so they make two removals beside the one insertion and the one change.
    QTest::newRow("all at once") << "a b c d e"
                                 << "-4;~1 x;+0 n;-3"
                                 << "n a x d" << 1 << 2 << 1;
    // The last row goes first, then the one before it; together they are one run that leaves the
    // list empty.
    QTest::newRow("to empty") << "a b"
                              << "-1;-0"
                              << "" << 0 << 1 << 0;
    QTest::newRow("from empty") << ""
                                << "+0 a;+1 b"
                                << "a b" << 1 << 0 << 0;
    // The old rows leave as one run and the new ones come as another, without a model reset.
    QTest::newRow("replaced") << "a b c"
                              << "*"
                              << "x y" << 1 << 1 << 0;
    // The view never saw a, because it came and went within one set of edits, so no removal is
    // told.
    QTest::newRow("replaced from empty") << ""
                                         << "+0 a;*"
                                         << "x" << 1 << 0 << 0;
}

void SignedInUserTest::rowsFollowTheStoresSteps()
{
    QFETCH(QString, before);
    QFETCH(QString, script);
    QFETCH(QString, after);
    QFETCH(int, insertions);
    QFETCH(int, removals);
    QFETCH(int, changes);
    // Skipping empty parts makes an empty text an empty list. Otherwise "" would give one record
    // with an empty id.
    const auto keys = [](const QString &text) { return text.split(u' ', Qt::SkipEmptyParts); };
    QList<std::shared_ptr<AccountParty>> list;
    for (const QString &key : keys(before))
        list.append(withId<AccountParty>(key));
    RecordListModel<AccountParty> model(StoreRows::partyRoles());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Filled before the signals are watched, so the reset made here is not counted and the check
    // for no resets holds for follow() alone.
    model.reset(list);
    ModelSignals seen(&model);

    // The store changes its list and notes each step.
    ListEdits<AccountParty> edits;
    for (const QString &step : script.split(u';')) {
        // "+2 n" gives the parts "2" and "n". A lone "*" gives none, and value(0) then yields an
        // empty string that reads as row 0, where at(0) would be out of range.
        const QStringList parts = keys(step.mid(1));
        const int row = parts.value(0).toInt();
        switch (step.at(0).toLatin1()) {
        case '+':
            list.insert(row, withId<AccountParty>(parts.at(1)));
            edits.insert(row, list.at(row));
            break;
        case '-':
            // Noted before the list changes, since list.at(row) must still be the record that
            // leaves. Afterwards the row would hold its neighbour, or nothing at the end of the
            // list.
            edits.remove(row, list.at(row));
            list.removeAt(row);
            break;
        case '~':
            list[row] = withId<AccountParty>(parts.at(1));
            edits.change(row, list.at(row));
            break;
        case '*':
            // The new list is made of new records, with ids taken from the expected text, and the
            // edits note the replacement without a row.
            list.clear();
            for (const QString &key : keys(after))
                list.append(withId<AccountParty>(key));
            edits.replace();
            break;
        }
    }
    // The model gets the whole set of edits together with the final list, which is what lets it
    // join neighbouring steps into one signal.
    model.follow(edits, list);

    QCOMPARE(idsOf(model).join(u' '), after);
    // Compares the shared pointers, so a row must hold the very record of the list and not just
    // one with the same id.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.recordAt(row), list.at(row));
    QCOMPARE(seen.inserted.count(), insertions);
    QCOMPARE(seen.removed.count(), removals);
    QCOMPARE(seen.changed.count(), changes);
    QCOMPARE(seen.resets.count(), 0);
}

// The lists read the store's own lists, which a state has changed whole
// before the views hear of its first step: each view must still read every
// row as the steps told so far left it.
void SignedInUserTest::eachStepReadsAsItLeftTheList()
{
    m_signedIn->setUser(m_user);
    // The mirrors are made after the user is set, so they start from the filled lists.
    MirrorView entries(*m_signedIn->entries());
    MirrorView parties(*m_signedIn->parties());
    const auto p1 = QStringLiteral("p1");
    const auto p2 = QStringLiteral("p2");
    const auto income = BookTransActionType::income;
    // The days are mixed on purpose, so that new entries land in the middle and not just at the
    // front.
    const QList<BookTransaction> added { entryOf(p1, QStringLiteral("e1"), 100, income, day1),
        entryOf(p2, QStringLiteral("e2"), 200, income, day2),
        entryOf(p1, QStringLiteral("e3"), 300, income, day3),
        entryOf(p2, QStringLiteral("e4"), 400, income, day1),
        entryOf(p1, QStringLiteral("e5"), 500, income, day2) };
    // Reads the store's list at the moment of the call, so the same lambda serves after each
    // event.
    const auto stored = [this] { return idsOf(m_user->activeBook->transactions); };
    for (const auto &entry : added)
        send(ApplyBookTransactionAdded { entry, m_user });
    QCOMPARE(entries.ids(), stored());
    // The five now read e3 e5 e2 e4 e1: newest day first, and of two on the same day the one added
    // later first. That puts e2 at row 2, in the middle.
    QCOMPARE(entries.ids().indexOf(QStringLiteral("e2")), 2);

    // An edit takes the entry from the middle to the front; the next new
    // entry first puts it back by date: three steps in one state.
    BookTransaction edited = added.at(1);
    edited.cost = 250;
    // The event carries the entry as it was and as it is now, so that the old one can be taken out
    // before the new one goes in.
    send(ApplyBookTransactionEdited { m_user, added.at(1), edited });
    QCOMPARE(entries.ids().constFirst(), QStringLiteral("e2"));
    QCOMPARE(entries.ids(), stored());
    // The list was e2 e3 e5 e4 e1. The event takes e2 from the front, puts it back among the
    // entries of day2 and sets e6 first.
    send(ApplyBookTransactionAdded { entryOf(p2, QStringLiteral("e6"), 600, income, day3), m_user });
    QCOMPARE(entries.ids().constFirst(), QStringLiteral("e6"));
    QCOMPARE(entries.ids(), stored());
    // The first entry edited where it is: it leaves and comes back.
    BookTransaction first = entryOf(p2, QStringLiteral("e6"), 600, income, day3);
    BookTransaction firstEdited = first;
    firstEdited.cost = 650;
    send(ApplyBookTransactionEdited { m_user, first, firstEdited });
    send(ApplyBookTransactionDeleted { added.at(3), m_user });
    QCOMPARE(entries.ids(), stored());
    // Five entries and e6 were added and e4 was deleted, which leaves five.
    QCOMPARE(entries.ids().size(), 5);

    // The parties' list filled anew where it is held: its rows leave as
    // no record rather than as another's.
    send(ReplaceAccountParties {
        { withId<AccountParty>(QStringLiteral("p9")), withId<AccountParty>(p1) }, m_user });
    QCOMPARE(parties.ids(), (QStringList { "p9", "p1" }));
    // Another book: both lists are others, and leave as they were.
    send(SwitchActiveBook { m_user->books.at(1), m_user });
    // Book b2 has the one party q1 and no entries, so one list is refilled and the other is
    // emptied.
    QCOMPARE(parties.ids(), QStringList { "q1" });
    QCOMPARE(entries.ids(), QStringList {});

    // Read at the end, so these cover all the steps above. Comparing with an empty list rather
    // than its size shows the faults' text when the test fails.
    QCOMPARE(entries.faults, QStringList {});
    QCOMPARE(parties.faults, QStringList {});
    // The mirror built up from signals must agree with a plain reading of the model.
    QCOMPARE(entries.ids(), idsOf(*m_signedIn->entries()));
}

// A party's entries among the book's: the rows of other parties around
// them come and go without a row signal of this list, and its rows still
// map to their own entries.
void SignedInUserTest::partyEntriesAmongOtherParties()
{
    // Created while nobody is signed in, so the tester also watches it go from empty to filled.
    PartyEntriesModel model(m_signedIn);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_signedIn->setUser(m_user);
    model.setPartyId(QStringLiteral("p1"));
    MirrorView view(model);
    const auto p1 = QStringLiteral("p1");
    const auto p2 = QStringLiteral("p2");
    const auto income = BookTransActionType::income;
    // Shares day3 with e3 but is added later, so it comes above the party's first row.
    const BookTransaction otherFirst = entryOf(p2, QStringLiteral("x3"), 9, income, day3);
    const BookTransaction otherBetween = entryOf(p2, QStringLiteral("x2"), 9, income, day2);
    for (const auto &entry : { entryOf(p1, QStringLiteral("e1"), 100, income, day1), otherBetween,
             entryOf(p1, QStringLiteral("e3"), 300, income, day3), otherFirst,
             entryOf(p2, QStringLiteral("x1"), 9, income, day1) })
        send(ApplyBookTransactionAdded { entry, m_user });
    // Rows 1 and 4 of the book's list are rows 0 and 1 of the party's list, with other rows before
    // and between them.
    QCOMPARE(idsOf(*m_signedIn->entries()), (QStringList { "x3", "e3", "x2", "x1", "e1" }));
    QCOMPARE(idsOf(model), (QStringList { "e3", "e1" }));

    ModelSignals seen(&model);
    send(ApplyBookTransactionDeleted { otherBetween, m_user });
    BookTransaction moved = otherFirst;
    // An edit puts the entry first whatever its date. With the oldest day, x3 then has to move
    // down past e3 when x4 is added, which must stay silent here as well.
    moved.date = day1;
    send(ApplyBookTransactionEdited { m_user, otherFirst, moved });
    send(ApplyBookTransactionAdded { entryOf(p2, QStringLiteral("x4"), 9, income, day2), m_user });
    // The counts cannot be negative, so a sum of 0 means that none of the four kinds was sent.
    QCOMPARE(seen.inserted.count() + seen.removed.count() + seen.changed.count() + seen.resets.count(), 0);

    // The party's own entry, put among the others.
    send(ApplyBookTransactionAdded { entryOf(p1, QStringLiteral("e2"), 200, income, day2), m_user });
    // Row 1 in the party's own numbering, between e3 and e1, wherever e2 stands in the book's
    // list.
    QCOMPARE(seen.insertedAt(), QList<int> { 1 });
    QCOMPARE(idsOf(model), (QStringList { "e3", "e2", "e1" }));
    for (int row = 0; row < model.rowCount(); ++row) {
        // Goes from a row of the party's list to the book's list, checks that the same entry is
        // there, and comes back to the same row.
        const QModelIndex source = model.mapToSource(model.index(row, 0));
        QCOMPARE(m_signedIn->entries()->data(source, m_signedIn->entries()->roleOf("entryId")).toString(),
            model.recordAt(row)->id);
        QCOMPARE(model.mapFromSource(source).row(), row);
    }
    QCOMPARE(view.faults, QStringList {});
}

void SignedInUserTest::books()
{
    StoreListModel &model = *m_signedIn->books();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Watched from before the user is set, so the first fill shows up as exactly one reset.
    ModelSignals seen(&model);

    m_signedIn->setUser(m_user);
    QCOMPARE(seen.resets.count(), 1);
    QCOMPARE(idsOf(model), (QStringList { "b1", "b2" }));
    QCOMPARE(valueAt(model, 0, "name").toString(), QStringLiteral("دفتر اصلی"));
    QCOMPARE(valueAt(model, 0, "active").toBool(), true);
    QCOMPARE(valueAt(model, 1, "bookCurrency").value<BookCurrency>(), BookCurrency::toman);
    seen.clear();

    // A new book goes first and becomes the active one.
    auto b3 = withId<Book>(QStringLiteral("b3"));
    b3->name = QStringLiteral("دفتر سوم");
    send(ApplyBookAdded { b3, m_user });
    QCOMPARE(idsOf(model), (QStringList { "b3", "b1", "b2" }));
    QCOMPARE(seen.insertedAt(), QList<int> { 0 });
    QCOMPARE(valueAt(model, 0, "active").toBool(), true);
    QCOMPARE(valueAt(model, 1, "active").toBool(), false);
    // Two signals for one event: b3 comes in at row 0, and b1, now at row 1, loses its active
    // mark. The row number is the one after the insertion.
    QCOMPARE(seen.changedAt(), QList<int> { 1 });
    // The store took the handed object itself, as the pointers are equal.
    QCOMPARE(m_user->activeBook, b3);
    seen.clear();

    m_preferences->saveActiveBookId(QStringLiteral("b3"));
    // Index 2 is b2, since b3 was put in front of the two first books.
    send(SwitchActiveBook { m_user->books.at(2), m_user });
    QCOMPARE(valueAt(model, 0, "active").toBool(), false);
    QCOMPARE(valueAt(model, 2, "active").toBool(), true);
    // The row that loses the mark and the row that gains it have b1 between them, so there are two
    // separate signals.
    QCOMPARE(seen.changedAt(), (QList<int> { 0, 2 }));
    seen.clear();

    // A copy, so that the held book changes through the event and not by the assignment to the
    // name.
    Book renamed = *m_user->books.at(1);
    renamed.name = QStringLiteral("دفتر تازه");
    send(ApplyBookEdited { renamed, m_user });
    QCOMPARE(valueAt(model, 1, "name").toString(), QStringLiteral("دفتر تازه"));
    QCOMPARE(seen.changedAt(), QList<int> { 1 });
    seen.clear();

    // b3 is not the active book at this point, so one row leaves and the others keep their place.
    send(ApplyBookDeleted { m_user, *b3 });
    QCOMPARE(idsOf(model), (QStringList { "b1", "b2" }));
    QCOMPARE(seen.removedAt(), QList<int> { 0 });
    QCOMPARE(seen.inserted.count() + seen.resets.count(), 0);
}

void SignedInUserTest::parties()
{
    StoreListModel &model = *m_signedIn->parties();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_signedIn->setUser(m_user);
    // Created after setUser, so the reset of the first fill is not in the counts below.
    ModelSignals seen(&model);
    QCOMPARE(idsOf(model), (QStringList { "p1", "p2" }));

    send(ApplyBookTransactionAdded {
        entryOf(QStringLiteral("p1"), QStringLiteral("e1"), 5000, BookTransActionType::income, day1),
        m_user });
    // The entry is not a row here, but it changes the sums of p1. The row of p1 is told as changed
    // and that of p2 is not.
    QCOMPARE(seen.changedAt(), QList<int> { 0 });
    // Income of 5000 gives p1 a claim of 5000, a balance of 500 in toman and the status creditor.
    QCOMPARE(valueAt(model, 0, "claimSum").toLongLong(), 5000);
    QCOMPARE(valueAt(model, 0, "balanceToman").toLongLong(), 500);
    QCOMPARE(valueAt(model, 0, "status").value<AccountPartyStatus>(), AccountPartyStatus::creditor);
    seen.clear();

    // The parties page's loaded list becomes the active book's.
    const auto p3 = withId<AccountParty>(QStringLiteral("p3"));
    // Index 0 is p1, handed back as the object already held. p2 is not in the new list and leaves,
    // and p3 comes in above p1, all without a reset.
    send(ReplaceAccountParties { { p3, m_user->activeBook->parties.at(0) }, m_user });
    QCOMPARE(idsOf(model), (QStringList { "p3", "p1" }));
    QCOMPARE(m_user->activeBook->parties.size(), 2);
    QCOMPARE(seen.resets.count(), 0);
    seen.clear();

    AccountParty renamed = *m_user->activeBook->parties.at(1);
    renamed.name = QStringLiteral("نام تازه");
    send(ApplyAccountPartyEdited { renamed, m_user });
    QCOMPARE(valueAt(model, 1, "name").toString(), QStringLiteral("نام تازه"));
    QCOMPARE(seen.changedAt(), QList<int> { 1 });
    seen.clear();

    // The event holds a copy of the party, not the held object, and still row 1 is the one that
    // leaves.
    send(ApplyAccountPartyDeleted { renamed, m_user });
    QCOMPARE(idsOf(model), QStringList { "p3" });
    QCOMPARE(seen.removedAt(), QList<int> { 1 });
    seen.clear();

    // Another active book: its parties, row by row.
    send(SwitchActiveBook { m_user->books.at(1), m_user });
    QCOMPARE(idsOf(model), QStringList { "q1" });
    // A change of book arrives as row signals, so a view is not made to start over.
    QCOMPARE(seen.resets.count(), 0);
    QCOMPARE(m_signedIn->activeBookId(), QStringLiteral("b2"));
}

void SignedInUserTest::partyEntries()
{
    PartyEntriesModel model(m_signedIn);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_signedIn->setUser(m_user);
    // Watches the choice of party itself, apart from the row signals that follow.
    QSignalSpy selected(&model, &PartyEntriesModel::partyIdChanged);
    model.setPartyId(QStringLiteral("p1"));
    QCOMPARE(selected.count(), 1);
    ModelSignals seen(&model);

    const auto e1
        = entryOf(QStringLiteral("p1"), QStringLiteral("e1"), 1000, BookTransActionType::income, day1);
    send(ApplyBookTransactionAdded { e1, m_user });
    send(ApplyBookTransactionAdded {
        entryOf(QStringLiteral("p1"), QStringLiteral("e3"), 3000, BookTransActionType::outcome, day3),
        m_user });
    // Another party's entry is no row of this list.
    send(ApplyBookTransactionAdded {
        entryOf(QStringLiteral("p2"), QStringLiteral("x1"), 9000, BookTransActionType::income, day2),
        m_user });
    QCOMPARE(idsOf(model), (QStringList { "e3", "e1" }));
    // e1 enters an empty list at 0, and the newer e3 goes above it, also at 0. The entry of p2
    // adds no third number.
    QCOMPARE(seen.insertedAt(), (QList<int> { 0, 0 }));
    QCOMPARE(valueAt(model, 0, "income").toBool(), false);
    QCOMPARE(model.records(), (QList { model.recordAt(0), model.recordAt(1) }));
    seen.clear();

    // A further loaded entry of day2 is placed between the two present ones and not simply at the
    // end.
    send(AppendBookTransactions { { std::make_shared<BookTransaction>(entryOf(QStringLiteral("p1"),
                                      QStringLiteral("e2"), 2000, BookTransActionType::income, day2)) },
        m_user });
    QCOMPARE(idsOf(model), (QStringList { "e3", "e2", "e1" }));
    QCOMPARE(seen.insertedAt(), QList<int> { 1 });
    seen.clear();

    // The store replaces the edited entry by a new record, first in the
    // list whatever its date.
    BookTransaction edited = e1;
    edited.cost = 1500;
    edited.description = QStringLiteral("ویرایش");
    send(ApplyBookTransactionEdited { m_user, e1, edited });
    QCOMPARE(idsOf(model), (QStringList { "e1", "e3", "e2" }));
    QCOMPARE(valueAt(model, 0, "cost").toLongLong(), 1500);
    QCOMPARE(valueAt(model, 0, "description").toString(), QStringLiteral("ویرایش"));
    // The edited entry leaves its place and comes in first.
    QCOMPARE(seen.removedAt(), QList<int> { 2 });
    QCOMPARE(seen.insertedAt(), QList<int> { 0 });
    QCOMPARE(seen.changed.count() + seen.resets.count(), 0);
    seen.clear();

    // Built anew with the same values, so the delete does not depend on having the held record. In
    // e1 e3 e2 it is row 1.
    send(ApplyBookTransactionDeleted {
        entryOf(QStringLiteral("p1"), QStringLiteral("e3"), 3000, BookTransActionType::outcome, day3),
        m_user });
    QCOMPARE(idsOf(model), (QStringList { "e1", "e2" }));
    QCOMPARE(seen.removedAt(), QList<int> { 1 });
    QCOMPARE(seen.inserted.count(), 0);

    // Another party: the list starts over.
    seen.clear();
    // The entry x1 was in the book all along and appears now that its party is chosen.
    model.setPartyId(QStringLiteral("p2"));
    QCOMPARE(idsOf(model), QStringList { "x1" });
    QCOMPARE(seen.resets.count(), 1);
}

void SignedInUserTest::bankAccounts()
{
    StoreListModel &model = *m_signedIn->bankAccounts();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_signedIn->setUser(m_user);
    ModelSignals seen(&model);
    QCOMPARE(idsOf(model), (QStringList { "a1", "a2" }));

    const auto e1 = entryOf(QStringLiteral("p1"), QStringLiteral("e1"), 5000, BookTransActionType::income,
        day1, QStringLiteral("a2"));
    send(ApplyBookTransactionAdded { e1, m_user });
    // 20000 and the entry's 5000 make 25000, or 2500 in toman. With the 10000 of a1 the total is
    // 35000.
    QCOMPARE(valueAt(model, 1, "balance").toLongLong(), 25000);
    QCOMPARE(valueAt(model, 1, "balanceToman").toLongLong(), 2500);
    QCOMPARE(seen.changedAt(), QList<int> { 1 });
    QCOMPARE(m_signedIn->bankBalanceTotal(), 35000);
    seen.clear();

    // Moved to the other account by an edit: both rows change.
    BookTransaction moved = e1;
    // The edit takes the 5000 back from a2, which returns to 20000, and adds it to a1, which goes
    // from 10000 to 15000.
    moved.bank = QStringLiteral("a1");
    send(ApplyBookTransactionEdited { m_user, e1, moved });
    QCOMPARE(valueAt(model, 0, "balance").toLongLong(), 15000);
    QCOMPARE(valueAt(model, 1, "balance").toLongLong(), 20000);
    QCOMPARE(seen.changedAt(), QList<int> { 0 }); // one signal for the run of two rows
    // Argument 1 of dataChanged is the bottom right index, so the range runs from row 0 to row 1.
    QCOMPARE(seen.changed.at(0).at(1).toModelIndex().row(), 1);
    QCOMPARE(seen.inserted.count() + seen.removed.count() + seen.resets.count(), 0);
}

void SignedInUserTest::commodities()
{
    StoreListModel &model = *m_signedIn->commodities();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_signedIn->setUser(m_user);
    ModelSignals seen(&model);
    QSignalSpy stock(m_signedIn.get(), &SignedInUser::stockValueChanged);
    QCOMPARE(idsOf(model), (QStringList { "c1", "c2" }));

    // A sale with no bank and one goods line: 2 units of c2 at 120.
    const auto sale = entryOf(QStringLiteral("p1"), QStringLiteral("e1"), 3000, BookTransActionType::outcome,
        day1, {}, { goodsOut(QStringLiteral("l1"), QStringLiteral("c2"), 2, 120) });
    send(ApplyBookTransactionAdded { sale, m_user });
    // 5 less the 2 sold leaves 3, and the selling price becomes the 120 of the line. c1 has no
    // line in the entry and keeps its 10.
    QCOMPARE(valueAt(model, 1, "amount").toDouble(), 3.0);
    QCOMPARE(valueAt(model, 1, "sellPrice").toLongLong(), 120);
    QCOMPARE(valueAt(model, 0, "amount").toDouble(), 10.0);
    QCOMPARE(seen.changedAt(), QList<int> { 1 });
    QCOMPARE(stock.count(), 1);
    // Compared with the warehouse's own figure, so the holder must not keep a stale copy.
    QCOMPARE(m_signedIn->stockValue(), m_user->warehouse->stockValue);
    seen.clear();

    // Deleting the sale puts its 2 units back, from 3 to 5, again as a change of the row.
    send(ApplyBookTransactionDeleted { sale, m_user });
    QCOMPARE(valueAt(model, 1, "amount").toDouble(), 5.0);
    QCOMPARE(seen.changedAt(), QList<int> { 1 });
    QCOMPARE(seen.inserted.count() + seen.removed.count() + seen.resets.count(), 0);
}

void SignedInUserTest::shownValuesNotifyOnlyOnChange()
{
    // The spies start before the user is set, so the counts of 1 below are the signals of that
    // first fill.
    QSignalSpy name(m_signedIn.get(), &SignedInUser::nameChanged);
    QSignalSpy book(m_signedIn.get(), &SignedInUser::activeBookChanged);
    QSignalSpy bank(m_signedIn.get(), &SignedInUser::bankTotalsChanged);
    QSignalSpy credit(m_signedIn.get(), &SignedInUser::smsCreditChanged);
    QVERIFY(!m_signedIn->signedIn());

    m_signedIn->setUser(m_user);
    QVERIFY(m_signedIn->signedIn());
    QCOMPARE(m_signedIn->user(), m_user);
    QCOMPARE(m_signedIn->name(), QStringLiteral("مریم احمدی"));
    QCOMPARE(m_signedIn->activeBookName(), QStringLiteral("دفتر اصلی"));
    QCOMPARE(m_signedIn->activeBookStatus(), BookStatus::clear);
    // The sum of the two accounts, 10000 and 20000.
    QCOMPARE(m_signedIn->bankBalanceTotal(), 30000);
    QCOMPARE(name.count(), 1);
    QCOMPARE(book.count(), 1);
    QCOMPARE(bank.count(), 1);

    // An entry without a bank moves the book's sums only.
    send(ApplyBookTransactionAdded {
        entryOf(QStringLiteral("p1"), QStringLiteral("e1"), 5000, BookTransActionType::income, day1),
        m_user });
    // The income of 5000 goes into the book's debt sum and balance and turns its status from clear
    // to debtor. The book's signal comes a second time, while name and bank totals stay at one.
    QCOMPARE(m_signedIn->activeBookDebtSum(), 5000);
    QCOMPARE(m_signedIn->activeBookBalance(), 5000);
    QCOMPARE(m_signedIn->activeBookStatus(), BookStatus::debtor);
    QCOMPARE(book.count(), 2);
    QCOMPARE(name.count(), 1);
    QCOMPARE(bank.count(), 1);

    QCOMPARE(m_signedIn->smsCredit(), 3);
    QCOMPARE(credit.count(), 1);

    // The last book deleted: no active book.
    send(ApplyBookDeleted { m_user, *m_user->books.at(1) });
    // Book b2 went first, so b1, the active one, is still at index 0 and is now the last book.
    send(ApplyBookDeleted { m_user, *m_user->books.at(0) });
    QVERIFY(!m_signedIn->hasActiveBook());
    // The values fall back to empty and do not keep those of the deleted book.
    QCOMPARE(m_signedIn->activeBookName(), QString());
    QCOMPARE(m_signedIn->books()->rowCount(), 0);
    QCOMPARE(m_signedIn->parties()->rowCount(), 0);
}

// The credit is the user record's: the store lowers it for an entry created
// with a notification SMS, and a signed-out holder shows none.
void SignedInUserTest::smsCreditHasOneHolder()
{
    QSignalSpy credit(m_signedIn.get(), &SignedInUser::smsCreditChanged);
    m_signedIn->setUser(m_user);
    QCOMPARE(m_signedIn->smsCredit(), 3);

    const auto entry = [](const char *id) {
        return entryOf(
            QStringLiteral("p1"), QString::fromLatin1(id), 1000, BookTransActionType::income, day1);
    };
    // The second argument tells that an SMS went out with the entry. The credit goes from 3 to 2,
    // in the holder and in the user record alike.
    m_signedIn->applyTransactionAdded(entry("e1"), true);
    QCOMPARE(m_signedIn->smsCredit(), 2);
    QCOMPARE(m_user->smsCredit, 2);
    m_signedIn->applyTransactionAdded(entry("e2"), false);
    // Leaving the argument out acts like false: the entry is added and the credit stays.
    m_signedIn->applyTransactionAdded(entry("e3"));
    QCOMPARE(m_signedIn->smsCredit(), 2);
    QCOMPARE(m_user->activeBook->transactions.size(), 3);
    // One signal for 0 to 3 at the sign-in and one for 3 to 2; the entries without an SMS sent
    // none.
    QCOMPARE(credit.count(), 2);

    // A fresh user (a reload) carries the service's count.
    const UserHandle fresh = makeUser();
    fresh->smsCredit = 7;
    m_signedIn->setUser(fresh);
    QCOMPARE(m_signedIn->smsCredit(), 7);

    send(SignOut {});
    QCOMPARE(m_signedIn->smsCredit(), 0);
    // The two further signals are 2 to 7 for the fresh user and 7 to 0 for the sign-out.
    QCOMPARE(credit.count(), 4);
}

void SignedInUserTest::aNewUserStartsTheListsOver()
{
    PartyEntriesModel entries(m_signedIn);
    QAbstractItemModelTester tester(&entries, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_signedIn->setUser(m_user);
    // Chosen once. The choice outlasts the change of user below, where it selects p1 of the fresh
    // user.
    entries.setPartyId(QStringLiteral("p1"));
    send(ApplyBookTransactionAdded {
        entryOf(QStringLiteral("p1"), QStringLiteral("e1"), 1000, BookTransActionType::income, day1),
        m_user });
    QCOMPARE(entries.rowCount(), 1);

    // A reload brings a whole new user: the lists read it, found by id.
    const UserHandle fresh = makeUser(QStringLiteral("علی رضایی"));
    // Written straight into the fresh user before it is handed over, so it arrives with the user
    // and not as an event.
    fresh->activeBook->transactions = { std::make_shared<BookTransaction>(
        entryOf(QStringLiteral("p1"), QStringLiteral("e9"), 900, BookTransActionType::outcome, day2)) };
    ModelSignals seen(&entries);
    ModelSignals books(m_signedIn->books());
    m_signedIn->setUser(fresh);
    QCOMPARE(idsOf(entries), QStringList { "e9" });
    // A new user means a new start, so here one reset is expected, unlike the row signals of a
    // change within the same user.
    QCOMPARE(seen.resets.count(), 1);
    QCOMPARE(books.resets.count(), 1);
    QCOMPARE(m_signedIn->name(), QStringLiteral("علی رضایی"));

    // Changes to the old user no longer reach the lists.
    send(ApplyBookTransactionAdded {
        entryOf(QStringLiteral("p1"), QStringLiteral("e2"), 1000, BookTransActionType::income, day3),
        m_user });
    // The event named the old user, so its e2 must not show up beside e9.
    QCOMPARE(idsOf(entries), QStringList { "e9" });

    // Signed out: every list is empty.
    m_signedIn->setUser(nullptr);
    // A null user is the signed-out state. The party stays chosen in the entries model, which
    // still has to be empty.
    QVERIFY(!m_signedIn->signedIn());
    QCOMPARE(entries.rowCount(), 0);
    QCOMPARE(m_signedIn->books()->rowCount(), 0);
}

// Records come as values (a screen's book switch, a controller's accepted
// result); the store must go on changing the objects the user holds, and a
// signed-out holder sends nothing.
void SignedInUserTest::valuesHandedInChangeTheHeldObjects()
{
    // A copy of b2, as a screen would hold it, with an address other than the held book's.
    Book second = *m_user->books.at(1);
    m_signedIn->switchActiveBook(second);
    // The switch was asked for with nobody signed in, so the store has not left its initial state.
    QVERIFY(m_store->stateAs<UserDataInitial>());

    m_signedIn->setUser(m_user);
    m_signedIn->switchActiveBook(second);
    // Pointers are compared: the active book must be the object in the user's list and not the
    // copy that was passed in.
    QCOMPARE(m_user->activeBook, m_user->books.at(1));
    QCOMPARE(m_signedIn->activeBookName(), QStringLiteral("دفتر دوم"));

    Book added;
    added.id = QStringLiteral("b9");
    added.name = QStringLiteral("دفتر نو");
    m_signedIn->applyBookAdded(added);
    // The new book goes in front of the others and becomes the active one in place of b2.
    QCOMPARE(idsOf(*m_signedIn->books()), (QStringList { "b9", "b1", "b2" }));
    QCOMPARE(m_signedIn->activeBookId(), QStringLiteral("b9"));

    AccountParty party;
    party.id = QStringLiteral("p9");
    party.name = QStringLiteral("طرف تازه");
    // b9 was created without parties, so p9 can come first only by being added through this
    // choice.
    m_signedIn->selectParty(party);
    QCOMPARE(idsOf(*m_signedIn->parties()).first(), QStringLiteral("p9"));
    m_signedIn->applyPartyDeleted(party);
    QVERIFY(!idsOf(*m_signedIn->parties()).contains(QStringLiteral("p9")));
}

// A change of the user's data reaches the store from C++ only (a
// controller, the home's state); QML may call the page requests, which
// change no data, and nothing else that sends to the store.
void SignedInUserTest::screensReachOnlyThePageRequests()
{
    // A set of names, because moc lists a method with default arguments once per way to call it,
    // and these must count as one.
    QSet<QByteArray> callable;
    const QMetaObject *meta = m_signedIn->metaObject();
    // Starting at methodOffset() leaves out what is inherited, such as the deleteLater slot of
    // QObject.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Invokable methods and slots are what QML can call to act on the object. Signals are
        // passed over.
        if (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot)
            callable.insert(method.name());
    }
    // Equality in both directions: a newly added slot or invokable method makes this fail, as does
    // a page request that is gone.
    QCOMPARE(callable, (QSet<QByteArray> { "requestMenuTutorial", "requestMainPage", "requestNewBookPage" }));
}

// Runs with a QCoreApplication, so no display is needed, while waitFor in init() still has its
// event loop. The moc output is included below because the Q_OBJECT class is declared in this
// source and not in a header.
QTEST_GUILESS_MAIN(SignedInUserTest)
#include "SignedInUserTest.moc"
