/*
 * Checks how typed quantity and price text becomes an invoice line or a Persian error message,
 * first through the free rule functions and then through InvoiceFormController. One table of rows
 * feeds both routes, so the rules and the controller cannot drift apart unnoticed. init() gives
 * every row a fresh preferences file and a controller in its initial state; the controller tests
 * then call an invokable and read the answer twice, from the typed state and from the signal. Line
 * identity, stored lines and the card number check are covered as well.
 */
#include "goods/invoice/InvoiceLineRules.h"

#include "core/preferences/PreferencesStore.h"
#include "goods/invoice/InvoiceFormController.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
Commodity tea()
{
    return Commodity::makeCommodity(
        QStringLiteral("c1"), QStringLiteral("چای"), QStringLiteral("بسته"), {}, 5, 90, 120);
}
} // namespace

class InvoiceLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedLine_data();
    void typedLine();
    void linesAreTakenOutByIdentity();
    void storedLinesAreRebuilt();
    void cardNumberCheck();

    // The same rules behind the invoice screens' controller: events in
    // through its invokables, the typed state and its signal out.
    void init();
    void submittedLine_data();
    void submittedLine();
    void cardNumberStates_data();
    void cardNumberStates();
    void everyCheckIsAnswered();
    void removalRelaysTheVeryLine();

private:
    QTemporaryDir m_dir;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::unique_ptr<InvoiceFormController> m_controller;
};

// submittedLine_data() reuses this table, so a new row or column reaches both tests. QFETCH and
// QTEST find columns by name, and a refused row fills the last three columns with zeros that are
// not compared.
void InvoiceLineTest::typedLine_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("toman");
    QTest::addColumn<QString>("message"); // empty when accepted
    QTest::addColumn<double>("lineQuantity");
    QTest::addColumn<qint64>("unitPrice");
    QTest::addColumn<qint64>("total");

    const QString ok;
    const QString qMissing = QStringLiteral("مقدار را وارد کنید");
    const QString qInvalid = QStringLiteral("مقدار معتبری وارد کنید");
    const QString pMissing = QStringLiteral("قیمت را وارد کنید");
    const QString pInvalid = QStringLiteral("قیمت معتبری وارد کنید");
    const QString lineInvalid = QStringLiteral("مقدار و قیمت معتبری وارد کنید");
    QTest::newRow("both empty: quantity first") << ""
                                                << "" << true << qMissing << 0.0 << qint64(0) << qint64(0);
    // A blank is not the same as nothing typed: empty text asks for the value, while a blank is
    // reported as an invalid one.
    QTest::newRow("quantity one blank") << " "
                                        << "10" << true << qInvalid << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("price empty") << "2"
                                 << "" << true << pMissing << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("price one blank") << "2"
                                     << " " << true << pInvalid << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("price with decimals") << "2"
                                         << "150.5" << true << pInvalid << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("toman 1.5 x 10") << "1.5"
                                    << "10" << true << ok << 1.5 << qint64(10) << qint64(15);
    // 125 Rial becomes 12 Toman before multiplying, so the total is 3 x 12 = 36; multiplying first
    // would give 375 Rial and then 37 Toman.
    QTest::newRow("rial 3 x 125 drops the Rial remainder")
        << "3"
        << "125" << false << ok << 3.0 << qint64(12) << qint64(36);
    // 9 / 10 leaves 0 Toman in whole numbers. Each field is readable by itself, so the message is
    // the one about both.
    QTest::newRow("rial price 9 is zero Toman")
        << "3"
        << "9" << false << lineInvalid << 0.0 << qint64(0) << qint64(0);
    // 0.1 x 5 = 0.5 is cut to 0, and a line with a zero total is refused.
    QTest::newRow("0.1 x 5 truncates to zero") << "0.1"
                                               << "5" << true << lineInvalid << 0.0 << qint64(0) << qint64(0);
    // The comma is a grouping sign here, not a decimal point: ۱,۵ reads as 15, and 15 x 2 = 30.
    QTest::newRow("Persian digits with comma") << "۱,۵"
                                               << "۲" << true << ok << 15.0 << qint64(2) << qint64(30);
    QTest::newRow("thirteen digits") << "1"
                                     << "9999999999999" << true << ok << 1.0 << qint64(9999999999999)
                                     << qint64(9999999999999);
    // 10 x 9999999999999 = 99999999999990 has one digit more than the total in the row above, and
    // that is over the limit although the price alone is accepted.
    QTest::newRow("fourteen digits") << "10"
                                     << "9999999999999" << true << lineInvalid << 0.0 << qint64(0)
                                     << qint64(0);
    // In double arithmetic 1.15 x 100 comes out just below 115, so a bare cast to an integer would
    // give 114.
    QTest::newRow("1.15 x 100") << "1.15"
                                << "100" << true << ok << 1.15 << qint64(100) << qint64(115);
    // The counterpart of the row above: a product 0.0000005 short of 3 must still be cut down, so
    // any tolerance has to be smaller than that.
    QTest::newRow("2.9999995 x 1 truncates to 2") << "2.9999995"
                                                  << "1" << true << ok << 2.9999995 << qint64(1) << qint64(2);
    // The Rial copy of such a price cannot be held, however small the total.
    QTest::newRow("unit price x 10 beyond 64 bits")
        << "0.000001"
        << "9000000000000000000" << true << lineInvalid << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("infinity") << "Infinity"
                              << "5" << true << lineInvalid << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("not a number") << "NaN"
                                  << "5" << true << lineInvalid << 0.0 << qint64(0) << qint64(0);
    // Two negatives would make a positive total.
    QTest::newRow("negative quantity") << "-2"
                                       << "-100" << true << qInvalid << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("negative price") << "2"
                                    << "-100" << true << pInvalid << 0.0 << qint64(0) << qint64(0);
}

