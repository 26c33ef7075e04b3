// A second user reaches none of the first user's records: every kind of id
// answers 404 with only a message, and the first user's data stays as it was.
#include "ServiceCalls.h"
#include "ServiceFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Two clients talk to one running service: the first owns a seeded ledger, the second sends
// requests built from a table of rows. Set-up stores the clients, the seeded ids and a snapshot of
// the first user's record. For each row the placeholders are then swapped for those ids, the call
// goes out through the second client, and the refusal is checked. The last slot reads back through
// the first client and compares with the snapshot. Qt Test runs the slots in declaration order,
// and this sequence depends on it.
class ServiceIsolationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs this with the next slot through the _data suffix, so renaming one means
    // renaming both.
    void foreignIdsAreNotFound_data();
    void foreignIdsAreNotFound();
    // Has to stay declared after the table-driven slot. Run earlier, it would compare the snapshot
    // before a single foreign call was made.
    void firstUserIsUnchanged();

private:
    // Declared before the clients, so it is destroyed after them.
    ServiceFixture m_service;
    QTemporaryDir m_files;
    // Held by pointer because the address and the user needed to construct a client exist only
    // once the service has started.
    std::unique_ptr<ServiceCalls> m_first;
    std::unique_ptr<ServiceCalls> m_second;
    SeededLedger m_a;
    // The second user's own book and party fill the other fields of a request, so that a refusal
    // can be put down to the one foreign id in it.
    QString m_ownBook;
    QString m_ownParty;
    QJsonObject m_firstUser;
};

void ServiceIsolationTest::initTestCase()
{
    // Has to come first: the address and both users below are taken from the running service. A
    // failed check here also keeps the rows from running.
    QVERIFY(m_service.start());
    const QString photo = m_files.filePath(QStringLiteral("p.jpg"));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("photo");
    // Closing flushes the bytes to disk before the path is handed to the seeding call.
    file.close();
    m_first = std::make_unique<ServiceCalls>(m_service.baseAddress(),
        m_service.createUser(
            QStringLiteral("09120000011"), QStringLiteral("secret1"), QStringLiteral("اول")));
    m_second = std::make_unique<ServiceCalls>(m_service.baseAddress(),
        m_service.createUser(
            QStringLiteral("09120000012"), QStringLiteral("secret2"), QStringLiteral("دوم")));
    m_a = seedLedger(*m_first, photo);
    // With an empty id, a placeholder would be replaced by nothing, and a 404 would then say
    // nothing about ownership.
    QVERIFY(!m_a.entry.isEmpty());
    m_ownBook = m_second
                    ->post(QStringLiteral("book"),
                        QJsonObject { { "name", "دفتر من" }, { "description", "" }, { "currency", "ریال" } })
                    .id();
    m_ownParty = m_second
                     ->post(QStringLiteral("accountParty"),
                         QJsonObject { { "name", "من" }, { "bookId", m_ownBook }, { "phoneNumber", "" } })
                     .id();
    QVERIFY(!m_ownParty.isEmpty());
    // Taken after the seeding, otherwise the seeded records themselves would look like changes in
    // the final comparison.
    m_firstUser = m_first->get(QStringLiteral("users")).object();
}

