// The store against the reference service: after entries are created, edited
// and deleted through the real calls, the in-memory data the store kept up to
// date equals what a fresh fetch of the user reads.
#include "ServiceFixture.h"
#include "banking/accounts/BankRemoteDataSourceImpl.h"
#include "banking/accounts/BankRepositoryImpl.h"
#include "banking/sms/LocalDatabase.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/DateOrder.h"
#include "core/records/JsonObjectReader.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/LedgerSignRules.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "ledger/transactions/BookTransactionRemoteDataSourceImpl.h"
#include "ledger/transactions/BookTransactionRepositoryImpl.h"
#include "ledger/transactions/TransactionsController.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class LedgerServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void storeMatchesAFreshFetch();

private:
    QJsonValue call(QCoro::Task<HttpResult> task);
    UserHandle fetchUser();
    // Sends one event and returns the controller's result state, after its busy state.
    template <typename S>
    S resultOf(TransactionsEvent event);

    QTemporaryDir m_dir;
    std::unique_ptr<ServiceFixture> m_service;
    std::shared_ptr<ApiHttpClient> m_client;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::unique_ptr<TransactionsController> m_transactions;
};

void LedgerServiceTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    QVERIFY(m_dir.isValid());
    m_service = std::make_unique<ServiceFixture>();
    QVERIFY(m_service->start());
    const QString token = m_service->createUser(
        QStringLiteral("09120000001"), QStringLiteral("secret-pass"), QStringLiteral("نگار"));
    QVERIFY(!token.isEmpty());
    m_client = std::make_shared<ApiHttpClient>(m_service->baseAddress(), token);
    m_preferences = QCoro::waitFor(PreferencesStore::load(m_dir.filePath(QStringLiteral("p.ini"))));

    auto &locator = ServiceLocator::instance();
    locator.reset();
    locator.registerSingleton<BankRepository>(
        std::make_shared<BankRepositoryImpl>(std::make_shared<BankRemoteDataSourceImpl>(m_client)));
    locator.registerSingleton<BookTransactionRepository>(std::make_shared<BookTransactionRepositoryImpl>(
        std::make_shared<BookTransactionRemoteDataSourceImpl>(m_client), m_preferences,
        SignedInUser::registered()));
    locator.registerSingleton(*LocalDatabase::open(m_dir.filePath(QStringLiteral("db"))));
    m_transactions = std::make_unique<TransactionsController>();
}

QJsonValue LedgerServiceTest::call(QCoro::Task<HttpResult> task)
{
    const HttpResult reply = QCoro::waitFor(std::move(task));
    if (!reply) {
        qWarning() << "call failed" << (reply.error().reply ? reply.error().reply->status : -1)
                   << (reply.error().reply ? reply.error().reply->json : QJsonValue());
        return {};
    }
    return reply->json;
}

