#include "AppWindowHarness.h"
#include "DrawnOrder.h"
#include "FakeContactPicker.h"
#include "ItemText.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "core/format/UserText.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/TopMessageCenter.h"
#include "ledger/parties/PartyContactPicker.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

QQuickItem *findIn(QQuickItem *item, const QString &objectName)
{
    return AppWindowHarness::findUnder(item, objectName);
}

} // namespace

// The parties page in the app's window, driven by input against the
// reference service: the list and its rows, search, the sort sheet and the
// chips, the status card, the new-party sheet, the party page and the
// request for a book first (the home shows its dialog: HomeScreenTest).
namespace {
// A row's title: the word for the party's standing, two blanks, the name.
QString partyTitle(const QString &word, const QString &name)
{
    return word + QStringLiteral("  ") + isolatedUserText(name);
}
} // namespace

class PartiesPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void listSearchSortAndChips();
    void statusCardFollowsPeriodAndSwitch();
    void newPartySheetCreatesAParty();
    void contactButtonFillsTheFieldsOrSaysThereIsNoPicker();
    void tappingAPartyOpensItsPage();
    void aPartyDeletedOnItsPageLeavesTheStoreOnce();
    void aNameWithMarkupReadsAsTyped();
    void namesKeepTheirOwnDirection();
    void withoutABookTheBookFirstDialogShows();

private:
    void createEntry(const QString &partyId, BookTransActionType direction, qint64 amount);
    void useActiveBook(const QString &bookId);
    // Puts the page on the app's navigator and waits for its list.
    QQuickItem *openPage(int rows);
    QQuickItem *row(const QString &partyId) const { return m_app->find(QStringLiteral("party-") + partyId); }
    QStringList shownRows() const;
    void shoot(const QString &name) const;

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<AppWindowHarness> m_app;
    QString m_bookId;
    QString m_ali;
    QString m_bahram;
    QString m_pouya;
};

void PartiesPageTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .name = QStringLiteral("ترانه"),
        .books = { { QStringLiteral("بازار"), BookCurrency::toman } },
        .parties = { { QStringLiteral("علی"), QStringLiteral("09121111111") }, { QStringLiteral("بهرام") },
            { QStringLiteral("پویا"), QStringLiteral("09350000000") } } }));
    m_bookId = m_world.bookId();
    m_ali = m_world.partyIds().at(0);
    m_bahram = m_world.partyIds().at(1);
    m_pouya = m_world.partyIds().at(2);
    // Amounts are typed in Toman in this book: علی gave 30,000 Rial (the
    // user owes him 3,000 Toman); بهرام took 5,000 Rial (he owes 500 Toman).
    createEntry(m_ali, BookTransActionType::income, 3000);
    createEntry(m_bahram, BookTransActionType::outcome, 500);
}

void PartiesPageTest::init()
{
    useActiveBook(m_bookId);
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    // The start's own moves over: a page pushed on the splash would go with it.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
}

void PartiesPageTest::cleanup()
{
    m_app.reset();
}

void PartiesPageTest::createEntry(const QString &partyId, BookTransActionType direction, qint64 amount)
{
    BookTransactionInput input;
    input.partyId = partyId;
    input.amount = amount;
    input.dateText = WireDate::write(QDateTime::currentDateTime());
    input.ioType = toWire(direction);
    QVERIFY(QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input)));
}

void PartiesPageTest::useActiveBook(const QString &bookId)
{
    locate<PreferencesStore>()->saveActiveBookId(bookId);
    QVERIFY(m_world.readUser());
}

QQuickItem *PartiesPageTest::openPage(int rows)
{
    m_app->evaluate(QStringLiteral("Routes.navigator.push(\"qrc:/Nilar/ledger/parties/PartiesPage.qml\")"));
    if (!QTest::qWaitFor([this] { return m_app->settledScreenName() == QLatin1String("PartiesPage"); }, 5000))
        return nullptr;
    auto *list = m_app->find(QStringLiteral("partyList"));
    if (!QTest::qWaitFor([&] { return list && list->property("count").toInt() == rows; }, 10000))
        return nullptr;
    return m_app->currentScreen();
}

