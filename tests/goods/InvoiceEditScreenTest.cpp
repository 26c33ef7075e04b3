#include "AppWindowHarness.h"
#include "DrawnGeometry.h"
#include "FixedDirectories.h"
#include "ItemText.h"
#include "PartyPageOpening.h"
#include "RecordedInvoicePdf.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/format/UserText.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"
#include "goods/commodities/CommodityRepository.h"
#include "goods/documents/InvoicePdfBuilder.h"
#include "goods/documents/InvoicePdfWriter.h"
#include "goods/invoice/InvoiceEditForm.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The save dialog: "saves" what it is handed in place.
class RecordingSaver : public FileSaver {
public:
    QStringList files;

    QCoro::Task<Outcome> saveAs(QString sourcePath, QString) override
    {
        files.append(sourcePath);
        co_return sourcePath;
    }
};

} // namespace

// The invoice edit screen in the app's window, against the reference
// service: opened from an invoice's detail sheet on the party page, its
// lines changed by input, stored once, and every button of the success
// dialog and the share sheet pressed. The store then holds what a fresh
// fetch reads.
class InvoiceEditScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void saleIsChangedAndShared();
    void purchaseRefusesNoLinesThenReturns();
    void editOpensAfterTheDocument();
    void eachEditShowsOnTheNextOpening_data();
    void eachEditShowsOnTheNextOpening();

private:
    QString createEntry(
        const QString &partyId, qint64 rial, BookTransActionType direction, const QJsonArray &lines = {});
    // The party page, the entry's detail sheet, its edit: the edit screen.
    QQuickItem *openEdit(const QString &partyId, const QString &entryId);
    QQuickItem *shown(const QString &objectName) { return m_app->waitForShown(objectName); }
    [[nodiscard]] bool hidden(const QString &objectName) const
    {
        QQuickItem *item = m_app->find(objectName);
        return !item || !item->isVisible();
    }
    [[nodiscard]] QString textOf(const QString &objectName) const
    {
        QQuickItem *item = m_app->find(objectName);
        return item ? item->property("text").toString() : QString();
    }
    [[nodiscard]] QString topMessage() const { return TopMessageCenter::instance().text(); }
    void pickAndAdd(const QString &commodity, const QString &quantity, const QString &price);
    void grab(const QString &name);
    // The store's entry and party equal the service's.
    void verifyStoreMatchesFetch(const QString &entryId, const QString &partyId);
    [[nodiscard]] bool waitForOverlayClosed() const;

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<AppWindowHarness> m_app;
    std::shared_ptr<RecordingSaver> m_saver = std::make_shared<RecordingSaver>();
    QTemporaryDir m_documents;
    QString m_buyer; // a sale to them, and money received
    QString m_seller; // a purchase from them, and money paid
    QString m_sale;
    QString m_purchase;
    // A party whose invoices are edited again and again: one invoice for
    // each way back to the party page.
    QString m_regular;
    QHash<QString, QString> m_regularInvoices;
    InvoiceEditForm *m_form = nullptr;
};

