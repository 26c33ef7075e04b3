/*
 * Builds invoice PDFs, saves and shares them through fakes, and reads finished files back with
 * poppler's command-line tools. The usual path is that saleOf() makes a request, build() adds
 * fonts, preferences and site address and waits for the writer, and the text of the result is
 * searched. init() sets up the store, both fakes and the message bar again before every row,
 * because the plugin registry and the message centre are process-wide and some tests empty or fill
 * them. Smaller tests check the balance sign, receipt text, font changes and file names.
 */
#include "goods/documents/DocumentSaving.h"
#include "goods/documents/InvoicePdfDocument.h"
#include "goods/documents/InvoicePdfWriter.h"
#include "goods/documents/PdfFonts.h"

#include "DocumentFixture.h"
#include "FakeShareSheet.h"
#include "PdfReadBack.h"
#include "core/attachments/AttachmentCopy.h"
#include "core/format/PersianFormat.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/BookTransaction.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/AppResources.h"
#include "core/ui/TopMessageCenter.h"
#include "ledger/transactions/TransactionShareText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace PdfReadBack;

namespace {

// build() hands this to each document it makes, and documentReadsBack expects the whole address
// among the links and its host in the text.
const QString siteAddress = QStringLiteral("https://docs.example.org/invoice");

// The defaults make a settled party. The phone number is in Latin digits here and is expected in
// Persian digits once it is prepared for a document.
AccountParty partyNamed(
    const QString &name, AccountPartyStatus status = AccountPartyStatus::clear, qint64 balance = 0)
{
    AccountParty party;
    party.id = QStringLiteral("p1");
    party.name = name;
    party.phoneNumber = QStringLiteral("09121112233");
    party.status = status;
    party.balance = balance;
    return party;
}

// The cast cuts the product to whole Toman: 2.5 x 40,000 gives 100,000, and 1.5 x 5 would give 7.
InvoiceLine lineOf(const QString &name, const QString &unit, double quantity, qint64 unitPriceToman)
{
    Commodity commodity;
    commodity.name = name;
    commodity.unit = unit;
    return InvoiceLine::make(commodity, quantity, unitPriceToman, qint64(quantity * double(unitPriceToman)));
}

// Answers with a preset outcome in place of a dialog. An outcome is a path, an empty optional when
// the user cancelled, or an error text; tests set it before saving and afterwards read the
// suggested name or the number of calls.
class FakeSaver : public FileSaver {
public:
    Outcome outcome;
    QString suggestedName;
    int calls = 0;
    QCoro::Task<Outcome> saveAs(QString, QString name) override
    {
        ++calls;
        suggestedName = name;
        co_return outcome;
    }
};

} // namespace

class InvoicePdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    // The numbers and names a document prints.
    void balanceSentence_data();
    void balanceSentence();
    void sellerAndBuyer_data();
    void sellerAndBuyer();
    void receiptText_data();
    void receiptText();
    void fontsKeepTheirLettersWithoutAlternates();

    // Whole documents, read back with poppler's tools.
    void documentReadsBack();
    void optionalParts_data();
    void optionalParts();
    void footerLinksOnlyToASite_data();
    void footerLinksOnlyToASite();
    void longInvoiceRepeatsItsHeader();
    void pageLimitLeavesNoFile();
    void secondBuildReplacesTheFile();
    void failingJobEndsWithTheMessage();
    void installedBuilderUsesTheRegistry();

    // Saving and sharing.
    void safeFileNames_data();
    void safeFileNames();
    void saveOutcomes();
    void namedSaves();
    void shareOutcomes();

private:
    // The render parameter lets a test put its own function in place of the real renderer, which
    // is how failingJobEndsWithTheMessage throws from inside the job.
    InvoicePdfResult build(InvoicePdfRequest request,
        std::function<InvoicePdfResult(InvoicePdfInput)> render = renderInvoicePdf);
    [[nodiscard]] InvoicePdfRequest saleOf(QList<InvoiceLine> lines) const;

    // Stays above the three references below, which bind to its members, since members are
    // initialised in declaration order. They refer to the shared pointers themselves, so a pointer
    // the fixture replaces later is seen here without rebinding.
    DocumentFixture m_documents;
    QTemporaryDir &m_dir = m_documents.dir;
    std::shared_ptr<PreferencesStore> &m_preferences = m_documents.preferences;
    std::shared_ptr<PdfFontBytes> &m_fonts = m_documents.fonts;
    std::shared_ptr<FakeSaver> m_saver;
    std::shared_ptr<FakeShareSheet> m_sheet;
};

void InvoicePdfTest::initTestCase()
{
    QVERIFY(m_documents.setUp());
}

