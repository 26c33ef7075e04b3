#include "ledger/transactions/BookTransactionListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

std::shared_ptr<BookTransaction> entry(const QString &id, qint64 cost = 100)
{
    auto made = std::make_shared<BookTransaction>();
    made->id = id;
    made->cost = cost;
    return made;
}

// The entries "a".."e" in the order of `ids`, taken from `all`.
BookTransactionList pick(const BookTransactionList &all, const QStringList &ids)
{
    BookTransactionList out;
    for (const QString &id : ids) {
        for (const auto &item : all) {
            if (item->id == id)
                out << item;
        }
    }
    return out;
}

QStringList shownIds(const BookTransactionListModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), BookTransactionListModel::EntryIdRole).toString();
    return ids;
}

} // namespace

// A page's list follows each result row by row: whatever the change, the
// rows end as the result has them, views hear moves, inserts and removals
// (never a reset), and the model stays consistent throughout.
class BookTransactionListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resultsChangeTheRowsInPlace_data();
    void resultsChangeTheRowsInPlace();
    void aReplacedRecordIsAChangedRow();
};

void BookTransactionListModelTest::resultsChangeTheRowsInPlace_data()
{
    QTest::addColumn<QStringList>("shown"); // before
    QTest::addColumn<QStringList>("result");

    const QStringList all { "a", "b", "c", "d", "e" };
    QTest::newRow("same") << all << all;
    QTest::newRow("reversed") << all << QStringList { "e", "d", "c", "b", "a" };
    QTest::newRow("filtered") << all << QStringList { "b", "d" };
    QTest::newRow("filter lifted") << QStringList { "b", "d" } << all;
    QTest::newRow("filtered and sorted") << QStringList { "a", "c" } << QStringList { "e", "b", "c" };
    QTest::newRow("nothing found") << all << QStringList {};
    QTest::newRow("from nothing") << QStringList {} << QStringList { "c", "a" };
    QTest::newRow("shuffled") << all << QStringList { "c", "a", "e", "b", "d" };
}

void BookTransactionListModelTest::resultsChangeTheRowsInPlace()
{
    QFETCH(QStringList, shown);
    QFETCH(QStringList, result);
    BookTransactionListModel model;
    const BookTransactionList all = { entry(QStringLiteral("a")), entry(QStringLiteral("b")),
        entry(QStringLiteral("c")), entry(QStringLiteral("d")), entry(QStringLiteral("e")) };
    model.setEntries(all);
    model.show(pick(all, shown));
    QCOMPARE(shownIds(model), shown);

    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.show(pick(all, result));
    QCOMPARE(shownIds(model), result);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 0);
    // The full list the next event carries is untouched.
    QCOMPARE(model.entries(), all);
}

// An edited entry comes back as a new record with the same id: its row
// stays and says it changed.
void BookTransactionListModelTest::aReplacedRecordIsAChangedRow()
{
    BookTransactionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const BookTransactionList all = { entry(QStringLiteral("a"), 100), entry(QStringLiteral("b"), 200) };
    model.setEntries(all);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.show({ entry(QStringLiteral("b"), 250), all.at(0) });
    QCOMPARE(shownIds(model), (QStringList { "b", "a" }));
    QCOMPARE(model.data(model.index(0), BookTransactionListModel::CostRole).toLongLong(), 250);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 0);
}

QTEST_GUILESS_MAIN(BookTransactionListModelTest)
#include "BookTransactionListModelTest.moc"
