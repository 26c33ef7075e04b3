/*
 * Checks that each change to a book entry, party or book moves every figure that depends on it:
 * book and party sums, bank balances, and stock with its value. Tests build a user in memory, send
 * events to the controller and read the results from the same objects, which the controller
 * changes in place. Most of them add entries first, since an edit or a deletion has to undo what
 * an earlier event applied. Where the number of emitted states matters, the event is sent through
 * a helper that counts them.
 */
#include "core/store/UserDataController.h"

#include "RecordIds.h"
#include "SampleUser.h"
#include "StoreFixture.h"
#include "core/preferences/PreferencesStore.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three fixed moments in rising order. The tests on ordering depend on day1 being the oldest and
// day3 the newest.
const QDateTime day1(QDate(2024, 3, 1), QTime(10, 0));
const QDateTime day2(QDate(2024, 3, 2), QTime(10, 0));
const QDateTime day3(QDate(2024, 3, 3), QTime(10, 0));

using Direction = BookTransActionType;

// Builds an invoice line from a unit price and an amount. The total comes from the program's own
// rule, and falls back to 0 when that rule gives no result.
WarehouseIO line(
    const QString &id, const QString &commodity, double amount, qint64 price, WarehouseIOType type)
{
    WarehouseIO io;
    io.id = id;
    io.commodity = commodity;
    io.amount = amount;
    io.price = price;
    io.total = WarehouseIO::lineTotal(price, amount).value_or(0);
    io.priceRial = price * 10;
    io.type = type;
    return io;
}

// Builds an entry of book b1, by default for party p1 with no bank and no lines. costToman is a
// tenth of cost, so 5000 gives 500.
BookTransaction entry(const QString &id, qint64 cost, Direction direction, const QDateTime &date,
    const QString &party = QStringLiteral("p1"), std::optional<QString> bank = std::nullopt,
    QList<WarehouseIO> lines = {})
{
    BookTransaction e;
    e.id = id;
    e.cost = cost;
    e.costToman = cost / 10;
    e.ioType = direction;
    e.date = date;
    e.accountParty = party;
    e.book = QStringLiteral("b1");
    e.bank = bank;
    // An entry on a bank account also names its bank transaction, made from its own id: e1 gives
    // "bt-e1". The test of loaded bank lists looks for that id.
    if (bank)
        e.bankTransaction = QStringLiteral("bt-") + id;
    e.commodities = lines;
    // The flag follows the list passed in here. A test that changes the lines of a copy afterwards
    // leaves the flag as it was.
    e.haveCommodity = !lines.isEmpty();
    return e;
}

using sample::party;

// One active book "b1" with parties p1 and p2 at zero, a second book "b2",
// accounts a1 (10000) and a2 (20000), and commodity c1: 10 units bought at 100.
UserHandle makeUser()
{
    return sample::User()
        .book(QStringLiteral("b1"), { QStringLiteral("p1"), QStringLiteral("p2") })
        .book(QStringLiteral("b2"), {}, BookCurrency::toman)
        .account(QStringLiteral("a1"), 10000)
        .account(QStringLiteral("a2"), 20000)
        .commodity(QStringLiteral("c1"), QStringLiteral("چای"), QStringLiteral("بسته"), 10, 100, 150)
        .build();
}

} // namespace

// Each test works on a fresh user and on the store that the fixture starts before it and stops
// after it. The tests keep references to the user's records and read them again after each event.
class UserDataControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void addedEntryMovesSumsAndStatuses_data();
    void addedEntryMovesSumsAndStatuses();
    void eventsThatChangeNothingEmitNothing_data();
    void eventsThatChangeNothingEmitNothing();
    void entryOrder();
    void editMovesBankBalances_data();
    void editMovesBankBalances();
    void loadedBankListKeepsOneRowPerEntry();
    void invoiceLinesMoveStockAndStockValue();
    void aCommodityWithoutBuyPriceIsValuedAsAFreshRead();
    void deleteTakesBackTheStoredLines();
    void appendKeepsTheAppendedCopyInDateOrder();
    void deletingAPartyTakesBackItsEntries();
    void bookEventsFollowThePreferences();