void InvoicePdfTest::init()
{
    m_documents.startTest();
    m_preferences->saveUserName(QStringLiteral("فروشگاه نیلوفر"));
    m_preferences->savePhoneNumber(QStringLiteral("09350001122"));
    auto &plugins = PlatformPlugins::instance();
    m_saver = std::make_shared<FakeSaver>();
    m_sheet = std::make_shared<FakeShareSheet>();
    // Registered again for every row because saveOutcomes and shareOutcomes reset the registry on
    // their way.
    plugins.registerPlugin<FileSaver>(QStringLiteral("file saving"), m_saver);
    plugins.registerPlugin<ShareSheet>(QStringLiteral("share sheet"), m_sheet);
    // The message centre outlives a test; a message left on it would break the checks that nothing
    // is shown.
    TopMessageCenter::instance().dismiss();
}

InvoicePdfResult InvoicePdfTest::build(
    InvoicePdfRequest request, std::function<InvoicePdfResult(InvoicePdfInput)> render)
{
    // The writer is a coroutine, so waitFor below runs the event loop until it has finished and
    // tests can treat it as a plain call. A refused or failed job comes back as an error in the
    // result.
    InvoicePdfServices services { m_fonts, m_preferences, QUrl(siteAddress), std::move(render) };
    return QCoro::waitFor(writeInvoicePdf(std::move(request), std::move(services)));
}