QStringList PartiesPageTest::shownRows() const
{
    QStringList names;
    auto *list = m_app->find(QStringLiteral("partyList"));
    if (!shown(list))
        return names;
    const int count = list->property("count").toInt();
    for (const QString &id : { m_ali, m_bahram, m_pouya }) {
        auto *item = row(id);
        if (shown(item))
            names << QStringLiteral("%1@%2")
                         .arg(textOf(findIn(item, QStringLiteral("partyTitle"))))
                         .arg(item->y());
    }
    // Ordered by the rows' places, top first.
    std::ranges::sort(names, {}, [](const QString &n) { return n.section(QLatin1Char('@'), 1).toDouble(); });
    for (QString &n : names)
        n = n.section(QLatin1Char('@'), 0, 0);
    return names.size() == count ? names : QStringList { QStringLiteral("count %1").arg(count) };
}

void PartiesPageTest::shoot(const QString &name) const
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/%1.png").arg(name)));
}

void PartiesPageTest::listSearchSortAndChips()
{
    QVERIFY(openPage(3));
    const QStringList latestFirst = shownRows();
    QCOMPARE(latestFirst.size(), 3);
    // What each row says, in the Toman book's figures.
    auto *ali = row(m_ali);
    QVERIFY(ali);
    QCOMPARE(textOf(findIn(ali, QStringLiteral("partyTitle"))),
        partyTitle(QStringLiteral("به"), QStringLiteral("علی")));
    QCOMPARE(textOf(findIn(ali, QStringLiteral("partyStatus"))), QStringLiteral("بدهکار هستید"));
    QCOMPARE(textOf(findIn(ali, QStringLiteral("partyAmount"))), QStringLiteral("۳,۰۰۰ تومان"));
    QCOMPARE(textOf(findIn(row(m_bahram), QStringLiteral("partyTitle"))),
        partyTitle(QStringLiteral("از"), QStringLiteral("بهرام")));
    QCOMPARE(textOf(findIn(row(m_bahram), QStringLiteral("partyStatus"))), QStringLiteral("طلبکار هستید"));
    QCOMPARE(textOf(findIn(row(m_bahram), QStringLiteral("partyAmount"))), QStringLiteral("۵۰۰ تومان"));
    QCOMPARE(textOf(findIn(row(m_pouya), QStringLiteral("partyStatus"))), QStringLiteral("تسویه هستید"));
    QCOMPARE(textOf(findIn(row(m_pouya), QStringLiteral("partyAmount"))), QStringLiteral("۰ تومان"));
    // Owed by the user in green, owed to the user in red, settled in grey.
    const auto colourOf = [](QQuickItem *item) { return item->property("color").value<QColor>(); };
    QCOMPARE(colourOf(findIn(ali, QStringLiteral("partyAmount"))), QColor(0x00, 0x7F, 0x5F));
    QCOMPARE(colourOf(findIn(row(m_bahram), QStringLiteral("partyAmount"))), QColor(0xD7, 0x00, 0x40));
    QCOMPARE(colourOf(findIn(row(m_pouya), QStringLiteral("partyAmount"))), QColor(0x9E, 0x9E, 0x9E));
    shoot(QStringLiteral("parties-list"));

    // A search in Persian digits finds the stored phone; clearing shows all.
    auto *search = m_app->find(QStringLiteral("partySearchField"));
    m_app->type(search, QStringLiteral("۰۹۱۲"));
    QTRY_COMPARE(shownRows(), QStringList { partyTitle(QStringLiteral("به"), QStringLiteral("علی")) });
    QVERIFY(shown(m_app->find(QStringLiteral("clearSearch"))));
    // At the end of the Persian line (the left), in the room the text
    // leaves it, never over the text.
    const QQuickItem *clear = m_app->find(QStringLiteral("clearSearch"));
    QVERIFY(clear->x() + clear->width() <= search->property("leftPadding").toReal());
    m_app->click(m_app->find(QStringLiteral("clearSearch")));
    QTRY_COMPARE(shownRows().size(), 3);
    QCOMPARE(textOf(search), QString());
    m_app->type(search, QStringLiteral("ژ"));
    QTRY_COMPARE(textOf(m_app->find(QStringLiteral("partiesMessage"))), QStringLiteral("موردی یافت نشد"));
    QVERIFY(!shown(m_app->find(QStringLiteral("searchingPicture"))));
    m_app->click(m_app->find(QStringLiteral("clearSearch")));
    QTRY_COMPARE(shownRows().size(), 3);

    // The sort sheet: Escape sends nothing; "تایید" sends the choices.
    m_app->click(m_app->find(QStringLiteral("sortKey")));
    // A popup is known by an item of its own; a press during its entrance
    // lands beside it.
    auto *sheet = m_app->waitForShown(QStringLiteral("sortConfirm"));
    QVERIFY(sheet);
    m_app->click(m_app->find(QStringLiteral("sortHighestCost")));
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(!sheet->isVisible());
    QVERIFY(!shown(m_app->find(QStringLiteral("removeSort"))));

    m_app->click(m_app->find(QStringLiteral("sortKey")));
    QCOMPARE(m_app->waitForShown(QStringLiteral("sortConfirm")), sheet);
    // The copies start from the last sort again.
    QVERIFY(m_app->find(QStringLiteral("sortNewest"))->property("checked").toBool());
    m_app->click(m_app->find(QStringLiteral("sortHighestCost")));
    m_app->click(m_app->find(QStringLiteral("showCreditors")));
    m_app->click(m_app->find(QStringLiteral("showDebtors")));
    m_app->click(m_app->find(QStringLiteral("showSettled")));
    m_app->click(m_app->find(QStringLiteral("showSettled")));
    QVERIFY(m_app->find(QStringLiteral("showCreditors"))->property("checked").toBool());
    QVERIFY(!m_app->find(QStringLiteral("showSettled"))->property("checked").toBool());
    shoot(QStringLiteral("parties-sort-sheet"));
    m_app->click(m_app->find(QStringLiteral("sortConfirm")));
    QTRY_COMPARE(shownRows(),
        (QStringList { partyTitle(QStringLiteral("به"), QStringLiteral("علی")),
            partyTitle(QStringLiteral("از"), QStringLiteral("بهرام")) }));
    QTRY_VERIFY(shown(m_app->find(QStringLiteral("removeSort"))));
    QCOMPARE(textOf(m_app->find(QStringLiteral("removeSort"))), QStringLiteral("بیشترین مبلغ"));
    QVERIFY(shown(m_app->find(QStringLiteral("removeDebtors"))));
    QVERIFY(shown(m_app->find(QStringLiteral("removeCreditors"))));
    QVERIFY(!shown(m_app->find(QStringLiteral("removeSettled"))));
    shoot(QStringLiteral("parties-chips"));

    // Removing chips sorts again without them, down to no chip at all.
    m_app->click(m_app->find(QStringLiteral("removeCreditors")));
    QTRY_COMPARE(shownRows(), QStringList { partyTitle(QStringLiteral("از"), QStringLiteral("بهرام")) });
    m_app->click(m_app->find(QStringLiteral("removeDebtors")));
    QTRY_COMPARE(shownRows(),
        (QStringList { partyTitle(QStringLiteral("به"), QStringLiteral("علی")),
            partyTitle(QStringLiteral("از"), QStringLiteral("بهرام")),
            partyTitle(QStringLiteral("با"), QStringLiteral("پویا")) }));
    // Another order of the same parties: the rows are the same items, each
    // showing its party at its new place.
    const QSet<QQuickItem *> sortedItems { row(m_ali), row(m_bahram), row(m_pouya) };
    QVERIFY(!sortedItems.contains(nullptr));
    m_app->click(m_app->find(QStringLiteral("removeSort")));
    QTRY_VERIFY(!shown(m_app->find(QStringLiteral("removeSort"))));
    QVERIFY(shown(m_app->find(QStringLiteral("partyList"))));
    QTRY_COMPARE(shownRows(), latestFirst);
    QCOMPARE((QSet<QQuickItem *> { row(m_ali), row(m_bahram), row(m_pouya) }), sortedItems);
}

