/*
 * Checks what the bank repository puts on the wire and how it reads the answers, with the
 * project's own HTTP client talking to a scripted server. A test first scripts a status and body
 * for a path, then runs the repository's coroutine to its end with QCoro::waitFor, and last looks
 * at the result or at the server's lastRequest(). The reply has to be scripted before the call,
 * because the wait ends only once the call is answered.
 */
#include "ScriptedServer.h"
#include "banking/accounts/BankRemoteDataSourceImpl.h"
#include "banking/accounts/BankRepositoryImpl.h"
#include "core/network/ApiHttpClient.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QByteArray accountReply = R"({"id":"a1","name":"ملت","balance":5000})";
const QByteArray transactionReply
    = R"({"id":"bt1","cost":700,"bank":"a1","date":"2024-03-01T10:00:00","ioType":"in"})";
} // namespace

class BankCallsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so neither a scripted reply
    // nor a recorded request carries over to the next case.
    void init()
    {
        m_server = std::make_unique<ScriptedServer>();
        // The client takes its address from the server, so the server has to be made first.
        auto client = std::make_shared<ApiHttpClient>(QUrl(m_server->baseAddress()), QStringLiteral("tok"));
        m_repository
            = std::make_shared<BankRepositoryImpl>(std::make_shared<BankRemoteDataSourceImpl>(client));
    }

    // Each row answers with status 409. A "message" in the body is passed on as it is; without
    // one, creating gives a text of its own and editing gives a general one.
    void fallbackMessages_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("create without a reason")
            << true << QByteArray(R"({"error":1})") << "بانک با این نام قبلا ثبت شده، نام دیگری انتخاب کنید";
        QTest::newRow("create with the service's reason")
            << true << QByteArray(R"({"message":"نام خالی است"})") << "نام خالی است";
        QTest::newRow("edit without a reason") << false << QByteArray(R"({"error":1})") << "خطای نامشخص";
    }

    void fallbackMessages()
    {
        QFETCH(bool, create);
        QFETCH(QByteArray, reply);
        // Creating and editing share the path "bank", so one script serves whichever call the row
        // chooses.
        m_server->script("bank", { 409, reply });
        const auto result = create ? QCoro::waitFor(m_repository->createBankAccount(
                                std::nullopt, QStringLiteral("d"), QStringLiteral("ملت")))
                                   : QCoro::waitFor(m_repository->editBankAccount(
                                       QStringLiteral("a1"), QStringLiteral("d"), QStringLiteral("ملت")));
        QVERIFY(!result);
        QTEST(result.error(), "message");
    }

    void requestShapes()
    {
        m_server->script("bank", { 200, accountReply });
        QVERIFY(QCoro::waitFor(
            m_repository->createBankAccount(std::nullopt, QStringLiteral("d"), QStringLiteral("ملت"))));
        // An opening balance that was not given travels as an explicit null, not as a missing key.
        // Objects compare without regard to key order, but a key too many or too few fails.
        QCOMPARE(QJsonDocument::fromJson(m_server->lastRequest().body).object(),
            (QJsonObject { { "name", "ملت" }, { "description", "d" }, { "balance", QJsonValue::Null } }));

        m_server->script("bank/transaction", { 200, transactionReply });
        // The fields are filled by position; the std::nullopt is the photo's place, where
        // photoPart() puts a path.
        NewBankTransaction deposit { QStringLiteral("a1"), 700, QStringLiteral("2024-03-01T10:00:00.000"),
            QStringLiteral("واریز"), std::nullopt, QStringLiteral("in"), QStringLiteral("پایا") };
        const auto added = QCoro::waitFor(m_repository->addBankTransaction(deposit));
        QVERIFY(added);
        // Flattened to "name=content" so that one comparison covers the names, the values and the
        // order of the parts. With no photo the "image" part is still sent, empty.
        QStringList parts;
        for (const auto &part : m_server->lastRequest().parts)
            parts << QString::fromUtf8(part.name + '=' + part.content);
        QCOMPARE(parts,
            (QStringList { "image=", "description=واریز", "ioType=in", "cost=700", "type=پایا",
                "date=2024-03-01T10:00:00.000", "bank=a1" }));

        QVERIFY(
            QCoro::waitFor(m_repository->deleteBankTransaction(QStringLiteral("a1"), QStringLiteral("bt1"))));
        // The transaction's id goes in the query, while the account it belongs to goes in the JSON
        // body.
        const auto removal = m_server->lastRequest();
        QCOMPARE(removal.method, QByteArray("DELETE"));
        QCOMPARE(removal.query, QByteArray("id=bt1"));
        QCOMPARE(QJsonDocument::fromJson(removal.body).object(), (QJsonObject { { "bank", "a1" } }));
    }

    // The photo's part says what the file is, under a name made here: the
    // picked file's own name never travels.
    void photoPart_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("sentName");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("png") << "رسید.png" << QByteArray("PNG") << QByteArray("image.png")
                             << QByteArray("image/png");
        QTest::newRow("jpeg in capitals")
            << "Receipt.JPG" << QByteArray("JPEG") << QByteArray("image.jpg") << QByteArray("image/jpeg");
    }

    void photoPart()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The format is named outright, so the bytes do not depend on how the file's suffix is
        // read.
        QVERIFY(picture.save(path, format.constData()));
        m_server->script("bank/transaction", { 200, transactionReply });
        NewBankTransaction deposit { QStringLiteral("a1"), 700, QStringLiteral("2024-03-01T10:00:00.000"), {},
            path, QStringLiteral("in"), QStringLiteral("نقدی") };
        QVERIFY(QCoro::waitFor(m_repository->addBankTransaction(deposit)));
        // Kept in a local, since the iterator found next points into it.
        const auto parts = m_server->lastRequest().parts;
        const auto image = std::ranges::find_if(parts, [](const auto &part) { return part.name == "image"; });
        QVERIFY(image != parts.end());
        QTEST(image->fileName, "sentName");
        QTEST(image->contentType, "contentType");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The photo travels byte for byte, without being encoded again.
        QCOMPARE(image->content, file.readAll());
    }

    void transactionListIsReversed()
    {
        m_server->script("bank/transactions",
            { 200,
                R"([{"id":"x","cost":1,"bank":"a1","date":"2024-03-01"},{"id":"y","cost":2,"bank":"a1","date":"2024-03-02"}])" });
        const auto list = QCoro::waitFor(m_repository->fetchBankTransactions(QStringLiteral("a1")));
        QVERIFY(list);
        // The service sends x and then y; the repository hands back y first.
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(0)->id, QStringLiteral("y"));
        QCOMPARE(m_server->lastRequest().query, QByteArray("id=a1"));
    }

private:
    std::unique_ptr<ScriptedServer> m_server;
    std::shared_ptr<BankRepository> m_repository;
};

// No GUI application is needed, as QImage paints and saves without one. The .moc include is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(BankCallsTest)
#include "BankCallsTest.moc"
