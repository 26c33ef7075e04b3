/*
 * Follows a party's account statement from its entries to the finished PDF. Entries become rows
 * sorted by date, the rows become totals, running balances and a status sentence, each row becomes
 * table cells, and the writer saves the PDF, whose text is then read back. One document fixture
 * supplies the output folder, preferences and fonts to the tests, and the writer's clock is fixed
 * so that the printed creation date is known. Amounts enter in Rial and are expected in whole
 * Toman.
 */
#include "core/format/UserText.h"
#include "goods/documents/PartyReportPdfDocument.h"
#include "goods/documents/PartyReportPdfWriter.h"
#include "goods/documents/PdfFonts.h"

#include "DocumentFixture.h"
#include "PdfReadBack.h"
#include "core/format/PersianFormat.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/startup/AppResources.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace PdfReadBack;

namespace {

const QString party = QStringLiteral("پیمان رضایی");

// A transaction in short form, so that data rows can be written as plain lists. Amounts are in
// Rial, ten to the Toman, and the date may be left invalid to stand for an entry without one.
struct Entry {
    qint64 costRial;
    BookTransActionType type;
    QDateTime date;
    bool invoice = false;
};

// Fills both cost fields, as the statement is checked in Toman. Integer division drops the
// remainder, so 15 Rial is stored as 1 Toman, which the rounding cases below rely on.
std::shared_ptr<BookTransaction> entryOf(const Entry &e, const QString &description = {})
{
    auto entry = std::make_shared<BookTransaction>();
    entry->cost = e.costRial;
    entry->costToman = e.costRial / 10;
    entry->ioType = e.type;
    // An invalid date is not copied, so the transaction keeps whatever date it was constructed
    // with.
    if (e.date.isValid())
        entry->date = e.date;
    if (!description.isEmpty())
        entry->description = description;
    // One empty commodity line is enough for the date cell to carry the invoice mark; its contents
    // play no part in these tests.
    if (e.invoice)
        entry->commodities.append(WarehouseIO {});
    return entry;
}

// Every dated entry falls in March 2024, so a test needs only the day number. The default hour of
// 10 makes two entries of one day share the same moment, which the sorting test uses.
QDateTime day(int d, int hour = 10)
{
    return QDateTime(QDate(2024, 3, d), QTime(hour, 0));
}

// Takes entries oldest first, because expected balances are easier to read that way, and turns
// them round before making the rows.
PartyReportPdfInput inputOf(const QList<Entry> &oldestFirst, const QString &card = {})
{
    PartyReportPdfInput input;
    input.partyName = party;
    input.cardNumber = card;
    // As the writer makes them: from the entries as the page lists them,
    // newest first.
    BookTransactionList newestFirst;
    // Prepending reverses the list: entries for days 1, 2, 3 reach partyReportRows as 3, 2, 1.
    for (const Entry &e : oldestFirst)
        newestFirst.prepend(entryOf(e));
    input.rows = partyReportRows(newestFirst);
    return input;
}

// Short names keep the data tables readable. Income counts towards the credit total and raises the
// balance; outcome counts towards the debit total and lowers it.
constexpr auto in = BookTransActionType::income;
constexpr auto out = BookTransActionType::outcome;

} // namespace

// Lets an Entry be a test data column. The macro specialises a Qt template, so it has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class PartyReportPdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void figures_data();
    void figures();
    void rowsFollowTheirDates();
    void cells_data();
    void cells();

    void statementReadsBack_data();
    void statementReadsBack();
    void longStatementRepeatsItsHeader();
    void pageLimitAndFailuresLeaveNoStatement();
    void fileNamesStayInTheDocumentsFolder();

private:
    // Runs the real writer and hands back the path of the PDF or the error text. The render step
    // is a parameter so that a test can put a failing job in its place.
    std::expected<QString, QString> write(const BookTransactionList &entries, const QString &name = party,
        std::function<std::expected<QString, QString>(PartyReportPdfInput)> render = renderPartyReportPdf);

    DocumentFixture m_documents;
    // These references are shorthand for parts of the fixture. Members are initialised in the
    // order they are declared, so m_documents has to stay above them.
    QTemporaryDir &m_dir = m_documents.dir;
    std::shared_ptr<PreferencesStore> &m_preferences = m_documents.preferences;
    std::shared_ptr<PdfFontBytes> &m_fonts = m_documents.fonts;
};

