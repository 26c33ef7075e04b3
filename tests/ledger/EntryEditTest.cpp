#include "FixedClock.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/entries/EntryBalance.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/PartyEntriesModel.h"
#include "core/store/SignedInUser.h"
#include "core/theme/Theme.h"
#include "goods/invoice/InvoiceEditForm.h"
#include "goods/invoice/InvoiceLineListModel.h"
#include "goods/invoice/InvoiceLineRules.h"
#include "ledger/transactions/AmountEditForm.h"
#include "ledger/transactions/BookTransactionListModel.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionsController.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The date every entry of these tests is stored with.
const QDateTime storedDate(QDate(2024, 4, 1), QTime(12, 0));
} // namespace

// The balance an edit form shows before the entry, and what an amount or an
// invoice edit sends the reference service: the store then holds what a
// fresh fetch reads.
class EntryEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void balanceBefore_data();
    void balanceBefore();
    void anEditReachesTheServiceAndTheStore_data();
    void anEditReachesTheServiceAndTheStore();
    void aPointInTheAmountIsRefused_data();
    void aPointInTheAmountIsRefused();
    void anInvoiceEditReachesTheServiceAndTheStore_data();
    void anInvoiceEditReachesTheServiceAndTheStore();
    void anInvoiceEditOpensOnTheStoredLines();
    void everyHolderTakesTheEditedEntry_data();
    void everyHolderTakesTheEditedEntry();

private:
    QString createEntry(qint64 rial, BookTransActionType direction, bool withDate, bool withPhoto,
        std::optional<QJsonArray> lines = std::nullopt);
    // The store's entry equals the service's.
    void verifyStoreMatchesFetch(const QString &id);
    [[nodiscard]] std::shared_ptr<BookTransaction> storedEntry(const QString &id) const;
    // The warehouse's commodity of that name, as the store holds it.
    [[nodiscard]] Commodity storedCommodity(const QString &name) const;

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    QTemporaryDir m_dir;
    QString m_photo;
    std::shared_ptr<FixedClock> m_clock
        = std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 2), QTime(8, 30, 15)));
};

void EntryEditTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photo = m_dir.filePath(u"receipt.jpg"_s);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(m_photo, "JPG"));
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .books = { { u"دفتر"_s, BookCurrency::toman } },
        .parties = { { u"سارا"_s, {} } },
        .commodities = { { u"برنج"_s, u"کیلو"_s, 50, 90, 120 }, { u"نمک"_s, u"بسته"_s, 50, {}, 0 } } }));
}

void EntryEditTest::balanceBefore_data()
{
    QTest::addColumn<AccountPartyStatus>("status");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<BookTransActionType>("direction");
    QTest::addColumn<qint64>("cost");
    QTest::addColumn<BookCurrency>("currency");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");

    const auto in = BookTransActionType::income;
    const auto out = BookTransActionType::outcome;
    const auto rial = BookCurrency::rial;
    // claim 500, debt 200: the party is owed 300.
    QTest::newRow("creditor, income")
        << AccountPartyStatus::creditor << 300LL << in << 100LL << rial << u"۲۰۰"_s << false;
    QTest::newRow("creditor, outcome")
        << AccountPartyStatus::creditor << 300LL << out << 150LL << rial << u"۴۵۰"_s << false;
    // claim 100, debt 600: the party owes 500.
    QTest::newRow("debtor, income") << AccountPartyStatus::debtor << 500LL << in << 50LL << rial << u"۵۵۰"_s
                                    << true;
    QTest::newRow("debtor, sale above the debt")
        << AccountPartyStatus::debtor << 500LL << out << 800LL << rial << u"۳۰۰"_s << false;
    QTest::newRow("clear, income") << AccountPartyStatus::clear << 0LL << in << 300LL << rial << u"۳۰۰"_s
                                   << true;
    QTest::newRow("clear, outcome") << AccountPartyStatus::clear << 0LL << out << 300LL << rial << u"۳۰۰"_s
                                    << false;
    // -155 Rial is -15 Toman, its last digit dropped toward zero.
    QTest::newRow("toman drops toward zero")
        << AccountPartyStatus::debtor << 105LL << in << 50LL << BookCurrency::toman << u"۱۵"_s << true;
    QTest::newRow("toman grouping") << AccountPartyStatus::creditor << 12345670LL << out << 0LL
                                    << BookCurrency::toman << u"۱,۲۳۴,۵۶۷"_s << false;
}

