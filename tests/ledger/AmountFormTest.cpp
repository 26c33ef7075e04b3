/*
 * Drives the amount form directly, without a window, in a Toman book. Typed text and a prefilled
 * Rial amount go in through its setters, and the tests read back the shown text, the cursor, the
 * date and the signals. The submit test adds a real controller, repository and HTTP client over a
 * scripted server, so the parts of the request itself can be compared. Each data row builds its
 * own form, while the fixed clock and the temporary folder are shared by the whole run.
 */
#include "ledger/transactions/AmountForm.h"
#include "core/format/UserText.h"

#include "FixedClock.h"
#include "ScriptedServer.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/store/SignedInUser.h"
#include "ledger/transactions/BookTransactionRemoteDataSourceImpl.h"
#include "ledger/transactions/BookTransactionRepositoryImpl.h"
#include "ledger/transactions/TransactionsController.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The new-amount screen's form in a Toman book: what the amount field
// shows, and what one submit sends through the opener's controller.
class AmountFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theAmountFollowsEachChange_data();
    void theAmountFollowsEachChange();
    void prefilledAmount_data();
    void prefilledAmount();
    void submitSendsTheFormOnce_data();
    void submitSendsTheFormOnce();

private:
    // The submit test expects this moment in the sent date, so changing it here means changing the
    // text compared there.
    std::shared_ptr<FixedClock> m_clock
        = std::make_shared<FixedClock>(QDateTime(QDate(2024, 3, 20), QTime(9, 5, 42)));
    QTemporaryDir m_dir;
};

void AmountFormTest::initTestCase()
{
    // Test mode moves the standard paths away from the user's own files, and both settings are
    // made before any test builds a client or a controller.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QVERIFY(m_dir.isValid());
}

void AmountFormTest::theAmountFollowsEachChange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("newCursor");
    QTest::addColumn<bool>("notified");

    // The typed 5 stands after five characters, so the cursor is at 6; 12345 grouped is also six
    // characters long, so it stays at 6.
    QTest::newRow("a digit regroups") << "۱,۲۳۴"
                                      << "۱,۲۳۴5" << 6 << "۱۲,۳۴۵" << 6 << true;
    // The amount stays, yet the field, which shows the letter, must follow it back.
    QTest::newRow("a letter is dropped") << "۱۲"
                                         << "۱۲a" << 3 << "۱۲" << 2 << true;
    QTest::newRow("nothing to rewrite") << "۱۲"
                                        << "۱۲" << 2 << "۱۲" << 2 << false;
}

void AmountFormTest::theAmountFollowsEachChange()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QString, amount);
    QFETCH(int, newCursor);
    QFETCH(bool, notified);
    AmountForm form(BookCurrency::toman, m_clock);
    // The starting text is typed in too, so it must already be in its grouped form or the next
    // comparison fails. The spy comes after it and sees only the change under test.
    form.typeAmount(before, int(before.size()));
    QCOMPARE(form.amountText(), before);
    QSignalSpy changed(&form, &AmountForm::amountTextChanged);
    QCOMPARE(form.typeAmount(typed, cursor), newCursor);
    QCOMPARE(form.amountText(), amount);
    // Checks only whether the signal came, not how often.
    QCOMPARE(!changed.isEmpty(), notified);
}

void AmountFormTest::prefilledAmount_data()
{
    QTest::addColumn<QVariant>("rial");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("inRial");
    QTest::newRow("none") << QVariant() << QString() << false;
    // 125000 Rial divides by ten into 12500 Toman; 12345 below leaves a remainder, so it keeps its
    // digits and is marked as Rial.
    QTest::newRow("whole Toman") << QVariant(125000.0) << u"۱۲,۵۰۰"_s << false;
    QTest::newRow("no whole Toman stays in Rial") << QVariant(12345) << u"۱۲,۳۴۵"_s << true;
}

void AmountFormTest::prefilledAmount()
{
    QFETCH(QVariant, rial);
    QFETCH(QString, amount);
    QFETCH(bool, inRial);
    AmountForm form(BookCurrency::toman, m_clock);
    form.setPrefilledAmount(rial);
    QCOMPARE(form.amountText(), amount);
    QCOMPARE(form.amountInRial(), inRial);
    QCOMPARE(form.date(), m_clock->now());
}

void AmountFormTest::submitSendsTheFormOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("prefilled");
    QTest::addColumn<bool>("bankKept"); // the bank switch left on after choosing
    QTest::addColumn<QString>("refusal"); // empty: sent
    QTest::addColumn<QByteArray>("cost");
    // Whether the form offers the notification SMS; one that does not (the
    // opening balance) asks for none, neither yes nor no.
    QTest::addColumn<bool>("smsOffered");

    // The cost is expected in Rial: 12345 typed as Toman goes out as 123450.
    QTest::newRow("typed Toman, with a bank")
        << u"12345"_s << QVariant() << true << QString() << "123450"_ba << true;
    QTest::newRow("bank switched off again")
        << u"12345"_s << QVariant() << false << QString() << "123450"_ba << true;
    QTest::newRow("a prefilled Rial amount is sent as Rial")
        << QString() << QVariant(12345) << true << QString() << "12345"_ba << true;
    // The empty cost is never compared, since a refused row returns before the request is read.
    QTest::newRow("no amount") << QString() << QVariant() << true << u"مبلغ را وارد کنید"_s << QByteArray()
                               << true;
    QTest::newRow("no notification offered")
        << u"12345"_s << QVariant() << false << QString() << "123450"_ba << false;
}

