// The store's bank, warehouse, session and page events on a user held in
// memory: the tables of changes, and the events that change nothing.
#include "SampleUser.h"
#include "StoreFixture.h"
#include "core/preferences/PreferencesStore.h"
#include "core/preferences/TokenVault.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using sample::account;

// Builds a bank transaction from a cost in Rial. costToman is a tenth of it by integer division,
// so 5000 gives 500. The date is fixed, so no result depends on the day the tests run.
BankTransaction bankTransaction(const QString &id, const QString &bank, qint64 cost, BankTransactionType type)
{
    BankTransaction t;
    t.id = id;
    t.bank = bank;
    t.cost = cost;
    t.costToman = cost / 10;
    t.ioType = type;
    t.date = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
    return t;
}

// Builds a stock movement from a unit price in Toman. priceRial is ten times that, so 1200 gives
// 12000.
WarehouseIO movement(
    const QString &id, const QString &commodity, double amount, qint64 price, WarehouseIOType type)
{
    WarehouseIO io;
    io.id = id;
    io.commodity = commodity;
    io.amount = amount;
    io.price = price;
    io.priceRial = price * 10;
    io.type = type;
    return io;
}

// Books b1 (active) and b2, account a1 at 10000 Rial, and sugar: 1.25 units
// bought at 1000 Toman, sold at 1400.
UserHandle makeUser()
{
    auto user = sample::User()
                    .book(QStringLiteral("b1"))
                    .book(QStringLiteral("b2"))
                    .account(QStringLiteral("a1"), 10000)
                    .commodity(
                        QStringLiteral("c1"), QStringLiteral("شکر"), QStringLiteral("کیلو"), 1.25, 1000, 1400)
                    .build();
    // Its page has loaded its movements: none yet.
    user->warehouse->commodities.constFirst()->movements = QList<WarehouseIO> {};
    return user;
}

} // namespace

// Each test builds its own user with makeUser, sends events through statesAfter and then reads the
// same user object, because the store changes the records in place. The _data slots fill the rows
// for the test of the same name.
class UserDataBankWarehouseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void bankTransactionAddedMovesTheBalance_data();
    void bankTransactionAddedMovesTheBalance();
    void deletedDepositLowersBalanceAndTotals();
    void deletedTransactionTakesItsEntryFromTheBook_data();
    void deletedTransactionTakesItsEntryFromTheBook();
    void accountsComeAndGoWithTheTotals();
    void stockMovements_data();
    void stockMovements();
    void commodityEditKeepsStockAndBuyPrice();
    void eventsThatChangeNothingEmitNothing_data();
    void eventsThatChangeNothingEmitNothing();
    void firstRunOnlyForANewUserWithoutABook();
    void profileUpdateReachesThePreferences();
    void signOutEndsTheSession();

private:
    // Sends one event and returns how many states the store emitted for it: 1 for an event that
    // was applied, 0 for one that changed nothing.
    int statesAfter(UserDataEvent event);

    StoreFixture m_fixture;
};

void UserDataBankWarehouseTest::initTestCase()
{
    // If preparing fails here, Qt Test runs none of the test functions, so no test works on a
    // fixture that is only half set up.
    QVERIFY(m_fixture.prepare());
}

void UserDataBankWarehouseTest::init()
{
    m_fixture.start();
}

void UserDataBankWarehouseTest::cleanup()
{
    m_fixture.stop();
}

int UserDataBankWarehouseTest::statesAfter(UserDataEvent event)
{
    // The spy has to be there before the event is sent, since it counts only what is emitted while
    // it is connected. The count is read as soon as add returns, so these tests expect the state
    // to be emitted before that point.
    QSignalSpy spy(m_fixture.store.get(), &ControllerBase::stateEmitted);
    m_fixture.store->add(std::move(event));
    return int(spy.count());
}