// Each row: the call, with "A:<field>" standing for the first user's id of
// that kind and "B:book"/"B:party" for the second user's own.
void ServiceIsolationTest::foreignIdsAreNotFound_data()
{
    // Each row streams its values in the order of these columns, and the test fetches them by the
    // same names and types.
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("path");
    // A bare id or placeholder, not a query string; the test wraps it into parameters. Empty means
    // the request carries none.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QJsonObject>("body");
    // Chooses multipart over JSON for POST and PATCH. GET and DELETE send a JSON body whatever it
    // says.
    QTest::addColumn<bool>("form");

    // A complete entry that names only the second user's records. The entry rows put a foreign id
    // into it or aim it at a foreign entry.
    const QJsonObject entryForm { { "description", "" }, { "ioType", "in" }, { "cost", "100" },
        { "date", "2024-01-01T10:00:00.000" }, { "accountParty", "B:party" }, { "book", "B:book" } };
    // Works on a copy, so the shared form stays as it is for later rows. Inserting replaces a key
    // that is there, such as "book", and adds one that is not, such as "bank".
    const auto with = [](QJsonObject object, const char *key, const char *value) {
        object.insert(QLatin1String(key), QLatin1String(value));
        return object;
    };

    QTest::newRow("parties of a book") << "GET"
                                       << "book/ap"
                                       << "A:book" << QJsonObject() << false;
    QTest::newRow("entries of a book") << "GET"
                                       << "book/transactions"
                                       << "A:book" << QJsonObject() << false;
    QTest::newRow("edit book") << "PATCH"
                               << "book"
                               << "A:book"
                               << QJsonObject { { "name", "x" }, { "description", "" },
                                      { "currency", "ریال" } }
                               << false;
    QTest::newRow("delete book") << "DELETE"
                                 << "book"
                                 << "A:book" << QJsonObject() << false;
    QTest::newRow("party in a foreign book")
        << "POST"
        << "accountParty"
        << "" << QJsonObject { { "name", "x" }, { "bookId", "A:book" }, { "phoneNumber", "" } } << false;
    QTest::newRow("edit party") << "PATCH"
                                << "accountParty"
                                << "A:party"
                                << QJsonObject { { "name", "x" }, { "phoneNumber", "" },
                                       { "book", "A:book" } }
                                << false;
    QTest::newRow("delete party") << "DELETE"
                                  << "accountParty"
                                  << "A:party" << QJsonObject() << false;
    QTest::newRow("entries of a party")
        << "GET"
        << "accountParty/transactions"
        << "" << QJsonObject { { "book", "A:book" }, { "accountParty", "A:party" } } << false;
    QTest::newRow("notes of a party") << "GET"
                                      << "accountParty/note"
                                      << "A:party" << QJsonObject() << false;
    QTest::newRow("note on a foreign party")
        << "POST"
        << "accountParty/note"
        << "" << QJsonObject { { "text", "x" }, { "accountParty", "A:party" }, { "date", "2024-01-01" } }
        << false;
    QTest::newRow("delete note") << "DELETE"
                                 << "accountParty/note"
                                 << "A:note" << QJsonObject() << false;
    // Both ids are swapped, so the party and the book belong together and are both foreign.
    QTest::newRow("entry on a foreign party")
        << "POST"
        << "book/transaction"
        << "" << with(with(entryForm, "accountParty", "A:party"), "book", "A:book") << true;
    // Party and book stay the second user's own; the added bank is the only foreign id.
    QTest::newRow("entry on a foreign bank") << "POST"
                                             << "book/transaction"
                                             << "" << with(entryForm, "bank", "A:bank") << true;
    // The goods lines travel as JSON text inside one form field. Placeholders are replaced
    // anywhere in a string, so the id within that text is resolved too.
    QTest::newRow("entry with a foreign commodity")
        << "POST"
        << "book/transaction"
        << "" << with(entryForm, "commodities", R"([{"id":"A:commodity","amount":1,"price":5}])") << true;
    // The foreign id is in the parameters only, while the body is wholly the second user's: owning
    // the new party and book must not open someone else's entry.
    QTest::newRow("edit entry") << "PATCH"
                                << "book/transaction"
                                << "A:entry" << entryForm << true;
    // This call names the entry in the body, so the parameters stay empty.
    QTest::newRow("delete entry") << "DELETE"
                                  << "book/transaction"
                                  << "" << QJsonObject { { "book", "A:book" }, { "id", "A:entry" } } << false;
    QTest::newRow("edit commodity") << "PATCH"
                                    << "commodity"
                                    << "A:commodity"
                                    << QJsonObject { { "name", "x" }, { "unit", "x" }, { "description", "" } }
                                    << true;
    QTest::newRow("delete commodity") << "DELETE"
                                      << "commodity"
                                      << "A:commodity" << QJsonObject() << false;
    QTest::newRow("movements of a commodity") << "GET"
                                              << "warehouse/io"
                                              << "A:commodity" << QJsonObject() << false;
    QTest::newRow("movement of a foreign commodity")
        << "POST"
        << "warehouse/io"
        << ""
        << QJsonObject { { "amount", 1 }, { "price", 5 }, { "type", "in" }, { "commodity", "A:commodity" },
               { "description", "" } }
        << false;
    QTest::newRow("delete movement") << "DELETE"
                                     << "warehouse/io"
                                     << "A:movement" << QJsonObject { { "commodity", "A:commodity" } }
                                     << false;
    QTest::newRow("edit bank") << "PATCH"
                               << "bank"
                               << "A:bank" << QJsonObject { { "name", "x" }, { "description", "" } } << false;
    QTest::newRow("delete bank") << "DELETE"
                                 << "bank"
                                 << "A:bank" << QJsonObject() << false;
    QTest::newRow("transactions of a bank") << "GET"
                                            << "bank/transactions"
                                            << "A:bank" << QJsonObject() << false;
    QTest::newRow("transaction on a foreign bank")
        << "POST"
        << "bank/transaction"
        << ""
        << QJsonObject { { "description", "" }, { "ioType", "in" }, { "cost", "5" }, { "type", "" },
               { "date", "2024-01-01" }, { "bank", "A:bank" } }
        << true;
    QTest::newRow("delete bank transaction")
        << "DELETE"
        << "bank/transaction"
        << "A:bankTransaction" << QJsonObject { { "bank", "A:bank" } } << false;
    QTest::newRow("delete linked bank transaction") << "DELETE"
                                                    << "bank/transaction"
                                                    << "A:entryBankTransaction" << QJsonObject() << false;
    // Holds no placeholder and goes out as written. It gets the same checks as the foreign ids, so
    // an id that exists elsewhere must be answered like one that is unknown.
    QTest::newRow("unknown book") << "GET"
                                  << "book/ap"
                                  << "0123456789abcdef01234567" << QJsonObject() << false;
}