private:
    // The store exists only between init and cleanup, so this must not be called outside a test.
    UserDataController &controller() { return *m_fixture.store; }
    // Returns how many states the store emits while send runs. It takes a function so that a test
    // can choose the event inside it, and so that events sent earlier to set the scene are not
    // counted.
    int statesAfter(const std::function<void()> &send);

    StoreFixture m_fixture;
};

void UserDataControllerTest::initTestCase()
{
    // A failure here stops the whole run, as no test can work without the prepared fixture.
    QVERIFY(m_fixture.prepare());
}

void UserDataControllerTest::init()
{
    m_fixture.start();
}

void UserDataControllerTest::cleanup()
{
    m_fixture.stop();
}

int UserDataControllerTest::statesAfter(const std::function<void()> &send)
{
    // The spy is made before send is called and read right after, so just the states emitted
    // during that call are counted.
    QSignalSpy spy(m_fixture.store.get(), &ControllerBase::stateEmitted);
    send();
    return int(spy.count());
}

void UserDataControllerTest::addedEntryMovesSumsAndStatuses_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<qint64>("bookDebt");
    QTest::addColumn<qint64>("bookClaim");
    QTest::addColumn<int>("bookStatus");
    QTest::addColumn<qint64>("partyDebt");
    QTest::addColumn<qint64>("partyClaim");
    QTest::addColumn<int>("partyStatus");
    QTest::addColumn<qint64>("a1Balance");
    QTest::addColumn<qint64>("bankTotal");

    const int in = int(Direction::income), out = int(Direction::outcome);
    // Money received: the book is owed less (debtor), the party is owed (creditor).
    QTest::newRow("income, no bank") << in << QString() << qint64(5000) << qint64(0)
                                     << int(BookStatus::debtor) << qint64(0) << qint64(5000)
                                     << int(AccountPartyStatus::creditor) << qint64(10000) << qint64(30000);
    // Paying out 5000 from a1 lowers it from 10000 to 5000 and the total of both accounts from
    // 30000 to 25000. The sums swap sides compared with the income rows: claim for the book, debt
    // for the party.
    QTest::newRow("outcome on a1") << out << QStringLiteral("a1") << qint64(0) << qint64(5000)
                                   << int(BookStatus::creditor) << qint64(5000) << qint64(0)
                                   << int(AccountPartyStatus::debtor) << qint64(5000) << qint64(25000);
    QTest::newRow("income on a1") << in << QStringLiteral("a1") << qint64(5000) << qint64(0)
                                  << int(BookStatus::debtor) << qint64(0) << qint64(5000)
                                  << int(AccountPartyStatus::creditor) << qint64(15000) << qint64(35000);
    // An account id that no account has must not stop the entry. The sums of book and party move
    // as for any income, while both accounts and the total stay as they were.
    QTest::newRow("unknown account is skipped")
        << in << QStringLiteral("gone") << qint64(5000) << qint64(0) << int(BookStatus::debtor) << qint64(0)
        << qint64(5000) << int(AccountPartyStatus::creditor) << qint64(10000) << qint64(30000);
}

void UserDataControllerTest::addedEntryMovesSumsAndStatuses()
{
    QFETCH(int, direction);
    QFETCH(QString, bank);
    auto user = makeUser();
    // Taken before the event, so the party's updatedAt can be shown to have been set by it.
    const auto before = QDateTime::currentDateTime();
    // The table cannot hold a missing value in a string column, so an empty string stands for an
    // entry without a bank.
    const auto e = entry(QStringLiteral("e1"), 5000, Direction(direction), day1, QStringLiteral("p1"),
        bank.isEmpty() ? std::nullopt : std::optional(bank));
    QCOMPARE(statesAfter([&] { controller().add(ApplyBookTransactionAdded { e, user }); }), 1);
    QCOMPARE(controller().stateAs<BookTransactionAddedApplied>()->user, user);

    // These are references to the user's own objects and not copies, so the checks below see what
    // the event changed.
    const Book &book = *user->activeBook;
    const AccountParty &p1 = *book.parties.at(0);
    QTEST(book.debtSum, "bookDebt");
    QTEST(book.claimSum, "bookClaim");
    QTEST(int(book.status), "bookStatus");
    // The balance is the size of the difference and carries no sign: it is 5000 in every row, for
    // income and for outcome. The direction shows only in the status.
    QCOMPARE(book.balance, qint64(5000));
    QTEST(p1.debtSum, "partyDebt");
    QTEST(p1.claimSum, "partyClaim");
    QTEST(int(p1.status), "partyStatus");
    QCOMPARE(p1.balance, qint64(5000));
    QCOMPARE(p1.balanceToman, qint64(500));
    QVERIFY(p1.updatedAt >= before);
    // The second party of the book took no part in the entry, so its balance must still be 0.
    QCOMPARE(book.parties.at(1)->balance, qint64(0));
    QTEST(user->bankAccounts.at(0)->balance, "a1Balance");
    QCOMPARE(user->bankAccounts.at(0)->balanceToman, user->bankAccounts.at(0)->balance / 10);
    QTEST(user->bankBalanceTotal, "bankTotal");
    // The Toman total has to follow the Rial total in each row, also in those where no account
    // moved.
    QCOMPARE(user->bankBalanceTotalToman, user->bankBalanceTotal / 10);
    QCOMPARE(idsOf(book.transactions), QStringList { QStringLiteral("e1") });
}