void PartiesPageTest::statusCardFollowsPeriodAndSwitch()
{
    QVERIFY(openPage(3));
    // The book's sums: income 30,000, outcome 5,000 Rial; a Toman book
    // shows tenths.
    QTRY_COMPARE(textOf(m_app->find(QStringLiteral("statusNet"))), QStringLiteral("۲,۵۰۰"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("statusText"))), QStringLiteral("بدهکار هستید"));
    // The user owes: green, as a party the user owes is.
    QCOMPARE(m_app->find(QStringLiteral("statusText"))->property("color").value<QColor>(),
        QColor(0x00, 0x7F, 0x5F));
    QVERIFY(m_app->find(QStringLiteral("periodTotal"))->property("checked").toBool());

    m_app->click(m_app->find(QStringLiteral("periodToday")));
    QTRY_VERIFY(m_app->find(QStringLiteral("periodToday"))->property("checked").toBool());
    QVERIFY(!m_app->find(QStringLiteral("periodTotal"))->property("checked").toBool());
    QTRY_COMPARE(textOf(m_app->find(QStringLiteral("statusNet"))), QStringLiteral("۲,۵۰۰"));
    m_app->click(m_app->find(QStringLiteral("periodThisMonth")));
    QTRY_VERIFY(m_app->find(QStringLiteral("periodThisMonth"))->property("checked").toBool());

    m_app->click(m_app->find(QStringLiteral("seprateStatusKey")));
    QTRY_VERIFY(shown(m_app->find(QStringLiteral("claimLine"))));
    QCOMPARE(textOf(m_app->find(QStringLiteral("claimLine"))), QStringLiteral("۵۰۰ تومان"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("debtLine"))), QStringLiteral("۳,۰۰۰ تومان"));
    QVERIFY(!shown(m_app->find(QStringLiteral("statusNet"))));
    shoot(QStringLiteral("parties-separate-sums"));

    m_app->click(m_app->find(QStringLiteral("seprateStatusKey")));
    QTRY_VERIFY(shown(m_app->find(QStringLiteral("statusNet"))));
    QVERIFY(!shown(m_app->find(QStringLiteral("claimLine"))));
}