void InvoiceLineTest::typedLine()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, toman);
    QFETCH(QString, message);
    const auto line
        = validateInvoiceLine(quantity, price, tea(), toman ? BookCurrency::toman : BookCurrency::rial);
    if (!message.isEmpty()) {
        QVERIFY(!line);
        QCOMPARE(line.error(), message);
        return;
    }
    QVERIFY2(line, qPrintable(line.error()));
    QTEST(line->quantity, "lineQuantity");
    QTEST(line->unitPrice, "unitPrice");
    QTEST(line->total, "total");
    // The Rial figures come from the already cut Toman ones: the row with 125 Rial gives 12 x 10 =
    // 120 and 36 x 10 = 360, not the typed price.
    QCOMPARE(line->unitPriceRial, line->unitPrice * 10);
    QCOMPARE(line->totalRial, line->total * 10);
    QCOMPARE(line->commodity.id, QStringLiteral("c1"));
}

void InvoiceLineTest::linesAreTakenOutByIdentity()
{
    // Two lines equal in every value are still two lines.
    const auto first
        = *validateInvoiceLine(QStringLiteral("2"), QStringLiteral("10"), tea(), BookCurrency::toman);
    const auto second
        = *validateInvoiceLine(QStringLiteral("2"), QStringLiteral("10"), tea(), BookCurrency::toman);
    QList<InvoiceLine> lines { first, second };
    // Removal must pass over the equal line at index 0 and take the one at index 1, so a line has
    // to keep its identity when it is copied into the list.
    QVERIFY(removeInvoiceLine(lines, second));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.at(0).isSameLine(first));
    // An equal line is still in the list, yet the second attempt must report false: there is no
    // falling back to comparing values.
    QVERIFY(!removeInvoiceLine(lines, second));

    // The price is the Toman figure, 10 and not 100, and the total is left out of the JSON.
    QCOMPARE(invoiceLineToJson(first), (QJsonObject { { "id", "c1" }, { "amount", 2 }, { "price", 10 } }));
}

// The two converters differ when the stored id is not in the warehouse: one clears the id, the
// other keeps it and marks the commodity as a placeholder. The second half gives the same record a
// known id, and the warehouse commodity is found.
void InvoiceLineTest::storedLinesAreRebuilt()
{
    WarehouseIO stored;
    stored.commodity = QStringLiteral("gone");
    stored.amount = 2.5;
    stored.price = 40;
    stored.total = 100;
    stored.unit = QStringLiteral("کیلو");
    const QList<std::shared_ptr<Commodity>> warehouse { std::make_shared<Commodity>(tea()) };

    const auto shared = warehouseIOToInvoiceLine(stored, warehouse);
    QCOMPARE(shared.commodity.id, QString());
    QCOMPARE(shared.commodity.name, QStringLiteral("کالا"));
    QCOMPARE(shared.commodity.unit, QStringLiteral("کیلو"));
    QCOMPARE(shared.totalRial, qint64(1000));
    QCOMPARE(shared.unitPriceRial, qint64(400));

    const auto edited = warehouseIOToEditedInvoiceLine(stored, warehouse);
    QCOMPARE(edited.commodity.id, QStringLiteral("gone"));
    QCOMPARE(edited.commodity.name, QStringLiteral("کالا از انبار حذف شده"));
    QVERIFY(edited.commodity.placeholder);

    stored.commodity = QStringLiteral("c1");
    QCOMPARE(warehouseIOToInvoiceLine(stored, warehouse).commodity.name, QStringLiteral("چای"));
    QCOMPARE(warehouseIOToEditedInvoiceLine(stored, warehouse).quantity, 2.5);
    QVERIFY(!warehouseIOToEditedInvoiceLine(stored, warehouse).commodity.placeholder);
}

void InvoiceLineTest::cardNumberCheck()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QTemporaryDir dir;
    const auto preferences = QCoro::waitFor(PreferencesStore::load(dir.filePath(QStringLiteral("p.ini"))));
    QVERIFY(!checkCardNumber(*preferences));
    // A single blank is enough: the check asks for a non-empty value and does not trim it or look
    // at its form.
    preferences->saveCardNumber(QStringLiteral(" "));
    QVERIFY(checkCardNumber(*preferences));
}