void EntryEditTest::balanceBefore()
{
    QFETCH(AccountPartyStatus, status);
    QFETCH(qint64, balance);
    QFETCH(BookTransActionType, direction);
    QFETCH(qint64, cost);
    QFETCH(BookCurrency, currency);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    AccountParty party;
    party.status = status;
    party.balance = balance;
    BookTransaction entry;
    entry.ioType = direction;
    entry.cost = cost;
    const qint64 before = balanceBeforeEntry(party, entry);
    QCOMPARE(
        balanceBeforeText(before, currency, u"ریال"_s), u"مانده حساب تا این مبلغ : "_s + shown + u" ریال"_s);
    const QColor color = Theme::statusColor(red ? AccountPartyStatus::debtor : AccountPartyStatus::creditor);
    QCOMPARE(balanceBeforeColor(before), color);

    // An invoice's page shows the amount and the book's currency word.
    InvoiceEditForm invoice({}, currency, m_clock);
    invoice.setParty(party);
    invoice.setTransaction(entry);
    QCOMPARE(invoice.balanceText(), shown + u' ' + invoice.currencyWord());
    QCOMPARE(invoice.balanceColor(), color);

    // The form shows the same line for the party and entry it is given.
    AmountEditForm form(currency, u"ریال"_s, m_clock);
    form.setParty(party);
    form.setTransaction(entry);
    QCOMPARE(form.balanceText(), balanceBeforeText(before, currency, u"ریال"_s));
}

QString EntryEditTest::createEntry(qint64 rial, BookTransActionType direction, bool withDate, bool withPhoto,
    std::optional<QJsonArray> lines)
{
    BookTransactionInput input;
    input.partyId = m_world.partyIds().constFirst();
    input.amount = rial;
    input.amountInRial = true;
    input.dateText = storedDate.toString(Qt::ISODateWithMs);
    input.description = u"اول"_s;
    input.ioType = toWire(direction);
    if (withPhoto)
        input.imageFile = m_photo;
    input.commodities = std::move(lines);
    auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    if (!created)
        return {};
    // The store holds the entry as the app would after reading it; an entry
    // with no readable date is read as one.
    if (!withDate)
        created->date.reset();
    SignedInUser::registered()->applyTransactionAdded(*created);
    return created->id;
}

std::shared_ptr<BookTransaction> EntryEditTest::storedEntry(const QString &id) const
{
    const auto user = SignedInUser::registered()->user();
    const auto &held = user->activeBook->transactions;
    const auto found = std::ranges::find_if(held, [&](const auto &e) { return e->id == id; });
    return found == held.cend() ? nullptr : *found;
}

Commodity EntryEditTest::storedCommodity(const QString &name) const
{
    const auto &warehouse = m_world.user()->warehouse->commodities;
    return **std::ranges::find_if(warehouse, [&](const auto &c) { return c->name == name; });
}

void EntryEditTest::anEditReachesTheServiceAndTheStore_data()
{
    QTest::addColumn<qint64>("cost"); // Rial, as stored
    QTest::addColumn<QString>("typed"); // empty: the amount is left as shown
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("partyKnown");
    QTest::addColumn<bool>("storedPhoto");
    QTest::addColumn<bool>("newPhoto");
    QTest::addColumn<bool>("removed"); // the photo shown at last is removed
    QTest::addColumn<qint64>("expectedCost");

    // In a Toman book 12,345 Rial shows as ۱,۲۳۴: sent back as typed it
    // would lose its last digit.
    QTest::newRow("unchanged Toman keeps the Rial")
        << 12345LL << QString() << true << true << false << false << false << 12345LL;
    QTest::newRow("a typed Toman amount")
        << 12345LL << u"2,000"_s << true << true << false << false << false << 20000LL;
    QTest::newRow("no readable date: the stored one stays")
        << 5000LL << QString() << false << true << false << false << false << 5000LL;
    QTest::newRow("a party gone from the book")
        << 7000LL << u"800"_s << true << false << false << false << false << 8000LL;
    QTest::newRow("the stored photo stays")
        << 3000LL << QString() << true << true << true << false << false << 3000LL;
    QTest::newRow("a new photo replaces it")
        << 3000LL << QString() << true << true << true << true << false << 3000LL;
    QTest::newRow("the stored photo removed")
        << 3000LL << QString() << true << true << true << false << true << 3000LL;
    QTest::newRow("a new photo picked and removed: none stays")
        << 3000LL << QString() << true << true << true << true << true << 3000LL;
}