void UserDataControllerTest::eventsThatChangeNothingEmitNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("added: no entry") << 0;
    QTest::newRow("added: party not in the book") << 1;
    QTest::newRow("added: no active book") << 2;
    QTest::newRow("edited: no entry") << 3;
    QTest::newRow("deleted: entry not in the book") << 4;
    QTest::newRow("party edited: unknown id") << 5;
    QTest::newRow("book edited: unknown id") << 6;
    QTest::newRow("book deleted: unknown id") << 7;
    QTest::newRow("switch to the active book") << 8;
    QTest::newRow("party deleted: no party") << 9;
}

void UserDataControllerTest::eventsThatChangeNothingEmitNothing()
{
    QFETCH(int, kind);
    auto user = makeUser();
    const auto stored = entry(QStringLiteral("e0"), 700, Direction::income, day1);
    // The first entry is added outside the counted part, so its state is not counted. It gives the
    // book something that a wrongly applied event could spoil: a debt of 700 and one row.
    controller().add(ApplyBookTransactionAdded { stored, user });
    const Book &book = *user->activeBook;
    const qint64 debt = book.debtSum;

    Book unknownBook;
    unknownBook.id = QStringLiteral("nope");
    // A party with an id the book does not know. It is copied, since the edit event takes a value.
    AccountParty stranger = *party(QStringLiteral("nope"));
    const int states = statesAfter([&] {
        switch (kind) {
        case 0:
            controller().add(ApplyBookTransactionAdded { std::nullopt, user });
            break;
        case 1:
            controller().add(ApplyBookTransactionAdded {
                entry(QStringLiteral("e1"), 5000, Direction::income, day2, QStringLiteral("nope")), user });
            break;
        // This row needs a user without an active book, so it uses a second one. The first user is
        // never passed to the event and must come through untouched as well.
        case 2: {
            auto noBook = makeUser();
            noBook->activeBook = nullptr;
            controller().add(ApplyBookTransactionAdded {
                entry(QStringLiteral("e1"), 5, Direction::income, day2), noBook });
            break;
        }
        // The old entry is known but the new one is missing. The event must not take the old one
        // out and then stop halfway.
        case 3:
            controller().add(ApplyBookTransactionEdited { user, stored, std::nullopt });
            break;
        // This entry has the cost, party and date of the stored one but another id. It must not
        // match, because entries are told apart by id.
        case 4:
            controller().add(ApplyBookTransactionDeleted {
                entry(QStringLiteral("e9"), 700, Direction::income, day1), user });
            break;
        case 5:
            controller().add(ApplyAccountPartyEdited { stranger, user });
            break;
        case 6:
            controller().add(ApplyBookEdited { unknownBook, user });
            break;
        case 7:
            controller().add(ApplyBookDeleted { user, unknownBook });
            break;
        // Switching to the book that is already active is not a change, so no state is expected.
        case 8:
            controller().add(SwitchActiveBook { user->activeBook, user });
            break;
        case 9:
            controller().add(ApplyAccountPartyDeleted { std::nullopt, user });
            break;
        }
    });
    QCOMPARE(states, 0);
    // Beyond emitting nothing, the event must leave no trace: the debt, the single entry, both
    // books and both parties are as before.
    QCOMPARE(book.debtSum, debt);
    QCOMPARE(idsOf(book.transactions), QStringList { QStringLiteral("e0") });
    QCOMPARE(user->books.size(), 2);
    QCOMPARE(book.parties.size(), 2);
}