void AmountFormTest::submitSendsTheFormOnce()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, prefilled);
    QFETCH(bool, bankKept);
    QFETCH(QString, refusal);
    QFETCH(QByteArray, cost);
    QFETCH(bool, smsOffered);
    ScriptedServer server;
    // One answer serves every row, so its cost need not match what was sent; only its id is
    // checked.
    server.script("book/transaction",
        { 200,
            R"({"id":"t5","cost":123450,"accountParty":"p1","book":"b1","date":"2024-03-01T10:00:00.000",)"
            R"("ioType":"in","imageId":"img7"})" });
    // The file is named after the data row, so no row reads preferences saved by another.
    const auto preferences = QCoro::waitFor(PreferencesStore::load(
        m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".ini"))));
    preferences->saveActiveBookId(u"b1"_s);
    preferences->saveBookCurrency(BookCurrency::toman);
    const auto client = std::make_shared<ApiHttpClient>(QUrl(server.baseAddress()), u"tok"_s);
    TransactionsController controller(nullptr,
        std::make_shared<BookTransactionRepositoryImpl>(
            std::make_shared<BookTransactionRemoteDataSourceImpl>(client), preferences),
        nullptr, nullptr, nullptr);

    // Declared after the controller, so it is destroyed first and never outlives the one it is
    // given.
    AmountForm form(BookCurrency::toman, m_clock);
    AccountParty party;
    party.id = u"p1"_s;
    party.name = u"علی"_s;
    form.setParty(party);
    form.setDirection(BookTransActionType::income);
    QCOMPARE(form.title(), u"دریافت از  ("_s + isolatedUserText(u"علی"_s) + u")"_s);
    form.setController(&controller);
    form.setNotificationOffered(smsOffered);
    form.setPrefilledAmount(prefilled);
    // Typing replaces the field's whole text, so an empty one must not be typed over a prefilled
    // amount.
    if (!typed.isEmpty())
        form.typeAmount(typed, int(typed.size()));
    form.setUseBank(true);
    form.setBankId(u"b7"_s);
    form.setTransferType(u"کارت به کارت"_s);
    // Switching the bank off must also clear the id and transfer type chosen above, or they could
    // still be sent.
    if (!bankKept) {
        form.setUseBank(false);
        QCOMPARE(form.bankId(), QString());
        QCOMPARE(form.transferType(), QString());
    }
    form.setProperty("description", u" اجاره "_s);
    // Both spies must exist before the submit, because a refusal is announced during that call.
    QSignalSpy created(&form, &AmountForm::created);
    QSignalSpy refused(&form, &AmountForm::refused);

    // True here does not mean sent: a row with no amount also returns true and then reports its
    // refusal by signal.
    QVERIFY(form.submit());
    if (!refusal.isEmpty()) {
        // Refused at once, before any call; the form may be sent again.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), refusal);
        QVERIFY(!form.isBusy());
        QVERIFY(server.requests().isEmpty());
        return;
    }
    QVERIFY(form.isBusy());
    // A second submit while the first is under way returns false, and the request count below
    // confirms that nothing more went out.
    QVERIFY(!form.submit());
    QTRY_COMPARE(created.size(), 1);
    QVERIFY(!form.isBusy());
    QCOMPARE(created.at(0).at(0).value<BookTransaction>().id, u"t5"_s);
    QVERIFY(refused.isEmpty());
    QCOMPARE(server.requests().size(), 1);

    const ScriptedServer::Request sent = server.lastRequest();
    QCOMPARE(sent.part("cost"), cost);
    QCOMPARE(sent.part("ioType"), "in"_ba);
    QCOMPARE(sent.part("accountParty"), "p1"_ba);
    QCOMPARE(QString::fromUtf8(sent.part("description")), u"اجاره"_s);
    QVERIFY(sent.part("date").startsWith("2024-03-20T09:05:42"));
    // Without a bank the two parts differ: the bank is left out altogether, while the type is
    // expected as an empty text.
    QCOMPARE(sent.part("bank"), bankKept ? "b7"_ba : "<missing>"_ba);
    QCOMPARE(QString::fromUtf8(sent.part("type")), bankKept ? u"کارت به کارت"_s : QString());
    // The form's choice is left untouched, so an offered SMS goes out as "false"; one not offered
    // is expected empty.
    QCOMPARE(sent.part("sendNotificationSms"), smsOffered ? "false"_ba : QByteArray());
    QCOMPARE(sent.part("commodities"), "<missing>"_ba);
}

QTEST_GUILESS_MAIN(AmountFormTest)
#include "AmountFormTest.moc"