void EntryEditTest::anEditReachesTheServiceAndTheStore()
{
    QFETCH(qint64, cost);
    QFETCH(QString, typed);
    QFETCH(bool, withDate);
    QFETCH(bool, partyKnown);
    QFETCH(bool, storedPhoto);
    QFETCH(bool, newPhoto);
    QFETCH(bool, removed);
    QFETCH(qint64, expectedCost);

    const QString id = createEntry(cost, BookTransActionType::income, withDate, storedPhoto);
    QVERIFY(!id.isEmpty());
    const auto before = storedEntry(id);
    QVERIFY(before);
    const BookTransaction original = *before;

    TransactionsController controller;
    AmountEditForm form(BookCurrency::toman, u"تومان"_s, m_clock);
    form.setController(&controller);
    form.setTransaction(original);
    // A page holds the entry's party, or a placeholder with only its id.
    AccountParty party = m_world.parties().constFirst();
    if (!partyKnown) {
        party = AccountParty();
        party.id = original.accountParty;
    }
    form.setParty(party);
    // An entry without a readable date shows none, and sends none.
    QCOMPARE(form.date(), withDate ? *original.date : QDateTime());
    QCOMPARE(form.property("dateText").toString().isEmpty(), !withDate);
    QCOMPARE(form.property("timeText").toString().isEmpty(), !withDate);
    if (!typed.isEmpty())
        form.typeAmount(typed, int(typed.size()));
    if (newPhoto)
        form.choosePhoto(m_photo);
    if (removed)
        form.choosePhoto(QString());
    form.setProperty("description", u"دوم"_s);

    QSignalSpy edited(&form, &AmountEditForm::edited);
    QSignalSpy refused(&form, &AmountEditForm::refused);
    QVERIFY(form.submit());
    QVERIFY(edited.wait(10000));
    QVERIFY(refused.isEmpty());
    const auto result = edited.at(0).at(0).value<BookTransaction>();
    QCOMPARE(result.id, id);
    QCOMPARE(result.cost, expectedCost);
    QCOMPARE(result.ioType, BookTransActionType::income);
    QCOMPARE(result.accountParty, original.accountParty);
    QCOMPARE(result.description, std::optional(u"دوم"_s));
    QVERIFY(result.date);
    QCOMPARE(*result.date, storedDate);
    QCOMPARE(result.imageId.has_value(), (storedPhoto || newPhoto) && !removed);
    if (storedPhoto && !removed)
        QCOMPARE(result.imageId != original.imageId, newPhoto);

    verifyStoreMatchesFetch(id);
}

void EntryEditTest::aPointInTheAmountIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a point") << u"12.5"_s << u"۱۲.۵"_s;
    QTest::newRow("the Persian decimal separator") << u"۱۲٫۵"_s << u"۱۲.۵"_s;
    QTest::newRow("a point after grouped digits") << u"1250."_s << u"۱,۲۵۰."_s;
}

// The amount as typed, point and all: the edit is refused, and the service
// keeps the entry's amount, instead of the digits joined (۱۲۵).
void EntryEditTest::aPointInTheAmountIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const QString id = createEntry(2500, BookTransActionType::outcome, true, false);
    QVERIFY(!id.isEmpty());
    const BookTransaction original = *storedEntry(id);

    TransactionsController controller;
    AmountEditForm form(BookCurrency::toman, u"تومان"_s, m_clock);
    form.setController(&controller);
    form.setTransaction(original);
    form.setParty(m_world.parties().constFirst());
    QCOMPARE(form.amountText(), u"۲۵۰"_s);
    form.typeAmount(QString(), 0);
    form.typeAmount(typed, int(typed.size()));
    QCOMPARE(form.amountText(), shown);

    QSignalSpy edited(&form, &AmountEditForm::edited);
    QSignalSpy refused(&form, &AmountEditForm::refused);
    QVERIFY(form.submit());
    QTRY_COMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), u"مبلغ معتبر نیست"_s);
    QVERIFY(edited.isEmpty());
    QVERIFY(!form.isBusy());
    verifyStoreMatchesFetch(id);
    QCOMPARE(storedEntry(id)->cost, 2500);
}

