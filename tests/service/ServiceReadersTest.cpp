// What the reference service answers, the app's own record readers accept:
// every list and record reply of a seeded ledger goes through them whole.
#include "ServiceCalls.h"
#include "ServiceFixture.h"

#include "core/records/AccountParty.h"
#include "core/records/AccountPartyNote.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"
#include "core/records/BookTransaction.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/UserProfile.h"
#include "core/records/WarehouseIO.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Seeds one ledger in a running service, then fetches its records over HTTP and hands each reply
// to the app's readers. The setup step fills the members that the tests share: the signed-in
// caller and the ids of the seeded records. The tests only issue GET requests, so they can run in
// any order once setup is done. One test walks the nested user tree, a data-driven one pairs list
// paths with record types, and the last sends its ids in a JSON object instead of the query.
class ServiceReadersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QVERIFY and QCOMPARE return from the function on failure, and Qt Test runs no test
        // function when initTestCase fails, so the tests can use m_calls without a null check.
        QVERIFY(m_service.start());
        const QString photo = m_files.filePath(QStringLiteral("receipt.jpg"));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 photo");
        // Closing flushes the bytes to disk before seedLedger is given the path.
        file.close();
        const QString token = m_service.createUser(
            QStringLiteral("09121112233"), QStringLiteral("secret1"), QStringLiteral("زهرا"));
        QVERIFY(!token.isEmpty());
        m_calls = std::make_unique<ServiceCalls>(m_service.baseAddress(), token);
        m_seed = seedLedger(*m_calls, photo);
        QVERIFY(!m_seed.entry.isEmpty());
    }

    void theUserTreeReadsWhole()
    {
        const auto user = UserProfile::fromJson(m_calls->get(QStringLiteral("users")).json);
        // Must hold before the result is dereferenced below.
        QVERIFY(user);
        QCOMPARE(user->name, QStringLiteral("زهرا"));
        // The size checks also guard the first() calls after them, which need a list that is not
        // empty.
        QCOMPARE(user->books.size(), 1);
        const auto &book = user->books.first();
        QCOMPARE(book->id, m_seed.book);
        QCOMPARE(book->parties.size(), 1);
        QCOMPARE(book->transactions.size(), 1);
        QVERIFY(book->transactions.first()->hasCommodities());
        QCOMPARE(user->bankAccounts.size(), 1);
        QVERIFY(!user->warehouse->commodities.isEmpty());
    }

    void listRepliesRead_data()
    {
        // The path does double duty: it is the address to fetch and, in the test, the key that
        // picks the record type. A row with a path the test does not name is read as BankAccount.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("which");
        QTest::newRow("parties of a book") << QStringLiteral("book/ap") << QStringLiteral("book");
        QTest::newRow("entries of a book") << QStringLiteral("book/transactions") << QStringLiteral("book");
        QTest::newRow("notes of a party") << QStringLiteral("accountParty/note") << QStringLiteral("party");
        QTest::newRow("movements of a commodity")
            << QStringLiteral("warehouse/io") << QStringLiteral("commodity");
        QTest::newRow("entries of a bank account")
            << QStringLiteral("bank/transactions") << QStringLiteral("bank");
        // With no id named, the request goes out without a query.
        QTest::newRow("bank accounts") << QStringLiteral("bank") << QString();
    }

    void listRepliesRead()
    {
        QFETCH(QString, path);
        QFETCH(QString, which);
        // Turns the row's word into a seeded id. A word not listed here gives an empty id, just as
        // the bank accounts row does.
        const QString id = which == QLatin1String("book") ? m_seed.book
            : which == QLatin1String("party")             ? m_seed.party
            : which == QLatin1String("commodity")         ? m_seed.commodity
            : which == QLatin1String("bank")              ? m_seed.bank
                                                          : QString();
        const auto reply = m_calls->get(path, id.isEmpty() ? QueryParams {} : ServiceCalls::id(id));
        QCOMPARE(reply.status, 200);
        // An empty array would give the reader no record to try, so the seed must have put at
        // least one in each list.
        QVERIFY(!reply.array().isEmpty());
        bool read = false;
        // The record type is a template argument, fixed at compile time, so a row cannot carry it
        // as data and the path is matched here instead.
        if (path == QLatin1String("book/ap"))
            read = JsonObjectReader::readArray<AccountParty>(reply.json).has_value();
        else if (path == QLatin1String("book/transactions"))
            read = JsonObjectReader::readArray<BookTransaction>(reply.json).has_value();
        else if (path == QLatin1String("accountParty/note"))
            read = JsonObjectReader::readArray<AccountPartyNote>(reply.json).has_value();
        else if (path == QLatin1String("warehouse/io"))
            read = JsonObjectReader::readArray<WarehouseIO>(reply.json).has_value();
        else if (path == QLatin1String("bank/transactions"))
            read = JsonObjectReader::readArray<BankTransaction>(reply.json).has_value();
        else
            read = JsonObjectReader::readArray<BankAccount>(reply.json).has_value();
        QVERIFY2(read, qPrintable(path));
    }

    void partyEntriesRead()
    {
        // The query stays empty; both ids travel in the JSON object.
        const auto reply = m_calls->get(QStringLiteral("accountParty/transactions"), {},
            QJsonObject { { "book", m_seed.book }, { "accountParty", m_seed.party } });
        const auto entries = JsonObjectReader::readArray<BookTransaction>(reply.json);
        QVERIFY(entries);
        QCOMPARE(entries->size(), 1);
        // Matching the id shows that the entry found is the seeded one, not just some entry that
        // parses.
        QCOMPARE(entries->first().id, m_seed.entry);
    }

private:
    ServiceFixture m_service;
    // Kept as a member so that the photo stays on disk until the test object is destroyed.
    QTemporaryDir m_files;
    std::unique_ptr<ServiceCalls> m_calls;
    SeededLedger m_seed;
};

QTEST_GUILESS_MAIN(ServiceReadersTest)
#include "ServiceReadersTest.moc"