// New entries go to their places by date; an edited one goes first,
// whatever its date, until the next new entry puts the list in date order.
void UserDataControllerTest::entryOrder()
{
    auto user = makeUser();
    const Book &book = *user->activeBook;
    // Each entry costs 1, so the debt of the book equals the number of entries in it. The last
    // check of this test uses that.
    const auto add = [&](const char *id, const QDateTime &date) {
        controller().add(
            ApplyBookTransactionAdded { entry(QString::fromLatin1(id), 1, Direction::income, date), user });
    };
    // Looks up the stored entry by id and edits only its date. A copy of the stored entry is taken
    // first, because the event needs the old state beside the new one. When the entry is missing,
    // QVERIFY leaves only this lambda and the test goes on with a failure recorded.
    const auto edit = [&](const char *id, const QDateTime &date) {
        const auto held = std::ranges::find_if(
            book.transactions, [id](const auto &e) { return e->id == QLatin1String(id); });
        QVERIFY(held != book.transactions.cend());
        const BookTransaction was = **held;
        BookTransaction moved = was;
        moved.date = date;
        controller().add(ApplyBookTransactionEdited { user, was, moved });
    };
    add("mid", day2);
    add("new", day3);
    add("old", day1);
    // A second entry of the same moment shows first among its equals.
    add("mid2", day2);
    // The newest comes first. mid and mid2 share a moment, and the one added later stands above
    // the other.
    QCOMPARE(idsOf(book.transactions), (QStringList { "new", "mid2", "mid", "old" }));

    // Edited entries go first, the last edited at the top, older or newer.
    edit("new", day1.addSecs(-60));
    // The entry now has the oldest date of all and still stands first, as an edit puts it there
    // without looking at the date.
    QCOMPARE(idsOf(book.transactions), (QStringList { "new", "mid2", "mid", "old" }));
    edit("old", day3.addSecs(60));
    QCOMPARE(idsOf(book.transactions), (QStringList { "old", "new", "mid2", "mid" }));
    edit("mid", day2);
    // An edit that leaves the date as it was also lifts the entry to the top.
    QCOMPARE(idsOf(book.transactions), (QStringList { "mid", "old", "new", "mid2" }));
    // An edited entry is found and taken out wherever it stands.
    controller().add(ApplyBookTransactionDeleted { *book.transactions.at(2), user });
    // Index 2 held "new", in the middle of a list that is not in date order at this point.
    // Removing it must not sort the others.
    QCOMPARE(idsOf(book.transactions), (QStringList { "mid", "old", "mid2" }));

    // The next new entry puts every entry at its place by date.
    add("next", day2.addSecs(60));
    // By now "old" is a minute after day3 and "next" a minute after day2, so they lead. mid and
    // mid2 are still equal in date and keep the order they had before the sort, with mid first
    // because of its edit.
    QCOMPARE(idsOf(book.transactions), (QStringList { "old", "next", "mid", "mid2" }));
    add("last", day1);
    QCOMPARE(idsOf(book.transactions), (QStringList { "old", "next", "mid", "mid2", "last" }));
    // Six entries were added and one was deleted, which leaves five at a cost of 1 each. The edits
    // changed dates only and so did not move the sum.
    QCOMPARE(book.debtSum, qint64(5));
}