void EntryEditTest::verifyStoreMatchesFetch(const QString &id)
{
    const auto fetched = QCoro::waitFor(locate<BookTransactionRepository>()->fetchBookTransactions());
    QVERIFY(fetched);
    const auto fresh = std::ranges::find_if(*fetched, [&](const auto &e) { return e->id == id; });
    QVERIFY(fresh != fetched->cend());
    const auto held = storedEntry(id);
    QVERIFY(held);
    QCOMPARE(held->cost, (*fresh)->cost);
    QCOMPARE(held->description, (*fresh)->description);
    QCOMPARE(held->imageId, (*fresh)->imageId);
    QCOMPARE(held->date, (*fresh)->date);
    QCOMPARE(held->commodities.size(), (*fresh)->commodities.size());
    for (qsizetype i = 0; i < held->commodities.size(); ++i) {
        QCOMPARE(held->commodities.at(i).commodity, (*fresh)->commodities.at(i).commodity);
        QCOMPARE(held->commodities.at(i).amount, (*fresh)->commodities.at(i).amount);
        QCOMPARE(held->commodities.at(i).total, (*fresh)->commodities.at(i).total);
    }
}

void EntryEditTest::anInvoiceEditOpensOnTheStoredLines()
{
    const auto salt = std::make_shared<Commodity>(
        Commodity::makeCommodity(u"c-salt"_s, u"نمک"_s, u"بسته"_s, {}, 5, std::nullopt, 0));
    WarehouseIO gone;
    gone.commodity = u"c-gone"_s;
    gone.amount = 0.5;
    gone.price = 15;
    gone.total = 7;
    gone.unit = u"کیلو"_s;
    WarehouseIO salted;
    salted.commodity = salt->id;
    salted.amount = 3;
    salted.price = 10;
    salted.total = 30;
    BookTransaction entry;
    entry.id = u"e1"_s;
    entry.cost = 370;
    entry.haveCommodity = true;
    entry.commodities = { gone, salted };

    InvoiceEditForm form({ salt }, BookCurrency::rial, m_clock);
    form.setTransaction(entry);
    // The stored totals count, in Rial: 70 + 300.
    QCOMPARE(form.total(), 370);
    QCOMPARE(form.description(), QString());
    const QList<InvoiceLine> lines = form.lines()->lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(form.lines()->data(form.lines()->index(0), InvoiceLineListModel::NameRole).toString(),
        u"کالا از انبار حذف شده"_s);
    QCOMPARE(lines.at(0).commodity.unit, u"کیلو"_s);
    QVERIFY(form.picker()->commodities().isEmpty());

    // The deleted commodity is not offered again; salt, priced 0, is.
    form.removeLine(lines.at(0));
    form.removeLine(lines.at(1));
    QCOMPARE(form.total(), 0);
    QCOMPARE(form.picker()->commodities().size(), 1);
    QCOMPARE(form.picker()->commodities().constFirst().id, salt->id);
}

void EntryEditTest::anInvoiceEditReachesTheServiceAndTheStore_data()
{
    QTest::addColumn<qint64>("cost"); // Rial, as stored
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("replaceLine"); // the rice line goes, salt at 70 Toman comes
    QTest::addColumn<qint64>("expectedCost");

    // 1.5 x 823 Toman is 1,234 Toman: sent as the total the stored 12,345
    // Rial would lose its last digit.
    QTest::newRow("unchanged lines keep the stored Rial") << 12345LL << true << false << 12345LL;
    QTest::newRow("a line replaced sends the new total") << 12345LL << true << true << 1400LL;
    QTest::newRow("no readable date: the stored one stays") << 12340LL << false << false << 12340LL;
}

