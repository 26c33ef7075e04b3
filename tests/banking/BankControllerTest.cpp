/*
 * Takes BankController through recording, creating, editing and deleting, and watches its states,
 * its signals and the shared store of the signed-in user. The service is started once and one
 * account, opened with 10000, serves the whole run, so the tests compare against figures read
 * beforehand instead of fixed balances. Before each test init() refills the store from the service
 * and builds a new controller. Answers arrive through the event loop, so submit() and the QTRY
 * macros keep it turning while they wait.
 */
#include "banking/accounts/BankController.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "banking/accounts/BankEntryForm.h"
#include "banking/accounts/BankRepository.h"
#include "banking/sms/LocalDatabase.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Outcome = std::optional<Result<BankTransaction>>;

// The user's account as the store holds it now.
std::shared_ptr<const BankAccount> heldAccount(const QString &id)
{
    // Needs a user in the store, which init() sees to. An id that no account has gives null.
    const auto user = SignedInUser::registered()->user();
    for (const auto &account : user->bankAccounts) {
        if (account->id == id)
            return account;
    }
    return nullptr;
}

} // namespace

// The bank controller against the reference service: what it refuses before
// any call, what it sends, and that the store it changes matches a fresh
// read of the service after each flow.
class BankControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void amountRule_data();
    void amountRule();
    void openingBalance_data();
    void openingBalance();
    void editSavesOnlyAChange_data();
    void editSavesOnlyAChange();
    void photoTravelsUnderItsOwnType();
    void balancesMatchAFreshRead();
    void aTransactionIsDeletedOnce();
    void deletingAnSmsEntryFreesItsSms();
    void accountFollowsTheStore();

private:
    // Sends a transaction and waits for its outcome.
    Outcome submit(const QString &amountText, BankTransactionType direction,
        std::optional<QString> image = std::nullopt);
    // The store's figures and the service's after a fresh read agree.
    void compareWithFreshRead();

    // Declared before the world that is built on it: members are constructed in this order and
    // destroyed in the reverse.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    // Set once in initTestCase() and shared by the tests, so what one test leaves on the account
    // is the next one's starting balance.
    QString m_accountId;
    std::unique_ptr<BankController> m_controller;
};

// A failed check here makes Qt Test skip the test functions altogether, so they may take the
// service and the account for granted.
void BankControllerTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .bankAccounts = { { QStringLiteral("ملت"), 10000 } } }));
    // value(0) gives an empty string for an empty list where at(0) would assert, so the next check
    // can report the missing account.
    m_accountId = m_world.bankAccountIds().value(0);
    QVERIFY(!m_accountId.isEmpty());
}

// The store is refilled before the controller is built, so the controller starts from what the
// service holds, including what earlier tests left there.
void BankControllerTest::init()
{
    QVERIFY(m_world.readUser());
    m_controller = std::make_unique<BankController>();
    m_controller->setAccountId(m_accountId);
}

void BankControllerTest::cleanup()
{
    m_controller.reset();
}

// Turns the controller's callback into a return value. There are three outcomes: an empty optional
// when no answer came in time, a Result holding an error when the entry was refused, and a Result
// holding the stored transaction. Callers therefore test the optional first and the Result inside
// it second.
Outcome BankControllerTest::submit(
    const QString &amountText, BankTransactionType direction, std::optional<QString> image)
{
    Outcome outcome;
    BankTransactionSubmitted event { m_accountId, amountText, direction, QStringLiteral("پایا"),
        QStringLiteral("شرح"), QDateTime(QDate(2024, 3, 20), QTime(9, 5)), std::move(image),
        [&outcome](const Result<BankTransaction> &result) { outcome = result; } };
    m_controller->recordTransaction(std::move(event));
    // Turns the event loop for up to ten seconds. The callback writes to the local above by
    // reference, so the function must not leave while an answer is expected.
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000))
        return std::nullopt;
    return outcome;
}

// A failed check in this helper ends the helper and marks the test as failed, but the calling test
// function still carries on with its next line.
void BankControllerTest::compareWithFreshRead()
{
    const auto held = heldAccount(m_accountId);
    QVERIFY(held);
    // The figures are copied out before readUser(), because that call refills the same store;
    // afterwards heldAccount() gives the service's record, not the one the controller changed.
    const qint64 balance = held->balance;
    const qint64 balanceToman = held->balanceToman;
    const qint64 total = SignedInUser::registered()->bankBalanceTotal();
    const qint64 totalToman = SignedInUser::registered()->bankBalanceTotalToman();
    const auto fresh = m_world.readUser();
    QVERIFY(fresh);
    const auto read = heldAccount(m_accountId);
    QVERIFY(read);
    QCOMPARE(balance, read->balance);
    QCOMPARE(balanceToman, read->balanceToman);
    QCOMPARE(total, fresh->bankBalanceTotal);
    QCOMPARE(totalToman, fresh->bankBalanceTotalToman);
}