// Runs once before the tests; when the set-up fails here, Qt Test skips the test functions.
void PartyReportPdfTest::initTestCase()
{
    QVERIFY(m_documents.setUp());
}

// Qt Test calls this before each test function and again for each of its data rows, so no row
// starts without startTest having run.
void PartyReportPdfTest::init()
{
    m_documents.startTest();
}

std::expected<QString, QString> PartyReportPdfTest::write(const BookTransactionList &entries,
    const QString &name, std::function<std::expected<QString, QString>(PartyReportPdfInput)> render)
{
    // The clock is a function returning 20 March 2024 at 09:00, which is the creation date that
    // statementReadsBack looks for. Services are built anew for each call because they are moved
    // into the coroutine.
    PartyReportPdfServices services { m_fonts, m_preferences, QUrl(), [] { return day(20, 9); },
        std::move(render) };
    // The writer is a coroutine; waitFor keeps an event loop running until it ends, so the tests
    // can stay ordinary functions.
    return QCoro::waitFor(writePartyReportPdf(name, entries, std::move(services)));
}

// Each row gives the entries oldest first, then the balance after each of them. The final balance
// is expected without a sign, since the sentence says which side owes.
void PartyReportPdfTest::figures_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QList<qint64>>("balances");
    QTest::addColumn<qint64>("debit");
    QTest::addColumn<qint64>("credit");
    QTest::addColumn<qint64>("finalBalance");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("showsCard");
    const QString card = QStringLiteral("6037991122334455");
    // In Toman: 100 comes in, 30 goes out and leaves 70, then 100 goes out and leaves -30. Debit
    // is 30 + 100 = 130, credit is 100, and the final balance reads 30.
    QTest::newRow("party owes: card shown")
        << QList<Entry> { { 1000, in, day(1) }, { 300, out, day(2) }, { 1000, out, day(3) } } << card
        << QList<qint64> { 100, 70, -30 } << 130LL << 100LL << 30LL
        << isolatedUserText(party) + QStringLiteral(" بدهکار است.") << true;
    // 50 out and 50 in meet at zero, which has a sentence of its own, and the stored card stays
    // hidden because nothing is left to pay.
    QTest::newRow("settled: no card")
        << QList<Entry> { { 500, out, day(1) }, { 500, in, day(2) } } << card << QList<qint64> { -50, 0 }
        << 50LL << 50LL << 0LL
        << QStringLiteral("حساب با ") + isolatedUserText(party) + QStringLiteral(" تسویه است.") << false;
    // 90 in less 20 out leaves 70 on the party's side. The card is for payments by the party, so
    // it is not shown here even though one is stored.
    QTest::newRow("user owes: no card")
        << QList<Entry> { { 900, in, day(1) }, { 200, out, day(2) } } << card << QList<qint64> { 90, 70 }
        << 20LL << 90LL << 70LL << isolatedUserText(party) + QStringLiteral(" طلبکار است.") << false;
    // The party owes 20, but an empty card number leaves nothing to show, so owing alone does not
    // bring up the card.
    QTest::newRow("party owes, no card stored")
        << QList<Entry> { { 200, out, day(1) } } << QString() << QList<qint64> { -20 } << 20LL << 0LL << 20LL
        << isolatedUserText(party) + QStringLiteral(" بدهکار است.") << false;
    // 15 and 10 Rial print as one Toman each: the totals are those of the
    // printed rows, though in Rial the party is owed 5.
    QTest::newRow("each entry is cut to Toman first")
        << QList<Entry> { { 15, in, day(1) }, { 10, out, day(2) } } << card << QList<qint64> { 1, 0 } << 1LL
        << 1LL << 0LL << QStringLiteral("حساب با ") + isolatedUserText(party) + QStringLiteral(" تسویه است.")
        << false;
}