void UserDataBankWarehouseTest::bankTransactionAddedMovesTheBalance_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<qint64>("signedAmount");
    // Both rows start from the 10000 that makeUser gives a1 and move it by 5000: up to 15000 for
    // the deposit, down to 5000 for the withdrawal. The enum is stored as an int and cast back in
    // the test.
    QTest::newRow("deposit") << int(BankTransactionType::income) << qint64(15000) << qint64(5000);
    QTest::newRow("withdrawal") << int(BankTransactionType::outcome) << qint64(5000) << qint64(-5000);
}

void UserDataBankWarehouseTest::bankTransactionAddedMovesTheBalance()
{
    QFETCH(int, type);
    QFETCH(qint64, balance);
    QFETCH(qint64, signedAmount);
    auto user = makeUser();
    const auto a1 = user->bankAccounts.constFirst();
    // The store moves the user's total with the signed amount too.
    const auto holder = std::make_shared<SignedInUser>(nullptr);
    holder->setUser(user);
    holder->followStore(m_fixture.store);
    QCOMPARE(statesAfter(ApplyBankTransactionAdded {
                 bankTransaction(QStringLiteral("t1"), QStringLiteral("a1"), 5000, BankTransactionType(type)),
                 a1, user }),
        1);
    // The pointer is verified before it is used, so a state of another type fails the test here
    // instead of crashing on the next line.
    const auto *state = m_fixture.store->stateAs<BankTransactionAddedApplied>();
    QVERIFY(state);
    // This compares pointers: the state must carry the very account object that was sent, not a
    // copy.
    QCOMPARE(state->account, a1);
    QCOMPARE(state->signedAmount, signedAmount);
    QCOMPARE(a1->balance, balance);
    QCOMPARE(a1->transactions.size(), 1);
    QCOMPARE(user->bankBalanceTotal, 10000 + signedAmount);
    // The holder was given the user and follows the store, so the total it reports must match the
    // user's own after the event.
    QCOMPARE(holder->bankBalanceTotal(), 10000 + signedAmount);
}

void UserDataBankWarehouseTest::deletedDepositLowersBalanceAndTotals()
{
    auto user = makeUser();
    const auto a1 = user->bankAccounts.constFirst();
    // The balances are set by hand as if the deposit had already been applied: 10000 + 5000 =
    // 15000 Rial, with the Toman fields a tenth of that. All four fields must agree, or the
    // subtraction checked below would start from mixed figures.
    a1->balance = 15000;
    a1->balanceToman = 1500;
    user->bankBalanceTotal = 15000;
    user->bankBalanceTotalToman = 1500;
    const auto deposit
        = bankTransaction(QStringLiteral("t1"), QStringLiteral("a1"), 5000, BankTransactionType::income);
    // The account holds its own copy of the deposit, while the event carries the value. The row
    // must therefore be found by what it contains, not by its address.
    a1->transactions = { std::make_shared<BankTransaction>(deposit) };
    QCOMPARE(statesAfter(ApplyBankTransactionDeleted { user, deposit }), 1);
    QVERIFY(m_fixture.store->stateAs<BankTransactionDeletedApplied>());
    // 15000 - 5000 leaves the account where makeUser started it, and the Toman figure follows from
    // 1500 to 1000.
    QCOMPARE(a1->balance, 10000);
    QCOMPARE(a1->balanceToman, 1000);
    QCOMPARE(user->bankBalanceTotal, 10000);
    QCOMPARE(user->bankBalanceTotalToman, 1000);
    QVERIFY(a1->transactions.isEmpty());
}

void UserDataBankWarehouseTest::deletedTransactionTakesItsEntryFromTheBook_data()
{
    QTest::addColumn<QString>("bookId");
    QTest::addColumn<qint64>("debtSumAfter");
    // The active book loses the entry and its sums, and so does the party.
    QTest::newRow("active book") << "b1" << qint64(0);
    // Another book loses the entry only; its sums are not held here.
    QTest::newRow("another book") << "b2" << qint64(5000);
}