void InvoiceEditScreenTest::initTestCase()
{
    QVERIFY(m_documents.isValid());
    QVERIFY(m_service.start());
    QVERIFY(
        m_world.create({ .parties = { { u"علی"_s, u"09121111111"_s }, { u"مینا"_s, {} }, { u"رضا"_s, {} } },
            .commodities = { { u"برنج"_s, u"کیلو"_s, 10, 90, 120 }, { u"چای"_s, u"بسته"_s, 5, 300, 400 },
                { u"قند"_s, u"کیلو"_s, 5, 40, 50 } } }));
    m_buyer = m_world.partyIds().at(0);
    m_seller = m_world.partyIds().at(1);
    const QStringList goods = m_world.commodityIds();
    const auto line = [](const QString &id, double amount, qint64 price) {
        return QJsonObject { { "id", id }, { "amount", amount }, { "price", price } };
    };
    // A sale of 2 x 120 + 1 x 50 Toman; 3,000 Rial received: the buyer is
    // owed 100 Rial, 3,000 before the sale.
    m_sale = createEntry(
        m_buyer, 2900, BookTransActionType::outcome, { line(goods.at(0), 2, 120), line(goods.at(2), 1, 50) });
    QVERIFY(!createEntry(m_buyer, 3000, BookTransActionType::income).isEmpty());
    // A purchase of 3 x 100 Toman; 5,000 Rial paid: the seller owes 2,000
    // Rial, 5,000 before the purchase.
    m_purchase = createEntry(m_seller, 3000, BookTransActionType::income, { line(goods.at(1), 3, 100) });
    QVERIFY(!createEntry(m_seller, 5000, BookTransActionType::outcome).isEmpty());
    QVERIFY(!m_sale.isEmpty() && !m_purchase.isEmpty());
    // A sale of 1 x 120 + 1 x 400 Toman to the regular, for each way back.
    m_regular = m_world.partyIds().at(2);
    for (const QString &way : { u"back"_s, u"document"_s }) {
        m_regularInvoices[way] = createEntry(m_regular, 5200, BookTransActionType::outcome,
            { line(goods.at(0), 1, 120), line(goods.at(1), 1, 400) });
        QVERIFY(!m_regularInvoices[way].isEmpty());
    }
    // The sugar leaves the warehouse; the sale's line of it stays.
    QVERIFY(QCoro::waitFor(locate<CommodityRepository>()->removeCommodity(goods.at(2))));
}

QString InvoiceEditScreenTest::createEntry(
    const QString &partyId, qint64 rial, BookTransActionType direction, const QJsonArray &lines)
{
    BookTransactionInput input;
    input.partyId = partyId;
    input.amount = rial;
    input.dateText = QDateTime(QDate(2024, 3, 3), QTime(9, 7)).toString(Qt::ISODateWithMs);
    input.ioType = toWire(direction);
    if (!lines.isEmpty())
        input.commodities = lines;
    const auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    return created ? created->id : QString();
}

void InvoiceEditScreenTest::init()
{
    TopMessageCenter::instance().dismiss();
    // The splash reads the user, with the warehouse and the entries.
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    PlatformPlugins::instance().registerPlugin<FileSaver>(u"file saving"_s, m_saver);
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        u"dirs"_s, std::make_shared<FixedDirectories>(m_documents.path()));
}

void InvoiceEditScreenTest::cleanup()
{
    m_form = nullptr;
    m_app.reset();
    setInvoicePdfBuilder({});
}

QQuickItem *InvoiceEditScreenTest::openEdit(const QString &partyId, const QString &entryId)
{
    if (!PartyPageOpening::openPartyPage(*m_app, partyId))
        return nullptr;
    QQuickItem *row = shown(u"entry-"_s + entryId);
    if (!row)
        return nullptr;
    m_app->click(row);
    QQuickItem *edit = shown(u"detailEdit"_s);
    if (!edit)
        return nullptr;
    m_app->click(edit);
    if (!QTest::qWaitFor([this] { return m_app->settledScreenName() == QLatin1String("InvoiceEditScreen"); }))
        return nullptr;
    // The detail sheet's dim takes the taps until it has gone.
    if (!QTest::qWaitFor([this] { return !PartyPageOpening::overlayShown(*m_app); }))
        return nullptr;
    QQuickItem *screen = m_app->currentScreen();
    m_form = qobject_cast<InvoiceEditForm *>(screen->property("form").value<QObject *>());
    return m_form ? screen : nullptr;
}

void InvoiceEditScreenTest::pickAndAdd(
    const QString &commodity, const QString &quantity, const QString &price)
{
    m_app->click(m_app->find(u"addCommodity"_s));
    m_app->click(shown(u"commodity_"_s + commodity));
    QQuickItem *quantityField = shown(u"lineQuantity"_s);
    QVERIFY(quantityField);
    // The quantity waits for a tap before the keyboard comes.
    QVERIFY(!quantityField->hasActiveFocus());
    m_app->type(quantityField, quantity);
    if (!price.isEmpty()) {
        QQuickItem *priceField = m_app->find(u"linePrice"_s);
        priceField->setProperty("text", QString());
        m_app->type(priceField, price);
    }
    m_app->click(m_app->find(u"addLine"_s));
    QTRY_VERIFY(m_app->find(u"invoiceLine_"_s + commodity));
    QTRY_VERIFY(hidden(u"lineQuantity"_s));
}

