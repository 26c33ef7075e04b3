/*
 * Plays sale and purchase invoices through with clicks and keys, then checks three places: the
 * text on screen, the signed-in user's store and the party's entries fetched through the
 * repository. One service and one seeded world last for the whole run, while the window, the
 * controller and the form are new for each test. Every test goes through openScreen first, because
 * it hands the controller and the party to QML and fills m_form. Amounts are typed and shown in
 * Rial while a line keeps its price in Toman, so expected totals are ten times quantity by price.
 * Stock, sums and new commodities carry over between tests, so many checks compare with a value
 * read beforehand, and a few row counts depend on the order of the slots.
 */
#include "AppWindowHarness.h"
#include "DrawnOrder.h"
#include "FixedDirectories.h"
#include "RecordedInvoicePdf.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StoreStock.h"
#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"
#include "goods/documents/InvoicePdfBuilder.h"
#include "goods/invoice/InvoiceForm.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionsController.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// The save dialog: remembers what it was handed and "saves" it in place.
class RecordingSaver : public FileSaver {
public:
    struct Call {
        QString file;
        QString suggestedName;
    };
    // Grows over the whole run, because one saver serves all tests and nothing empties it. A check
    // on it compares with an earlier size or looks at the last call.
    QList<Call> calls;

    // Finishes without suspending, so the caller sees the save as done at once. Returning the
    // source path reports success with the file left where it was built.
    QCoro::Task<Outcome> saveAs(QString sourcePath, QString suggestedName) override
    {
        calls.append({ sourcePath, suggestedName });
        co_return sourcePath;
    }
};

} // namespace

// The new-invoice screen in the app's window, signed in against the
// reference service and driven by input: commodities picked, quantities and
// prices typed, the invoice stored once, every button of the success dialog
// and the share sheet pressed.
class NewInvoiceScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these three by name: initTestCase runs once, while init and cleanup run around
    // each test function and again around each data row. The other slots run in the order declared
    // here, which matters because the service keeps what earlier tests stored.
    void initTestCase();
    void init();
    void cleanup();
    void storingWithoutLinesIsRefused();
    void saleIsStoredOnceAndShared();
    void purchaseReturnsFromTheSuccessDialog();
    void priceTakesDigitsOnly_data();
    void priceTakesDigitsOnly();
    void aNewCommodityFromThePickerComesFirst();
    void aLatinUnitReadsAfterItsQuantity();
    void theLineDialogTakesEnter_data();
    void theLineDialogTakesEnter();

private:
    QQuickItem *openScreen(BookTransActionType direction);
    // Waits for an item (of a popup too) to be shown and its popup to have opened.
    QQuickItem *shown(const QString &objectName) { return m_app->waitForShown(objectName); }
    void pickAndAdd(const QString &commodity, const QString &quantity, const QString &price);
    // Makes a commodity on the new-commodity screen the picker opens, and
    // waits to be back on the invoice.
    void createFromPicker(const QString &name, const QString &unit);
    // Not shown: a closed popup leaves the window's tree.
    [[nodiscard]] bool hidden(const QString &objectName) const
    {
        QQuickItem *item = m_app->find(objectName);
        return !item || !item->isVisible();
    }
    [[nodiscard]] QString topMessage() const { return TopMessageCenter::instance().text(); }
    [[nodiscard]] QList<BookTransaction> partyEntries() const;
    void grab(const QString &name);
    // What the store holds: the active book, and a commodity's stock.
    [[nodiscard]] static std::shared_ptr<Book> storeBook();
    [[nodiscard]] static int storeCopies(const QString &entryId);
    // Waits for the screen's waiting overlay to have closed: until then the
    // sheet under it takes no press.
    [[nodiscard]] bool waitForOverlayClosed() const;

    ServiceFixture m_service;
    // Built from m_service, so it has to stay declared after it: members are constructed in
    // declaration order.
    SignedInWorld m_world { m_service };
    std::unique_ptr<AppWindowHarness> m_app;
    std::unique_ptr<TransactionsController> m_controller;
    // Shared with the plugin registry, which gets the same object in each init. The test keeps its
    // own handle to read the recorded calls.
    std::shared_ptr<RecordingSaver> m_saver = std::make_shared<RecordingSaver>();
    QTemporaryDir m_documents;
    AccountParty m_party;
    // Borrowed from the open screen's "form" property, not owned. It is usable only between
    // openScreen and cleanup.
    InvoiceForm *m_form = nullptr;
};

// Starts the service and seeds it once for all tests. When a check fails here, Qt Test runs none
// of the test functions.
void NewInvoiceScreenTest::initTestCase()
{
    QVERIFY(m_service.start());
    // Rice has a sale price of 120 Toman, shown as ۱,۲۰۰ Rial on a sale line. Tea is given
    // std::nullopt for its buy price, which the purchase test needs to see a line start at zero.
    // Changing these numbers changes nearly every total expected below.
    QVERIFY(m_world.create({ .name = QStringLiteral("سارا"),
        .books = { { QStringLiteral("دفتر فروش") } },
        .parties = { { QStringLiteral("علی"), QStringLiteral("09121111111") } },
        .commodities = { { QStringLiteral("برنج"), QStringLiteral("کیلو"), 10, 90, 120 },
            { QStringLiteral("چای"), QStringLiteral("بسته"), 0, std::nullopt, 400 } } }));
    m_party = m_world.parties().constFirst();

    QVERIFY(m_documents.isValid());
}

