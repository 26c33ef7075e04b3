#include "AppRegistryFixture.h"
#include "AppWindowHarness.h"
#include "ServiceFixture.h"
#include "StateRecorder.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "ledger/transactions/BookTransactionListModel.h"
#include "ledger/transactions/TransactionsController.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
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

    ServiceFixture m_service;
    std::unique_ptr<AppRegistryFixture> m_registry;
    QString m_partyId;
    BookTransactionListModel *m_model = nullptr;
};

void TransactionsPageTest::initTestCase()
{
    QVERIFY(m_service.start());
    const QString token = m_service.createUser(
        QStringLiteral("09120000005"), QStringLiteral("secret1"), QStringLiteral("نگار"));
    QVERIFY(!token.isEmpty());
    m_registry = std::make_unique<AppRegistryFixture>(m_service.baseAddress().toString());
    QVERIFY(m_registry->registerAll());
    QVERIFY(m_registry->signInWithToken(token));

    const auto client = locate<ApiHttpClient>();
    const QString bookId
        = AppRegistryFixture::createActiveBook(QStringLiteral("دفتر"), QStringLiteral("ریال"));
    QVERIFY(!bookId.isEmpty());
    const auto party = QCoro::waitFor(client->post(QStringLiteral("accountParty"),
        QJsonObject { { "name", "علی" }, { "bookId", bookId }, { "phoneNumber", "09121111111" } }));
    QVERIFY(party);
    m_partyId = party->json.toObject().value("id").toString();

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
    TransactionsController controller;
    StateRecorder states(controller);
    controller.add(
        CreateTransactionEvent { amount, m_partyId, std::nullopt, direction, std::nullopt, std::nullopt,
            description, QDateTime::currentDateTime().addDays(-daysAgo), std::nullopt, std::nullopt });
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
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    AppWindowHarness page;
    QVERIFY(page.loadWindow(QUrl::fromLocalFile(QStringLiteral(NILAR_TRANSACTIONS_TEST_PAGE)),
        { { QStringLiteral("partyId"), m_partyId } }));
    m_model = page.window()->findChild<BookTransactionListModel *>(QStringLiteral("entries"));
    QVERIFY(m_model);
    QAbstractItemModelTester tester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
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
    QTRY_COMPARE(shownCosts(), (QList<qint64> { 125, 250 }));
    QCOMPARE(page.find(QStringLiteral("sortLabel"))->property("text").toString(), QString());
    // What the user sees: the rows of the list, in Persian digits.
    auto *list = page.find(QStringLiteral("list"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    const QString bread
        = m_model->data(m_model->index(0, 0), BookTransactionListModel::EntryIdRole).toString();
    QTRY_VERIFY(page.find(QStringLiteral("row-") + bread));
    QCOMPARE(page.find(QStringLiteral("row-") + bread)->property("text").toString(),
        QStringLiteral("۱۲۵ خرید نان"));

    // Only a load replaced the list whole; each result was a layout change.
    QCOMPARE(resets.size(), 1);
    QVERIFY(page.grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/transactions-test-page.png")));
    m_model = nullptr;
}

QTEST_MAIN(TransactionsPageTest)
#include "TransactionsPageTest.moc"