void UserDataBankWarehouseTest::deletedTransactionTakesItsEntryFromTheBook()
{
    QFETCH(QString, bookId);
    QFETCH(qint64, debtSumAfter);
    auto user = makeUser();
    // The same entry is put into whichever book the row names, so the two rows differ only in
    // whether that book is the active one.
    const auto target = bookId == QLatin1String("b1") ? user->books.at(0) : user->books.at(1);
    auto party = std::make_shared<AccountParty>();
    party->id = QStringLiteral("p1");
    // An income entry of 5000 stands on the claim side of the party and on the debt side of the
    // book. The sums are written by hand because the entry is placed in the list directly, without
    // an event that would add them.
    party->claimSum = 5000;
    party->recomputeBalance();
    target->parties = { party };
    auto entry = std::make_shared<BookTransaction>();
    entry->id = QStringLiteral("e1");
    entry->cost = 5000;
    entry->ioType = BookTransActionType::income;
    entry->book = bookId;
    entry->accountParty = QStringLiteral("p1");
    entry->date = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
    target->transactions = { entry };
    target->debtSum = 5000;
    target->recomputeBalance();

    auto linked
        = bankTransaction(QStringLiteral("t1"), QStringLiteral("a1"), 5000, BankTransactionType::income);
    // The bank transaction carries a copy of the entry and the id of the party. These are what
    // link it to the book, beside the account named in its bank field.
    linked.bookTransaction = *entry;
    linked.accountPartyId = QStringLiteral("p1");
    QCOMPARE(statesAfter(ApplyBankTransactionDeleted { user, linked }), 1);
    QVERIFY(target->transactions.isEmpty());
    QCOMPARE(target->debtSum, debtSumAfter);
    // One expected column serves both the book and the party: their sums start equal at 5000 and
    // either both drop to 0 or both stay.
    QCOMPARE(party->claimSum, debtSumAfter);
    // The account loses the deposit in both rows. makeUser's 10000 never included it, so taking it
    // back gives 10000 - 5000 = 5000.
    QCOMPARE(user->bankAccounts.constFirst()->balance, 5000);
}

void UserDataBankWarehouseTest::accountsComeAndGoWithTheTotals()
{
    auto user = makeUser();
    // The balance is deliberately not a multiple of ten: 10000 + 20005 = 30005 Rial must show as
    // 3000 Toman, with the remainder dropped.
    const auto a2 = account(QStringLiteral("a2"), 20005);
    QCOMPARE(statesAfter(ApplyBankAccountAdded { a2, user }), 1);
    // A new account goes to the front of the list, ahead of a1.
    QCOMPARE(user->bankAccounts.constFirst(), a2);
    QCOMPARE(user->bankBalanceTotal, 30005);
    QCOMPARE(user->bankBalanceTotalToman, 3000);

    // The edit is sent as a separate copy, so a2 can get the new name only if the store writes it
    // into the object it already holds.
    BankAccount renamed = *a2;
    renamed.name = QStringLiteral("ملت");
    QCOMPARE(statesAfter(ApplyBankAccountEdited { renamed, user }), 1);
    // The object the pages hold takes the new name, in its place.
    QCOMPARE(user->bankAccounts.constFirst(), a2);
    QCOMPARE(a2->name, QStringLiteral("ملت"));
    QCOMPARE(user->bankBalanceTotal, 30005);

    // The deletion takes the account's whole balance out of the total: 30005 - 20005 = 10000.
    QCOMPARE(statesAfter(ApplyBankAccountDeleted { *a2, user }), 1);
    QCOMPARE(user->bankAccounts.size(), 1);
    QCOMPARE(user->bankBalanceTotal, 10000);
    QCOMPARE(user->bankBalanceTotalToman, 1000);
}

