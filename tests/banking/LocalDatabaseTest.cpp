/*
 * Exercises the SMS record store against a real SQLite file in a temporary directory. init() makes
 * a new directory before a test runs, the test opens the store on it through open(), writes with
 * insert() and checks what readAll() gives back. Where a test must prove that something reached
 * the disk, it closes the store and opens it again on the same directory.
 */
#include "banking/sms/LocalDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class LocalDatabaseTest : public QObject {
    Q_OBJECT

    std::shared_ptr<LocalDatabase> open()
    {
        auto db = LocalDatabase::open(m_dir->path());
        // qFatal() ends the whole run: a QVERIFY here would return from this helper only, and it
        // has no store to return.
        if (!db)
            qFatal("%s", qPrintable(db.error()));
        return *db;
    }

private Q_SLOTS:
    // Replacing the pointer destroys the last test's directory with its files, so records do not
    // pass from one test to the next.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void insertAssignsKeysAndReadsInInsertionOrder()
    {
        auto db = open();
        const auto first = db->insert(501, QStringLiteral("tx-b"));
        const auto second = db->insert(502, QStringLiteral("tx-a"));
        QVERIFY(first && second);
        QVERIFY(first->id > 0 && second->id > first->id);
        // The entry ids run against the insertion order, so a list sorted by them would put tx-a
        // first and fail.
        const auto all = db->readAll();
        QVERIFY(all);
        QCOMPARE(*all,
            (QList<RegisterdSMS> {
                { first->id, QStringLiteral("tx-b"), 501 }, { second->id, QStringLiteral("tx-a"), 502 } }));
    }

    // The unique index refuses a second record for one entry instead of
    // overwriting the first; the same message may be named twice.
    void oneRecordPerEntry()
    {
        auto db = open();
        QVERIFY(db->insert(7, QStringLiteral("tx-1")));
        QVERIFY(!db->insert(8, QStringLiteral("tx-1")));
        QVERIFY(db->insert(7, QStringLiteral("tx-2")));
        const auto all = db->readAll();
        QCOMPARE(all->size(), 2);
        // Still 7 and not 8: the refused insert left the first row as it was.
        QCOMPARE(all->at(0).smsId, std::optional<qint64>(7));
        QCOMPARE(all->at(0).bookTransactionId, std::optional<QString>(QStringLiteral("tx-1")));
    }

    void lookupAndDeleteMatchTheEntryIdExactly()
    {
        auto db = open();
        QVERIFY(db->insert(1, QStringLiteral("Tx-9")));
        QVERIFY(db->insert(2, QStringLiteral("tx-9")));
        // The two ids differ only in case; a match that ignores case would find 2.
        QCOMPARE(db->whereBookTransactionIdEquals(QStringLiteral("tx-9"))->size(), 1);

        // False is a successful answer meaning that no row matched, so value() is there even for
        // an id that was never stored.
        QCOMPARE(db->deleteByBookTransactionId(QStringLiteral("tx-9")).value(), true);
        QCOMPARE(db->deleteByBookTransactionId(QStringLiteral("tx-9")).value(), false);
        QCOMPARE(db->deleteByBookTransactionId(QStringLiteral("unknown")).value(), false);
        const auto left = db->readAll();
        QCOMPARE(left->size(), 1);
        QCOMPARE(left->at(0).bookTransactionId, std::optional<QString>(QStringLiteral("Tx-9")));
    }

    void recordsSurviveCloseAndReopen()
    {
        {
            auto db = open();
            QVERIFY(db->insert(42, QStringLiteral("tx-keep")));
            db->close();
            QVERIFY(!db->isOpen());
            QVERIFY(!db->insert(43, QStringLiteral("tx-closed")));
        }
        auto db = open();
        const auto all = db->readAll();
        QCOMPARE(all->size(), 1);
        QCOMPARE(all->at(0).smsId, std::optional<qint64>(42));
    }

    // A commit that another reader blocks fails, and the record is gone:
    // the next write does not run inside the failed transaction.
    void aFailedCommitLeavesNothingBehind()
    {
        auto db = open();
        QVERIFY(db->insert(1, QStringLiteral("tx-1")));
        {
            // The unfinished SELECT in an open transaction keeps a shared lock on the file, which
            // stops the commit inside insert().
            auto reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
            reader.setDatabaseName(m_dir->filePath(QStringLiteral("recorded-sms.sqlite")));
            QVERIFY(reader.open());
            QVERIFY(reader.transaction());
            QSqlQuery hold(reader);
            QVERIFY(hold.exec(QStringLiteral("SELECT * FROM RegisterdSMS")) && hold.next());
            QVERIFY(!db->insert(2, QStringLiteral("tx-2")));
            hold.finish();
            reader.rollback();
            reader.close();
        }
        // Must follow the inner scope: Qt wants every QSqlDatabase and QSqlQuery on a connection
        // gone before its name is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        QCOMPARE(db->readAll()->size(), 1);
        QVERIFY(db->insert(3, QStringLiteral("tx-3")));
        db->close();
        // Reads from a new connection, so only committed rows count: tx-1 and tx-3.
        const auto all = open()->readAll();
        QCOMPARE(all->size(), 2);
        QCOMPARE(all->at(1).bookTransactionId, std::optional<QString>(QStringLiteral("tx-3")));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(LocalDatabaseTest)
#include "LocalDatabaseTest.moc"