void PartyReportPdfTest::figures()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QString, card);
    // Only the input structure is needed here: no PDF is made, so a failure points at the
    // arithmetic or the wording rather than at the drawing.
    const PartyReportFigures figures = partyReportFigures(inputOf(entries, card));
    QTEST(figures.balances, "balances");
    QTEST(figures.debitSum, "debit");
    QTEST(figures.creditSum, "credit");
    QTEST(figures.finalBalance, "finalBalance");
    QTEST(figures.statusSentence, "sentence");
    QTEST(figures.showsCard, "showsCard");
}

void PartyReportPdfTest::rowsFollowTheirDates()
{
    // The caller's list in no order: rows still run oldest first.
    const BookTransactionList entries { entryOf({ 20, in, day(2) }), entryOf({ 30, in, day(5) }),
        entryOf({ 10, in, day(1) }), entryOf({ 40, out, day(3) }), entryOf({ 50, out, day(3) }),
        entryOf({ 60, out, QDateTime() }) };
    // The amounts all differ, so each Toman value identifies its entry: 6 is the one without a
    // date, and 5 and 4 are the two of day 3.
    QList<qint64> costs;
    for (const PartyReportRow &row : partyReportRows(entries))
        costs.append(row.costToman);
    // Without a date first; two of the same moment in the reverse of the
    // caller's order, as a newest-first list reads back.
    QCOMPARE(costs, (QList<qint64> { 6, 1, 2, 5, 4, 3 }));
}

// The expected list is in column order: running balance, credit, debit, description, date. The
// position in the list is the column number handed to partyReportCell.
void PartyReportPdfTest::cells_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<QStringList>("cells");
    const QString date = formatJalaliDate(day(1));
    // 15 Rial received shows as 1 in the credit column and as zero, not blank, in the debit
    // column. The date cell ends in a space where an invoice would have its mark.
    QTest::newRow("money received, remainder dropped")
        << Entry { 15, in, day(1) } << 1LL
        << QStringList { QStringLiteral("۱"), QStringLiteral("۱"), QStringLiteral("۰"), QString(),
               date + u' ' };
    // 1,234,560 Rial is 123,456 Toman, grouped in threes with Persian digits. The balance is given
    // on its own, not worked out from the entry, so a negative value can be tried with a single
    // row.
    QTest::newRow("invoice sold, balance below zero")
        << Entry { 1'234'560, out, day(1), true } << -100'000LL
        << QStringList { QStringLiteral("-۱۰۰,۰۰۰"), QStringLiteral("۰"), QStringLiteral("۱۲۳,۴۵۶"),
               QString(), date + QStringLiteral(" (فاکتور)") };
}

void PartyReportPdfTest::cells()
{
    QFETCH(Entry, entry);
    QFETCH(qint64, balance);
    QFETCH(QStringList, cells);
    // The row is made by partyReportRows rather than by hand, so the cells are tested on what the
    // writer really gets.
    const PartyReportRow row = inputOf({ entry }).rows.constFirst();
    // The loop runs over the expected cells, so a column added to the table is not checked until
    // the data rows list it too.
    for (int column = 0; column < cells.size(); ++column)
        QCOMPARE(partyReportCell(column, row, balance), cells[column]);
}

// In all rows the party owes, so whether the card part appears depends only on the saved number. A
// holder's name alone is not printed, as the last row shows.
void PartyReportPdfTest::statementReadsBack_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    const QString cardLead = QStringLiteral("شماره کارت جهت پرداخت");
    QTest::newRow("card with holder") << QStringLiteral("6037991122334455") << QStringLiteral("سعید محمدی")
                                      << QStringList { cardLead, QStringLiteral("۶۰۳۷-۹۹۱۱-۲۲۳۳-۴۴۵۵"),
                                             QStringLiteral("به نام"), QStringLiteral("سعید محمدی") }
                                      << QStringList();
    QTest::newRow("card without holder")
        << QStringLiteral("6037991122334455") << QString() << QStringList { cardLead }
        << QStringList { QStringLiteral("به نام") };
    QTest::newRow("no card") << QString() << QStringLiteral("سعید محمدی") << QStringList()
                             << QStringList { cardLead, QStringLiteral("سعید محمدی") };
}