void UserDataBankWarehouseTest::stockMovements_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("price");
    QTest::addColumn<double>("stock");
    QTest::addColumn<qint64>("buyPrice");
    QTest::addColumn<qint64>("sellPrice");
    QTest::addColumn<double>("stockValue");
    const int in = int(WarehouseIOType::income), out = int(WarehouseIOType::outcome);
    // 1.25 + 2.333 is kept as 3.58, and valued so: what a fresh read gives.
    QTest::newRow("stock-in 2.333 x 1200")
        << in << 2.333 << qint64(1200) << 3.58 << qint64(1200) << qint64(1400) << 3.58 * 1200;
    // Selling 1 of 1.25 leaves 0.25. A sale sets the sale price to 1500 but leaves the buy price
    // at 1000, and the stock is valued at the buy price: 0.25 x 1000 = 250.
    QTest::newRow("stock-out 1 x 1500")
        << out << 1.0 << qint64(1500) << 0.25 << qint64(1000) << qint64(1500) << 250.0;
}

void UserDataBankWarehouseTest::stockMovements()
{
    QFETCH(int, type);
    QFETCH(double, amount);
    QFETCH(qint64, price);
    QFETCH(double, stock);
    QFETCH(qint64, buyPrice);
    QFETCH(qint64, sellPrice);
    QFETCH(double, stockValue);
    auto user = makeUser();
    const auto sugar = user->warehouse->commodities.constFirst();
    const auto io
        = movement(QStringLiteral("m1"), QStringLiteral("c1"), amount, price, WarehouseIOType(type));
    QCOMPARE(statesAfter(ApplyWarehouseIOAdded { io, user }), 1);
    QVERIFY(m_fixture.store->stateAs<WarehouseIOAddedApplied>());
    QCOMPARE(sugar->amount, stock);
    // buyPrice is optional, so the expected number is wrapped to compare like with like. An empty
    // buy price would fail here too.
    QCOMPARE(sugar->buyPrice, std::optional<qint64>(buyPrice));
    QCOMPARE(sugar->sellPrice, sellPrice);
    QCOMPARE(sugar->buyPriceRial, buyPrice * 10);
    QCOMPARE(user->warehouse->stockValue, stockValue);
    // The movement joins the list because makeUser gave the commodity an empty list, which stands
    // for a page that has loaded, rather than no list at all.
    QCOMPARE(sugar->movements->size(), 1);

    // Deleting the movement takes the stock back, kept to two decimals as
    // after an added one (3.58 - 2.333 is 1.25), and leaves both prices.
    QCOMPARE(statesAfter(ApplyWarehouseIODeleted { io, user->warehouse }), 1);
    // The expected stock repeats the rounding to two decimals. For the stock-in row 3.58 - 2.333 =
    // 1.247, which rounds to 1.25; for the stock-out row 0.25 + 1 is 1.25 exactly. Without the
    // rounding the first row would be off by 0.003.
    QCOMPARE(sugar->amount,
        double(qRound64((stock + (type == int(WarehouseIOType::income) ? -amount : amount)) * 100)) / 100);
    QCOMPARE(sugar->buyPrice, std::optional<qint64>(buyPrice));
    QCOMPARE(sugar->sellPrice, sellPrice);
    QVERIFY(sugar->movements->isEmpty());
    // The value uses the buy price the movement left behind, so the stock-in row ends at 1.25 x
    // 1200 = 1500 and not at the 1250 it started from.
    QCOMPARE(user->warehouse->stockValue, sugar->amount * double(buyPrice));
}