// The bank form applies the one amount rule (EntryAmountTest has its
// cases) before any call.
void BankControllerTest::amountRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<qint64>("cost");
    QTest::newRow("empty") << ""
                           << "مبلغ را وارد کنید" << qint64(0);
    QTest::newRow("zero") << "0"
                          << "مبلغ معتبر نیست" << qint64(0);
    // Persian digits with a grouping comma: "۱,۵۰۰" has to be read as 1500.
    QTest::newRow("Persian grouped") << "۱,۵۰۰"
                                     << "" << qint64(1500);
}

void BankControllerTest::amountRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(qint64, cost);
    const qint64 before = heldAccount(m_accountId)->balance;
    // Attached before the submission, so that the first state is recorded too.
    StateRecorder<BankController> states(*m_controller);
    const Outcome outcome = submit(typed, BankTransactionType::income);
    QVERIFY(outcome);
    // A refusal shows as the one invalid state with no BankLoading before it, and it still reaches
    // the callback with its text. The held balance must not move.
    if (!refusal.isEmpty()) {
        QCOMPARE(states.kinds(), stateKinds<BankTransactionInvalid>());
        QCOMPARE(outcome->error(), refusal);
        QCOMPARE(heldAccount(m_accountId)->balance, before);
        return;
    }
    QVERIFY2(*outcome, qPrintable(outcome->error()));
    QCOMPARE(states.kinds(), (stateKinds<BankLoading, BankTransactionAddResult>()));
    QCOMPARE((*outcome)->cost, cost);
    QCOMPARE((*outcome)->type, std::optional(QStringLiteral("پایا")));
    QCOMPARE((*outcome)->ioType, BankTransactionType::income);
    // The store moves by the cost itself, without waiting for a new read: on a full run the
    // accepted row takes the account from 10000 to 11500.
    QCOMPARE(heldAccount(m_accountId)->balance, before + cost);
    compareWithFreshRead();
}

void BankControllerTest::openingBalance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: created
    QTest::addColumn<qint64>("balance");
    // Here an empty amount is accepted and means an opening balance of 0, whereas amountRule()
    // expects an empty transaction amount to be refused.
    QTest::newRow("empty is none") << ""
                                   << "" << qint64(0);
    QTest::newRow("Persian grouped") << "۱۲,۰۰۰"
                                     << "" << qint64(12000);
    QTest::newRow("unreadable") << "12x"
                                << "مبلغ معتبر نیست" << qint64(0);
}

void BankControllerTest::openingBalance()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(qint64, balance);
    // The row's tag is part of the name, so no two rows ask for an account of the same name.
    const QString name = QStringLiteral("صندوق ") + QString::fromLatin1(QTest::currentDataTag());
    const qsizetype accountsBefore = SignedInUser::registered()->user()->bankAccounts.size();
    const qint64 totalBefore = SignedInUser::registered()->bankBalanceTotal();
    // A controller with no account id set: creating an account does not depend on one.
    BankController controller;
    StateRecorder<BankController> states(controller);
    QSignalSpy failed(&controller, &BankController::failed);
    QSignalSpy created(&controller, &BankController::accountCreated);
    // The blanks around the name and the description are there to be trimmed; the checks further
    // down expect both without them.
    controller.createAccount(QStringLiteral(" ") + name, typed, QStringLiteral(" شرح "));
    if (!refusal.isEmpty()) {
        QCOMPARE(states.kinds(), stateKinds<BankAccountCreateInvalid>());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), refusal);
        // The list is read from the service again, which shows that the refused account was not
        // created there either.
        const auto fresh = m_world.readUser();
        QVERIFY(fresh);
        QCOMPARE(fresh->bankAccounts.size(), accountsBefore);
        return;
    }
    // QSignalSpy::wait() counts only signals that arrive after it starts. This relies on the
    // answer coming through the event loop, once createAccount() has returned.
    QVERIFY(created.wait(10000));
    const auto account = created.at(0).at(0).value<BankAccount>();
    QCOMPARE(account.name, name);
    QCOMPARE(account.description, QStringLiteral("شرح"));
    QCOMPARE(account.balance, balance);
    // The store has it first, and its total moved by the balance.
    QCOMPARE(SignedInUser::registered()->user()->bankAccounts.constFirst()->id, account.id);
    QCOMPARE(SignedInUser::registered()->bankBalanceTotal(), totalBefore + balance);
    // This compares the account from initTestCase() and the totals over all accounts, so the new
    // account is covered through the totals.
    compareWithFreshRead();
}