void InvoiceEditScreenTest::grab(const QString &name)
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + u".png"_s));
}

bool InvoiceEditScreenTest::waitForOverlayClosed() const
{
    const QObject *overlay = m_app->currentScreen()->findChild<QObject *>(u"loadingOverlay"_s);
    return !overlay || QTest::qWaitFor([overlay] { return AppWindowHarness::popupClosed(overlay); });
}

void InvoiceEditScreenTest::verifyStoreMatchesFetch(const QString &entryId, const QString &partyId)
{
    const auto user = SignedInUser::registered()->user();
    QVERIFY(user && user->activeBook);
    const auto &held = user->activeBook->transactions;
    const auto entry = std::ranges::find_if(held, [&](const auto &e) { return e->id == entryId; });
    QVERIFY(entry != held.cend());
    const auto fetched = QCoro::waitFor(locate<BookTransactionRepository>()->fetchBookTransactions());
    QVERIFY(fetched);
    const auto fresh = std::ranges::find_if(*fetched, [&](const auto &e) { return e->id == entryId; });
    QVERIFY(fresh != fetched->cend());
    QCOMPARE((*entry)->cost, (*fresh)->cost);
    QCOMPARE((*entry)->description, (*fresh)->description);
    QCOMPARE((*entry)->date, (*fresh)->date);
    QCOMPARE((*entry)->commodities.size(), (*fresh)->commodities.size());
    for (qsizetype i = 0; i < (*entry)->commodities.size(); ++i) {
        QCOMPARE((*entry)->commodities.at(i).commodity, (*fresh)->commodities.at(i).commodity);
        QCOMPARE((*entry)->commodities.at(i).amount, (*fresh)->commodities.at(i).amount);
    }

    const auto parties = QCoro::waitFor(locate<AccountPartyRepository>()->fetchBookParties());
    QVERIFY(parties);
    const auto freshParty = std::ranges::find_if(*parties, [&](const auto &p) { return p->id == partyId; });
    QVERIFY(freshParty != parties->cend());
    const auto &heldParties = user->activeBook->parties;
    const auto heldParty = std::ranges::find_if(heldParties, [&](const auto &p) { return p->id == partyId; });
    QVERIFY(heldParty != heldParties.cend());
    QCOMPARE((*heldParty)->balance, (*freshParty)->balance);
    QCOMPARE((*heldParty)->status, (*freshParty)->status);
}

