/*
 * Checks what the transaction repository sends over HTTP and how it reads the replies, with a
 * scripted server in place of the real service. A call passes from the repository through the
 * remote data source and the API client to the server, which records the request for the test to
 * inspect. The preferences supply the active book and its currency, so tests change them to steer
 * a call. Server, preferences and repository are made anew for each test and each data row, while
 * the temporary directory and the photo are shared.
 */
#include "FixedDirectories.h"
#include "ScriptedServer.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "ledger/transactions/BookTransactionRemoteDataSourceImpl.h"
#include "ledger/transactions/BookTransactionRepositoryImpl.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The reply to creating and editing unless a test scripts another. Its id is what create must
// return, and its imageId names the local copy of the photo.
const QByteArray entryReply
    = R"({"id":"t1","cost":250,"accountParty":"p1","book":"b1","date":"2024-03-01T10:00:00.000","ioType":"in","imageId":"img7"})";

// "name=content" for text fields, "name<file:fileName;type>" for file parts.
QStringList describeParts(const QList<ScriptedServer::Part> &parts)
{
    // The parts stay in the order they were received, so comparing the lists checks the order of
    // the fields as well as their content.
    QStringList seen;
    for (const auto &part : parts) {
        if (part.fileName.isEmpty())
            seen << QString::fromUtf8(part.name + '=' + part.content);
        else
            seen << QString::fromUtf8(part.name + "<file:" + part.fileName + ';' + part.contentType + '>');
    }
    return seen;
}

} // namespace

class BookTransactionCallsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void createSendsTheFieldsInOrder_data();
    void createSendsTheFieldsInOrder();
    void editSendsNoTransferKindOrSmsFlag();
    void photoCopyFailureKeepsTheSuccess();
    void amountBeyondRialRangeIsRefusedBeforeSending();
    void listsAndDelete();

private:
    // Blocks until the coroutine has finished, while an event loop keeps the network running.
    Result<BookTransaction> create(const BookTransactionInput &input)
    {
        return QCoro::waitFor(m_repository->createTransaction(input));
    }

    // Holds the photo, the preference files and the documents folder, and removes them all when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedServer> m_server;
    // Shared with the repository, so a currency saved here after init still affects the next call.
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<BookTransactionRepository> m_repository;
    QString m_photo;
};

void BookTransactionCallsTest::initTestCase()
{
    // Points the standard paths at test locations, so a run does not touch the user's own files.
    // Both settings come before init loads the first preferences.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QVERIFY(m_dir.isValid());
    m_photo = m_dir.filePath(QStringLiteral("receipt.jpeg"));
    QFile photo(m_photo);
    QVERIFY(photo.open(QIODevice::WriteOnly));
    // Eight plain bytes are enough, since the photo is only sent and copied here. The file is
    // closed, and so written out, when the function ends.
    photo.write("JPEGDATA");
}

void BookTransactionCallsTest::init()
{
    // Counts up for each test and data row: p1.ini, p2.ini and so on. A currency saved by one run
    // is thus not seen by the next.
    static int run = 0;
    m_server = std::make_unique<ScriptedServer>();
    m_server->script("book/transaction", { 200, entryReply });
    m_preferences
        = QCoro::waitFor(PreferencesStore::load(m_dir.filePath(QStringLiteral("p%1.ini").arg(++run))));
    m_preferences->saveActiveBookId(QStringLiteral("b1"));
    // The client needs the server's address, so the server has to exist first.
    auto client = std::make_shared<ApiHttpClient>(QUrl(m_server->baseAddress()), QStringLiteral("tok"));
    m_repository = std::make_shared<BookTransactionRepositoryImpl>(
        std::make_shared<BookTransactionRemoteDataSourceImpl>(client), m_preferences);
}

void BookTransactionCallsTest::cleanup()
{
    // The plugin registry is shared by the whole process; without the reset, the directories
    // registered by the photo test would stay for later tests.
    PlatformPlugins::instance().reset();
    // Released before the server it talks to.
    m_repository.reset();
    m_server.reset();
}