void PartiesPageTest::newPartySheetCreatesAParty()
{
    QVERIFY(openPage(3));
    m_app->click(m_app->find(QStringLiteral("newPartyButton")));
    auto *sheet = m_app->find(QStringLiteral("partyNameField"));
    QTRY_VERIFY(shown(sheet));
    auto *name = m_app->find(QStringLiteral("partyNameField"));
    auto *phone = m_app->find(QStringLiteral("partyPhoneField"));
    QTRY_VERIFY(name->hasActiveFocus());

    // An empty name is refused with a top message; the sheet stays.
    m_app->click(m_app->find(QStringLiteral("createPartyButton")));
    QTRY_COMPARE(TopMessageCenter::instance().text(), QStringLiteral("نام طرف حساب را وارد کنید"));
    QVERIFY(sheet->isVisible());

    m_app->type(name, QStringLiteral("سارا"));
    m_app->type(phone, QStringLiteral("09351234567"));
    QCOMPARE(textOf(phone), QStringLiteral("۰۹۳۵۱۲۳۴۵۶۷"));
    shoot(QStringLiteral("parties-new-party-sheet"));
    QCOMPARE(m_app->floatingLabelFault(), QString());

    m_app->click(m_app->find(QStringLiteral("createPartyButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"), 10000);
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("طرف حساب با موفقیت ساخته شد"));
    QTRY_VERIFY(!sheet->isVisible());
    auto *screen = m_app->currentScreen();
    QVERIFY(screen->property("askOpeningBalance").toBool());
    const auto party = screen->property("party").value<AccountParty>();
    QCOMPARE(party.name, QStringLiteral("سارا"));
    QCOMPARE(party.phoneNumber, QStringLiteral("09351234567"));
    // The new party is first in the active book, once.
    const auto user = SignedInUser::registered()->user();
    QCOMPARE(user->activeBook->parties.constFirst()->id, party.id);
    QCOMPARE(user->activeBook->parties.size(), 4);
    m_app->evaluate(QStringLiteral("Routes.navigator.pop()"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartiesPage"));
    QTRY_COMPARE(m_app->find(QStringLiteral("partyList"))->property("count").toInt(), 4);
    // Gone again for the next tests, which read the user afresh.
    QVERIFY(QCoro::waitFor(locate<ApiHttpClient>()->del(
        QStringLiteral("accountParty"), { { QStringLiteral("id"), party.id } }, {})));

    // The sheet opens empty again.
    m_app->click(m_app->find(QStringLiteral("newPartyButton")));
    QTRY_VERIFY(sheet->isVisible());
    QCOMPARE(textOf(name), QString());
    QCOMPARE(textOf(phone), QString());
    // Tapping above the sheet closes it.
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(!sheet->isVisible());
}

void PartiesPageTest::contactButtonFillsTheFieldsOrSaysThereIsNoPicker()
{
    QVERIFY(openPage(3));
    m_app->click(m_app->find(QStringLiteral("newPartyButton")));
    auto *name = m_app->find(QStringLiteral("partyNameField"));
    auto *phone = m_app->find(QStringLiteral("partyPhoneField"));
    QTRY_VERIFY(name->hasActiveFocus());
    m_app->type(name, QStringLiteral("سارا"));

    // This host has no contact picker: the button says so, and the typed
    // name stays.
    QVERIFY(!platformPlugin<ContactPicker>());
    const int serial = TopMessageCenter::instance().serial();
    m_app->click(m_app->find(QStringLiteral("contactButton")));
    QTRY_VERIFY(TopMessageCenter::instance().serial() != serial);
    QCOMPARE(TopMessageCenter::instance().text(),
        QStringLiteral("انتخاب مخاطب در این دستگاه امکان\u200Cپذیر نیست"));
    QCOMPARE(TopMessageCenter::instance().kind(), Enums::MySnackbarType::info);
    QCOMPARE(textOf(name), QStringLiteral("سارا"));
    QTRY_VERIFY(m_app->topMessageInPlace());
    shoot(QStringLiteral("parties-no-contact-picker"));

    // With a picker the contact fills both fields, and nothing is said.
    const auto picker = std::make_shared<FakeContactPicker>();
    picker->contact = ContactPicker::Contact { QStringLiteral("رضا"), QStringLiteral("+98 912-345 (6789)") };
    PlatformPlugins::instance().registerPlugin<ContactPicker>(QStringLiteral("contacts"), picker);
    TopMessageCenter::instance().dismiss();
    const int before = TopMessageCenter::instance().serial();
    m_app->click(m_app->find(QStringLiteral("contactButton")));
    QTRY_COMPARE(textOf(name), QStringLiteral("رضا"));
    QCOMPARE(textOf(phone), QStringLiteral("۰۹۱۲۳۴۵۶۷۸۹"));
    QCOMPARE(picker->picks, 1);
    // A cancelled pick empties both.
    picker->contact.reset();
    m_app->click(m_app->find(QStringLiteral("contactButton")));
    QTRY_COMPARE(textOf(name), QString());
    QCOMPARE(textOf(phone), QString());
    QCOMPARE(picker->picks, 2);
    QCOMPARE(TopMessageCenter::instance().serial(), before);
    PlatformPlugins::instance().reset();
}

void PartiesPageTest::tappingAPartyOpensItsPage()
{
    QVERIFY(openPage(3));
    m_app->click(row(m_bahram));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));
    auto *screen = m_app->currentScreen();
    QVERIFY(!screen->property("askOpeningBalance").toBool());
    QCOMPARE(screen->property("party").value<AccountParty>().id, m_bahram);
}