void UserDataBankWarehouseTest::commodityEditKeepsStockAndBuyPrice()
{
    auto user = makeUser();
    const auto stored = user->warehouse->commodities.constFirst();
    // The edited record carries a stock of 99 and a buy price of 7. Neither may reach the stored
    // commodity, since only movements change them; the name and the sale price of 1800 must.
    Commodity edited = Commodity::makeCommodity(
        QStringLiteral("c1"), QStringLiteral("شکر سفید"), QStringLiteral("بسته"), {}, 99, 7, 1800);
    QCOMPARE(statesAfter(ApplyCommodityEdited { edited, user->warehouse }), 1);
    // The commodity is read from the list again, so the checks hold whether the store updates the
    // object or puts another in its place.
    const auto now = user->warehouse->commodities.constFirst();
    QCOMPARE(now->name, QStringLiteral("شکر سفید"));
    QCOMPARE(now->sellPrice, 1800);
    QCOMPARE(now->sellPriceRial, 18000);
    QCOMPARE(now->amount, 1.25);
    QCOMPARE(now->buyPrice, std::optional<qint64>(1000));
    QCOMPARE(now->buyPriceRial, 10000);
    QVERIFY(now->movements);
    // The value stays at 1.25 x 1000. Taking over the edited figures would have made it 99 x 7 =
    // 693.
    QCOMPARE(user->warehouse->stockValue, 1250.0);

    // The record sent still says 99 units at 7, yet the value must come down to exactly 0, so the
    // deletion has to go by the stored stock and price.
    QCOMPARE(statesAfter(ApplyCommodityDeleted { edited, user->warehouse }), 1);
    QVERIFY(user->warehouse->commodities.isEmpty());
    QCOMPARE(user->warehouse->stockValue, 0.0);
    Q_UNUSED(stored);
}

void UserDataBankWarehouseTest::eventsThatChangeNothingEmitNothing_data()
{
    // The number is the position of the row's event in the list built by the test, so the rows and
    // that list must keep the same order.
    QTest::addColumn<int>("which");
    QTest::newRow("account added: none") << 0;
    QTest::newRow("account edited: unknown id") << 1;
    QTest::newRow("account deleted: none") << 2;
    QTest::newRow("bank transaction added: none") << 3;
    QTest::newRow("bank transaction deleted: unknown account") << 4;
    QTest::newRow("commodity edited: unknown id") << 5;
    QTest::newRow("movement added: unknown commodity") << 6;
    QTest::newRow("movement deleted: unknown commodity") << 7;
    QTest::newRow("commodity deleted: unknown id") << 8;
    QTest::newRow("dashboard tutorial seen") << 9;
}

void UserDataBankWarehouseTest::eventsThatChangeNothingEmitNothing()
{
    QFETCH(int, which);
    auto user = makeUser();
    // No commodity has the id "gone", so both movement events that use this record find nothing to
    // change.
    const auto io = movement(QStringLiteral("m1"), QStringLiteral("gone"), 1, 10, WarehouseIOType::income);
    // The whole list is built for each row, but only the event at the row's position is sent.
    // Building the others has no effect on the user.
    const QList<UserDataEvent> events {
        ApplyBankAccountAdded { nullptr, user },
        ApplyBankAccountEdited { *account(QStringLiteral("gone"), 1), user },
        ApplyBankAccountDeleted { std::nullopt, user },
        ApplyBankTransactionAdded { std::nullopt, user->bankAccounts.constFirst(), user },
        ApplyBankTransactionDeleted { user,
            bankTransaction(QStringLiteral("t"), QStringLiteral("gone"), 5, BankTransactionType::income) },
        ApplyCommodityEdited { Commodity::makeCommodity(QStringLiteral("gone"), QStringLiteral("x"),
                                   QStringLiteral("x"), {}, 1, 1, 1),
            user->warehouse },
        ApplyWarehouseIOAdded { io, user },
        ApplyWarehouseIODeleted { io, user->warehouse },
        ApplyCommodityDeleted { Commodity {}, user->warehouse },
        MarkDashboardTutorialSeen {},
    };
    QCOMPARE(statesAfter(events.at(which)), 0);
    QCOMPARE(user->bankBalanceTotal, 10000);
    QCOMPARE(user->bankAccounts.constFirst()->balance, 10000);
    QCOMPARE(user->warehouse->stockValue, 1250.0);
    QCOMPARE(user->warehouse->commodities.constFirst()->amount, 1.25);
    // This event does have an effect, but on the preferences and not on the user, which is why it
    // emits no state and needs a check of its own.
    if (which == 9)
        QVERIFY(m_fixture.preferences->isDashboardTutorialSeen());
}