void PartyReportPdfTest::statementReadsBack()
{
    QFETCH(QString, card);
    QFETCH(QString, holder);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    // The card details reach the statement through the preferences, not through write(), so they
    // have to be saved before the writer runs.
    m_preferences->saveCardNumber(card);
    m_preferences->saveCardHolder(holder);
    // Newest first, as the party page lists them.
    const BookTransactionList entries { entryOf({ 1000, out, day(9) }, QStringLiteral("کرایه")),
        entryOf({ 300, out, day(5), true }), entryOf({ 1000, in, day(2) }, QStringLiteral("پیش پرداخت")) };
    const auto written = write(entries);
    QVERIFY2(written, qPrintable(written.error()));
    // The file is named after the party. This name has no character that needs replacing, so it
    // appears unchanged.
    QCOMPARE(*written, m_dir.filePath(party + QStringLiteral(".pdf")));
    // With NILAR_DOCUMENTS_OUT set to a folder, the PDF is copied there for a look by eye.
    // QFile::copy does not overwrite, so an earlier statement.pdf has to be removed first.
    if (const QString out = qEnvironmentVariable("NILAR_DOCUMENTS_OUT"); !out.isEmpty())
        QFile::copy(*written, QDir(out).filePath(QStringLiteral("statement.pdf")));
    QCOMPARE(pageCount(*written), 1);

    // The extraction puts a colon after the number that follows it.
    const QString text = searchableText(*written).remove(u':');
    // What the statement shows with or without a card. Debits are 100 + 30 = 130 Toman, credits
    // 100, so the party owes 30 over 3 transactions. Labels and numbers are joined without a colon
    // because colons were taken out of the text above.
    const QStringList always { QStringLiteral("گزارش"), party, formatJalaliDate(day(2)),
        formatJalaliDate(day(9)), QStringLiteral("تاریخ ساخت گزارش ") + formatJalaliDate(day(20)),
        QStringLiteral("مجموع بدهکاری ۱۳۰"), QStringLiteral("مجموع بستانکاری ۱۰۰"),
        QStringLiteral("تعداد تراکنش ها ۳"), QStringLiteral("کرایه"), QStringLiteral("پیش پرداخت"),
        QStringLiteral("مانده نهایی"), QStringLiteral("۳۰ تومان"), party + QStringLiteral(" بدهکار است."),
        QStringLiteral("این سند توسط برنامه"), QStringLiteral("صفحه ۱ از ۱") };
    for (const QString &expected : always + shown)
        QVERIFY2(readsBack(text, expected), qPrintable(expected + QStringLiteral(" missing from:\n") + text));
    for (const QString &s : absent)
        QVERIFY2(!readsBack(text, s), qPrintable(s + QStringLiteral(" shown in:\n") + text));
    // The running balances in the order of the dates: 100, 70, -30.
    qsizetype at = text.indexOf(QStringLiteral("پیش"));
    // The search starts at the oldest entry's description and goes on after each hit. A number
    // found earlier in the text therefore cannot stand in for a balance that is missing or
    // misplaced.
    for (const QString &balance : { QStringLiteral("۱۰۰"), QStringLiteral("۷۰"), QStringLiteral("-۳۰") }) {
        const qsizetype found = text.indexOf(balance, at);
        QVERIFY2(found >= at, qPrintable(balance + QStringLiteral(" out of order in:\n") + text));
        at = found + balance.size();
    }
    // The minus stands in front of the balance as its column reads, left to
    // right: the invoice's rule, in a number's own cell.
    QCOMPARE(minusSide(*written, QStringLiteral("۳۰")), SignSide::left);
}