void UserDataControllerTest::editMovesBankBalances_data()
{
    QTest::addColumn<QString>("oldBank");
    QTest::addColumn<QString>("newBank");
    QTest::addColumn<int>("direction");
    QTest::addColumn<qint64>("a1");
    QTest::addColumn<qint64>("a2");
    QTest::addColumn<qint64>("total");

    const int in = int(Direction::income), out = int(Direction::outcome);
    // The entry was 1000 and becomes 3000.
    QTest::newRow("same account, income") << "a1"
                                          << "a1" << in << qint64(13000) << qint64(20000) << qint64(33000);
    QTest::newRow("same account, outcome") << "a1"
                                           << "a1" << out << qint64(7000) << qint64(20000) << qint64(27000);
    // With the bank removed, a1 gets its 1000 taken back and nothing is booked in its place, so
    // both accounts end where they began.
    QTest::newRow("bank removed") << "a1"
                                  << "" << in << qint64(10000) << qint64(20000) << qint64(30000);
    QTest::newRow("bank added") << ""
                                << "a1" << in << qint64(13000) << qint64(20000) << qint64(33000);
    // The outcome moves from one account to the other: a1 goes to 9000 and back to 10000, while a2
    // drops from 20000 to 17000. The total falls by the new 3000 alone.
    QTest::newRow("other account") << "a1"
                                   << "a2" << out << qint64(10000) << qint64(17000) << qint64(27000);
}

void UserDataControllerTest::editMovesBankBalances()
{
    QFETCH(QString, oldBank);
    QFETCH(QString, newBank);
    QFETCH(int, direction);
    auto user = makeUser();
    const auto optional = [](const QString &s) { return s.isEmpty() ? std::nullopt : std::optional(s); };
    const auto old = entry(QStringLiteral("e1"), 1000, Direction(direction), day1, "p1", optional(oldBank));
    // The old entry is added by a real event first, so the edit undoes a balance that was in fact
    // applied.
    controller().add(ApplyBookTransactionAdded { old, user });
    auto edited = entry(QStringLiteral("e1"), 3000, Direction(direction), day1, "p1", optional(newBank));
    controller().add(ApplyBookTransactionEdited { user, old, edited });

    QTEST(user->bankAccounts.at(0)->balance, "a1");
    QTEST(user->bankAccounts.at(1)->balance, "a2");
    QTEST(user->bankBalanceTotal, "total");
    const Book &book = *user->activeBook;
    QCOMPARE(idsOf(book.transactions), QStringList { QStringLiteral("e1") });
    QCOMPARE(book.transactions.at(0)->cost, qint64(3000));
    // The new cost replaces the old one in the sums of book and party: 3000, not 1000 + 3000.
    QCOMPARE(book.balance, qint64(3000));
    QCOMPARE(book.parties.at(0)->balance, qint64(3000));
}

void UserDataControllerTest::loadedBankListKeepsOneRowPerEntry()
{
    auto user = makeUser();
    auto &a1 = *user->bankAccounts.at(0);
    auto &a2 = *user->bankAccounts.at(1);
    // One row already in the list makes a1 an account whose page has loaded its transactions. a2
    // is left with an empty list, which stands for a page that has not.
    auto loaded = std::make_shared<BankTransaction>();
    loaded->id = QStringLiteral("bt-old");
    a1.transactions = { loaded };

    const auto old = entry(QStringLiteral("e1"), 1000, Direction::income, day1, "p1", QStringLiteral("a1"));
    controller().add(ApplyBookTransactionAdded { old, user });
    controller().add(ApplyBookTransactionAdded {
        entry(QStringLiteral("e2"), 400, Direction::income, day1, "p1", QStringLiteral("a2")), user });
    // The new row joins the loaded one and goes on top. Its id, cost and bank are all taken from
    // the entry.
    QCOMPARE(a1.transactions.size(), 2);
    QCOMPARE(a1.transactions.at(0)->id, QStringLiteral("bt-e1"));
    QCOMPARE(a1.transactions.at(0)->cost, qint64(1000));
    QCOMPARE(a1.transactions.at(0)->bank, QStringLiteral("a1"));
    // An account whose page never loaded its list gains no row, only balance.
    QVERIFY(a2.transactions.isEmpty());
    // The balance moves even without a row: 20000 + 400 = 20400.
    QCOMPARE(a2.balance, qint64(20400));

    auto edited = old;
    edited.cost = 2500;
    controller().add(ApplyBookTransactionEdited { user, old, edited });
    // The edit must rewrite the existing row. A second row for the same entry would make this 3.
    QCOMPARE(a1.transactions.size(), 2);
    QCOMPARE(a1.transactions.at(0)->cost, qint64(2500));

    // The edited version is passed, as it is the one now stored. Taking back its 2500 returns a1
    // to 10000, and the row that was loaded at the start remains.
    controller().add(ApplyBookTransactionDeleted { edited, user });
    QCOMPARE(a1.transactions.size(), 1);
    QCOMPARE(a1.balance, qint64(10000));
    // The 400 booked on a2 by the other entry is still in the total.
    QCOMPARE(user->bankBalanceTotal, qint64(30400));
}