void ServiceIsolationTest::foreignIdsAreNotFound()
{
    QFETCH(QString, verb);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QJsonObject, body);
    QFETCH(bool, form);

    const QHash<QString, QString> ids { { "A:book", m_a.book }, { "A:party", m_a.party },
        { "A:note", m_a.note }, { "A:bank", m_a.bank }, { "A:bankTransaction", m_a.bankTransaction },
        { "A:entryBankTransaction", m_a.entryBankTransaction }, { "A:commodity", m_a.commodity },
        { "A:movement", m_a.movement }, { "A:entry", m_a.entry }, { "B:book", m_ownBook },
        { "B:party", m_ownParty } };
    const auto resolve = [&](QString text) {
        for (auto it = ids.begin(); it != ids.end(); ++it)
            text.replace(it.key(), it.value());
        return text;
    };
    // One pass fills both the JSON and the multipart form of the body; the row's flag then picks
    // which is sent.
    QJsonObject resolved;
    MultipartBody multipart;
    for (auto it = body.begin(); it != body.end(); ++it) {
        // Only strings can hold placeholders. Other values, such as an amount of 1, keep their
        // JSON type.
        const QJsonValue value
            = it.value().isString() ? QJsonValue(resolve(it.value().toString())) : it.value();
        resolved.insert(it.key(), value);
        multipart.append({ it.key(), value.toVariant() });
    }
    const RequestBody request = form ? RequestBody(multipart) : RequestBody(resolved);
    // A row without an id sends no parameters at all, rather than an empty id.
    const QueryParams params = query.isEmpty() ? QueryParams() : ServiceCalls::id(resolve(query));

    ServiceCalls::Reply reply;
    // GET and DELETE leave the body out when the row has none, while POST takes no parameters,
    // which is why its rows leave the query empty. A verb other than GET, POST or PATCH is sent as
    // DELETE.
    if (verb == QLatin1String("GET"))
        reply = m_second->get(path, params, body.isEmpty() ? std::nullopt : std::optional(resolved));
    else if (verb == QLatin1String("POST"))
        reply = m_second->post(path, request);
    else if (verb == QLatin1String("PATCH"))
        reply = m_second->patch(path, params, request);
    else
        reply = m_second->del(path, params, body.isEmpty() ? std::nullopt : std::optional(resolved));

    QCOMPARE(reply.status, 404);
    QVERIFY(!reply.message().isEmpty());
    // Comparing the whole key list makes an additional field fail the row, so no detail of the
    // foreign record can come along with the refusal.
    QCOMPARE(reply.object().keys(), QStringList { QStringLiteral("message") });
}

void ServiceIsolationTest::firstUserIsUnchanged()
{
    QCOMPARE(m_first->get(QStringLiteral("users")).object(), m_firstUser);
    // The lists are fetched on their own and counted. With two seeded transactions, a foreign POST
    // that got through would give 3 and a delete 1.
    QCOMPARE(m_first->get(QStringLiteral("bank/transactions"), ServiceCalls::id(m_a.bank)).array().size(), 2);
    QCOMPARE(
        m_first->get(QStringLiteral("accountParty/note"), ServiceCalls::id(m_a.party)).array().size(), 1);
    // Likewise for stock: an accepted foreign movement would raise the 2, a deleted one lower it.
    QCOMPARE(m_first->get(QStringLiteral("warehouse/io"), ServiceCalls::id(m_a.commodity)).array().size(), 2);
}

// Runs on a core application without a display, which still provides the event loop that network
// calls need.
QTEST_GUILESS_MAIN(ServiceIsolationTest)
#include "ServiceIsolationTest.moc"