void NewInvoiceScreenTest::init()
{
    // The message center is a singleton and outlives the window. A text left by the previous test
    // could satisfy a topMessage() check before the screen under test has said anything.
    TopMessageCenter::instance().dismiss();
    // The splash checks the stored session and brings the user, with the
    // warehouse, to the home screen.
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    // Allows ten seconds instead of the macro's default five, as the start goes through the
    // session check against the service.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    m_controller = std::make_unique<TransactionsController>();
    PlatformPlugins::instance().registerPlugin<FileSaver>(QStringLiteral("file saving"), m_saver);
    // Points the app's directories at the temporary folder, which is removed together with the
    // fixture, so files written there do not stay behind after the run.
    PlatformPlugins::instance().registerPlugin<StandardDirectories>(
        QStringLiteral("dirs"), std::make_shared<FixedDirectories>(m_documents.path()));
}

// Runs after a failed test too. The window goes before the controller because its QML context
// holds a plain pointer to the controller. The empty builder undoes the one a test may have set,
// which is global and would otherwise still answer in the next test.
void NewInvoiceScreenTest::cleanup()
{
    m_form = nullptr;
    m_app.reset();
    m_controller.reset();
    setInvoicePdfBuilder({});
}

// Opens the invoice through the app's own route, with the direction passed as the enum's number.
// The controller and the party cannot be written into a script string, so they travel as context
// properties the script names. Returns null when the screen does not settle in time or has no
// InvoiceForm, so callers check the result before using m_form.
QQuickItem *NewInvoiceScreenTest::openScreen(BookTransActionType direction)
{
    QQmlContext *context = qmlEngine(m_app->window())->rootContext();
    context->setContextProperty(QStringLiteral("testController"), m_controller.get());
    context->setContextProperty(QStringLiteral("testParty"), QVariant::fromValue(m_party));
    m_app->evaluate(
        QStringLiteral("Routes.open('newInvoice', { controller: testController, party: testParty, "
                       "direction: %1 })")
            .arg(int(direction)));
    if (!QTest::qWaitFor([this] { return m_app->settledScreenName() == QLatin1String("NewInvoiceScreen"); }))
        return nullptr;
    QQuickItem *screen = m_app->currentScreen();
    m_form = qobject_cast<InvoiceForm *>(screen->property("form").value<QObject *>());
    return m_form ? screen : nullptr;
}

// Adds one line from start to finish and returns once the line exists and the dialog is gone, so
// the next click lands on the page. An empty price keeps the one the dialog filled in. A failing
// check in here leaves only this helper: the test is marked failed, but its caller goes on.
void NewInvoiceScreenTest::pickAndAdd(const QString &commodity, const QString &quantity, const QString &price)
{
    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    m_app->click(shown(QStringLiteral("commodity_") + commodity));
    QQuickItem *quantityField = shown(QStringLiteral("lineQuantity"));
    QVERIFY(quantityField);
    QCOMPARE(m_app->find(QStringLiteral("sheetTitle"))->property("text").toString(), commodity);
    m_app->type(quantityField, quantity);
    if (!price.isEmpty()) {
        QQuickItem *priceField = m_app->find(QStringLiteral("linePrice"));
        // The field already holds a price, so it is emptied first; otherwise the typed digits
        // would join the old ones.
        priceField->setProperty("text", QString());
        m_app->type(priceField, price);
    }
    m_app->click(m_app->find(QStringLiteral("addLine")));
    QTRY_VERIFY(m_app->find(QStringLiteral("invoiceLine_") + commodity));
    QTRY_VERIFY(hidden(QStringLiteral("lineQuantity")));
}

