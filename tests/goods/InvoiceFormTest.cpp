/*
 * Checks the invoice form from filling in lines to storing the finished invoice. The first tests
 * drive the form and its two models directly and read back totals, order of goods and displayed
 * texts. The last two put the real controller, repository and HTTP client in front of a scripted
 * local server, so a store runs asynchronously through every layer and is judged by the form's
 * signals and by the requests the server received. All forms share one fixed clock, and each test
 * builds its own form from the same three goods. A form needs its controller set before submit can
 * do anything, and lines before the store is sent.
 */
#include "goods/invoice/InvoiceForm.h"
#include "core/format/UserText.h"
#include "goods/invoice/InvoiceLineRules.h"

#include "FixedClock.h"
#include "LaterCall.h"
#include "ScriptedServer.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/store/SignedInUser.h"
#include "goods/invoice/CommodityPickerModel.h"
#include "goods/invoice/InvoiceLineListModel.h"
#include "ledger/transactions/BookTransactionRemoteDataSourceImpl.h"
#include "ledger/transactions/BookTransactionRepositoryImpl.h"
#include "ledger/transactions/TransactionsController.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Both prices are whole Toman, whatever the book's currency: the starting price test expects 120
// here to become 1,200 in a Rial book. An absent buy price is nullopt, not 0.
Commodity commodity(const QString &id, const QString &name, double stock, std::optional<qint64> buyPrice,
    qint64 sellPrice, const QString &description = {})
{
    return Commodity::makeCommodity(
        id, name, QStringLiteral("کیلو"), description, stock, buyPrice, sellPrice);
}

// The three goods differ on purpose: fractional stock, negative stock with a description but no
// buy price, and zero stock. Expected values throughout the tests depend on these numbers and on
// this order.
QList<Commodity> warehouse()
{
    return { commodity(QStringLiteral("c1"), QStringLiteral("برنج"), 12.5, 90, 120),
        commodity(QStringLiteral("c2"), QStringLiteral("چای"), -3, std::nullopt, 400, QStringLiteral("سیاه")),
        commodity(QStringLiteral("c3"), QStringLiteral("قند"), 0, 30, 35) };
}

// Reads through the model's public rows, so the result holds just what the list shows at the
// moment, in display order, after searches and accepted lines have had their effect.
QStringList pickerIds(const CommodityPickerModel &picker)
{
    QStringList ids;
    for (int row = 0; row < picker.rowCount(); ++row)
        ids << picker.data(picker.index(row), CommodityPickerModel::IdRole).toString();
    return ids;
}

} // namespace

// The state of an invoice being written, without any call: its lines and
// total in the book's currency, the picker's list, the texts it shows.
class InvoiceFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so renaming one of them means renaming both.
    void linesMoveTheTotalAndThePicker_data();
    void linesMoveTheTotalAndThePicker();
    void pickerSearch_data();
    void pickerSearch();
    void startingPrice_data();
    void startingPrice();
    void pageTexts();
    // What leaves the app: the invoice as one entry with commodity lines.
    void storeSendsTheInvoiceOnce();
    void aLoadFailingDuringTheStoreIsNotItsOutcome_data();
    void aLoadFailingDuringTheStoreIsNotItsOutcome();

private:
    std::shared_ptr<FixedClock> m_clock
        = std::make_shared<FixedClock>(QDateTime(QDate(2024, 3, 20), QTime(9, 5, 42)));
};

void InvoiceFormTest::linesMoveTheTotalAndThePicker_data()
{
    // The enum travels as an int and is cast back in the test. firstTotal is the total with the
    // first line alone, secondTotal the total once that line is removed and the second remains.
    QTest::addColumn<int>("currency");
    QTest::addColumn<qint64>("firstTotal");
    QTest::addColumn<qint64>("secondTotal");
    QTest::addColumn<QString>("totalText");
    // Quantity 1.5 of a unit price of 10 Toman, and 2 of 40 Toman.
    QTest::newRow("rial book: the lines' Rial totals")
        << int(BookCurrency::rial) << qint64(150) << qint64(800) << QStringLiteral("۹۵۰");
    QTest::newRow("toman book: the lines' Toman totals")
        << int(BookCurrency::toman) << qint64(15) << qint64(80) << QStringLiteral("۹۵");
}