InvoicePdfRequest InvoicePdfTest::saleOf(QList<InvoiceLine> lines) const
{
    InvoicePdfRequest request;
    // This 500,000 is in Rial and on the debtor's side; documentReadsBack adds it to the sum of
    // the lines.
    request.party = partyNamed(QStringLiteral("پیمان رضایی"), AccountPartyStatus::debtor, 500'000);
    request.dateText = QStringLiteral("۱۴۰۳/۰۱/۱۵");
    // Becomes the file name, entry-1.pdf, so repeated builds of this request in one directory
    // write to the same path.
    request.fileId = QStringLiteral("entry-1");
    request.lines = std::move(lines);
    request.type = BookTransActionType::outcome;
    return request;
}

// A negative balance is what the party owes and a positive one what the user owes. The stored
// amount has no sign and takes it from the status; a sale then subtracts the invoice total and a
// purchase adds it.
void InvoicePdfTest::balanceSentence_data()
{
    QTest::addColumn<BookTransActionType>("type");
    QTest::addColumn<AccountPartyStatus>("status");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("include");
    QTest::addColumn<bool>("asStored");
    QTest::addColumn<std::optional<qint64>>("balance");

    const auto sale = BookTransActionType::outcome;
    const auto purchase = BookTransActionType::income;
    const auto debtor = AccountPartyStatus::debtor;
    const auto creditor = AccountPartyStatus::creditor;
    const auto clear = AccountPartyStatus::clear;
    using B = std::optional<qint64>;
    // -500,000 - 1,000,000 = -1,500,000: the sale deepens the party's debt.
    QTest::newRow("sale, party owes")
        << sale << debtor << 500'000LL << 1'000'000LL << true << false << B(-1'500'000);
    QTest::newRow("sale, user owes") << sale << creditor << 1'500'000LL << 1'000'000LL << true << false
                                     << B(500'000);
    QTest::newRow("sale, settled") << sale << clear << 0LL << 1'000'000LL << true << false << B(-1'000'000);
    QTest::newRow("purchase, party owes")
        << purchase << debtor << 500'000LL << 200'000LL << true << false << B(-300'000);
    QTest::newRow("purchase, settled")
        << purchase << clear << 0LL << 200'000LL << true << false << B(200'000);
    QTest::newRow("purchase, user owes")
        << purchase << creditor << 100'000LL << 200'000LL << true << false << B(300'000);
    // With asStored the amount comes back as it is, without the total and without the debtor's
    // minus sign.
    QTest::newRow("as stored, sale") << sale << debtor << 500'000LL << 1'000'000LL << true << true
                                     << B(500'000);
    QTest::newRow("as stored, purchase") << purchase << creditor << 70LL << 5LL << true << true << B(70);
    // Leaving the balance out wins over asStored and gives no value, which differs from a balance
    // of zero.
    QTest::newRow("not asked for") << sale << debtor << 500'000LL << 1'000'000LL << false << true << B();
}

void InvoicePdfTest::balanceSentence()
{
    QFETCH(BookTransActionType, type);
    QFETCH(AccountPartyStatus, status);
    QFETCH(qint64, stored);
    QFETCH(qint64, total);
    QFETCH(bool, include);
    QFETCH(bool, asStored);
    QFETCH(std::optional<qint64>, balance);
    QCOMPARE(
        invoicePdfBalance(partyNamed(QStringLiteral("x"), status, stored), type, total, include, asStored),
        balance);
}

// The type decides both names, and the printed phone is the seller's: the user's on a sale, the
// party's on a purchase.
void InvoicePdfTest::sellerAndBuyer_data()
{
    QTest::addColumn<BookTransActionType>("type");
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("buyer");
    QTest::addColumn<QString>("phone");
    QTest::newRow("sale: the user sells") << BookTransActionType::outcome << QStringLiteral("من")
                                          << QStringLiteral("مشتری") << QStringLiteral("۰۹۳۵۰۰۰۱۱۲۲");
    QTest::newRow("purchase: the party sells") << BookTransActionType::income << QStringLiteral("مشتری")
                                               << QStringLiteral("من") << QStringLiteral("۰۹۱۲۱۱۱۲۲۳۳");
}

void InvoicePdfTest::sellerAndBuyer()
{
    QFETCH(BookTransActionType, type);
    QFETCH(QString, seller);
    QFETCH(QString, buyer);
    QFETCH(QString, phone);
    InvoicePdfRequest request;
    request.party = partyNamed(QStringLiteral("مشتری"));
    request.type = type;
    request.includeCard = false;
    const InvoiceOwner owner { QStringLiteral("من"), QStringLiteral("09350001122"), QStringLiteral("6037"),
        QStringLiteral("من") };
    const InvoicePdfInput input = makeInvoicePdfInput(request, owner);
    QCOMPARE(input.sellerName, seller);
    QCOMPARE(input.buyerName, buyer);
    QCOMPARE(input.phone, phone);
    // The card is printed only when asked for.
    QVERIFY(input.cardNumber.isEmpty());
    request.includeCard = true;
    QCOMPARE(makeInvoicePdfInput(request, owner).cardNumber, QStringLiteral("6037"));
}

// The whole receipt is compared character by character, double blanks and the blanks around line
// breaks included. Without a date or description the label stays and just its value is empty.
void InvoicePdfTest::receiptText_data()
{
    QTest::addColumn<BookTransActionType>("direction");
    QTest::addColumn<qint64>("cost");
    QTest::addColumn<std::optional<QString>>("dateText");
    QTest::addColumn<std::optional<QString>>("description");
    QTest::addColumn<QString>("receipt");
    using T = std::optional<QString>;
    QTest::newRow("payment")
        << BookTransActionType::outcome << 1'250'000LL << T(QStringLiteral("چهار شنبه, ۱ فروردین ۱۴۰۳"))
        << T(QStringLiteral("بابت اجاره"))
        << QStringLiteral("پرداخت به  (علی) \n مبلغ :۱,۲۵۰,۰۰۰  ریال \n تاریخ : چهار شنبه, ۱ فروردین ۱۴۰۳ \n "
                          "توضیحات : بابت اجاره");
    QTest::newRow("receipt without date or description")
        << BookTransActionType::income << 500LL << T() << T()
        << QStringLiteral("دریافت از  (علی) \n مبلغ :۵۰۰  ریال \n تاریخ :  \n توضیحات : ");
}

void InvoicePdfTest::receiptText()
{
    QFETCH(BookTransActionType, direction);
    QFETCH(qint64, cost);
    QFETCH(std::optional<QString>, dateText);
    QFETCH(std::optional<QString>, description);
    QFETCH(QString, receipt);
    BookTransaction entry;
    entry.ioType = direction;
    // The amount is Rial whatever the book's currency.
    entry.cost = cost;
    // Set to a tenth of cost, 125,000 for 1,250,000, so a receipt that printed the Toman figure
    // would fail.
    entry.costToman = cost / 10;
    entry.dateText = dateText;
    entry.description = description;
    QCOMPARE(transactionReceiptText(entry, partyNamed(QStringLiteral("علی"))), receipt);
}

// The font is changed without changing its length: tables in a font file are found by byte offset,
// so the size has to stay the same while the family name is swapped.
void InvoicePdfTest::fontsKeepTheirLettersWithoutAlternates()
{
    const QByteArray prepared = withoutContextualAlternates(m_fonts->bold);
    QCOMPARE(prepared.size(), m_fonts->bold.size());
    QVERIFY(m_fonts->bold.contains("calt"));
    // The name table holds the family in UTF-16.
    const auto wide = [](const QByteArray &latin) {
        // Puts a zero byte before each Latin letter, which is big-endian UTF-16: "A" becomes 00
        // 41. A search for the plain bytes would miss the name.
        QByteArray utf16;
        for (const char c : latin)
            utf16.append('\0').append(c);
        return utf16;
    };
    QVERIFY(m_fonts->bold.contains(wide(PdfFontTexts::originalFamily)));
    QVERIFY(prepared.contains(wide(PdfFontTexts::documentFamily)));
    QVERIFY(!prepared.contains(wide(PdfFontTexts::originalFamily)));
    // Anything else comes back as it was.
    const QByteArray notAFont("not a font at all");
    QCOMPARE(withoutContextualAlternates(notAFont), notAFont);
}

void InvoicePdfTest::documentReadsBack()
{
    // Stored before the build, since the request carries just the flag and the card itself comes
    // from the preferences.
    m_preferences->saveCardNumber(QStringLiteral("6037991122334455"));
    m_preferences->saveCardHolder(QStringLiteral("سعید محمدی"));
    InvoicePdfRequest request = saleOf({
        lineOf(QStringLiteral("پیچ و مهره"), QStringLiteral("عدد"), 3, 12'500),
        lineOf(QStringLiteral("شیر کم چرب"), QStringLiteral("کیلوگرم"), 2.5, 40'000),
        lineOf(QStringLiteral("بستنی لیوانی"), QStringLiteral("عدد"), 1500, 1'000),
    });
    request.includeCard = true;
    request.includeBalance = true;
    request.note = QStringLiteral("تحویل فردا");
    const InvoicePdfResult written = build(request);
    QVERIFY2(written, qPrintable(written.error()));
    QCOMPARE(*written, m_dir.filePath(QStringLiteral("entry-1.pdf")));
    // For a person to look at: NILAR_DOCUMENTS_OUT=<folder> keeps a copy.
    if (const QString out = qEnvironmentVariable("NILAR_DOCUMENTS_OUT"); !out.isEmpty())
        QFile::copy(*written, QDir(out).filePath(QStringLiteral("invoice.pdf")));

    QCOMPARE(pageCount(*written), 1);
    const QString fonts = tool(QStringLiteral("pdffonts"), { *written });
    // pdffonts prints a heading and a rule first, so mid(2) leaves one row per font.
    const QStringList fontRows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QCOMPARE(fontRows.size(), 2);
    for (const QString &row : fontRows) {
        QVERIFY2(row.contains(QStringLiteral("NilarText")), qPrintable(row));
        // The three words are the embedded, subset and Unicode columns. Embedding and the Unicode
        // map are required, the latter so that text can be extracted as letters; subsetting may go
        // either way.
        QVERIFY2(row.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\b"))),
            qPrintable(row));
    }
    QVERIFY(tool(QStringLiteral("pdfinfo"), { QStringLiteral("-url"), *written }).contains(siteAddress));

    const QString text = searchableText(*written);
    for (const QString &expected : { QStringLiteral("پیمان رضایی"), QStringLiteral("فروشگاه نیلوفر"),
             QStringLiteral("۰۹۳۵۰۰۰۱۱۲۲"), QStringLiteral("۱۴۰۳/۰۱/۱۵"), QStringLiteral("پیچ و مهره"),
             QStringLiteral("شیر کم چرب"), QStringLiteral("بستنی لیوانی"), QStringLiteral("۲.۵"),
             QStringLiteral("۱,۵۰۰"), QStringLiteral("تحویل فردا"), QStringLiteral("صفحه ۱ از ۱"),
             QStringLiteral("docs.example.org"), QStringLiteral("مبلغ واحد"),
             // 375,000 + 1,000,000 + 15,000,000 Rial on a party that owed 500,000.
             QStringLiteral("۱۶,۳۷۵,۰۰۰"), QStringLiteral("۱۶,۸۷۵,۰۰۰"), QStringLiteral("ریال است"),
             QStringLiteral("۶۰۳۷-۹۹۱۱-۲۲۳۳-۴۴۵۵"), QStringLiteral("به نام"), QStringLiteral("سعید محمدی") })
        QVERIFY2(readsBack(text, expected), qPrintable(expected + QStringLiteral(" missing from:\n") + text));
    // The minus stands in front of the balance as the sentence reads, right
    // to left: at the number's right end.
    QCOMPARE(minusSide(*written, QStringLiteral("۱۶,۸۷۵,۰۰۰")), SignSide::right);
    // The line totals in the order of the lines.
    qsizetype at = 0;
    for (const QString &total :
        { QStringLiteral("۳۷۵,۰۰۰"), QStringLiteral("۱,۰۰۰,۰۰۰"), QStringLiteral("۱۵,۰۰۰,۰۰۰") }) {
        // indexOf gives -1 when nothing is found, which is below at, so the one comparison covers
        // a missing total too.
        const qsizetype found = text.indexOf(total, at);
        QVERIFY2(found >= at, qPrintable(total));
        at = found + total.size();
    }
}

void InvoicePdfTest::optionalParts_data()
{
    QTest::addColumn<bool>("includeCard");
    QTest::addColumn<QString>("storedCard");
    QTest::addColumn<QString>("storedHolder");
    QTest::addColumn<std::optional<QString>>("note");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    using N = std::optional<QString>;
    const QString card = QStringLiteral("شماره کارت");
    const QString holder = QStringLiteral("به نام");
    const QString balance = QStringLiteral("ریال است");
    // A holder's name alone prints nothing: without a card number both labels stay out.
    QTest::newRow("card asked for, none stored")
        << true << QString() << QStringLiteral("علی") << N() << QStringList() << QStringList { card, holder };
    // The number prints in Persian digits in groups of four, and the holder's label goes when
    // there is no name to follow it.
    QTest::newRow("card without holder")
        << true << QStringLiteral("6037991122334455") << QString() << N()
        << QStringList { card, QStringLiteral("۶۰۳۷-۹۹۱۱-۲۲۳۳-۴۴۵۵") } << QStringList { holder };
    QTest::newRow("card not asked for")
        << false << QStringLiteral("6037991122334455") << QStringLiteral("علی") << N() << QStringList()
        << QStringList { card, holder, balance };
    // A blank note prints nothing, not even the placeholder word.
    QTest::newRow("blank note") << false << QString() << QString() << N(QStringLiteral("   "))
                                << QStringList { QStringLiteral("۰ ریال") }
                                << QStringList { QStringLiteral("پی نوشت") };
}

void InvoicePdfTest::optionalParts()
{
    QFETCH(bool, includeCard);
    QFETCH(QString, storedCard);
    QFETCH(QString, storedHolder);
    QFETCH(std::optional<QString>, note);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    m_preferences->saveCardNumber(storedCard);
    m_preferences->saveCardHolder(storedHolder);
    InvoicePdfRequest request = saleOf({});
    request.includeCard = includeCard;
    request.note = note;
    const InvoicePdfResult written = build(request);
    QVERIFY2(written, qPrintable(written.error()));
    const QString text = searchableText(*written);
    for (const QString &s : shown)
        QVERIFY2(readsBack(text, s), qPrintable(s + QStringLiteral(" missing from:\n") + text));
    for (const QString &s : absent)
        QVERIFY2(!readsBack(text, s), qPrintable(s + QStringLiteral(" shown in:\n") + text));
}

// The link needs a host. The whole address is the link's target, while the text is expected to
// show the host.
void InvoicePdfTest::footerLinksOnlyToASite_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("linkText");
    QTest::newRow("a site") << QStringLiteral("https://shop.example.ir/fa")
                            << QStringLiteral("shop.example.ir");
    // A build that sets no site prints no link: customers see no address
    // that is not the product's.
    QTest::newRow("none set") << QString() << QString();
    // QUrl reads a bare word as a relative path, so it is a valid URL with an empty host.
    QTest::newRow("no host") << QStringLiteral("nilar") << QString();
}

void InvoicePdfTest::footerLinksOnlyToASite()
{
    QFETCH(QString, address);
    QFETCH(QString, linkText);
    // Calls the writer directly because build() fixes the site address.
    const InvoicePdfResult written = QCoro::waitFor(writeInvoicePdf(
        saleOf({}), InvoicePdfServices { m_fonts, m_preferences, QUrl(address), renderInvoicePdf }));
    QVERIFY2(written, qPrintable(written.error()));
    const QString links = tool(QStringLiteral("pdfinfo"), { QStringLiteral("-url"), *written });
    const QString text = searchableText(*written);
    // The rest of the footer is there either way (the text reads back with
    // its brackets turned, so only the words before them are looked for).
    QVERIFY2(readsBack(text, QStringLiteral("این فاکتور توسط برنامه")), qPrintable(text));
    QVERIFY2(readsBack(text, QStringLiteral("صفحه ۱ از ۱")), qPrintable(text));
    if (linkText.isEmpty()) {
        // pdfinfo labels a link with the word Annotation, so its absence means that the file has
        // no link.
        QVERIFY2(!links.contains(QLatin1String("Annotation")), qPrintable(links));
        QVERIFY2(!text.contains(QLatin1String("example")), qPrintable(text));
    } else {
        QVERIFY2(links.contains(address), qPrintable(links));
        QVERIFY2(text.contains(linkText), qPrintable(text));
    }
}

void InvoicePdfTest::longInvoiceRepeatsItsHeader()
{
    QList<InvoiceLine> lines;
    // Every line has its own price, 1,000 to 1,079 Toman, so the last can be told from the rest.
    for (int i = 0; i < 80; ++i)
        lines.append(lineOf(QStringLiteral("کالای %1").arg(i + 1), QStringLiteral("عدد"), 1, 1000 + i));
    const InvoicePdfResult written = build(saleOf(lines));
    QVERIFY2(written, qPrintable(written.error()));
    const int pages = pageCount(*written);
    QVERIFY(pages >= 2);
    const QString text = searchableText(*written);
    QCOMPARE(text.count(QStringLiteral("مبلغکل")), pages);
    for (int page = 1; page <= pages; ++page) {
        const QString footer = QStringLiteral("صفحه %1 از %2").arg(page).arg(pages);
        QVERIFY2(readsBack(text, toPersianDigits(footer)), qPrintable(footer));
    }
    // Every line is there once, the last one included.
    QVERIFY(text.contains(QStringLiteral("۱۰,۷۹۰")));
    // The last line costs 1,079 Toman, or 10,790 Rial. With a quantity of 1 the unit price and the
    // total are the same, so one line accounts for two matches and a repeated line would make
    // four.
    QCOMPARE(text.count(QStringLiteral("۱۰,۷۹۰")), 2); // unit price and total
}

// The refused build must also delete the earlier file of the same entry, so that the old invoice
// cannot be taken for the new one.
void InvoicePdfTest::pageLimitLeavesNoFile()
{
    const QString path = m_dir.filePath(QStringLiteral("entry-1.pdf"));
    // A document written earlier for the same entry.
    QVERIFY(build(saleOf({ lineOf(QStringLiteral("قند"), QStringLiteral("بسته"), 1, 10) })));
    // Without this the last check would pass even if nothing had been written in the first place.
    QVERIFY(QFile::exists(path));

    QList<InvoiceLine> lines;
    for (int i = 0; i < 4000; ++i)
        lines.append(lineOf(QStringLiteral("کالا"), QStringLiteral("عدد"), 1, 10));
    const InvoicePdfResult written = build(saleOf(lines));
    QVERIFY(!written);
    QCOMPARE(written.error(), InvoicePdfTexts::tooManyPages);
    QVERIFY(!QFile::exists(path));
}

// Both builds share the file id entry-1. The old buyer's name must be gone, so a file that was
// added to or left alone would fail.
void InvoicePdfTest::secondBuildReplacesTheFile()
{
    InvoicePdfRequest request = saleOf({ lineOf(QStringLiteral("قند"), QStringLiteral("بسته"), 1, 10) });
    QVERIFY(build(request));
    request.party.name = QStringLiteral("سعید محمدی");
    const InvoicePdfResult written = build(request);
    QVERIFY(written);
    const QString text = searchableText(*written);
    QVERIFY(readsBack(text, QStringLiteral("سعید محمدی")));
    QVERIFY(!readsBack(text, QStringLiteral("پیمان رضایی")));
}

void InvoicePdfTest::failingJobEndsWithTheMessage()
{
    // An exception inside the render function must become an error value with the general message,
    // and its own text must not reach the user.
    const InvoicePdfResult thrown = build(
        saleOf({}), [](InvoicePdfInput) -> InvoicePdfResult { throw std::runtime_error("out of paper"); });
    QVERIFY(!thrown);
    QCOMPARE(thrown.error(), QStringLiteral("خطای نامشخص"));

    // An id that would name a file outside the documents folder is refused.
    InvoicePdfRequest request = saleOf({});
    // Joined to the directory, this id would lead to escape.pdf one level up; it is refused and
    // nothing may appear there.
    request.fileId = QStringLiteral("../escape");
    QVERIFY(!build(request));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("../escape.pdf"))));
}

void InvoicePdfTest::installedBuilderUsesTheRegistry()
{
    auto &locator = ServiceLocator::instance();
    locator.reset();
    locator.setAllowReassignment(true);
    installInvoicePdfBuilder();
    // Without the fonts in the registry the build fails with the message.
    QVERIFY(!QCoro::waitFor(buildInvoicePdf(saleOf({}))));
    // Registered after the builder was installed and had failed once, so the builder has to look
    // the services up when it builds, not when it is installed.
    locator.registerSingleton(m_fonts);
    locator.registerSingleton(m_preferences);
    const InvoicePdfResult written = QCoro::waitFor(buildInvoicePdf(saleOf({})));
    QVERIFY2(written, qPrintable(written.error()));
    QVERIFY(readsBack(searchableText(*written), QStringLiteral("فروشگاه نیلوفر")));
    locator.reset();
}

// A name becomes a single path part: separators and control characters turn into underscores,
// format characters other than the joiners go, other blanks become plain spaces, and a name with
// nothing left to see takes the fallback id.
void InvoicePdfTest::safeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << QStringLiteral("فاکتور علی") << QStringLiteral("فاکتور علی");
    // Each slash becomes an underscore. Dots in the middle stay, because without a slash they lead
    // nowhere.
    QTest::newRow("separators") << QStringLiteral("فاکتور ../../etc/passwd")
                                << QStringLiteral("فاکتور .._.._etc_passwd");
    QTest::newRow("backslash and colon") << QStringLiteral("a\\b:c") << QStringLiteral("a_b_c");
    // At the start each dot is replaced, so the file is neither hidden on Unix nor named like a
    // parent directory.
    QTest::newRow("leading dots") << QStringLiteral("..hidden") << QStringLiteral("__hidden");
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c");
    QTest::newRow("empty") << QStringLiteral("  ") << QStringLiteral("entry-1");
    QTest::newRow("long") << QString(300, QChar(0x0628)) << QString(80, QChar(0x0628));
    // The emoji takes two UTF-16 units, the 80th and the 81st. Cutting at 80 would keep half of
    // it, so the whole character goes and 79 units remain.
    QTest::newRow("no half of a pair")
        << QString(79, QLatin1Char('a')) + QStringLiteral("😀") << QString(79, QLatin1Char('a'));
    // Nothing may turn the name around or hide in it.
    QTest::newRow("override turning the extension around")
        << QStringLiteral("فاکتور x\u202Egnp") << QStringLiteral("فاکتور xgnp");
    QTest::newRow("embeddings and isolates")
        << QStringLiteral("\u202Bعلی\u202C \u2067رضا\u2069 \u202Dx\u2068") << QStringLiteral("علی رضا x");
    QTest::newRow("direction marks") << QStringLiteral("\u200Fعلی\u200E\u061C") << QStringLiteral("علی");
    QTest::newRow("zero-width space, word joiner, byte-order mark")
        << QStringLiteral("\uFEFFعل\u200Bی\u2060") << QStringLiteral("علی");
    QTest::newRow("only a zero-width space") << QStringLiteral("\u200B") << QStringLiteral("entry-1");
    QTest::newRow("only marks and blanks")
        << QStringLiteral("\u200E \u202E\u2066 \uFEFF") << QStringLiteral("entry-1");
    // Joiners are kept inside words, but alone they show nothing and do not count as a name.
    QTest::newRow("only joiners") << QStringLiteral("\u200C\u200D") << QStringLiteral("entry-1");
    // Every other format character goes, and any other blank is a space.
    const auto tag = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    QTest::newRow("invisible operators, deprecated format characters")
        << QStringLiteral("ع\u2061ل\u2062ی\u2064 \u206Ax\u206F") << QStringLiteral("علی x");
    QTest::newRow("soft hyphen, vowel separator, annotation marks")
        << QStringLiteral("a\u00ADb\u180Ec\uFFF9d\uFFFAe\uFFFB") << QStringLiteral("abcde");
    QTest::newRow("tag characters") << QStringLiteral("a") + tag(0xE0041) + tag(0xE007F) + QStringLiteral("b")
                                    << QStringLiteral("ab");
    // A lone surrogate is not a character; both the high one and the low one are dropped.
    QTest::newRow("half of a pair") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
            + QChar(0xDC00) << QStringLiteral("ab");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
    QTest::newRow("other blanks") << QStringLiteral("علی\u00A0رضا\u3000x") << QStringLiteral("علی رضا x");
    QTest::newRow("only format characters and blanks")
        << QStringLiteral("\u2061\u00AD\u180E\u2028\u00A0") + tag(0xE0020) << QStringLiteral("entry-1");
    // The Persian joiners are spelling, not direction.
    QTest::newRow("non-joiner kept") << QStringLiteral("می\u200Cخواهم") << QStringLiteral("می\u200Cخواهم");
    QTest::newRow("joiner kept") << QStringLiteral("ه\u200D ق") << QStringLiteral("ه\u200D ق");
    // The 40 marks are removed before the limit is applied; cutting first would keep just 40 of
    // the 80 letters.
    QTest::newRow("marks take no room")
        << QString(40, QChar(0x202E)) + QString(80, QChar(0x0628)) << QString(80, QChar(0x0628));
}

void InvoicePdfTest::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(safeDocumentFileName(name, QStringLiteral("entry-1")), safe);
}

// Runs the ways a save can end, in order, within one test. The message centre keeps its message,
// so it is dismissed between steps where a new one has to be proved.
void InvoicePdfTest::saveOutcomes()
{
    const QString written = m_dir.filePath(QStringLiteral("saved.pdf"));
    // The saver is a fake and does not read the file, but the file has to exist: a missing one is
    // refused before the saver is asked.
    QVERIFY(writeFileAtomically(written, "%PDF-1.4"));
    auto &messages = TopMessageCenter::instance();

    // Saved: the path comes back, nothing is shown.
    m_saver->outcome = std::optional<QString>(QStringLiteral("/home/u/فاکتور.pdf"));
    DocumentSaveResult result = QCoro::waitFor(saveInvoicePdfAs(written, QStringLiteral("فاکتور")));
    // The result has two layers: whether the save went without error, then an optional path.
    // Cancelling is a success without a path.
    QVERIFY(result && *result == QStringLiteral("/home/u/فاکتور.pdf"));
    QVERIFY(!messages.isShown());

    // Cancelled: none, nothing shown.
    m_saver->outcome = std::optional<QString>();
    result = QCoro::waitFor(saveInvoicePdfAs(written, QStringLiteral("فاکتور")));
    QVERIFY(result && !result->has_value());
    QVERIFY(!messages.isShown());

    // The copy failed: an error, and the user is told.
    m_saver->outcome = std::unexpected(QStringLiteral("disk full"));
    result = QCoro::waitFor(saveInvoicePdfAs(written, QStringLiteral("فاکتور")));
    QVERIFY(!result);
    QVERIFY(messages.isShown());
    QCOMPARE(messages.kind(), MySnackbarType::error);
    QCOMPARE(messages.text(), DocumentTexts::saveFailed);

    // The written file is gone: no dialog, an error.
    messages.dismiss();
    const int calls = m_saver->calls;
    result = QCoro::waitFor(
        saveInvoicePdfAs(m_dir.filePath(QStringLiteral("missing.pdf")), QStringLiteral("x")));
    QVERIFY(!result);
    QCOMPARE(m_saver->calls, calls);
    QCOMPARE(messages.text(), DocumentTexts::saveFailed);

    // No saver at all: an error too.
    messages.dismiss();
    // Removes the saver from the registry for the rest of this test, including the DocumentActions
    // part; init() registers a new one before the next row.
    PlatformPlugins::instance().reset();
    QVERIFY(!QCoro::waitFor(saveInvoicePdfAs(written, QStringLiteral("x"))));
    QVERIFY(messages.isShown());

    // The screens' face reports the end of each save.
    DocumentActions actions;
    QSignalSpy finished(&actions, &DocumentActions::saveFinished);
    // The outcome arrives by signal, and QTRY_COMPARE keeps the event loop running until it does.
    // With no saver registered the flag is false.
    actions.saveInvoicePdfFile(written);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
}

void InvoicePdfTest::namedSaves()
{
    const QString written = m_dir.filePath(QStringLiteral("named.pdf"));
    QVERIFY(writeFileAtomically(written, "%PDF-1.4"));
    m_saver->outcome = std::optional<QString>();
    QVERIFY(QCoro::waitFor(saveInvoicePdfForParty(QStringLiteral("علی/رضا"), written)));
    QCOMPARE(m_saver->suggestedName, QStringLiteral("فاکتور علی_رضا.pdf"));
    QVERIFY(QCoro::waitFor(saveInvoicePdfFile(written)));
    QCOMPARE(m_saver->suggestedName, QStringLiteral("فاکتور.pdf"));
    // A party statement named after a party whose name shows nothing takes
    // the written file's own name.
    QVERIFY(QCoro::waitFor(saveInvoicePdfAs(written, QStringLiteral("\u200B\u202E"))));
    // Both characters are invisible and are removed, which leaves the written file's own name to
    // be suggested.
    QCOMPARE(m_saver->suggestedName, QStringLiteral("named.pdf"));
}

void InvoicePdfTest::shareOutcomes()
{
    auto &messages = TopMessageCenter::instance();
    const QString receipt = QStringLiteral("دریافت از  (علی) \n مبلغ :۵۰۰  ریال \n تاریخ :  \n توضیحات : ");
    // A successful share hands back the text to show, and it appears as an information message.
    m_sheet->outcome = QStringLiteral("متن کپی شد");
    QVERIFY(shareTransactionText(receipt));
    QCOMPARE(m_sheet->shared, receipt);
    QCOMPARE(messages.text(), QStringLiteral("متن کپی شد"));
    QCOMPARE(messages.kind(), MySnackbarType::info);

    m_sheet->outcome = std::unexpected(QStringLiteral("no clipboard"));
    QVERIFY(!shareTransactionText(receipt));
    QCOMPARE(messages.text(), DocumentTexts::shareFailed);
    QCOMPARE(messages.kind(), MySnackbarType::error);

    messages.dismiss();
    PlatformPlugins::instance().reset();
    DocumentActions actions;
    QVERIFY(!actions.shareTransactionText(receipt));
    QCOMPARE(messages.kind(), MySnackbarType::error);
}

// QTEST_MAIN creates an application with GUI support when Qt GUI is linked; fonts and text layout
// in Qt need one.
QTEST_MAIN(InvoicePdfTest)
#include "InvoicePdfTest.moc"