void BookTransactionCallsTest::createSendsTheFieldsInOrder_data()
{
    QTest::addColumn<bool>("toman");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QStringList>("parts");

    const QString date = QStringLiteral("2024-03-01T10:00:00.000");
    // The optional image, type and SMS flag are still sent, with empty content, while bank and
    // commodities are left out. In a rial book the amount 25 goes out unchanged as cost=25.
    QTest::newRow("rial book, required fields only")
        << false << false
        << QStringList { "image=", "description=نقد", "ioType=in", "accountParty=p1", "cost=25",
               "date=" + date, "book=b1", "type=", "sendNotificationSms=" };
    // One toman is ten rials, so 25 goes out as cost=250. A flag set to false is sent as "false",
    // distinct from the empty text of an unset one. The commodity keys come out sorted, amount
    // before id, because QJsonObject orders its keys.
    QTest::newRow("toman book, every field")
        << true << true
        << QStringList { "image<file:image.jpeg;image/jpg>", "description=نقد", "ioType=in",
               "accountParty=p1", "cost=250", "date=" + date, "book=b1", "type=کارت به کارت",
               "sendNotificationSms=false", "bank=a1",
               R"(commodities=[{"amount":1.5,"id":"c1","price":10},{"amount":2,"id":"c2","price":7}])" };
}

void BookTransactionCallsTest::createSendsTheFieldsInOrder()
{
    QFETCH(bool, toman);
    QFETCH(bool, full);
    // Saved after the repository was built: the currency has to be read at the time of the call.
    m_preferences->saveBookCurrency(toman ? BookCurrency::toman : BookCurrency::rial);
    BookTransactionInput input;
    input.partyId = QStringLiteral("p1");
    input.amount = 25;
    input.dateText = QStringLiteral("2024-03-01T10:00:00.000");
    input.description = QStringLiteral("نقد");
    input.ioType = QStringLiteral("in");
    if (full) {
        input.bankId = QStringLiteral("a1");
        input.commodities = QJsonArray { QJsonObject { { "id", "c1" }, { "amount", 1.5 }, { "price", 10 } },
            QJsonObject { { "id", "c2" }, { "amount", 2 }, { "price", 7 } } };
        input.imageFile = m_photo;
        input.transferType = QStringLiteral("کارت به کارت");
        input.sendNotificationSms = false;
    }
    const auto result = create(input);
    QVERIFY2(result, qPrintable(result.error()));
    QCOMPARE(result->id, QStringLiteral("t1"));
    const auto request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QTEST(describeParts(request.parts), "parts");
}

void BookTransactionCallsTest::editSendsNoTransferKindOrSmsFlag()
{
    BookTransactionInput input;
    input.partyId = QStringLiteral("p1");
    // The fresh preferences have no saved currency, and the amount is then sent as it is: cost=40.
    input.amount = 40;
    input.description = QStringLiteral("ویرایش");
    input.ioType = QStringLiteral("out");
    input.commodities = QJsonArray {}; // an empty list is not sent
    // This and the flag below are filled in on purpose, to show that an edit drops them even when
    // they have values.
    input.transferType = QStringLiteral("نقدی");
    input.sendNotificationSms = true;
    const auto result = QCoro::waitFor(m_repository->editTransaction(QStringLiteral("t1"), input));
    QVERIFY(result);
    const auto request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("PATCH"));
    // An edit names its entry in the query and not among the parts. The unset date still appears
    // there, as an empty field.
    QCOMPARE(request.query, QByteArray("id=t1"));
    QCOMPARE(describeParts(request.parts),
        (QStringList { "image=", "description=ویرایش", "ioType=out", "accountParty=p1", "cost=40",
            "date=", "book=b1" }));
}

void BookTransactionCallsTest::photoCopyFailureKeepsTheSuccess()
{
    BookTransactionInput input;
    input.partyId = QStringLiteral("p1");
    input.amount = 1;
    input.ioType = QStringLiteral("in");
    input.imageFile = m_photo;

    // No documents directory at all, then one that cannot be written.
    QVERIFY(create(input));
    // The parent folder "missing" is never created, so the photo cannot be stored there; the entry
    // was saved on the server and must still count as a success.
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(QStringLiteral("dirs"),
        std::make_shared<FixedDirectories>(m_dir.filePath(QStringLiteral("missing/dir"))));
    QVERIFY(create(input));

    const QString documents = m_dir.filePath(QStringLiteral("docs"));
    QVERIFY(QDir().mkpath(documents));
    // Clears the directories registered above, so the writable folder is the one in use.
    PlatformPlugins::instance().reset();
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        QStringLiteral("dirs"), std::make_shared<FixedDirectories>(documents));
    QVERIFY(create(input));
    // Named by the imageId of the reply, img7, and not by the picked file's own name, receipt.
    QFile copy(documents + QStringLiteral("/img7.jpeg"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("JPEGDATA"));
}