void InvoiceEditScreenTest::saleIsChangedAndShared()
{
    QQuickItem *screen = openEdit(m_buyer, m_sale);
    QVERIFY(screen);
    QMetaMethod editedSignal;
    for (int i = 0; i < screen->metaObject()->methodCount(); ++i) {
        if (screen->metaObject()->method(i).name() == "transactionEdited")
            editedSignal = screen->metaObject()->method(i);
    }
    QSignalSpy edited(screen, editedSignal);

    QCOMPARE(textOf(u"appBarTitle"_s), u"ویرایش فروش به  ("_s + isolatedUserText(u"علی"_s) + u")"_s);
    QCOMPARE(textOf(u"invoiceTotal"_s), u"۲,۹۰۰"_s);
    const QString balance = textOf(u"partyBalance"_s);
    QVERIFY2(balance.contains(u"۳,۰۰۰ ریال"_s), qPrintable(balance));
    QVERIFY(!balance.contains(u'-'));
    QCOMPARE(m_form->balanceColor(), QColor(0x00, 0x7F, 0x5F));
    // The sugar's line keeps its place under the one name a deleted
    // commodity has.
    QVERIFY(m_app->find(u"invoiceLine_کالا از انبار حذف شده"_s));
    QVERIFY(m_app->find(u"invoiceLine_برنج"_s));
    QVERIFY(hidden(u"sendSms"_s));
    grab(u"invoice-edit"_s);
    // Each name, of one line or two, stands in the middle of its row, level
    // with the picture and the total (within what the letters' own rise
    // above and fall below their lines moves the drawn middle).
    const QImage shot = m_app->window()->grabWindow();
    for (const QString &name : { u"برنج"_s, u"کالا از انبار حذف شده"_s }) {
        QQuickItem *row = m_app->find(u"invoiceLine_"_s + name);
        const QRect ink = inkBounds(shot, sceneRectOf(AppWindowHarness::findUnder(row, u"lineName"_s)));
        const qreal off = QRectF(ink).center().y() - sceneRectOf(row).center().y();
        QVERIFY2(!ink.isEmpty() && std::abs(off) <= 4,
            qPrintable(u"%1 stands %2 points off the row's middle"_s.arg(name).arg(off)));
    }

    // The picker offers only the tea: the rice is on a line, the sugar gone.
    m_app->click(m_app->find(u"addCommodity"_s));
    QQuickItem *list = shown(u"pickerList"_s);
    QVERIFY(list);
    QCOMPARE(list->property("count").toInt(), 1);
    QVERIFY(hidden(u"pickerSearch"_s));
    QVERIFY(hidden(u"pickerNewCommodity"_s));
    QVERIFY(shown(u"commodity_چای"_s));
    grab(u"invoice-edit-picker"_s);
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(hidden(u"pickerList"_s));

    // The deleted commodity's line goes and never comes back to the picker.
    m_app->click(
        AppWindowHarness::findUnder(m_app->find(u"invoiceLine_کالا از انبار حذف شده"_s), u"removeLine"_s));
    QTRY_COMPARE(textOf(u"invoiceTotal"_s), u"۲,۴۰۰"_s);
    QCOMPARE(m_form->picker()->rowCount(), 1);
    pickAndAdd(u"چای"_s, u"1"_s, QString());
    QCOMPARE(textOf(u"invoiceTotal"_s), u"۶,۴۰۰"_s);
    // The balance before this invoice does not follow the lines.
    QCOMPARE(textOf(u"partyBalance"_s), balance);
    m_app->type(m_app->find(u"invoiceDescription"_s), u"ارسال با پیک"_s);

    // The time sheet opens on the clock's time, which the page then takes;
    // the day stays.
    m_app->click(m_app->find(u"changeTime"_s));
    m_app->click(shown(u"sheetConfirm"_s));
    QTRY_VERIFY(qAbs(m_form->date().time().secsTo(QTime::currentTime())) < 120);
    QCOMPARE(m_form->date().date(), QDate(2024, 3, 3));
    QTRY_VERIFY(hidden(u"sheetConfirm"_s));

    m_app->click(m_app->find(u"storeInvoice"_s));
    QQuickItem *savedText = shown(u"invoiceSavedText"_s);
    QVERIFY(savedText);
    QCOMPARE(savedText->property("text").toString(), u"فروش کالا با موفقیت ثبت شد"_s);
    QVERIFY(!m_form->submit());
    verifyStoreMatchesFetch(m_sale, m_buyer);
    const auto user = SignedInUser::registered()->user();
    const auto entry = std::ranges::find_if(
        user->activeBook->transactions, [this](const auto &e) { return e->id == m_sale; });
    QCOMPARE((*entry)->cost, 6400);
    QCOMPARE((*entry)->description, std::optional(u"ارسال با پیک"_s));

    m_app->click(m_app->find(u"alertAction_صدور فاکتور"_s));
    QQuickItem *note = shown(u"invoiceNote"_s);
    QVERIFY(note);
    QCOMPARE(note->property("text").toString(), QString());
    QCOMPARE(textOf(u"sheetTitle"_s), u"فاکتور فروش"_s);
    m_app->click(m_app->find(u"includeBalance"_s));
    QTRY_VERIFY(m_app->find(u"includeBalance"_s)->property("checked").toBool());
    grab(u"invoice-edit-share-sheet"_s);

    // The document prints the balance with the changed total in it: 3,000
    // before the sale, 6,400 sold, the buyer owes 3,400.
    QList<InvoicePdfRequest> requests;
    recordInvoicePdfRequests(requests);
    m_app->click(m_app->find(u"shareInvoice"_s));
    QTRY_COMPARE(requests.size(), 1);
    QTRY_COMPARE(m_saver->files.size(), 1);
    QCOMPARE(requests.at(0).fileId, m_sale);
    QVERIFY(requests.at(0).balanceAsStored);
    QVERIFY(requests.at(0).includeBalance);
    QCOMPARE(requests.at(0).party.balance, 3400);
    QCOMPARE(requests.at(0).party.status, AccountPartyStatus::debtor);
    QCOMPARE(requests.at(0).lines.size(), 2);
    QVERIFY(waitForOverlayClosed());

    m_app->click(m_app->find(u"shareBack"_s));
    QTRY_COMPARE(m_app->settledScreenName(), u"PartyDetailScreen"_s);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(edited.at(0).at(0).value<BookTransaction>().cost, 6400);
}