void UserDataBankWarehouseTest::firstRunOnlyForANewUserWithoutABook()
{
    auto user = makeUser();
    // With an active book the check emits nothing and leaves the new-user flag set, so the same
    // user can still count as new later in this test.
    QCOMPARE(statesAfter(CheckFirstRun { user }), 0);
    QVERIFY(m_fixture.preferences->readNewUserFlag());

    user->activeBook = nullptr;
    // Without an active book the same check emits its state and clears the flag. The cleared flag
    // is what keeps the repeated check below silent.
    QCOMPARE(statesAfter(CheckFirstRun { user }), 1);
    QVERIFY(m_fixture.store->stateAs<FirstRunWithoutBook>());
    QVERIFY(!m_fixture.preferences->readNewUserFlag());
    // Once only.
    QCOMPARE(statesAfter(CheckFirstRun { user }), 0);
}

void UserDataBankWarehouseTest::profileUpdateReachesThePreferences()
{
    auto user = makeUser();
    // The user starts with a card number and the record has none. The update must clear it, not
    // keep the old one as if the missing field meant no change.
    user->cardNumber = QStringLiteral("6037990000000000");
    UserProfile record;
    record.name = QStringLiteral("نگار");
    record.cardHolder = QStringLiteral("نگار رضایی");
    QCOMPARE(statesAfter(ApplyProfileUpdated { record, user }), 1);
    QCOMPARE(m_fixture.store->stateAs<ProfileUpdatedApplied>()->user, user);
    QCOMPARE(user->name, QStringLiteral("نگار"));
    QCOMPARE(user->cardNumber, std::nullopt);
    QCOMPARE(m_fixture.preferences->readUserName(), QStringLiteral("نگار"));
    // A missing card number reads back from the preferences as an empty string.
    QCOMPARE(m_fixture.preferences->readCardNumberPreference(), QString());
    QCOMPARE(m_fixture.preferences->readCardHolder(), QStringLiteral("نگار رضایی"));
}

void UserDataBankWarehouseTest::signOutEndsTheSession()
{
    // The token is expected in a file of its own, in the same directory as the settings file.
    const QString tokenFile
        = QFileInfo(m_fixture.preferences->settingsPath()).dir().filePath(QStringLiteral("session-token"));
    // Saving is a coroutine. Waiting for it here ensures that the file is there before its
    // existence is checked, so its absence later proves a removal.
    QCoro::waitFor(m_fixture.preferences->saveToken(QStringLiteral("secret-token")));
    QVERIFY(QFile::exists(tokenFile));
    const auto holder = std::make_shared<SignedInUser>(nullptr);
    const auto user = makeUser();
    user->smsCredit = 12;
    holder->setUser(user);
    // Checking for 12 first gives the 0 at the end a meaning: the holder had a credit and lost it
    // at sign-out.
    QCOMPARE(holder->smsCredit(), 12);
    holder->followStore(m_fixture.store);
    QSignalSpy signedOut(holder.get(), &SignedInUser::signedOut);

    QCOMPARE(statesAfter(SignOut {}), 1);
    QVERIFY(m_fixture.store->stateAs<SignedOut>());
    QCOMPARE(signedOut.count(), 1);
    QVERIFY(m_fixture.preferences->readToken().isEmpty());
    QVERIFY(m_fixture.preferences->readActiveBookId().isEmpty());
    // The file may go only after the event has returned, so this check keeps running the event
    // loop and retries until the file is gone or the time limit ends. The token read from the
    // preferences must be empty at once.
    QTRY_VERIFY(!QFile::exists(tokenFile));
    QVERIFY(!holder->user());
    QCOMPARE(holder->smsCredit(), 0);
    QCOMPARE(holder->books()->rowCount(), 0);
}

// Runs the tests with a core application and no window system. Its event loop is what the wait for
// the token and the retried file check rely on.
QTEST_GUILESS_MAIN(UserDataBankWarehouseTest)
#include "UserDataBankWarehouseTest.moc"