void EntryEditTest::anInvoiceEditReachesTheServiceAndTheStore()
{
    QFETCH(qint64, cost);
    QFETCH(bool, withDate);
    QFETCH(bool, replaceLine);
    QFETCH(qint64, expectedCost);

    const auto warehouse = m_world.user()->warehouse->commodities;
    const Commodity rice = storedCommodity(u"برنج"_s);
    const Commodity salt = storedCommodity(u"نمک"_s);
    const QString id = createEntry(cost, BookTransActionType::outcome, withDate, false,
        QJsonArray { QJsonObject { { "id", rice.id }, { "amount", 1.5 }, { "price", 823 } } });
    QVERIFY(!id.isEmpty());
    const BookTransaction original = *storedEntry(id);

    TransactionsController controller;
    InvoiceEditForm form(warehouse, BookCurrency::toman, m_clock);
    form.setController(&controller);
    form.setParty(m_world.parties().constFirst());
    form.setTransaction(original);
    // An entry without a readable date shows none, and sends none.
    QCOMPARE(form.date(), withDate ? *original.date : QDateTime());
    QCOMPARE(form.property("dateText").toString().isEmpty(), !withDate);
    QCOMPARE(form.property("timeText").toString().isEmpty(), !withDate);
    QCOMPARE(form.lines()->lines().size(), 1);
    QCOMPARE(form.total(), 1234);
    // The rice is on a line; salt, priced 0, is still offered.
    QCOMPARE(form.picker()->commodities().size(), 1);
    QCOMPARE(form.picker()->commodities().constFirst().id, salt.id);
    if (replaceLine) {
        form.removeLine(form.lines()->lines().constFirst());
        const auto line = validateInvoiceLine(u"2"_s, u"70"_s, salt, BookCurrency::toman);
        QVERIFY(line);
        form.acceptLine(*line);
        QCOMPARE(form.total(), 140);
        // Priced 0 or not, a commodity whose line goes is offered again.
        form.removeLine(*line);
        QCOMPARE(form.picker()->commodities().constFirst().id, salt.id);
        form.acceptLine(*line);
    }
    form.setProperty("description", u"دوم"_s);

    QSignalSpy created(&form, &InvoiceEditForm::created);
    QVERIFY(form.submit());
    QVERIFY(created.wait(10000));
    const auto result = created.at(0).at(0).value<BookTransaction>();
    QCOMPARE(result.id, id);
    QCOMPARE(result.cost, expectedCost);
    QCOMPARE(result.ioType, BookTransActionType::outcome);
    QCOMPARE(result.commodities.size(), 1);
    QCOMPARE(result.commodities.constFirst().commodity, replaceLine ? salt.id : rice.id);
    QVERIFY(result.date);
    QCOMPARE(*result.date, storedDate);
    // Stored once: a second submit sends nothing.
    QVERIFY(!form.submit());
    verifyStoreMatchesFetch(id);
}

namespace {

// The value of a role at the row of the entry; invalid when no row holds it.
QVariant roleOfEntry(const QAbstractItemModel &model, const QString &id, const QByteArray &role)
{
    const QHash<int, QByteArray> names = model.roleNames();
    const int idRole = names.key("entryId", -1);
    const int wanted = names.key(role, -1);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (model.data(index, idRole).toString() == id)
            return model.data(index, wanted);
    }
    return {};
}

} // namespace

void EntryEditTest::everyHolderTakesTheEditedEntry_data()
{
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<bool>("saltAtFirst"); // the invoice's second line, 1 x 70 Toman
    QTest::addColumn<bool>("saltAfter");
    QTest::addColumn<QString>("typed"); // a money entry's new amount, in Toman
    QTest::addColumn<QString>("description");

    QTest::newRow("invoice: a line removed") << true << true << false << QString() << u"اول"_s;
    QTest::newRow("invoice: a line added") << true << false << true << QString() << u"اول"_s;
    QTest::newRow("invoice: the description alone") << true << false << false << QString() << u"اصلاح"_s;
    QTest::newRow("money: the amount") << false << false << false << u"500"_s << u"اول"_s;
    QTest::newRow("money: the description alone") << false << false << false << QString() << u"اصلاح"_s;
}