void InvoiceEditScreenTest::purchaseRefusesNoLinesThenReturns()
{
    QQuickItem *screen = openEdit(m_seller, m_purchase);
    QVERIFY(screen);
    QCOMPARE(textOf(u"appBarTitle"_s), u"ویرایش خرید از  ("_s + isolatedUserText(u"مینا"_s) + u")"_s);
    QCOMPARE(textOf(u"invoiceTotal"_s), u"۳,۰۰۰"_s);
    QVERIFY(textOf(u"partyBalance"_s).contains(u"۵,۰۰۰ ریال"_s));
    QCOMPARE(m_form->balanceColor(), QColor(0xD7, 0x00, 0x40));

    // Every line removed: the amount is refused and the page keeps its fields.
    m_app->click(AppWindowHarness::findUnder(m_app->find(u"invoiceLine_چای"_s), u"removeLine"_s));
    QTRY_COMPARE(textOf(u"invoiceTotal"_s), u"۰"_s);
    m_app->click(m_app->find(u"storeInvoice"_s));
    QTRY_COMPARE(topMessage(), u"مبلغ معتبر نیست"_s);
    QCOMPARE(m_app->settledScreenName(), u"InvoiceEditScreen"_s);
    QVERIFY(!m_form->isStored());

    // The tea is back in the picker, its buy price first in the price field:
    // the purchase at 100 Toman made that its buy price.
    m_app->click(m_app->find(u"addCommodity"_s));
    m_app->click(shown(u"commodity_چای"_s));
    QCOMPARE(shown(u"linePrice"_s)->property("text").toString(), u"۱,۰۰۰"_s);
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(hidden(u"linePrice"_s));
    pickAndAdd(u"چای"_s, u"2"_s, u"1000"_s);
    QCOMPARE(textOf(u"invoiceTotal"_s), u"۲,۰۰۰"_s);

    TopMessageCenter::instance().dismiss();
    m_app->click(m_app->find(u"storeInvoice"_s));
    QQuickItem *savedText = shown(u"invoiceSavedText"_s);
    QVERIFY(savedText);
    QCOMPARE(savedText->property("text").toString(), u"خرید کالا با موفقیت ثبت شد"_s);
    m_app->click(m_app->find(u"alertAction_بازگشت"_s));
    QTRY_COMPARE(m_app->settledScreenName(), u"PartyDetailScreen"_s);
    verifyStoreMatchesFetch(m_purchase, m_seller);
    // The party page's row shows the changed amount.
    QQuickItem *row = shown(u"entry-"_s + m_purchase);
    QVERIFY(row);
    QTRY_VERIFY(
        AppWindowHarness::findUnder(row, u"entryAmount"_s)->property("text").toString().contains(u"۲,۰۰۰"_s));
}