void UserDataControllerTest::invoiceLinesMoveStockAndStockValue()
{
    auto user = makeUser();
    const auto &c1 = *user->warehouse->commodities.at(0);
    // A purchase of 2 at 120: stock 12 revalued at the new price.
    const auto purchase = entry(QStringLiteral("buy"), 2400, Direction::income, day1, "p1", std::nullopt,
        { line(QStringLiteral("l1"), QStringLiteral("c1"), 2, 120, WarehouseIOType::income),
            line(QStringLiteral("l2"), QStringLiteral("gone"), 5, 1, WarehouseIOType::income) });
    controller().add(ApplyBookTransactionAdded { purchase, user });
    // The first line raises the stock from 10 to 12. The second names a commodity that is not in
    // the warehouse and is passed over without stopping the first.
    QCOMPARE(c1.amount, 12.0);
    QCOMPARE(c1.buyPrice, std::optional<qint64>(120));
    // All 12 units take the latest buy price, the older 10 included: 12 x 120 = 1440.
    QCOMPARE(user->warehouse->stockValue, 1440.0);

    // A sale of 3 at 150 takes 3 x the buy price out of the value.
    const auto sale = entry(QStringLiteral("sell"), 4500, Direction::outcome, day2, "p2", std::nullopt,
        { line(QStringLiteral("l3"), QStringLiteral("c1"), 3, 150, WarehouseIOType::outcome) });
    controller().add(ApplyBookTransactionAdded { sale, user });
    QCOMPARE(c1.amount, 9.0);
    QCOMPARE(c1.sellPrice, qint64(150));
    // 9 units remain at the buy price of 120, which gives 1080. The sale price of 150 is stored
    // but does not enter the value.
    QCOMPARE(user->warehouse->stockValue, 1080.0);

    // Editing the sale to 1 unit gives 2 back.
    auto smaller = sale;
    smaller.commodities
        = { line(QStringLiteral("l3"), QStringLiteral("c1"), 1, 150, WarehouseIOType::outcome) };
    controller().add(ApplyBookTransactionEdited { user, sale, smaller });
    // The old line is taken back before the new one is applied: 9 + 3 - 1 = 11. The value follows
    // as 11 x 120 = 1320.
    QCOMPARE(c1.amount, 11.0);
    QCOMPARE(user->warehouse->stockValue, 1320.0);

    // An entry that had no lines gains no stock effect by an edit.
    const auto plain = entry(QStringLiteral("plain"), 10, Direction::outcome, day3);
    controller().add(ApplyBookTransactionAdded { plain, user });
    // The copy gets a line but keeps haveCommodity false from the plain entry. The stock has to
    // stay at 11, although the line would take 1 unit.
    auto withLines = plain;
    withLines.commodities = smaller.commodities;
    controller().add(ApplyBookTransactionEdited { user, plain, withLines });
    QCOMPARE(c1.amount, 11.0);
}