// Enough entries to fill several pages, to check what has to be repeated on each page and that the
// page numbers agree with the total.
void PartyReportPdfTest::longStatementRepeatsItsHeader()
{
    BookTransactionList entries;
    // Entries are an hour apart, and prepending puts the newest first. Every third one is income,
    // giving 50 incomes and 100 outcomes, with amounts rising from 1,000 to 1,149 Toman.
    for (int i = 0; i < 150; ++i)
        entries.prepend(entryOf({ 10'000 + i * 10, i % 3 ? out : in, day(1).addSecs(i * 3600) }));
    const auto written = write(entries);
    QVERIFY2(written, qPrintable(written.error()));
    const int pages = pageCount(*written);
    // Three pages give at least one that is neither first nor last, so the repeated header is
    // tested there as well.
    QVERIFY(pages >= 3);
    const QString text = searchableText(*written);
    // The header row on every page (its brackets read back turned around).
    QCOMPARE(text.count(QStringLiteral("توضیحات")), pages);
    for (int page = 1; page <= pages; ++page) {
        // arg() writes Latin digits, so the footer is converted before it is compared with the
        // Persian digits on the page.
        const QString footer = QStringLiteral("صفحه %1 از %2").arg(page).arg(pages);
        QVERIFY2(readsBack(text, toPersianDigits(footer)), qPrintable(footer));
    }
    // The label and its number are looked for apart, because the colons are left in this text and
    // the extraction sets the colon after the number.
    QVERIFY(readsBack(text, QStringLiteral("تعداد تراکنش ها")));
    QVERIFY(readsBack(text, QStringLiteral("۱۵۰:")));
}

// A statement that cannot be made has to give an error and must not leave an older PDF in its
// place, where it could be taken for the new one.
void PartyReportPdfTest::pageLimitAndFailuresLeaveNoStatement()
{
    const QString path = m_dir.filePath(party + QStringLiteral(".pdf"));
    // Puts a good statement at the path first; without it, the later check that the file is gone
    // would prove nothing.
    QVERIFY(write({ entryOf({ 10, in, day(1) }) }));
    QVERIFY(QFile::exists(path));

    BookTransactionList entries;
    // 6,000 entries go past the page limit. They are all alike, as only their number matters.
    for (int i = 0; i < 6000; ++i)
        entries.append(entryOf({ 10, in, day(1) }));
    const auto tooLong = write(entries);
    QVERIFY(!tooLong);
    QCOMPARE(tooLong.error(), PartyReportPdfTexts::tooManyPages);
    QVERIFY(!QFile::exists(path));

    // A job that crashes ends with the message rather than never.
    const auto thrown = write(
        { entryOf({ 10, in, day(1) }) }, party, [](PartyReportPdfInput) -> std::expected<QString, QString> {
            throw std::runtime_error("out of paper");
        });
    QVERIFY(!thrown);
    QCOMPARE(thrown.error(), QStringLiteral("خطای نامشخص"));

    // Without fonts nothing is attempted.
    PartyReportPdfServices services { nullptr, m_preferences, QUrl() };
    // Only the missing value is checked, not the error text. The clock and the render job are left
    // at their defaults.
    QVERIFY(!QCoro::waitFor(writePartyReportPdf(party, { entryOf({ 10, in, day(1) }) }, services)));
}

// A party's name is free text and also becomes the file name, so path separators in it must not
// lead out of the documents folder.
void PartyReportPdfTest::fileNamesStayInTheDocumentsFolder()
{
    const auto written = write({ entryOf({ 10, in, day(1) }) }, QStringLiteral("../../etc/علی"));
    QVERIFY2(written, qPrintable(written.error()));
    QCOMPARE(QFileInfo(*written).absolutePath(), QDir(m_dir.path()).absolutePath());
    // The two leading dots and each slash become underscores, while the later dots stay:
    // "../../etc/" turns into "___.._etc_".
    QCOMPARE(QFileInfo(*written).fileName(), QStringLiteral("___.._etc_علی.pdf"));
    // The title keeps the name as the user typed it.
    const QString text = searchableText(*written);
    // The two parts are looked for separately, so the check does not depend on the order in which
    // the extraction returns Latin and Persian runs.
    QVERIFY2(
        text.contains(QStringLiteral("/etc/")) && text.contains(QStringLiteral("علی")), qPrintable(text));
}

// Unlike QTEST_GUILESS_MAIN, this can create a GUI application object, which Qt's font and
// painting classes require.
QTEST_MAIN(PartyReportPdfTest)
#include "PartyReportPdfTest.moc"