// The user's path that ended in a crash: a new invoice, its document made by
// the app's own builder (drawn in the background), back to the party page,
// the invoice's row, its edit.
void InvoiceEditScreenTest::editOpensAfterTheDocument()
{
    installInvoicePdfBuilder();
    QVERIFY(PartyPageOpening::openPartyPage(*m_app, m_buyer));
    const auto entryIds = [] {
        QSet<QString> ids;
        for (const auto &entry : SignedInUser::registered()->user()->activeBook->transactions)
            ids.insert(entry->id);
        return ids;
    };
    const QSet<QString> before = entryIds();
    const qsizetype saved = m_saver->files.size();
    // The fonts were all registered before the window: nothing on the way
    // changes the font database under it.
    QSignalSpy fontsChanged(qGuiApp, &QGuiApplication::fontDatabaseChanged);

    m_app->click(m_app->find(u"goodsSold"_s));
    QTRY_COMPARE(m_app->settledScreenName(), u"NewInvoiceScreen"_s);
    m_app->click(m_app->find(u"addCommodity"_s));
    m_app->click(shown(u"commodity_برنج"_s));
    m_app->type(shown(u"lineQuantity"_s), u"2"_s);
    m_app->click(m_app->find(u"addLine"_s));
    QTRY_VERIFY(m_app->find(u"invoiceLine_برنج"_s));
    QTRY_VERIFY(hidden(u"lineQuantity"_s));
    m_app->click(m_app->find(u"storeInvoice"_s));
    QVERIFY(shown(u"invoiceSavedText"_s));

    m_app->click(m_app->find(u"alertAction_صدور فاکتور"_s));
    QVERIFY(shown(u"shareInvoice"_s));
    m_app->click(m_app->find(u"shareInvoice"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_saver->files.size(), saved + 1, 20000);
    QFile document(m_saver->files.constLast());
    QVERIFY(document.open(QIODevice::ReadOnly));
    QCOMPARE(document.read(5), QByteArray("%PDF-"));
    QVERIFY(waitForOverlayClosed());

    m_app->click(m_app->find(u"shareBack"_s));
    QTRY_COMPARE(m_app->settledScreenName(), u"PartyDetailScreen"_s);
    const QSet<QString> added = entryIds() - before;
    QCOMPARE(added.size(), 1);
    QQuickItem *row = shown(u"entry-"_s + *added.cbegin());
    QVERIFY(row);
    m_app->click(row);
    m_app->click(shown(u"detailEdit"_s));
    QTRY_COMPARE(m_app->settledScreenName(), u"InvoiceEditScreen"_s);
    QCOMPARE(textOf(u"appBarTitle"_s), u"ویرایش فروش به  ("_s + isolatedUserText(u"علی"_s) + u")"_s);
    QVERIFY(shown(u"invoiceLine_برنج"_s));
    QCOMPARE(textOf(u"invoiceTotal"_s), u"۲,۴۰۰"_s);
    grab(u"invoice-edit-after-document"_s);
    QCOMPARE(fontsChanged.size(), 0);
}

void InvoiceEditScreenTest::eachEditShowsOnTheNextOpening_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("back to the party") << u"back"_s;
    QTest::newRow("the document, then back") << u"document"_s;
}