void BookTransactionCallsTest::amountBeyondRialRangeIsRefusedBeforeSending()
{
    m_preferences->saveBookCurrency(BookCurrency::toman);
    BookTransactionInput input;
    input.partyId = QStringLiteral("p1");
    // Fits in 64 bits itself, but not after the conversion to rial: 1844674407370955161 times ten
    // is about twice the largest qint64.
    input.amount = std::numeric_limits<qint64>::max() / 5;
    input.ioType = QStringLiteral("in");
    const auto result = create(input);
    QVERIFY(!result);
    QCOMPARE(result.error(), QStringLiteral("مبلغ معتبر نیست"));
    // No request at all shows that the refusal came from the range check and not from the server.
    QVERIFY(m_server->requests().isEmpty());
}

void BookTransactionCallsTest::listsAndDelete()
{
    // The dates are out of order on purpose (1, 3 and 2 March), so reversing the reply and sorting
    // by date give different results.
    const QByteArray list = R"([
        {"id":"a","cost":1,"accountParty":"p1","book":"b1","date":"2024-03-01T10:00:00"},
        {"id":"b","cost":2,"accountParty":"p1","book":"b1","date":"2024-03-03T10:00:00"},
        {"id":"c","cost":3,"accountParty":"p1","book":"b1","date":"2024-03-02T10:00:00"}])";
    const auto ids = [](const BookTransactionList &entries) {
        QStringList out;
        for (const auto &e : entries)
            out << e->id;
        return out;
    };
    m_server->script("book/transactions", { 200, list });
    const auto book = QCoro::waitFor(m_repository->fetchBookTransactions());
    QVERIFY(book);
    // The reply's order reversed, not a sort by date, which would put b first.
    QCOMPARE(ids(*book), (QStringList { "c", "b", "a" }));
    QCOMPARE(m_server->lastRequest().query, QByteArray("id=b1"));

    m_server->script("accountParty/transactions", { 200, list });
    const auto party = QCoro::waitFor(m_repository->fetchPartyTransactions(QStringLiteral("p1")));
    QVERIFY(party);
    // Newest first: 3 March, 2 March, 1 March.
    QCOMPARE(ids(*party), (QStringList { "b", "c", "a" }));
    const auto partyRequest = m_server->lastRequest();
    QCOMPARE(partyRequest.method, QByteArray("GET"));
    // The test server does not keep a GET body; its length tells it was sent.
    const QByteArray partyBody = QJsonDocument(QJsonObject { { "book", "b1" }, { "accountParty", "p1" } })
                                     .toJson(QJsonDocument::Compact);
    // Only the length is compared: {"accountParty":"p1","book":"b1"} has 33 bytes.
    QCOMPARE(partyRequest.headers.value("content-length"), QByteArray::number(partyBody.size()));

    // An object where a list belongs is an unreadable reply.
    m_server->script("book/transactions", { 200, entryReply });
    // The status is 200, so the error can come only from reading the body.
    const auto notAList = QCoro::waitFor(m_repository->fetchBookTransactions());
    QVERIFY(!notAList);
    QCOMPARE(notAList.error(), QStringLiteral("خطا محتوای متنی ندارد"));

    const auto deleted = QCoro::waitFor(m_repository->deleteTransaction(QStringLiteral("t1")));
    QVERIFY(deleted);
    const auto deleteRequest = m_server->lastRequest();
    QCOMPARE(deleteRequest.method, QByteArray("DELETE"));
    // Deleting sends the id in the body together with the active book, unlike an edit. Both sides
    // are compared as objects, so the order of the keys does not matter.
    QCOMPARE(QJsonDocument::fromJson(deleteRequest.body).object(),
        (QJsonObject { { "book", "b1" }, { "id", "t1" } }));
}

// No window is involved, so an application without GUI support is enough to run the event loop.
QTEST_GUILESS_MAIN(BookTransactionCallsTest)
#include "BookTransactionCallsTest.moc"