void InvoiceLineTest::init()
{
    // Counts up across calls, giving prefs1.ini, prefs2.ini and so on in the one shared directory,
    // so a card number saved by one row is not loaded by the next.
    static int run = 0;
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    m_preferences
        = QCoro::waitFor(PreferencesStore::load(m_dir.filePath(QStringLiteral("prefs%1.ini").arg(++run))));
    m_controller = std::make_unique<InvoiceFormController>(m_preferences);
    QVERIFY(m_controller->stateAs<InvoiceFormInitial>());
}

void InvoiceLineTest::submittedLine_data()
{
    typedLine_data();
}

void InvoiceLineTest::submittedLine()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, toman);
    QFETCH(QString, message);
    QSignalSpy acceptedSpy(m_controller.get(), &InvoiceFormController::lineAccepted);
    QSignalSpy invalidSpy(m_controller.get(), &InvoiceFormController::lineInvalid);

    m_controller->submitLine(
        quantity, price, tea(), toman ? Enums::BookCurrency::toman : Enums::BookCurrency::rial);

    if (!message.isEmpty()) {
        const auto *invalid = m_controller->stateAs<InvoiceLineInvalid>();
        QVERIFY(invalid);
        QCOMPARE(invalid->message, message);
        QCOMPARE(invalidSpy.count(), 1);
        QCOMPARE(invalidSpy.at(0).at(0).toString(), message);
        QCOMPARE(acceptedSpy.count(), 0);
        return;
    }
    const auto *state = m_controller->stateAs<InvoiceLineAccepted>();
    QVERIFY(state);
    const InvoiceLine &line = state->line;
    QTEST(line.quantity, "lineQuantity");
    QTEST(line.unitPrice, "unitPrice");
    QTEST(line.total, "total");
    QCOMPARE(line.unitPriceRial, line.unitPrice * 10);
    QCOMPARE(line.totalRial, line.total * 10);
    QCOMPARE(line.commodity.id, QStringLiteral("c1"));
    QCOMPARE(invalidSpy.count(), 0);
    QCOMPARE(acceptedSpy.count(), 1);
    // State and signal must carry the same line, not two lines built with equal values, because
    // removal goes by that identity.
    QVERIFY(acceptedSpy.at(0).at(0).value<InvoiceLine>().isSameLine(line));
}

void InvoiceLineTest::cardNumberStates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("available");
    QTest::newRow("none stored") << QString() << false;
    QTest::newRow("a single blank counts") << QStringLiteral(" ") << true;
    QTest::newRow("a card") << QStringLiteral("6037991234567890") << true;
}

void InvoiceLineTest::cardNumberStates()
{
    QFETCH(QString, stored);
    QFETCH(bool, available);
    // Saved after the controller was built, so the answer has to reflect the store at the time of
    // the request.
    m_preferences->saveCardNumber(stored);
    QSignalSpy availableSpy(m_controller.get(), &InvoiceFormController::cardNumberAvailable);
    QSignalSpy missingSpy(m_controller.get(), &InvoiceFormController::cardNumberMissing);

    m_controller->requestCardNumberCheck();

    QCOMPARE(m_controller->stateAs<CardNumberAvailable>() != nullptr, available);
    QCOMPARE(m_controller->stateAs<CardNumberMissing>() != nullptr, !available);
    QCOMPARE(availableSpy.count(), available ? 1 : 0);
    QCOMPARE(missingSpy.count(), available ? 0 : 1);
}

// The second answer equals the first and must still be emitted; a controller that dropped repeated
// states would leave the second request unanswered.
void InvoiceLineTest::everyCheckIsAnswered()
{
    m_preferences->saveCardNumber(QStringLiteral("6037991234567890"));
    QSignalSpy states(m_controller.get(), &ControllerBase::stateEmitted);
    QSignalSpy availableSpy(m_controller.get(), &InvoiceFormController::cardNumberAvailable);

    m_controller->requestCardNumberCheck();
    m_controller->requestCardNumberCheck();

    QCOMPARE(states.count(), 2);
    QCOMPARE(availableSpy.count(), 2);
}

void InvoiceLineTest::removalRelaysTheVeryLine()
{
    // Two lines alike in every number are still two lines.
    const InvoiceLine first = InvoiceLine::make(tea(), 2, 90, 180);
    const InvoiceLine twin = InvoiceLine::make(tea(), 2, 90, 180);
    QSignalSpy removed(m_controller.get(), &InvoiceFormController::lineRemoved);

    // The controller gets no list here: it passes the line on, and taking it out with
    // removeInvoiceLine is a separate step.
    m_controller->requestLineRemoval(twin);

    const auto *state = m_controller->stateAs<InvoiceLineRemoved>();
    QVERIFY(state);
    QVERIFY(state->line.isSameLine(twin));
    QVERIFY(!state->line.isSameLine(first));
    QCOMPARE(removed.count(), 1);
    QVERIFY(removed.at(0).at(0).value<InvoiceLine>().isSameLine(twin));
}

// A guiless main still creates the core application whose event loop QCoro::waitFor needs. The moc
// include below is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(InvoiceLineTest)
#include "InvoiceLineTest.moc"