// Deleted on its page, opened from this page: the party and its entries
// leave the store once, and the book's sums lose the party's entries.
void PartiesPageTest::aPartyDeletedOnItsPageLeavesTheStoreOnce()
{
    const QString doomed = m_world.addParty(QStringLiteral("کاوه")).id;
    createEntry(doomed, BookTransActionType::income, 700);
    createEntry(doomed, BookTransActionType::outcome, 200);
    useActiveBook(m_bookId);
    QVERIFY(openPage(4));
    const auto user = SignedInUser::registered()->user();
    const auto entriesOf = [&user](const QString &partyId) {
        return std::ranges::count_if(
            user->activeBook->transactions, [&partyId](const auto &e) { return e->accountParty == partyId; });
    };
    // The page loads the book's entries into the store after its parties.
    QTRY_COMPARE(entriesOf(doomed), 2);
    const qint64 debt = user->activeBook->debtSum;
    const qint64 claim = user->activeBook->claimSum;
    StateRecorder store(*locate<UserDataController>());

    m_app->click(row(doomed));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));
    // The page's first loads cover it, and a message of an earlier flow may
    // still lie over its app bar: a tap on either would be lost.
    QTRY_VERIFY(!m_app->currentScreen()->property("anyBusy").toBool());
    QVERIFY(m_app->clearTopMessage());
    m_app->click(m_app->find(QStringLiteral("deleteParty")));
    QTRY_VERIFY(shown(m_app->find(QStringLiteral("alertAction_بله"))));
    m_app->click(m_app->find(QStringLiteral("alertAction_بله")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("PartiesPage"), 10000);
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("طرف حساب با موفقیت حذف شد"));

    QCOMPARE(std::ranges::count(store.kinds(), stateKind<AccountPartyDeletedApplied>()), 1);
    QVERIFY(std::ranges::none_of(user->activeBook->parties, [&](const auto &p) { return p->id == doomed; }));
    QCOMPARE(entriesOf(doomed), 0);
    // In a Toman book 700 and 200 were sent as 7,000 and 2,000 Rial.
    QCOMPARE(user->activeBook->debtSum, debt - 7000);
    QCOMPARE(user->activeBook->claimSum, claim - 2000);
    QTRY_COMPARE(m_app->find(QStringLiteral("partyList"))->property("count").toInt(), 3);
    QTRY_VERIFY(!row(doomed));
}