// What the reload does: the user record, then the active book's parties and
// entries (newest first).
UserHandle LedgerServiceTest::fetchUser()
{
    auto user = UserProfile::fromJson(call(m_client->get(QStringLiteral("users"))));
    if (!user)
        return nullptr;
    auto handle = std::make_shared<UserProfile>(std::move(*user));
    const QString activeId = m_preferences->readActiveBookId();
    for (const auto &book : std::as_const(handle->books)) {
        if (book->id == activeId)
            handle->activeBook = book;
    }
    if (!handle->activeBook)
        return handle;
    QueryParams query { { QStringLiteral("id"), activeId } };
    if (auto parties = JsonObjectReader::readSharedArray<AccountParty>(
            call(m_client->get(QStringLiteral("book/ap"), query))))
        handle->activeBook->parties = *parties;
    if (auto entries = JsonObjectReader::readSharedArray<BookTransaction>(
            call(m_client->get(QStringLiteral("book/transactions"), query)))) {
        std::ranges::stable_sort(*entries, compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
        handle->activeBook->transactions = *entries;
    }
    return handle;
}

template <typename S>
S LedgerServiceTest::resultOf(TransactionsEvent event)
{
    QSignalSpy spy(m_transactions.get(), &ControllerBase::stateEmitted);
    m_transactions->add(std::move(event));
    while (!m_transactions->stateAs<S>() && spy.wait(10000)) { }
    const S *state = m_transactions->stateAs<S>();
    return state ? *state : S {};
}

void LedgerServiceTest::storeMatchesAFreshFetch()
{
    // A Toman book with two parties, a bank account and one commodity.
    const QJsonObject book
        = call(m_client->post(QStringLiteral("book"),
                   QJsonObject { { "name", "دفتر اصلی" }, { "description", "" }, { "currency", "تومان" } }))
              .toObject();
    QVERIFY(book.contains("id"));
    m_preferences->saveActiveBookId(book.value("id").toString());
    m_preferences->saveBookCurrency(BookCurrency::toman);
    QStringList partyIds;
    for (const char *name : { "علی", "مینا" }) {
        const QJsonObject party = call(
            m_client->post(QStringLiteral("accountParty"),
                QJsonObject { { "name", QString::fromUtf8(name) }, { "bookId", book.value("id") },
                    { "phoneNumber",
                        "0912" } })).toObject();
        QVERIFY(party.contains("id"));
        partyIds << party.value("id").toString();
    }
    const QJsonObject bank
        = call(m_client->post(QStringLiteral("bank"),
                   QJsonObject { { "name", "ملت" }, { "description", "" }, { "balance", 100000 } }))
              .toObject();
    QVERIFY(bank.contains("id"));
    const QString bankId = bank.value("id").toString();
    MultipartBody commodityBody { { "image", QVariant() }, { "name", QStringLiteral("چای") },
        { "description", QVariant() }, { "unit", QStringLiteral("بسته") }, { "amount", 10 },
        { "sellPrice", 150 }, { "buyPrice", 100 } };
    const auto commodity
        = Commodity::fromJson(call(m_client->post(QStringLiteral("commodity"), commodityBody)));
    QVERIFY(commodity);

    UserHandle user = fetchUser();
    QVERIFY(user && user->activeBook);
    UserDataController store(m_preferences);
    const QDateTime now = QDateTime::currentDateTime();

    // Money received on the bank, money paid, and a sale of 3 units.
    const auto received = resultOf<TransactionCreatedState>(CreateTransactionEvent { QStringLiteral("۵۰۰"),
        partyIds[0], std::nullopt, BookTransActionType::income, bankId, std::nullopt, QStringLiteral("نقد"),
        now.addDays(-2), std::nullopt, std::nullopt });
    QVERIFY2(received.result, qPrintable(received.result.error()));
    store.add(ApplyBookTransactionAdded { *received.result, user });

    const auto paid = resultOf<TransactionCreatedState>(CreateTransactionEvent { QStringLiteral("300"),
        partyIds[1], std::nullopt, BookTransActionType::outcome, std::nullopt, std::nullopt, QString(),
        now.addDays(-1), std::nullopt, std::nullopt });
    QVERIFY2(paid.result, qPrintable(paid.result.error()));
    store.add(ApplyBookTransactionAdded { *paid.result, user });

    auto teaLine
        = validateInvoiceLine(QStringLiteral("3"), QStringLiteral("160"), *commodity, BookCurrency::toman);
    QVERIFY(teaLine);
    const auto sold = resultOf<TransactionCreatedState>(CreateTransactionEvent { QStringLiteral("480"),
        partyIds[0], std::nullopt, BookTransActionType::outcome, std::nullopt,
        QList<InvoiceLine> { *teaLine }, QString(), now, std::nullopt, std::nullopt });
    QVERIFY2(sold.result, qPrintable(sold.result.error()));
    store.add(ApplyBookTransactionAdded { *sold.result, user });

    // The receipt grows and leaves the bank; the payment is deleted.
    const BookTransaction receivedStored = *LedgerSignRules::findEntry(*user->activeBook, *received.result);
    const auto edited = resultOf<TransactionEditedState>(EditTransactionEvent { receivedStored.id,
        QStringLiteral("800"), partyIds[0], BookTransActionType::income, std::nullopt, std::nullopt,
        QStringLiteral("نقد"), now.addDays(-3), std::nullopt });
    QVERIFY2(edited.result, qPrintable(edited.result.error()));
    store.add(ApplyBookTransactionEdited { user, receivedStored, *edited.result });

    const auto deleted = resultOf<TransactionDeletedState>(DeleteTransactionEvent { paid.result->id });
    QVERIFY2(deleted.result, qPrintable(deleted.result.error()));
    store.add(ApplyBookTransactionDeleted { *deleted.result, user });

    const UserHandle fresh = fetchUser();
    QVERIFY(fresh && fresh->activeBook);
    const Book &kept = *user->activeBook;
    const Book &read = *fresh->activeBook;
    QCOMPARE(kept.debtSum, read.debtSum);
    QCOMPARE(kept.claimSum, read.claimSum);
    QCOMPARE(kept.balance, read.balance);
    QCOMPARE(kept.status, read.status);
    QCOMPARE(kept.parties.size(), read.parties.size());
    for (const auto &party : read.parties) {
        const auto mine
            = std::ranges::find_if(kept.parties, [&](const auto &p) { return p->id == party->id; });
        QVERIFY(mine != kept.parties.cend());
        QCOMPARE((*mine)->debtSum, party->debtSum);
        QCOMPARE((*mine)->claimSum, party->claimSum);
        QCOMPARE((*mine)->balanceToman, party->balanceToman);
        QCOMPARE((*mine)->status, party->status);
    }
    QStringList keptIds, readIds;
    for (const auto &e : kept.transactions)
        keptIds << e->id + QLatin1Char(':') + QString::number(e->cost);
    for (const auto &e : read.transactions)
        readIds << e->id + QLatin1Char(':') + QString::number(e->cost);
    QCOMPARE(keptIds, readIds);
    QCOMPARE(user->bankAccounts.size(), fresh->bankAccounts.size());
    QCOMPARE(user->bankAccounts.at(0)->balance, fresh->bankAccounts.at(0)->balance);
    QCOMPARE(user->bankBalanceTotal, fresh->bankBalanceTotal);
    QCOMPARE(user->warehouse->commodities.at(0)->amount, fresh->warehouse->commodities.at(0)->amount);
    QCOMPARE(user->warehouse->commodities.at(0)->sellPrice, fresh->warehouse->commodities.at(0)->sellPrice);
    QCOMPARE(user->warehouse->stockValue, fresh->warehouse->stockValue);
}

QTEST_GUILESS_MAIN(LedgerServiceTest)
#include "LedgerServiceTest.moc"