void InvoiceFormTest::linesMoveTheTotalAndThePicker()
{
    QFETCH(int, currency);
    QFETCH(qint64, firstTotal);
    QFETCH(qint64, secondTotal);
    QFETCH(QString, totalText);
    InvoiceForm form(warehouse(), BookCurrency(currency), m_clock);
    // Attached before the first change, the testers check each row insertion and removal the
    // models signal, and report a violation as a test failure. Being declared after the form, they
    // are destroyed before its models.
    QAbstractItemModelTester linesTester(
        form.lines(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester pickerTester(
        form.picker(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QList<Commodity> goods = warehouse();

    // The same rule the dialog's controller applies: the Rial part of a
    // typed Rial price is dropped before the line is made.
    const auto rice = validateInvoiceLine(QStringLiteral("1.5"),
        currency == int(BookCurrency::rial) ? QStringLiteral("105") : QStringLiteral("10"), goods.at(0),
        BookCurrency(currency));
    QVERIFY(rice);
    // In the Rial row the typed 105 becomes 10 Toman, so the line is 1.5 x 10 = 15 Toman, or 150
    // Rial. Keeping the odd 5 Rial would have given 157.5.
    form.acceptLine(*rice);
    QCOMPARE(form.total(), firstTotal);
    // A commodity that has a line leaves the picker, so it can't be chosen a second time.
    QCOMPARE(pickerIds(*form.picker()), (QStringList { QStringLiteral("c2"), QStringLiteral("c3") }));

    const InvoiceLine tea = InvoiceLine::make(goods.at(1), 2, 40, 80);
    form.acceptLine(tea);
    QCOMPARE(form.totalText(), totalText);
    // amountText is the bare number in Latin digits, unlike totalText, which is written in Persian
    // digits.
    QCOMPARE(form.amountText(), QString::number(form.total()));
    QCOMPARE(pickerIds(*form.picker()), (QStringList { QStringLiteral("c3") }));
    QCOMPARE(form.lines()->data(form.lines()->index(1), InvoiceLineListModel::QuantityTextRole).toString(),
        QLatin1Char('(') + quantityWithUnit(QStringLiteral("۲"), QStringLiteral("کیلو")) + QLatin1Char(')'));

    // A line equal in every value is still another line: removing it
    // leaves the accepted one, and the total.
    InvoiceLine twin = *rice;
    // Only the id differs from the accepted line, which shows that removal goes by lineId and not
    // by comparing values. The id is already set when the line is made, since the caller's own
    // copy removes it below.
    twin.lineId = 0;
    form.removeLine(twin);
    QCOMPARE(form.lines()->rowCount(), 2);

    form.removeLine(*rice);
    QCOMPARE(form.total(), secondTotal);
    // A removed line's commodity returns to the top of the picker, not to its old place: c1 goes
    // before c3 here, and then c2 before both.
    QCOMPARE(pickerIds(*form.picker()), (QStringList { QStringLiteral("c1"), QStringLiteral("c3") }));
    form.removeLine(tea);
    QCOMPARE(form.total(), 0);
    QCOMPARE(form.amountText(), QStringLiteral("0"));
    QCOMPARE(pickerIds(*form.picker()),
        (QStringList { QStringLiteral("c2"), QStringLiteral("c1"), QStringLiteral("c3") }));
}

void InvoiceFormTest::pickerSearch_data()
{
    QTest::addColumn<QList<Commodity>>("commodities");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("emptyText");

    const QString notFound = QStringLiteral("موردی یافت نشد");
    // The query is a Persian digit while the stock is a number: ۲ has to match the 2 in 12.5.
    // Neither -3 nor 0 contains it.
    QTest::newRow("a stock digit, typed in Persian")
        << warehouse() << QStringLiteral("۲") << QStringList { "c1" } << notFound;
    QTest::newRow("a description") << warehouse() << QStringLiteral("سیاه") << QStringList { "c2" }
                                   << notFound;
    QTest::newRow("a part of a name")
        << warehouse() << QStringLiteral("قن") << QStringList { "c3" } << notFound;
    QTest::newRow("no match") << warehouse() << QStringLiteral("روغن") << QStringList {} << notFound;
    QTest::newRow("blank query: the whole list")
        << warehouse() << QStringLiteral("  ") << QStringList { "c1", "c2", "c3" } << notFound;
    QTest::newRow("empty warehouse, no search")
        << QList<Commodity> {} << QString() << QStringList {} << QStringLiteral("کالایی هنوز ثبت نشده");
}

void InvoiceFormTest::pickerSearch()
{
    QFETCH(QList<Commodity>, commodities);
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QFETCH(QString, emptyText);
    InvoiceForm form(commodities, BookCurrency::rial, m_clock);
    CommodityPickerModel &picker = *form.picker();
    // A null query stands for a picker that was never searched. The blank query is not null, so it
    // does go through search.
    if (!query.isNull())
        picker.search(query);
    QCOMPARE(pickerIds(picker), found);
    QCOMPARE(picker.emptyText(), emptyText);

    // A new opening of the picker shows the whole list again.
    picker.clearSearch();
    QCOMPARE(picker.rowCount(), commodities.size());
}

void InvoiceFormTest::startingPrice_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("currency");
    QTest::addColumn<QString>("commodityId");
    QTest::addColumn<QString>("price");
    // A sale is outcome and a purchase is income: the direction follows the goods, not the money.
    const int sale = int(BookTransActionType::outcome);
    const int purchase = int(BookTransActionType::income);
    const int rial = int(BookCurrency::rial);
    const int toman = int(BookCurrency::toman);
    // The bare literal is stored as a QString by Qt Test's stream operator, so it fits the QString
    // column.
    QTest::newRow("sale, toman: sale price") << sale << toman << "c1" << QStringLiteral("۱۲۰");
    QTest::newRow("sale, rial: its Rial copy") << sale << rial << "c1" << QStringLiteral("۱,۲۰۰");
    QTest::newRow("purchase, toman: buy price") << purchase << toman << "c1" << QStringLiteral("۹۰");
    QTest::newRow("purchase, rial: its Rial copy") << purchase << rial << "c1" << QStringLiteral("۹۰۰");
    // A missing buy price starts at zero; it does not fall back to the sale price of 400.
    QTest::newRow("purchase without a buy price") << purchase << toman << "c2" << QStringLiteral("۰");
}

void InvoiceFormTest::startingPrice()
{
    QFETCH(int, direction);
    QFETCH(int, currency);
    QFETCH(QString, commodityId);
    QFETCH(QString, price);
    InvoiceForm form(warehouse(), BookCurrency(currency), m_clock);
    form.setDirection(BookTransActionType(direction));
    // The list needs a name of its own because the iterator found below points into it; searching
    // a temporary would leave nothing valid to dereference.
    const QList<Commodity> goods = warehouse();
    const auto chosen = std::ranges::find(goods, commodityId, &Commodity::id);
    QCOMPARE(form.startingPriceText(*chosen), price);
}

void InvoiceFormTest::pageTexts()
{
    InvoiceForm form(warehouse(), BookCurrency::toman, m_clock);
    AccountParty party;
    party.name = QStringLiteral("علی");
    // The sum is in Rial: 25055 / 10 is 2505 Toman with 5 Rial left over. The balance is derived
    // from the sums, so recomputeBalance has to run before the party is handed to the form.
    party.debtSum = 25055;
    party.recomputeBalance();
    form.setParty(party);
    QCOMPARE(form.title(),
        QStringLiteral("فروش به  (") + isolatedUserText(QStringLiteral("علی")) + QLatin1Char(')'));
    QCOMPARE(form.shareNote(), QStringLiteral("از خرید شما سپاسگزاریم"));
    // The Toman balance drops the Rial remainder.
    QCOMPARE(form.balanceText(), QStringLiteral("۲,۵۰۵ تومان"));
    QCOMPARE(form.balanceColor(), QColor(0xD7, 0x00, 0x40));
    // Minute, then hour, without leading zeros.
    QCOMPARE(form.timeText(), QStringLiteral("\u200F۵ : ۹"));

    // The title depends on the direction as well as the party, so a change of direction must
    // announce partyChanged, exactly once.
    QSignalSpy changed(&form, &InvoiceForm::partyChanged);
    form.setDirection(BookTransActionType::income);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(form.title(),
        QStringLiteral("خرید از  (") + isolatedUserText(QStringLiteral("علی")) + QLatin1Char(')'));
    // The thank-you note belongs to a sale; a purchase has none.
    QCOMPARE(form.shareNote(), QString());
    // Before it is stored nothing is shared.
    QSignalSpy failed(&form, &InvoiceForm::shareFailed);
    form.share(false, false, {});
    QVERIFY(!form.isSharing());
    QCOMPARE(failed.size(), 0);
}

void InvoiceFormTest::storeSendsTheInvoiceOnce()
{
    // Test mode moves the QStandardPaths locations away from the user's real data, so it is
    // switched on before preferences and client are created.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QTemporaryDir dir;
    ScriptedServer server;
    server.script("book/transaction",
        { 200,
            R"({"id":"t9","cost":950,"accountParty":"p1","book":"b1","date":"2024-03-20T09:05:00.000",)"
            R"("ioType":"out","haveCommodity":true})" });
    const auto preferences = QCoro::waitFor(PreferencesStore::load(dir.filePath(QStringLiteral("p.ini"))));
    // The form is never told the book: the "b1" checked in the request comes from these
    // preferences.
    preferences->saveActiveBookId(QStringLiteral("b1"));
    preferences->saveBookCurrency(BookCurrency::toman);
    const auto client = std::make_shared<ApiHttpClient>(QUrl(server.baseAddress()), QStringLiteral("tok"));
    // Only the transaction repository is needed for a store, so the other collaborators stay null.
    // The controller is declared before the form and therefore outlives it, as the form works with
    // a plain pointer to it.
    TransactionsController controller(nullptr,
        std::make_shared<BookTransactionRepositoryImpl>(
            std::make_shared<BookTransactionRemoteDataSourceImpl>(client), preferences),
        nullptr, nullptr, nullptr);

    InvoiceForm form(warehouse(), BookCurrency::toman, m_clock);
    AccountParty party;
    party.id = QStringLiteral("p1");
    party.name = QStringLiteral("علی");
    form.setParty(party);
    QSignalSpy created(&form, &InvoiceForm::created);
    QSignalSpy refused(&form, &InvoiceForm::refused);
    QSignalSpy busy(&controller, &ControllerBase::busyChanged);

    // Without the opener's controller nothing is sent.
    QVERIFY(!form.submit());
    form.setController(&controller);
    // No lines: the total 0 is refused before any call.
    QVERIFY(form.submit());
    // submit returned true although nothing was sent: the refusal comes through the signal, and
    // before submit returns. A true result therefore doesn't mean that a store is under way.
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("مبلغ معتبر نیست"));
    QCOMPARE(busy.size(), 0);
    QVERIFY(!form.isStored());

    const QList<Commodity> goods = warehouse();
    // The quantity is typed in Persian digits and must parse, as the result is dereferenced
    // unchecked. This line is 15 Toman and the next 80, together 95.
    form.acceptLine(
        *validateInvoiceLine(QStringLiteral("۱.۵"), QStringLiteral("10"), goods.at(0), BookCurrency::toman));
    form.acceptLine(InvoiceLine::make(goods.at(1), 2, 40, 80));
    // setProperty with an unknown name just makes a dynamic property, so a renamed property would
    // show up only in the description check below, which also expects the outer spaces to be
    // trimmed.
    form.setProperty("description", QStringLiteral(" تحویل فوری "));
    // Differs from both the clock's day and the date in the scripted answer, so the date check can
    // pass only with the chosen one.
    form.setDate(QDateTime(QDate(2024, 3, 21), QTime(17, 30)));
    QVERIFY(form.submit());
    QVERIFY(form.isBusy());
    // A second press while the first store is under way sends nothing.
    QVERIFY(!form.submit());
    QTRY_COMPARE(created.size(), 1);
    QCOMPARE(created.at(0).at(0).value<BookTransaction>().id, QStringLiteral("t9"));
    QVERIFY(form.isStored());
    QVERIFY(!form.isBusy());
    // A stored invoice stays closed: submit sends nothing even though the form is no longer busy.
    QVERIFY(!form.submit());
    // submit returns before any answer, so a wrongly repeated store would reach the server late;
    // the requests are counted only after this wait.
    waitForALaterCall(*client);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(refused.size(), 1);

    const ScriptedServer::Request sent = server.lastRequest();
    // The Toman total 95 goes as Rial; the lines' prices stay Toman.
    QCOMPARE(sent.part("cost"), QByteArray("950"));
    QCOMPARE(sent.part("ioType"), QByteArray("out"));
    QCOMPARE(sent.part("accountParty"), QByteArray("p1"));
    QCOMPARE(sent.part("book"), QByteArray("b1"));
    QCOMPARE(QString::fromUtf8(sent.part("description")), QStringLiteral("تحویل فوری"));
    QCOMPARE(sent.part("sendNotificationSms"), QByteArray("false"));
    // The marker text tells an absent part from an empty one: image is sent without bytes, bank is
    // not sent at all.
    QCOMPARE(sent.part("image"), QByteArray());
    QVERIFY(sent.part("bank") == "<missing>");
    QVERIFY(sent.part("date").startsWith("2024-03-21T17:30:00"));
    const QJsonArray lines = QJsonDocument::fromJson(sent.part("commodities")).array();
    QCOMPARE(lines.size(), 2);
    // Whole objects are compared, so an extra key in a line fails the test as much as a wrong
    // value.
    QCOMPARE(lines.at(0).toObject(), (QJsonObject { { "id", "c1" }, { "amount", 1.5 }, { "price", 10 } }));
    QCOMPARE(lines.at(1).toObject(), (QJsonObject { { "id", "c2" }, { "amount", 2 }, { "price", 40 } }));
}

void InvoiceFormTest::aLoadFailingDuringTheStoreIsNotItsOutcome_data()
{
    QTest::addColumn<int>("status"); // the service's answer to the store
    QTest::addColumn<QString>("message"); // empty: stored

    QTest::newRow("stored") << 200 << QString();
    QTest::newRow("refused by the service") << 400 << QStringLiteral("دفتر پیدا نشد");
}

// The opener's controller also loads the party page: a load that fails
// while the invoice is being stored is the page's, and the store's own
// outcome still comes, once.
void InvoiceFormTest::aLoadFailingDuringTheStoreIsNotItsOutcome()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QTemporaryDir dir;
    ScriptedServer server;
    server.script("book/transaction",
        { status,
            status == 200
                ? R"({"id":"t9","cost":950,"accountParty":"p1","book":"b1","date":"2024-03-20T09:05:00.000","ioType":"out"})"
                : R"({"message":"دفتر پیدا نشد"})" });
    // The load gets its own message, different from the store's refusal, so the checks can tell
    // whose failure was reported.
    server.script("accountParty/transactions", { 500, R"({"message":"فهرست طرف حساب نیامد"})" });
    const auto preferences = QCoro::waitFor(PreferencesStore::load(dir.filePath(QStringLiteral("p.ini"))));
    preferences->saveActiveBookId(QStringLiteral("b1"));
    const auto client = std::make_shared<ApiHttpClient>(QUrl(server.baseAddress()), QStringLiteral("tok"));
    TransactionsController controller(nullptr,
        std::make_shared<BookTransactionRepositoryImpl>(
            std::make_shared<BookTransactionRemoteDataSourceImpl>(client), preferences),
        nullptr, nullptr, nullptr);
    InvoiceForm form(warehouse(), BookCurrency::toman, m_clock);
    AccountParty party;
    party.id = QStringLiteral("p1");
    form.setParty(party);
    form.setController(&controller);
    form.acceptLine(InvoiceLine::make(warehouse().at(1), 2, 40, 80));
    QSignalSpy created(&form, &InvoiceForm::created);
    QSignalSpy refused(&form, &InvoiceForm::refused);
    // The controller's failed signal also reports page loads, so the form must not take it for the
    // outcome of its own store.
    QSignalSpy pageFailed(&controller, &TransactionsController::failed);

    // Holding the answer keeps the store open while the load runs and fails. The load starts only
    // once the store's request has arrived, which fixes the order.
    server.hold("book/transaction");
    QVERIFY(form.submit());
    QTRY_COMPARE(server.requests().size(), 1);
    controller.loadPartyTransactions(party.id);
    QTRY_COMPARE(pageFailed.size(), 1);
    QCOMPARE(pageFailed.at(0).at(0).toString(), QStringLiteral("فهرست طرف حساب نیامد"));
    // Still this form's call: no outcome yet, and no second store.
    QVERIFY(refused.isEmpty());
    QVERIFY(created.isEmpty());
    QVERIFY(form.isBusy());
    QVERIFY(!form.submit());

    server.release("book/transaction");
    // Waiting for the end of busy suits both rows. By then the one outcome signal must already
    // have been emitted, since the counts are compared without a further wait.
    QTRY_VERIFY(!form.isBusy());
    QCOMPARE(created.size(), message.isEmpty() ? 1 : 0);
    QCOMPARE(refused.size(), message.isEmpty() ? 0 : 1);
    QCOMPARE(form.isStored(), message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(refused.at(0).at(0).toString(), message);
    // The invoice went to the service once.
    const auto posts = std::ranges::count_if(
        server.requests(), [](const ScriptedServer::Request &request) { return request.method == "POST"; });
    QCOMPARE(posts, 1);
}

// Runs on QCoreApplication: the QTRY waits get their event loop without a window system. The moc
// include has to follow because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(InvoiceFormTest)
#include "InvoiceFormTest.moc"