// A name that looks like markup, in a book of its own: the list and the
// party's page draw it as typed, no part of it read as a tag or an entity.
void PartiesPageTest::aNameWithMarkupReadsAsTyped()
{
    const QString name = QStringLiteral("<b>علی</b> & <i>پسران</i>");
    const Book book = m_world.addBook(QStringLiteral("دفتر نشانه ها"), BookCurrency::rial);
    const AccountParty party = m_world.addParty(name, {}, book.id);
    m_app.reset();
    useActiveBook(book.id);
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    QVERIFY(openPage(1));
    QVERIFY(row(party.id));
    QCOMPARE(drawnTextsWith(row(party.id), QStringLiteral("علی")),
        QStringList { partyTitle(QStringLiteral("با"), name) });
    shoot(QStringLiteral("parties-markup-name"));

    m_app->click(row(party.id));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));
    const QStringList onPage = drawnTextsWith(m_app->currentScreen(), QStringLiteral("علی"));
    QVERIFY(!onPage.isEmpty());
    for (const QString &drawn : onPage)
        QVERIFY2(drawn.contains(name), qPrintable(drawn));
}

void PartiesPageTest::withoutABookTheBookFirstDialogShows()
{
    SignedInUser::registered()->setUser(std::make_shared<UserProfile>());
    locate<PreferencesStore>()->saveActiveBookId(QString());
    m_app->evaluate(QStringLiteral("Routes.navigator.push(\"qrc:/Nilar/ledger/parties/PartiesPage.qml\")"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartiesPage"));
    auto *page = m_app->currentScreen();
    QSignalSpy newBookPage(page, SIGNAL(newBookPageRequested()));
    QCOMPARE(textOf(m_app->find(QStringLiteral("statusNet"))), QStringLiteral("مبلغی ثبت نشده"));
    // Without a book there is nothing to fetch, and nothing failed.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(m_app->find(QStringLiteral("partiesMessage"))),
        QStringLiteral("هنوز هیچ طرف حسابی ثبت نشده"), 10000);

    // The page asks the home for the book-first dialog; no new-party sheet.
    m_app->click(m_app->find(QStringLiteral("newPartyButton")));
    QTRY_COMPARE(newBookPage.size(), 1);
    QVERIFY(!shown(m_app->find(QStringLiteral("partyNameField"))));
}

// Names that open with "<", a Latin letter or a digit, after the word of
// the party's standing: the row reads right to left, the word first, and
// each name keeps its own direction ("<" in front of a Latin name, unmoved).
void PartiesPageTest::namesKeepTheirOwnDirection()
{
    const Book book = m_world.addBook(QStringLiteral("دفتر لاتین"), BookCurrency::rial);
    const QStringList names { QStringLiteral("<Ahmad"), QStringLiteral("Ahmad Co"),
        QStringLiteral("1Ahmad") };
    QList<AccountParty> parties;
    for (const QString &name : names)
        parties << m_world.addParty(name, {}, book.id);
    m_app.reset();
    useActiveBook(book.id);
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    QVERIFY(openPage(int(names.size())));
    for (const AccountParty &party : parties) {
        QTRY_VERIFY(row(party.id));
        QCOMPARE(drawnOrder(findIn(row(party.id), QStringLiteral("partyTitle"))),
            party.name + QStringLiteral("  ") + leftToRight(QStringLiteral("با")));
    }
    shoot(QStringLiteral("parties-latin-names"));
}

QTEST_MAIN(PartiesPageTest)
#include "PartiesPageTest.moc"