void BankControllerTest::editSavesOnlyAChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("states");
    // The blanks are trimmed before comparing, so this row equals the stored name and empty
    // description, and ends as unchanged with no loading state.
    QTest::newRow("same, spaces aside") << " ملت "
                                        << " " << stateKinds<BankAccountUnchanged>();
    // An empty name is refused even though the description differs, so the name is checked whether
    // or not there is something to save.
    QTest::newRow("empty name") << "  "
                                << "تازه" << stateKinds<BankAccountEditInvalid>();
    QTest::newRow("description only") << "ملت"
                                      << "جاری" << stateKinds<BankLoading, BankAccountEditResult>();
}

void BankControllerTest::editSavesOnlyAChange()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QStringList, states);
    // A copy of the account as it stands. It is both the record the edit is compared with and the
    // one the last step restores.
    const BankAccount stored = m_controller->account();
    QCOMPARE(stored.name, QStringLiteral("ملت"));
    StateRecorder<BankController> recorder(*m_controller);
    m_controller->editAccount(name, stored, description);
    // Retried, because the row that does save gets its second state only when the service answers.
    QTRY_COMPARE(recorder.kinds(), states);
    // The unchanged and the refused rows end here; they altered nothing that needs putting back.
    if (!m_controller->stateAs<BankAccountEditResult>())
        return;
    QVERIFY(m_controller->stateAs<BankAccountEditResult>()->result);
    // The page's account follows the store's record.
    QCOMPARE(m_controller->account().description, description);
    QVERIFY(m_world.readUser());
    QCOMPARE(heldAccount(m_accountId)->description, description);
    // Back as it was for the other cases.
    m_controller->editAccount(stored.name, m_controller->account(), stored.description);
    // The state alone would not do, since it is already an edit result from the first edit. Two
    // edits give a loading and a result state each, so the fourth recorded state marks the second
    // answer.
    QTRY_VERIFY(m_controller->stateAs<BankAccountEditResult>() && recorder.size() == 4);
}

