/*
 * Seeds a service with four entries whose costs differ, then checks the page by comparing its list
 * of costs, in order, after each simulated click or typed search. initTestCase() runs once and
 * stores the party id that both the seeding and the page load use. The steps of the test build on
 * each other: a filter keeps the sort picked before it, so they can't be reordered alone. Results
 * arrive asynchronously, which is why lists are polled for rather than compared once.
 */
#include "AppWindowHarness.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "ledger/transactions/BookTransactionListModel.h"
#include "ledger/transactions/TransactionsController.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// A page that owns its list of entries and drives TransactionsController
// by input, against the reference service: a sort, the kind filters and a
// search each come back into the page's list row by row.
class TransactionsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sortFilterAndSearchComeBackIntoThePagesList();

private:
    QList<qint64> shownCosts() const;
    QString createEntry(
        const QString &amount, BookTransActionType direction, const QString &description, int daysAgo);

    // Declared before m_world, which is constructed from it; members are initialised in
    // declaration order.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    QString m_partyId;
    // Set only while the test's page is open. shownCosts() reads it without a null check.
    BookTransactionListModel *m_model = nullptr;
};

void TransactionsPageTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .parties = { { QStringLiteral("علی"), QStringLiteral("09121111111") } } }));
    m_partyId = m_world.partyIds().constFirst();

    // Age and cost give different orders, so each sort has its own result: by age from the oldest
    // 500, 1200, 250, 125; by cost from the highest 1200, 500, 250, 125.
    QVERIFY(
        !createEntry(QStringLiteral("500"), BookTransActionType::income, QStringLiteral("نقد"), 3).isEmpty());
    QVERIFY(!createEntry(QStringLiteral("1200"), BookTransActionType::outcome, QStringLiteral("اجاره"), 2)
                 .isEmpty());
    QVERIFY(!createEntry(QStringLiteral("250"), BookTransActionType::income, QString(), 1).isEmpty());
    QVERIFY(!createEntry(QStringLiteral("125"), BookTransActionType::outcome, QStringLiteral("خرید نان"), 0)
                 .isEmpty());
}

QString TransactionsPageTest::createEntry(
    const QString &amount, BookTransActionType direction, const QString &description, int daysAgo)
{
    // A fresh controller for each entry, so the created state waited for below can't be left over
    // from an earlier one.
    TransactionsController controller;
    StateRecorder states(controller);
    controller.add(
        CreateTransactionEvent { amount, m_partyId, std::nullopt, direction, std::nullopt, std::nullopt,
            description, QDateTime::currentDateTime().addDays(-daysAgo), std::nullopt, std::nullopt });
    // A timeout and a failed result both end as an empty id, which the caller's QVERIFY turns into
    // a failure.
    if (!QTest::qWaitFor([&] { return controller.stateAs<TransactionCreatedState>() != nullptr; }, 10000))
        return {};
    const auto &created = controller.stateAs<TransactionCreatedState>()->result;
    return created ? created->id : QString();
}

QList<qint64> TransactionsPageTest::shownCosts() const
{
    QList<qint64> costs;
    for (int row = 0; row < m_model->rowCount(); ++row)
        costs << m_model->data(m_model->index(row, 0), BookTransactionListModel::CostRole).toLongLong();
    return costs;
}

void TransactionsPageTest::sortFilterAndSearchComeBackIntoThePagesList()
{
    // Set before the page loads, so that a warning with any text during loading fails the test
    // too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    AppWindowHarness page;
    QVERIFY(page.loadWindow(QUrl::fromLocalFile(QStringLiteral(NILAR_TRANSACTIONS_TEST_PAGE)),
        { { QStringLiteral("partyId"), m_partyId } }));
    m_model = page.window()->findChild<BookTransactionListModel *>(QStringLiteral("entries"));
    QVERIFY(m_model);
    QAbstractItemModelTester tester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Connected before the wait for the rows, so that the load's own reset is counted: the count
    // must be 1 here and still 1 at the end.
    QSignalSpy resets(m_model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(m_model, &QAbstractItemModel::layoutChanged);

    // The load fills the list, newest first.
    QTRY_COMPARE_WITH_TIMEOUT(m_model->rowCount(), 4, 10000);
    QCOMPARE(shownCosts(), (QList<qint64> { 125, 250, 1200, 500 }));
    QCOMPARE(resets.size(), 1);

    page.click(page.find(QStringLiteral("highestCost")));
    QTRY_COMPARE(shownCosts(), (QList<qint64> { 1200, 500, 250, 125 }));
    QCOMPARE(
        page.find(QStringLiteral("sortLabel"))->property("text").toString(), QStringLiteral("بیشترین مبلغ"));
    QVERIFY(!layouts.isEmpty());

    // Payments only, still by the highest amount.
    page.click(page.find(QStringLiteral("payments")));
    // The two outcome entries, 1200 and 125, keep their order from the sort.
    QTRY_COMPARE(shownCosts(), (QList<qint64> { 1200, 125 }));

    // Both kinds: every entry comes back; then the oldest first.
    page.click(page.find(QStringLiteral("receipts")));
    QTRY_COMPARE(shownCosts(), (QList<qint64> { 1200, 500, 250, 125 }));
    page.click(page.find(QStringLiteral("oldest")));
    QTRY_COMPARE(shownCosts(), (QList<qint64> { 500, 1200, 250, 125 }));
    QCOMPARE(
        page.find(QStringLiteral("sortLabel"))->property("text").toString(), QStringLiteral("قدیمی ترین"));

    // A search over the page's full list: costs holding the typed digits.
    page.type(page.find(QStringLiteral("searchField")), QStringLiteral("۲۵"));
    // "25" is in 125 and 250 but not in 1200 or 500. The order is newest first again and the sort
    // label is empty, so the search doesn't keep the "oldest" sort.
    QTRY_COMPARE(shownCosts(), (QList<qint64> { 125, 250 }));
    QCOMPARE(page.find(QStringLiteral("sortLabel"))->property("text").toString(), QString());
    // What the user sees: the rows of the list, in Persian digits.
    auto *list = page.find(QStringLiteral("list"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    // Row 0 is the entry of 125; its id names the row item to look for.
    const QString bread
        = m_model->data(m_model->index(0, 0), BookTransactionListModel::EntryIdRole).toString();
    QTRY_VERIFY(page.find(QStringLiteral("row-") + bread));
    QCOMPARE(page.find(QStringLiteral("row-") + bread)->property("text").toString(),
        QStringLiteral("۱۲۵ خرید نان"));

    // Only a load replaced the list whole; each result was a layout change.
    QCOMPARE(resets.size(), 1);
    QVERIFY(page.grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/transactions-test-page.png")));
    // The page is local to this function while the test object outlives it, so the pointer must
    // not stay behind.
    m_model = nullptr;
}

QTEST_MAIN(TransactionsPageTest)
#include "TransactionsPageTest.moc"