// One rule with the reader: stock at the buy price, else at the sale price,
// so a sale that sets a new sale price revalues what is left.
void UserDataControllerTest::aCommodityWithoutBuyPriceIsValuedAsAFreshRead()
{
    auto user = makeUser();
    // This commodity has 10 units, no buy price and a sale price of 150, so its stock is worth 10
    // x 150 = 1500.
    auto rice = std::make_shared<Commodity>(Commodity::makeCommodity(
        QStringLiteral("c2"), QStringLiteral("برنج"), QStringLiteral("کیسه"), {}, 10, std::nullopt, 150));
    user->warehouse->commodities.append(rice);
    // The commodity was put in the list directly and no event counted it, so the total is set by
    // hand: 1000 for the first commodity plus 1500 for this one.
    user->warehouse->stockValue = 1000 + 1500;
    // Adds up the share of each commodity from scratch. It is the figure that the running total
    // kept by the events must agree with after each change.
    const auto readValue = [&user] {
        double value = 0;
        for (const auto &commodity : std::as_const(user->warehouse->commodities))
            value += commodity->stockValueShare();
        return value;
    };

    const auto sale = entry(QStringLiteral("sell"), 4800, Direction::outcome, day1, "p1", std::nullopt,
        { line(QStringLiteral("l1"), QStringLiteral("c2"), 3, 160, WarehouseIOType::outcome) });
    controller().add(ApplyBookTransactionAdded { sale, user });
    // The sale leaves 7 units and raises the sale price to 160, so all that is left is valued anew
    // at 7 x 160 = 1120. Taking off only 3 x 150 would leave 1050.
    QCOMPARE(user->warehouse->stockValue, 1000.0 + 7 * 160);

    auto bigger = sale;
    bigger.commodities
        = { line(QStringLiteral("l1"), QStringLiteral("c2"), 4, 170, WarehouseIOType::outcome) };
    controller().add(ApplyBookTransactionEdited { user, sale, bigger });
    QCOMPARE(user->warehouse->stockValue, readValue());
    // The edit gives the 3 units back and takes 4, leaving 6 of the original 10, now valued at the
    // new sale price: 6 x 170 = 1020.
    QCOMPARE(user->warehouse->stockValue, 1000.0 + 6 * 170);

    controller().add(ApplyBookTransactionDeleted { bigger, user });
    QCOMPARE(rice->amount, 10.0);
    // After the deletion the value is compared with the fresh sum and not with a fixed number, so
    // the check holds for whichever sale price the commodity is left with.
    QCOMPARE(user->warehouse->stockValue, readValue());
}

void UserDataControllerTest::deleteTakesBackTheStoredLines()
{
    auto user = makeUser();
    const auto &c1 = *user->warehouse->commodities.at(0);
    const auto sale = entry(QStringLiteral("sell"), 300, Direction::outcome, day1, "p1", std::nullopt,
        { line(QStringLiteral("l1"), QStringLiteral("c1"), 3, 100, WarehouseIOType::outcome) });
    controller().add(ApplyBookTransactionAdded { sale, user });
    QCOMPARE(c1.amount, 7.0);

    // The service's reply names other lines; the stored ones count.
    auto reply = sale;
    // The reply claims 100 units where the stored sale had 3. Following it would bring the stock
    // to 107; going by the stored line gives 7 + 3 = 10.
    reply.commodities = { line(QStringLiteral("x"), QStringLiteral("c1"), 100, 1, WarehouseIOType::outcome) };
    QCOMPARE(statesAfter([&] { controller().add(ApplyBookTransactionDeleted { reply, user }); }), 1);
    QCOMPARE(c1.amount, 10.0);
    QCOMPARE(user->warehouse->stockValue, 1000.0);
    const Book &book = *user->activeBook;
    QVERIFY(book.transactions.isEmpty());
    // With its only entry gone, both sums of the book are back at zero, and the status must return
    // to clear and not stay on the side of the last entry. The same goes for the party.
    QCOMPARE(book.status, BookStatus::clear);
    QCOMPARE(book.parties.at(0)->status, AccountPartyStatus::clear);
}

void UserDataControllerTest::appendKeepsTheAppendedCopyInDateOrder()
{
    auto user = makeUser();
    controller().add(
        ApplyBookTransactionAdded { entry(QStringLiteral("a"), 1, Direction::income, day2), user });
    controller().add(
        ApplyBookTransactionAdded { entry(QStringLiteral("b"), 1, Direction::income, day1), user });
    // This entry has the id of the stored b but a cost of 999, so the check below can tell which
    // of the two copies was kept.
    auto appendedB
        = std::make_shared<BookTransaction>(entry(QStringLiteral("b"), 999, Direction::income, day1));
    auto c = std::make_shared<BookTransaction>(entry(QStringLiteral("c"), 5, Direction::income, day3));
    controller().add(AppendBookTransactions { { appendedB, c }, user });
    const Book &book = *user->activeBook;
    // Three rows and not four: the appended b takes the place of the stored one. The new c goes to
    // the top because day3 is the latest date, even though it was passed last.
    QCOMPARE(idsOf(book.transactions), (QStringList { "c", "a", "b" }));
    QCOMPARE(book.transactions.at(2)->cost, qint64(999));
    // The state carries the full list after the merge and not just the entries that were appended.
    QCOMPARE(idsOf(controller().stateAs<BookTransactionsAppended>()->transactions), idsOf(book.transactions));
    // Sums are not touched by an append.
    QCOMPARE(book.debtSum, qint64(2));
}