void BankControllerTest::photoTravelsUnderItsOwnType()
{
    QTemporaryDir dir;
    // The name holds a blank and Persian letters on purpose; of the file's name only the type
    // ".png" is expected back.
    const QString path = dir.filePath(QStringLiteral("رسید بانک.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path, "PNG"));
    const Outcome outcome = submit(QStringLiteral("700"), BankTransactionType::outcome, path);
    // The first half says that an answer came, the second that it was a success.
    QVERIFY(outcome && *outcome);
    QVERIFY((*outcome)->imageId);
    QCOMPARE((*outcome)->imageType, std::optional(QStringLiteral(".png")));
    compareWithFreshRead();
}

void BankControllerTest::balancesMatchAFreshRead()
{
    // Amounts that are no whole number of Toman: the Toman figures must
    // still be those of a fresh read after adding and deleting.
    const Outcome deposit = submit(QStringLiteral("5005"), BankTransactionType::income);
    QVERIFY(deposit && *deposit);
    const Outcome withdrawal = submit(QStringLiteral("1203"), BankTransactionType::outcome);
    QVERIFY(withdrawal && *withdrawal);
    compareWithFreshRead();

    // A new controller that took no part in the recording, so the deletion works from the loaded
    // list and the store alone.
    m_controller = std::make_unique<BankController>();
    m_controller->setAccountId(m_accountId);
    m_controller->loadTransactions(m_accountId);
    QTRY_VERIFY(m_controller->stateAs<BankTransactionListResult>());
    // This is where rounding would show. From 10000 the balance goes to 15005, then 13802, and
    // 8797 once the deposit is gone, which is 879 whole Toman. Taking the deposit's own 500 Toman
    // off 1380 would leave 880 instead, so the Toman figure has to follow from the new balance.
    m_controller->deleteTransaction(m_accountId, (*deposit)->id);
    QTRY_VERIFY(m_controller->stateAs<BankTransactionDeleteResult>());
    QVERIFY(m_controller->stateAs<BankTransactionDeleteResult>()->result);
    compareWithFreshRead();
}

void BankControllerTest::aTransactionIsDeletedOnce()
{
    const Outcome deposit = submit(QStringLiteral("3000"), BankTransactionType::income);
    QVERIFY(deposit && *deposit);
    m_controller->loadTransactions(m_accountId);
    QTRY_VERIFY(m_controller->stateAs<BankTransactionListResult>());
    const int rowsBefore = m_controller->transactions()->rowCount();
    const qint64 balanceBefore = heldAccount(m_accountId)->balance;
    // Attached after the list has loaded, so only the states of the deletion are counted.
    StateRecorder<BankController> states(*m_controller);
    QSignalSpy failed(m_controller.get(), &BankController::failed);
    // A second tap before the first answer sends nothing more.
    m_controller->deleteTransaction(m_accountId, (*deposit)->id);
    // Called straight after the first, with no turn of the event loop between them, so the first
    // deletion is still under way.
    m_controller->deleteTransaction(m_accountId, (*deposit)->id);
    QTRY_VERIFY(m_controller->stateAs<BankTransactionDeleteResult>());
    // One loading state, one result and no failure: the second call is dropped silently. If both
    // had counted, the balance would be down by 6000 and not 3000.
    QCOMPARE(states.kinds(), (stateKinds<BankLoading, BankTransactionDeleteResult>()));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(heldAccount(m_accountId)->balance, balanceBefore - 3000);
    QCOMPARE(m_controller->transactions()->rowCount(), rowsBefore - 1);
    compareWithFreshRead();
}

// Ties three records together: a book entry paid through the bank account, the bank transaction
// that comes with it, and a local link from SMS 77 to the entry. Deleting the bank transaction has
// to remove the link as well.
void BankControllerTest::deletingAnSmsEntryFreesItsSms()
{
    const auto party = m_world.addParty(QStringLiteral("سارا"));
    QVERIFY(!party.id.isEmpty());
    BookTransactionInput input;
    input.partyId = party.id;
    // Naming the bank account is what gives the entry a transaction in that account's list, which
    // is looked up below.
    input.bankId = m_accountId;
    input.amount = 2500;
    input.dateText = WireDate::write(QDateTime::currentDateTime());
    input.ioType = QStringLiteral("in");
    const auto entry = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    QVERIFY(entry);
    const auto database = locate<LocalDatabase>();
    QVERIFY(database->insert(77, entry->id));
    // The entry was made through the repository and not by this controller, so the store is
    // brought level with the service before the deletion changes it.
    QVERIFY(m_world.readUser());

    m_controller->loadTransactions(m_accountId);
    QTRY_VERIFY(m_controller->stateAs<BankTransactionListResult>());
    // A reference into the controller's present state, so the list and the iterator found in it
    // serve no later than the delete call.
    const auto &list = *m_controller->stateAs<BankTransactionListResult>()->result;
    const auto made = std::ranges::find_if(
        list, [&entry](const auto &t) { return t->bookTransaction && t->bookTransaction->id == entry->id; });
    QVERIFY(made != list.end());
    m_controller->deleteTransaction(m_accountId, (*made)->id);
    QTRY_VERIFY(m_controller->stateAs<BankTransactionDeleteResult>());
    QVERIFY(m_controller->stateAs<BankTransactionDeleteResult>()->result);
    // Two checks on purpose: the first says that the query itself worked, the second that it found
    // no link.
    const auto links = database->whereBookTransactionIdEquals(entry->id);
    QVERIFY(links);
    QVERIFY(links->isEmpty());
    compareWithFreshRead();
}

void BankControllerTest::accountFollowsTheStore()
{
    QSignalSpy changed(m_controller.get(), &BankController::accountChanged);
    const qint64 before = m_controller->account().balance;
    // Another page of the same account records a deposit.
    BankController other;
    // Both controllers are set to the same account and share only the store, so a change seen by
    // the first must have come through it.
    other.setAccountId(m_accountId);
    std::optional<Result<BankTransaction>> outcome;
    other.recordTransaction({ m_accountId, QStringLiteral("40"), BankTransactionType::income,
        QStringLiteral("نقدی"), {}, QDateTime::currentDateTime(), std::nullopt,
        [&outcome](const Result<BankTransaction> &result) { outcome = result; } });
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(m_controller->account().balance, before + 40);
    // The Toman figure is the new balance divided by ten with the remainder dropped: 9597 plus 40
    // is 9637, or 963 Toman.
    QCOMPARE(m_controller->account().balanceToman, (before + 40) / 10);
}

QTEST_MAIN(BankControllerTest)
#include "BankControllerTest.moc"