// Fills in a name, a unit and a sale price but no buy price and no stock. That is why a purchase
// line for such a commodity starts at ۰ and its stock reads zero.
void NewInvoiceScreenTest::createFromPicker(const QString &name, const QString &unit)
{
    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    m_app->click(shown(QStringLiteral("pickerNewCommodity")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewCommodityScreen"));
    m_app->type(m_app->find(QStringLiteral("commodityName")), name);
    m_app->type(m_app->find(QStringLiteral("commodityUnit")), unit);
    m_app->type(m_app->find(QStringLiteral("commoditySellPrice")), QStringLiteral("2500"));
    m_app->click(shown(QStringLiteral("createCommodity")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewInvoiceScreen"));
}

// Blocks on the repository's coroutine while events keep being handled. The entries are copied out
// by value, so a test can hold them after later fetches. A failed fetch gives an empty list, the
// same as a party without entries.
QList<BookTransaction> NewInvoiceScreenTest::partyEntries() const
{
    const auto fetched
        = QCoro::waitFor(locate<BookTransactionRepository>()->fetchPartyTransactions(m_party.id));
    QList<BookTransaction> entries;
    if (fetched) {
        for (const auto &entry : *fetched)
            entries.append(*entry);
    }
    return entries;
}

// Null while no user is registered as signed in, so callers test it before reading sums or
// parties.
std::shared_ptr<Book> NewInvoiceScreenTest::storeBook()
{
    const auto user = SignedInUser::registered()->user();
    return user ? user->activeBook : nullptr;
}

// Counts the entry in the active book instead of merely finding it, so an entry added twice shows
// up as 2. With no book the answer is -1, which a failure report can tell apart from a book that
// lacks the entry.
int NewInvoiceScreenTest::storeCopies(const QString &entryId)
{
    const auto book = storeBook();
    return book
        ? int(std::ranges::count_if(book->transactions, [&](const auto &e) { return e->id == entryId; }))
        : -1;
}

// Looks for the overlay as a plain QObject, since a Qt Quick Controls popup is not an item. A
// screen without the overlay gives false, so a renamed overlay fails the check instead of passing
// it.
bool NewInvoiceScreenTest::waitForOverlayClosed() const
{
    const QObject *overlay = m_app->currentScreen()->findChild<QObject *>(QStringLiteral("loadingOverlay"));
    return overlay && QTest::qWaitFor([overlay] { return AppWindowHarness::popupClosed(overlay); });
}

// Waits for a drawn picture before saving it. The folder is a string literal set by the build,
// joined to the slash at compile time, and the picture is named after the step it shows.
void NewInvoiceScreenTest::grab(const QString &name)
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

// Presses the store button on an empty invoice and shows that the refusal comes from the page: the
// message appears, the controller never turns busy, and the party has as many entries as before.
void NewInvoiceScreenTest::storingWithoutLinesIsRefused()
{
    QQuickItem *screen = openScreen(BookTransActionType::outcome);
    QVERIFY(screen);
    QSignalSpy busy(m_controller.get(), &ControllerBase::busyChanged);
    const int before = int(partyEntries().size());
    m_app->click(m_app->find(QStringLiteral("storeInvoice")));
    QTRY_COMPARE(topMessage(), QStringLiteral("مبلغ معتبر نیست"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    // Refused before any call; the page stays as it was.
    QCOMPARE(busy.size(), 0);
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("NewInvoiceScreen"));
    QCOMPARE(partyEntries().size(), before);
    QVERIFY(!m_form->isStored());
}

// Follows one sale through the picker, the lines, the store, the success dialog, the share sheet
// and back home. The steps build on each other: tea is added and removed again, so what gets
// stored is 1.5 of rice at 1,200 Rial, 1,800 in all.
void NewInvoiceScreenTest::saleIsStoredOnceAndShared()
{
    QQuickItem *screen = openScreen(BookTransActionType::outcome);
    QVERIFY(screen);
    QCOMPARE(m_app->find(QStringLiteral("appBarTitle"))->property("text").toString(),
        QStringLiteral("فروش به  (") + isolatedUserText(QStringLiteral("علی")) + QLatin1Char(')'));
    // The signal is looked up by name at run time because the test reaches the screen as a plain
    // QQuickItem, which has no such C++ member to point the spy at.
    QMetaMethod createdSignal;
    for (int i = 0; i < screen->metaObject()->methodCount(); ++i) {
        if (screen->metaObject()->method(i).name() == "transactionCreated")
            createdSignal = screen->metaObject()->method(i);
    }
    QSignalSpy created(screen, createdSignal);
    QSignalSpy busy(m_controller.get(), &ControllerBase::busyChanged);
    const int before = int(partyEntries().size());

    // A search in the picker, then the first line: a sale starts at the sale
    // price, here the Rial copy of 120 Toman.
    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    m_app->type(shown(QStringLiteral("pickerSearch")), QStringLiteral("چا"));
    QTRY_COMPARE(m_app->find(QStringLiteral("pickerList"))->property("count").toInt(), 1);
    QCOMPARE(m_app->floatingLabelFault(), QString());
    // Typed after the first two letters, so the search now reads "چای سبز". Nothing matches it,
    // and the empty text takes the place of the rows.
    m_app->type(m_app->find(QStringLiteral("pickerSearch")), QStringLiteral("ی سبز"));
    QTRY_VERIFY(!hidden(QStringLiteral("pickerEmpty")));
    QCOMPARE(m_app->find(QStringLiteral("pickerEmpty"))->property("text").toString(),
        QStringLiteral("موردی یافت نشد"));
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(hidden(QStringLiteral("pickerList")));

    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    // Both seeded commodities are back, so the search typed earlier does not survive closing the
    // picker. The count holds only while no earlier test makes a commodity.
    QCOMPARE(m_app->find(QStringLiteral("pickerList"))->property("count").toInt(), 2);
    QQuickItem *rice = shown(QStringLiteral("commodity_برنج"));
    grab(QStringLiteral("invoice-commodity-picker"));
    m_app->click(rice);
    QQuickItem *quantity = shown(QStringLiteral("lineQuantity"));
    QCOMPARE(m_app->find(QStringLiteral("linePrice"))->property("text").toString(), QStringLiteral("۱,۲۰۰"));
    // Nothing typed: the dialog says so and stays.
    m_app->click(m_app->find(QStringLiteral("addLine")));
    QTRY_COMPARE(topMessage(), QStringLiteral("مقدار را وارد کنید"));
    QVERIFY(quantity->isVisible());
    m_app->type(quantity, QStringLiteral("1.5"));
    QCOMPARE(quantity->property("text").toString(), QStringLiteral("۱.۵"));
    grab(QStringLiteral("invoice-quantity-dialog"));
    QCOMPARE(m_app->floatingLabelFault(), QString());
    m_app->click(m_app->find(QStringLiteral("addLine")));
    QTRY_VERIFY(m_app->find(QStringLiteral("invoiceLine_برنج")));
    QTRY_VERIFY(hidden(QStringLiteral("lineQuantity")));
    // 1.5 x 1,200 Rial = 1,800.
    QCOMPARE(
        m_app->find(QStringLiteral("invoiceTotal"))->property("text").toString(), QStringLiteral("۱,۸۰۰"));

    // The picked commodity left the picker; a second line with a typed price,
    // once the line's dialog has gone.
    QTRY_VERIFY(AppWindowHarness::popupsOpened(m_app->window()));
    pickAndAdd(QStringLiteral("چای"), QStringLiteral("2"), QStringLiteral("4500"));
    // 2 x 4,500 = 9,000 for the tea, on top of 1,800 for the rice, gives 10,800.
    QCOMPARE(
        m_app->find(QStringLiteral("invoiceTotal"))->property("text").toString(), QStringLiteral("۱۰,۸۰۰"));
    // Both commodities are on the invoice, so the picker has nothing left to offer.
    QCOMPARE(m_form->picker()->rowCount(), 0);
    m_app->type(m_app->find(QStringLiteral("invoiceDescription")), QStringLiteral("تحویل فوری"));
    grab(QStringLiteral("invoice-lines"));

    // Removing a line takes its total off and its commodity back first.
    m_app->click(AppWindowHarness::findUnder(
        m_app->find(QStringLiteral("invoiceLine_چای")), QStringLiteral("removeLine")));
    QTRY_COMPARE(
        m_app->find(QStringLiteral("invoiceTotal"))->property("text").toString(), QStringLiteral("۱,۸۰۰"));
    QCOMPARE(m_form->picker()->data(m_form->picker()->index(0), CommodityPickerModel::NameRole).toString(),
        QStringLiteral("چای"));

    // The SMS box changes only when the check allows it.
    m_app->click(m_app->find(QStringLiteral("sendSms")));
    if (SignedInUser::registered()->smsCredit() > 0) {
        QTRY_VERIFY(m_app->find(QStringLiteral("sendSms"))->property("checked").toBool());
        m_app->click(m_app->find(QStringLiteral("sendSms")));
    } else {
        QTRY_VERIFY(topMessage().startsWith(QStringLiteral("اعتبار پیامکی")));
    }
    // Both branches end with the box off: with credit the second click clears it, without credit
    // it was never set. The invoice is then stored with the same choice whatever the account
    // holds.
    QTRY_VERIFY(!m_app->find(QStringLiteral("sendSms"))->property("checked").toBool());

    // The home has the party in the store by now.
    QTRY_VERIFY(storeBook()
        && std::ranges::any_of(storeBook()->parties, [this](const auto &p) { return p->id == m_party.id; }));
    // Sum and stock are read just before the store button is pressed, so the checks afterwards see
    // only what this sale changed.
    const qint64 claim = storeBook()->claimSum;
    const double riceStock = storeStock(QStringLiteral("برنج"));
    m_app->click(m_app->find(QStringLiteral("storeInvoice")));
    QQuickItem *savedText = shown(QStringLiteral("invoiceSavedText"));
    QVERIFY(savedText);
    QCOMPARE(savedText->property("text").toString(), QStringLiteral("فروش کالا با موفقیت ثبت شد"));
    grab(QStringLiteral("invoice-saved-dialog"));
    // Escape neither closes the dialog nor lets the invoice be stored again:
    // a close would have begun at the key, and the dialog no longer be opened.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QVERIFY(AppWindowHarness::popupOf(savedText)->property("opened").toBool());
    QVERIFY(!hidden(QStringLiteral("invoiceSavedText")));
    // Calls the form directly, past the dialog that covers the button, so the refusal is shown to
    // come from the form and not only from the screen.
    QVERIFY(!m_form->submit());
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("NewInvoiceScreen"));

    m_app->click(m_app->find(QStringLiteral("alertAction_صدور فاکتور")));
    QQuickItem *note = shown(QStringLiteral("invoiceNote"));
    QVERIFY(hidden(QStringLiteral("invoiceSavedText")));
    QCOMPARE(note->property("text").toString(), QStringLiteral("از خرید شما سپاسگزاریم"));
    QCOMPARE(m_app->find(QStringLiteral("sheetTitle"))->property("text").toString(),
        QStringLiteral("فاکتور فروش"));
    // No card stored: the box keeps its value and says why; then one is.
    m_app->click(m_app->find(QStringLiteral("includeCard")));
    QTRY_COMPARE(topMessage(), QStringLiteral("ابتدا از قسمت ویرایش پروفایل، شماره کارت خود را وارد کنید"));
    QVERIFY(!m_app->find(QStringLiteral("includeCard"))->property("checked").toBool());
    // Saved while the sheet is open: the same box that refused a moment ago must now accept the
    // click, so the card is looked up at the press and not when the sheet opens.
    locate<PreferencesStore>()->saveCardNumber(QStringLiteral("6037991234567890"));
    m_app->click(m_app->find(QStringLiteral("includeCard")));
    QTRY_VERIFY(m_app->find(QStringLiteral("includeCard"))->property("checked").toBool());
    m_app->click(m_app->find(QStringLiteral("includeBalance")));
    QTRY_VERIFY(m_app->find(QStringLiteral("includeBalance"))->property("checked").toBool());
    // Right to left: each box stands on the right, before its text.
    for (const QString &name : { QStringLiteral("includeBalance"), QStringLiteral("includeCard") }) {
        auto *box = m_app->find(name);
        auto *indicator = box->property("indicator").value<QQuickItem *>();
        auto *label = box->property("contentItem").value<QQuickItem *>();
        QVERIFY(indicator && label);
        // Compares scene positions, so the nesting of the two items does not matter. The label's
        // middle is used and not its edge, because a check box's content item can span the width
        // under the indicator too.
        QVERIFY2(
            indicator->mapToScene(QPointF(0, 0)).x() > label->mapToScene(QPointF(label->width() / 2, 0)).x(),
            qPrintable(name));
    }
    grab(QStringLiteral("invoice-share-sheet"));
    QCOMPARE(m_app->floatingLabelFault(), QString());

    // The invoice is stored by now, yet the page has not announced it. The signal comes only when
    // the page is left, and the count is checked again after the back button.
    QTRY_COMPARE(created.size(), 0);
    const QList<BookTransaction> afterStore = partyEntries();
    QCOMPARE(afterStore.size(), before + 1);
    // Refers into afterStore, which stays unchanged to the end of the test. That the first entry
    // is the new one is confirmed further down, where the signal carries the same id.
    const BookTransaction &stored = afterStore.first();
    // In the store once, with the book's sums and the stock it changes.
    QCOMPARE(storeCopies(stored.id), 1);
    // The claim grows by the Rial total, 1,800, while the stock falls by the quantity, 1.5.
    QCOMPARE(storeBook()->claimSum, claim + 1800);
    QCOMPARE(storeStock(QStringLiteral("برنج")), riceStock - 1.5);

    // With the builder the app has now: a document saved, or its failure shown.
    TopMessageCenter::instance().dismiss();
    m_app->click(m_app->find(QStringLiteral("shareInvoice")));
    // A real document may be built here, hence the longer limit of twenty seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isSharing(), 20000);
    if (m_saver->calls.isEmpty()) {
        QTRY_VERIFY(!topMessage().isEmpty());
        QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    } else {
        QCOMPARE(m_saver->calls.last().suggestedName, QStringLiteral("فاکتور علی.pdf"));
    }
    QVERIFY(!m_form->isBuilding());
    QVERIFY(waitForOverlayClosed());

    // The document is asked for with what the sheet and the page hold.
    QList<InvoicePdfRequest> requests;
    recordInvoicePdfRequests(requests);
    // The first press may or may not have reached the saver, so the next check counts from here.
    const qsizetype saved = m_saver->calls.size();
    m_app->click(m_app->find(QStringLiteral("shareInvoice")));
    QTRY_COMPARE(requests.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_saver->calls.size(), saved + 1, 2000);
    QCOMPARE(requests.at(0).fileId, stored.id);
    QVERIFY(requests.at(0).includeCard);
    QVERIFY(requests.at(0).includeBalance);
    QCOMPARE(requests.at(0).note.value_or(QString()), QStringLiteral("از خرید شما سپاسگزاریم"));
    QCOMPARE(requests.at(0).type, BookTransActionType::outcome);
    QCOMPARE(requests.at(0).party.id, m_party.id);
    QCOMPARE(requests.at(0).dateText, formatJalaliDate(m_form->date()));
    // One line only: the removed tea must not reach the document.
    QCOMPARE(requests.at(0).lines.size(), 1);
    QCOMPARE(requests.at(0).lines.at(0).commodity.name, QStringLiteral("برنج"));
    QCOMPARE(m_saver->calls.last().file, *invoicePdfPath(stored.id));
    QCOMPARE(m_saver->calls.last().suggestedName, QStringLiteral("فاکتور علی.pdf"));
    QVERIFY(waitForOverlayClosed());

    // A failed build shows its message and leaves the sheet usable.
    setInvoicePdfBuilder([](InvoicePdfRequest) -> QCoro::Task<InvoicePdfResult> {
        co_return std::unexpected(QStringLiteral("ساخت فاکتور ممکن نشد"));
    });
    m_app->click(m_app->find(QStringLiteral("shareInvoice")));
    QTRY_COMPARE(topMessage(), QStringLiteral("ساخت فاکتور ممکن نشد"));
    QVERIFY(!m_form->isSharing());
    QVERIFY(m_app->find(QStringLiteral("shareInvoice"))->isEnabled());
    QVERIFY(waitForOverlayClosed());

    // Leaving by the sheet's back button goes straight home, not back to the invoice, and this is
    // the moment the created signal is sent.
    m_app->click(m_app->find(QStringLiteral("shareBack")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.at(0).at(0).value<BookTransaction>().id, stored.id);

    // One entry, as the page sent it.
    const QList<BookTransaction> entries = partyEntries();
    QCOMPARE(entries.size(), before + 1);
    QCOMPARE(stored.cost, 1800);
    QCOMPARE(stored.ioType, BookTransActionType::outcome);
    QCOMPARE(stored.description.value_or(QString()), QStringLiteral("تحویل فوری"));
    QCOMPARE(stored.commodities.size(), 1);
    QCOMPARE(stored.commodities.at(0).amount, 1.5);
    // The line keeps 120 Toman while the cost above is in Rial: 1.5 x 120 x 10 = 1,800.
    QCOMPARE(stored.commodities.at(0).price, 120);
    // One call already changes the busy state twice, on and off again.
    QVERIFY(busy.size() >= 2);
}

// The mirror of the sale: a purchase raises the debt and the stock, and the page is left from the
// success dialog without opening the share sheet.
void NewInvoiceScreenTest::purchaseReturnsFromTheSuccessDialog()
{
    QQuickItem *screen = openScreen(BookTransActionType::income);
    QVERIFY(screen);
    QCOMPARE(m_app->find(QStringLiteral("appBarTitle"))->property("text").toString(),
        QStringLiteral("خرید از  (") + isolatedUserText(QStringLiteral("علی")) + QLatin1Char(')'));
    QMetaMethod createdSignal;
    for (int i = 0; i < screen->metaObject()->methodCount(); ++i) {
        if (screen->metaObject()->method(i).name() == "transactionCreated")
            createdSignal = screen->metaObject()->method(i);
    }
    QSignalSpy created(screen, createdSignal);
    const int before = int(partyEntries().size());

    // A purchase of a commodity without a buy price starts at zero.
    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    m_app->click(shown(QStringLiteral("commodity_چای")));
    QCOMPARE(shown(QStringLiteral("linePrice"))->property("text").toString(), QStringLiteral("۰"));
    // Escape abandons the line dialog: no line is made, and the tea can still be picked right
    // after.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(hidden(QStringLiteral("linePrice")));
    QVERIFY(!m_app->find(QStringLiteral("invoiceLine_چای")));
    pickAndAdd(QStringLiteral("چای"), QStringLiteral("3"), QStringLiteral("5,505"));
    QCOMPARE(
        m_app->find(QStringLiteral("invoiceTotal"))->property("text").toString(), QStringLiteral("۱۶,۵۰۰"));

    // A picked date keeps the page's hour and minute.
    const QTime time = m_form->date().time();
    m_app->click(m_app->find(QStringLiteral("changeDate")));
    m_app->click(shown(QStringLiteral("sheetConfirm")));
    // The day sheet is confirmed unchanged. The expected time has zero seconds, so a page opened
    // at 14:35:20 must read 14:35:00 afterwards.
    QTRY_COMPARE(m_form->date().time(), QTime(time.hour(), time.minute()));

    QTRY_VERIFY(storeBook()
        && std::ranges::any_of(storeBook()->parties, [this](const auto &p) { return p->id == m_party.id; }));
    const qint64 debt = storeBook()->debtSum;
    const double tea = storeStock(QStringLiteral("چای"));
    m_app->click(m_app->find(QStringLiteral("storeInvoice")));
    QQuickItem *savedText = shown(QStringLiteral("invoiceSavedText"));
    QCOMPARE(savedText->property("text").toString(), QStringLiteral("خرید کالا با موفقیت ثبت شد"));
    m_app->click(m_app->find(QStringLiteral("alertAction_بازگشت")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(created.size(), 1);
    // Taken from the signal's argument, so what the page hands on is checked along with what was
    // stored.
    const auto entry = created.at(0).at(0).value<BookTransaction>();
    QCOMPARE(entry.ioType, BookTransActionType::income);
    // 3 x 550 Toman (the typed Rial price 5,505 loses its last digit).
    QCOMPARE(entry.cost, 16500);
    QCOMPARE(partyEntries().size(), before + 1);
    QCOMPARE(storeCopies(entry.id), 1);
    QCOMPARE(storeBook()->debtSum, debt + 16500);
    QCOMPARE(storeStock(QStringLiteral("چای")), tea + 3);
}

void NewInvoiceScreenTest::priceTakesDigitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("total"); // of one unit, in this Rial book; empty: refused

    // Kept are ۸, 5 and four zeros, which make 850,000. The last digit is a zero, so the step to
    // Toman and back loses nothing and the total equals the price shown.
    QTest::newRow("letters and a minus sign are dropped")
        << QStringLiteral("-۸a5b0000") << QStringLiteral("۸۵۰,۰۰۰") << QStringLiteral("۸۵۰,۰۰۰");
    // A price drops a point as it is typed (traders write ۱۲.۵۰۰ for
    // twelve thousand five hundred): the line is priced as shown.
    QTest::newRow("Persian and ASCII digits, a point joins them")
        << QStringLiteral("12۳4.5") << QStringLiteral("۱۲,۳۴۵") << QStringLiteral("۱۲,۳۴۰");
}

// Checks two things per row: the text the field shows after typing, and the total of a single
// unit, which comes from the price as the line keeps it.
void NewInvoiceScreenTest::priceTakesDigitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, total);
    QVERIFY(openScreen(BookTransActionType::outcome));
    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    // The fetched column is also called shown and hides the member function, so the calls here go
    // through this.
    m_app->click(this->shown(QStringLiteral("commodity_برنج")));
    m_app->type(this->shown(QStringLiteral("lineQuantity")), QStringLiteral("1"));
    QQuickItem *price = m_app->find(QStringLiteral("linePrice"));
    // Selects the price filled in by the dialog, so the first typed character replaces it.
    QMetaObject::invokeMethod(price, "selectAll");
    m_app->type(price, typed);
    QCOMPARE(price->property("text").toString(), shown);
    grab(QStringLiteral("invoice-price-digits-only"));
    m_app->click(m_app->find(QStringLiteral("addLine")));
    if (total.isEmpty()) {
        QTRY_COMPARE(topMessage(), QStringLiteral("قیمت معتبری وارد کنید"));
        QVERIFY(this->shown(QStringLiteral("linePrice")));
        QVERIFY(!m_app->find(QStringLiteral("invoiceLine_برنج")));
        return;
    }
    QTRY_VERIFY(m_app->find(QStringLiteral("invoiceLine_برنج")));
    // In the second row the field shows 12,345 Rial, the line keeps 1,234 Toman, and one unit
    // comes to 12,340.
    QCOMPARE(m_app->find(QStringLiteral("invoiceTotal"))->property("text").toString(), total);
}

// Makes a commodity in the middle of an invoice and follows it back. The form found by openScreen
// is used again afterwards, so the invoice has to stay alive under the new-commodity screen.
void NewInvoiceScreenTest::aNewCommodityFromThePickerComesFirst()
{
    QVERIFY(openScreen(BookTransActionType::income));
    createFromPicker(QStringLiteral("عسل"), QStringLiteral("شیشه"));

    // Back on the invoice, with the line not yet begun; the store has the
    // commodity once.
    QCOMPARE(topMessage(), QStringLiteral("ثبت کالا با موفقیت انجام شد"));
    QCOMPARE(storeStock(QStringLiteral("عسل")), 0.0);
    const auto user = SignedInUser::registered()->user();
    // Counts by name, since a commodity added both on creation and by a later refresh would appear
    // twice.
    QCOMPARE(std::ranges::count_if(user->warehouse->commodities,
                 [](const auto &commodity) { return commodity->name == QStringLiteral("عسل"); }),
        1);
    QCOMPARE(m_form->lines()->rowCount(), 0);

    // The picker shows it first, and it makes a line like any other.
    TopMessageCenter::instance().dismiss();
    QTRY_VERIFY(m_app->topMessageInPlace());
    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    QQuickItem *list = shown(QStringLiteral("pickerList"));
    QVERIFY(list);
    // The two seeded commodities and the new one. The next test adds another, so this number
    // depends on running before it.
    QTRY_COMPARE(list->property("count").toInt(), 3);
    QQuickItem *first = AppWindowHarness::findUnder(list, QStringLiteral("commodity_عسل"));
    QVERIFY(first);
    const QQuickItem *rice = AppWindowHarness::findUnder(list, QStringLiteral("commodity_برنج"));
    QVERIFY(rice);
    // Both rows are placed in the same list, so the smaller y is the upper row.
    QVERIFY(first->y() < rice->y());
    grab(QStringLiteral("invoice-picker-new-commodity"));
    // A purchase starts at the buy price, which it has none of yet.
    m_app->click(first);
    m_app->type(shown(QStringLiteral("lineQuantity")), QStringLiteral("2"));
    QQuickItem *price = m_app->find(QStringLiteral("linePrice"));
    QCOMPARE(price->property("text").toString(), QStringLiteral("۰"));
    price->setProperty("text", QString());
    m_app->type(price, QStringLiteral("2000"));
    m_app->click(m_app->find(QStringLiteral("addLine")));
    QTRY_VERIFY(m_app->find(QStringLiteral("invoiceLine_عسل")));
    QCOMPARE(
        m_app->find(QStringLiteral("invoiceTotal"))->property("text").toString(), QStringLiteral("۴,۰۰۰"));
}

// A unit that opens with "<" and a Latin letter: the picker's row and the
// invoice's line read from the right, the quantity first, then the unit as
// typed.
void NewInvoiceScreenTest::aLatinUnitReadsAfterItsQuantity()
{
    QVERIFY(openScreen(BookTransActionType::income));
    createFromPicker(QStringLiteral("آرد"), QStringLiteral("<kg"));
    TopMessageCenter::instance().dismiss();
    QTRY_VERIFY(m_app->topMessageInPlace());

    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    QQuickItem *list = shown(QStringLiteral("pickerList"));
    QVERIFY(list);
    QQuickItem *flour = nullptr;
    // The search is repeated until the row exists, and the assignment inside the check keeps the
    // row for the steps below.
    QTRY_VERIFY((flour = AppWindowHarness::findUnder(list, QStringLiteral("commodity_آرد"))));
    // The expected text is written as drawn from left to right. The quantity ۰ stands at the right
    // end, where a right-to-left reader begins, and the unit keeps its "<" in front of "kg".
    QCOMPARE(drawnOrder(AppWindowHarness::findUnder(flour, QStringLiteral("commodityStock"))),
        QStringLiteral("<kg ۰"));
    grab(QStringLiteral("invoice-picker-latin-unit"));
    m_app->click(flour);
    m_app->type(shown(QStringLiteral("lineQuantity")), QStringLiteral("12.5"));
    QQuickItem *price = m_app->find(QStringLiteral("linePrice"));
    price->setProperty("text", QString());
    m_app->type(price, QStringLiteral("2000"));
    m_app->click(m_app->find(QStringLiteral("addLine")));
    QQuickItem *line = nullptr;
    QTRY_VERIFY((line = m_app->find(QStringLiteral("invoiceLine_آرد"))));
    // The brackets of a right-to-left text change places: the one typed
    // first stands on the right.
    QCOMPARE(drawnOrder(AppWindowHarness::findUnder(line, QStringLiteral("lineQuantityText"))),
        QStringLiteral(")<kg ۱۲.۵("));
    // The line appears while the dialog may still be closing, so the picture waits for the page to
    // be clear.
    QTRY_VERIFY(hidden(QStringLiteral("lineQuantity")));
    grab(QStringLiteral("invoice-line-latin-unit"));
}

// Return and the keypad's Enter are different key codes in Qt, so each gets a row, and the two
// rows also cover both fields of the dialog.
void NewInvoiceScreenTest::theLineDialogTakesEnter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("Return in the quantity") << QStringLiteral("lineQuantity") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the price") << QStringLiteral("linePrice") << int(Qt::Key_Enter);
}

// Enter in the quantity dialog is "افزودن": refused with nothing typed,
// the line added and the dialog closed once the quantity is there.
void NewInvoiceScreenTest::theLineDialogTakesEnter()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QVERIFY(openScreen(BookTransActionType::outcome));
    m_app->click(m_app->find(QStringLiteral("addCommodity")));
    m_app->click(shown(QStringLiteral("commodity_برنج")));
    QQuickItem *quantity = shown(QStringLiteral("lineQuantity"));
    QVERIFY(quantity);
    // No click is made first: the dialog itself has to put the focus in the quantity, or the key
    // press would not reach it.
    QTRY_VERIFY(quantity->hasActiveFocus());
    QTest::keyClick(m_app->window(), Qt::Key(key));
    QTRY_COMPARE(topMessage(), QStringLiteral("مقدار را وارد کنید"));
    QVERIFY(quantity->isVisible());
    m_app->type(quantity, QStringLiteral("3"));
    // The first press was always in the quantity. For the price row the focus moves now, so the
    // press that adds the line comes from the field under test.
    if (field != QLatin1String("lineQuantity"))
        m_app->click(m_app->find(field));
    QTRY_VERIFY(m_app->find(field)->hasActiveFocus());
    QTest::keyClick(m_app->window(), Qt::Key(key));
    QTRY_VERIFY(m_app->find(QStringLiteral("invoiceLine_برنج")));
    QTRY_VERIFY(hidden(QStringLiteral("lineQuantity")));
    // 3 x 1,200 Rial, the price the dialog filled in, which the price row leaves untouched.
    QCOMPARE(
        m_app->find(QStringLiteral("invoiceTotal"))->property("text").toString(), QStringLiteral("۳,۶۰۰"));
    QCOMPARE(m_form->lines()->rowCount(), 1);
}

// Supplies main(). The class with Q_OBJECT lives in this source file and not in a header, so its
// generated moc code has to be included below it.
QTEST_MAIN(NewInvoiceScreenTest)
#include "NewInvoiceScreenTest.moc"