// What holds an entry (the store's list, the party page's list and its
// view, the amounts list) holds the edited entry once the store applied the
// edit, as the service stores it. A screen that kept a copy (a detail sheet,
// a row) takes a new value only when it differs from the copy it holds: the
// edited entry must differ from the entry as it was, or the screen keeps it.
void EntryEditTest::everyHolderTakesTheEditedEntry()
{
    QFETCH(bool, invoice);
    QFETCH(bool, saltAtFirst);
    QFETCH(bool, saltAfter);
    QFETCH(QString, typed);
    QFETCH(QString, description);

    const auto warehouse = m_world.user()->warehouse->commodities;
    const Commodity rice = storedCommodity(u"برنج"_s);
    const Commodity salt = storedCommodity(u"نمک"_s);
    QJsonArray lines { QJsonObject { { "id", rice.id }, { "amount", 2 }, { "price", 120 } } };
    if (saltAtFirst)
        lines.append(QJsonObject { { "id", salt.id }, { "amount", 1 }, { "price", 70 } });
    const QString id = invoice
        ? createEntry(saltAtFirst ? 3100 : 2400, BookTransActionType::outcome, true, false, lines)
        : createEntry(3000, BookTransActionType::income, true, false);
    QVERIFY(!id.isEmpty());
    const BookTransaction original = *storedEntry(id);
    const QString partyId = original.accountParty;

    // The party page's list and its view, the amounts list's view, each
    // read once before the edit as a page reads them.
    const auto user = SignedInUser::registered();
    PartyEntriesModel partyEntries(user);
    partyEntries.setPartyId(partyId);
    BookTransactionListModel partyPage;
    partyPage.setSourceModel(&partyEntries);
    BookTransactionListModel amountsList;
    amountsList.setSourceModel(user->entries());
    const QList<const QAbstractItemModel *> lists { user->entries(), &partyEntries, &partyPage,
        &amountsList };
    for (const QAbstractItemModel *list : lists)
        QCOMPARE(roleOfEntry(*list, id, "entry").value<BookTransaction>(), original);
    QCOMPARE(partyPage.entryList().records().size(), partyEntries.rowCount());
    QCOMPARE(amountsList.entryList().records().size(), user->entries()->rowCount());

    TransactionsController controller;
    QSignalSpy stored(user.get(), &SignedInUser::storeApplied);
    if (invoice) {
        InvoiceEditForm form(warehouse, BookCurrency::toman, m_clock);
        form.setController(&controller);
        form.setParty(m_world.parties().constFirst());
        form.setTransaction(original);
        if (saltAtFirst)
            form.removeLine(form.lines()->lines().constLast());
        if (saltAfter) {
            const auto line = validateInvoiceLine(u"1"_s, u"70"_s, salt, BookCurrency::toman);
            QVERIFY(line);
            form.acceptLine(*line);
        }
        form.setProperty("description", description);
        QSignalSpy created(&form, &InvoiceEditForm::created);
        QVERIFY(form.submit());
        QVERIFY(created.wait(10000));
    } else {
        AmountEditForm form(BookCurrency::toman, u"تومان"_s, m_clock);
        form.setController(&controller);
        form.setTransaction(original);
        form.setParty(m_world.parties().constFirst());
        if (!typed.isEmpty()) {
            form.typeAmount(QString(), 0);
            form.typeAmount(typed, int(typed.size()));
        }
        form.setProperty("description", description);
        QSignalSpy edited(&form, &AmountEditForm::edited);
        QVERIFY(form.submit());
        QVERIFY(edited.wait(10000));
    }
    QVERIFY(!stored.isEmpty());
    verifyStoreMatchesFetch(id);

    const auto held = storedEntry(id);
    QVERIFY(held);
    QCOMPARE(held->description, std::optional(description));
    QCOMPARE(held->commodities.size(), invoice ? (saltAfter ? 2 : 1) : 0);
    QVERIFY(held->cost != original.cost || held->description != original.description);
    for (const QAbstractItemModel *list : lists) {
        const QVariant shown = roleOfEntry(*list, id, "entry");
        QVERIFY2(shown.isValid(), list->metaObject()->className());
        QCOMPARE(shown.value<BookTransaction>(), *held);
        // A copy kept from before takes this value, as a sheet or a row does.
        QVERIFY2(shown != QVariant::fromValue(original), list->metaObject()->className());
        QCOMPARE(roleOfEntry(*list, id, "cost").toLongLong(), held->cost);
        QCOMPARE(roleOfEntry(*list, id, "description").toString(), description);
        QCOMPARE(roleOfEntry(*list, id, "invoice").toBool(), invoice);
    }
    // What the pages' sorts and searches read is the edited entry, not a
    // list kept from before.
    for (const BookTransactionListModel *view : { &partyPage, &amountsList }) {
        const BookTransactionList entries = view->entryList().records();
        QVERIFY(std::ranges::find(entries, held) != entries.cend());
        QCOMPARE(std::ranges::count_if(entries, [&](const auto &e) { return e->id == id; }), 1);
    }
}

QTEST_GUILESS_MAIN(EntryEditTest)
#include "EntryEditTest.moc"