void UserDataControllerTest::deletingAPartyTakesBackItsEntries()
{
    auto user = makeUser();
    // The three entries reach different records: e1 moves bank account a1, e2 takes 2 units out of
    // stock, and e3 belongs to the other party and has to survive.
    controller().add(ApplyBookTransactionAdded {
        entry(QStringLiteral("e1"), 1000, Direction::income, day1, "p1", QStringLiteral("a1")), user });
    controller().add(ApplyBookTransactionAdded {
        entry(QStringLiteral("e2"), 300, Direction::outcome, day2, "p1", std::nullopt,
            { line(QStringLiteral("l"), QStringLiteral("c1"), 2, 100, WarehouseIOType::outcome) }),
        user });
    controller().add(
        ApplyBookTransactionAdded { entry(QStringLiteral("e3"), 50, Direction::outcome, day3, "p2"), user });
    // The party sent is built here and is not the object in the book, so it has to be found by id
    // and its entries by the party id they carry.
    controller().add(ApplyAccountPartyDeleted { *party(QStringLiteral("p1")), user });

    const Book &book = *user->activeBook;
    QCOMPARE(idsOf(book.transactions), QStringList { QStringLiteral("e3") });
    QCOMPARE(book.parties.size(), 1);
    QCOMPARE(book.debtSum, qint64(0));
    // The claim was 300 + 50 and loses the 300 of e2; the debt of 1000 from e1 goes entirely. Only
    // a claim is left, which turns the book from debtor to creditor.
    QCOMPARE(book.claimSum, qint64(50));
    QCOMPARE(book.status, BookStatus::creditor);
    // The 1000 that e1 brought in is taken back from the account and from the total, as if the
    // entry itself had been deleted.
    QCOMPARE(user->bankAccounts.at(0)->balance, qint64(10000));
    QCOMPARE(user->bankBalanceTotal, qint64(30000));
    // The 2 units sold in e2 return, so the stock is 10 again and its value 10 x 100 = 1000.
    QCOMPARE(user->warehouse->commodities.at(0)->amount, 10.0);
    QCOMPARE(user->warehouse->stockValue, 1000.0);
}

void UserDataControllerTest::bookEventsFollowThePreferences()
{
    auto user = makeUser();
    // The changes are made to a copy, so the active book can show the new name only through the
    // event.
    Book renamed = *user->activeBook;
    renamed.name = QStringLiteral("دفتر تازه");
    renamed.bookCurrency = BookCurrency::toman;
    controller().add(ApplyBookEdited { renamed, user });
    QCOMPARE(user->activeBook->name, QStringLiteral("دفتر تازه"));
    // Because the edited book is the active one, its currency has to reach the preferences too.
    QCOMPARE(m_fixture.preferences->readBookCurrency(), BookCurrency::toman);

    QCOMPARE(statesAfter([&] { controller().add(SwitchActiveBook { user->books.at(1), user }); }), 1);
    // The id of the active book is stored at the switch, so the preferences name b2 before that
    // book is deleted below.
    QCOMPARE(m_fixture.preferences->readActiveBookId(), QStringLiteral("b2"));

    // Deleting the active book makes the first remaining one active; deleting
    // the last leaves none and an empty preference.
    controller().add(ApplyBookDeleted { user, *user->books.at(1) });
    // b2 was active and is gone, so b1 takes over both in the user and in the preferences. The two
    // must change together.
    QCOMPARE(user->activeBook, user->books.at(0));
    QCOMPARE(m_fixture.preferences->readActiveBookId(), QStringLiteral("b1"));
    controller().add(ApplyBookDeleted { user, *user->books.at(0) });
    // With no book left, the active book must be null and not point to the one just deleted.
    QVERIFY(!user->activeBook);
    QVERIFY(user->books.isEmpty());
    QCOMPARE(m_fixture.preferences->readActiveBookId(), QString());
}

// Runs the tests without a window system, as nothing here draws anything.
QTEST_GUILESS_MAIN(UserDataControllerTest)
#include "UserDataControllerTest.moc"