// An invoice edited from the party page, then opened again from its row, over
// and over: the detail sheet and the edit screen show each edit as stored,
// never the invoice as it was when the page first showed it.
void InvoiceEditScreenTest::eachEditShowsOnTheNextOpening()
{
    QFETCH(QString, way);
    const QString entryId = m_regularInvoices.value(way);
    QList<InvoicePdfRequest> requests;
    recordInvoicePdfRequests(requests);
    struct Edit {
        QString removed; // a line's commodity
        QString added; // a commodity, 2 at 4,000 Rial
        QString description;
        // What the entry holds after it.
        QStringList lines;
        QString total;
    };
    const QList<Edit> edits {
        { u"چای"_s, {}, u"اصلاح"_s, { u"برنج"_s }, u"۱,۲۰۰"_s },
        { {}, u"چای"_s, u"دوم"_s, { u"برنج"_s, u"چای"_s }, u"۹,۲۰۰"_s },
        { {}, {}, u"سوم"_s, { u"برنج"_s, u"چای"_s }, u"۹,۲۰۰"_s },
    };
    const QStringList goods { u"برنج"_s, u"چای"_s };

    QVERIFY(PartyPageOpening::openPartyPage(*m_app, m_regular));
    for (qsizetype round = 0; round <= edits.size(); ++round) {
        const bool edited = round > 0;
        const QStringList lines = edited ? edits.at(round - 1).lines : goods;
        const QString total = edited ? edits.at(round - 1).total : u"۵,۲۰۰"_s;
        const QString description = edited ? edits.at(round - 1).description : QString();
        const QString after = edited ? u" after edit %1"_s.arg(round) : u" at first"_s;

        // The row, then its detail sheet.
        QQuickItem *row = shown(u"entry-"_s + entryId);
        QVERIFY(row);
        QTRY_VERIFY2(
            ::textOf(AppWindowHarness::findUnder(row, u"entryAmount"_s)).contains(total), qPrintable(after));
        m_app->click(row);
        QQuickItem *lineCard = shown(u"detailLines"_s);
        QVERIFY(lineCard);
        QVERIFY2(::textOf(m_app->find(u"detailAmount"_s)).contains(total),
            qPrintable(::textOf(m_app->find(u"detailAmount"_s)) + after));
        QCOMPARE(
            ::textOf(m_app->find(u"detailDescription"_s)), u"توضیحات : "_s + isolatedUserText(description));
        for (const QString &name : goods) {
            QTRY_COMPARE_WITH_TIMEOUT(!drawnTextsWith(lineCard, name).isEmpty(), lines.contains(name), 2000);
        }
        if (round == 1 || round == 2)
            grab(u"invoice-detail-after-edit-%1-%2"_s.arg(round).arg(way));

        // Its edit screen, on the lines as stored.
        m_app->click(m_app->find(u"detailEdit"_s));
        QTRY_COMPARE(m_app->settledScreenName(), u"InvoiceEditScreen"_s);
        QVERIFY(!PartyPageOpening::overlayShown(*m_app)
            || QTest::qWaitFor([this] { return !PartyPageOpening::overlayShown(*m_app); }));
        QCOMPARE(textOf(u"invoiceTotal"_s), total);
        for (const QString &name : goods)
            QCOMPARE(m_app->find(u"invoiceLine_"_s + name) != nullptr, lines.contains(name));
        QCOMPARE(textOf(u"invoiceDescription"_s), description);
        if (round == 1 || round == 2)
            grab(u"invoice-edit-after-edit-%1-%2"_s.arg(round).arg(way));
        if (round == edits.size()) {
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
            QTRY_COMPARE(m_app->settledScreenName(), u"PartyDetailScreen"_s);
            break;
        }

        // The next edit, by input, stored, and back to the party page.
        const Edit &edit = edits.at(round);
        if (!edit.removed.isEmpty()) {
            m_app->click(
                AppWindowHarness::findUnder(m_app->find(u"invoiceLine_"_s + edit.removed), u"removeLine"_s));
            QTRY_VERIFY(!m_app->find(u"invoiceLine_"_s + edit.removed));
        }
        if (!edit.added.isEmpty())
            pickAndAdd(edit.added, u"2"_s, u"4000"_s);
        QCOMPARE(textOf(u"invoiceTotal"_s), edit.total);
        QQuickItem *descriptionField = m_app->find(u"invoiceDescription"_s);
        m_app->type(descriptionField, QString());
        QTest::keyClick(m_app->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_app->window(), Qt::Key_Backspace);
        m_app->type(descriptionField, edit.description);
        QCOMPARE(textOf(u"invoiceDescription"_s), edit.description);
        m_app->click(m_app->find(u"storeInvoice"_s));
        QVERIFY(shown(u"invoiceSavedText"_s));
        if (way == u"document"_s) {
            const qsizetype made = requests.size();
            m_app->click(m_app->find(u"alertAction_صدور فاکتور"_s));
            m_app->click(shown(u"shareInvoice"_s));
            QTRY_COMPARE(requests.size(), made + 1);
            QVERIFY(waitForOverlayClosed());
            m_app->click(m_app->find(u"shareBack"_s));
        } else {
            m_app->click(m_app->find(u"alertAction_بازگشت"_s));
        }
        QTRY_COMPARE(m_app->settledScreenName(), u"PartyDetailScreen"_s);
        QVERIFY(QTest::qWaitFor([this] { return !PartyPageOpening::overlayShown(*m_app); }));
        QVERIFY(m_app->clearTopMessage());
        verifyStoreMatchesFetch(entryId, m_regular);
    }
}

QTEST_MAIN(InvoiceEditScreenTest)
#include "InvoiceEditScreenTest.moc"
