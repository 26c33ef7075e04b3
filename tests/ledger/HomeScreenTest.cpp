// The home screen in the app's own window, signed in through the login
// screen against the reference service and driven by input: the drawer and
// the bottom bar, the back action, the reload and sign-out.
#include "AppRegistryFixture.h"
#include "AppWindowHarness.h"
#include "FirstRunWalk.h"
#include "PartyPageOpening.h"
#include "RecordingUrlOpener.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/IncomingLinks.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/TopMessageCenter.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

// Drives the app's own window with clicks, typed text and key presses, then reads the outcome back
// through object names and evaluated QML expressions. The service, the test users and the
// recording opener live as long as the test object; the registry is rebuilt before each test
// function or data row, and signIn then makes a user and a window on top of it. Input returns
// before pages, popups and fetches have settled, so most steps wait with the QTRY macros before
// the next tap. The window depends on the registered services, so it has to be torn down before
// the registry.
const QString supportPhone = QStringLiteral("09990001122");
// The book signIn makes. The parties page shows it as the title, and the amounts page puts it in
// brackets after its own name, so a change here carries through to the expected titles in both
// data tables.
const QString bookName = QStringLiteral("دفتر فروش");

} // namespace

// The order of the members matters: m_world is built from m_service and so has to be declared
// after it. A test function that needs the app calls signIn first, since init prepares only the
// registry and leaves m_app empty.
class HomeScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void drawerItemsOpenTheirPages_data();
    void drawerItemsOpenTheirPages();
    void bottomBarItemsOpenTheirPages_data();
    void bottomBarItemsOpenTheirPages();
    void backReturnsFromTheNewBookPageOrAsksBeforeLeaving();
    void updateReloadsAndSaysSo();
    void anIncomingLinkReloads();
    void aNewBookLeadsToItsFirstParty();
    void aNewUserWithoutBooksStartsOnTheNewBookPage();
    void aUserWithoutABookReloadsAndSeesABookMadeElsewhere();
    void withoutABookANewPartyAsksForABookFirst();
    void signOutShowsTheLoginScreenNowAndAtTheNextStart();
    void rendersHomeDrawerAndExitQuestion();
    void theBackActionReachesTheHomeUnderALoadingOverlay();

private:
    // Signs a new user in through the login screen; with a book when asked.
    bool signIn(bool withBook);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString pageName() const;
    [[nodiscard]] int pageIndex() const;
    [[nodiscard]] bool barItemMarked(int position) const;
    void openDrawerItem(int position);
    void pressBack();
    [[nodiscard]] bool overlayShown() const;
    // The store's reload fetches the active book's parties through the
    // parties feature; until it is registered, through the same call here.

    ServiceFixture m_service;
    // Shared with the plugin registry, which gets the same object in initTestCase, so whatever the
    // app opens can be read here. It lasts for the whole run, which is why init empties its list.
    std::shared_ptr<RecordingUrlOpener> m_opener = std::make_shared<RecordingUrlOpener>();
    // Made anew by init for each test function and data row, so one test's preferences and session
    // do not reach the next.
    std::unique_ptr<AppRegistryFixture> m_registry;
    // Null until signIn has built it; the helpers below use it without a check, so they may be
    // called only after a successful signIn.
    std::unique_ptr<AppWindowHarness> m_app;
    // The users this test signs up: it signs each in through the login screen.
    SignedInWorld m_world { m_service };
};

void HomeScreenTest::initTestCase()
{
    // Set before the first window is loaded. The support row of the drawer test expects a message
    // address built from this same number, sms:09990001122.
    qputenv("NILAR_SUPPORT_PHONE", supportPhone.toUtf8());
    QVERIFY(m_service.start());
    PlatformPlugins::instance().registerPlugin<UrlOpener>(QStringLiteral("url opening"), m_opener);
}

// Runs before each test function and before each row of a data-driven one, and clears what
// outlives a single test: the shown message, the opened addresses and the registered services.
void HomeScreenTest::init()
{
    // The pattern matches a warning with at least one character. Qt Test forgets it when a test
    // function ends, so it has to be given again here and not once in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    // The message center is one object for the whole process. A message left by the test before
    // would satisfy a wait for isShown() at once, before the new one had come.
    TopMessageCenter::instance().dismiss();
    m_opener->opened.clear();
    m_registry = std::make_unique<AppRegistryFixture>(m_service.baseAddress().toString());
    QVERIFY(m_registry->registerAll());
    // signIn waits for the login screen as the first settled screen; with the intro still unseen
    // the start would not be the one it waits for.
    locate<PreferencesStore>()->markIntroSeen();
}

void HomeScreenTest::cleanup()
{
    // The window goes first, while the services its screens look up are still registered.
    m_app.reset();
    m_registry.reset();
}

// Makes the user on the service, then opens the window and fills in the login form as a person
// would. It answers with a bool because QVERIFY can only be used in a function that returns
// nothing; the first step that fails ends it, and the calling test checks the answer.
bool HomeScreenTest::signIn(bool withBook)
{
    // The plan starts with one book; for a user without books the list is emptied again below.
    SignedInWorld::Plan plan { .name = QStringLiteral("مریم احمدی"), .books = { { bookName } } };
    if (!withBook)
        plan.books.clear();
    // The account has to exist before the form is sent, and m_world keeps the phone and password
    // that are typed further down.
    if (!m_world.signUp(plan))
        return false;
    m_app = std::make_unique<AppWindowHarness>();
    if (!m_app->load())
        return false;
    if (!QTest::qWaitFor([this] { return m_app->settledScreenName() == QLatin1String("LoginScreen"); }))
        return false;
    m_app->type(m_app->find(QStringLiteral("phoneField")), m_world.phone());
    m_app->type(m_app->find(QStringLiteral("passwordField")), m_world.password());
    m_app->click(m_app->find(QStringLiteral("loginButton")));
    if (!QTest::qWaitFor([this] { return m_app->settledScreenName() == QLatin1String("HomeScreen"); }))
        return false;
    // The welcome message slides away over the app bar; taps wait for it.
    return m_app->clearTopMessage();
}

QString HomeScreenTest::title() const
{
    return m_app->find(QStringLiteral("appBarTitle"))->property("text").toString();
}

QString HomeScreenTest::pageName() const
{
    // The page area holds the current page in its "item" property, and the page's object name
    // tells which one it is. While there is no page the answer is an empty string, so a
    // QTRY_COMPARE can poll across a change of page.
    const auto *area = m_app->find(QStringLiteral("homePageArea"));
    const auto *page = area ? area->property("item").value<QQuickItem *>() : nullptr;
    return page ? page->objectName() : QString();
}

int HomeScreenTest::pageIndex() const
{
    // Asked of the home itself and not worked out from the bars, so that the tests can hold the
    // drawer's selection and the book-switch button against it.
    return m_app->evaluate(QStringLiteral("navigator.currentItem.home.pageIndex")).toInt();
}

bool HomeScreenTest::barItemMarked(int position) const
{
    return m_app->find(QStringLiteral("bottomBarItem%1").arg(position))->property("marked").toBool();
}

void HomeScreenTest::openDrawerItem(int position)
{
    // A top message on its way out still covers the menu button.
    QTRY_VERIFY(m_app->topMessageInPlace());
    m_app->click(m_app->find(QStringLiteral("menuButton")));
    // The item is looked up and tapped only once the drawer is fully open; while it still slides
    // in, its items are not yet where the tap would go.
    QTRY_VERIFY(m_app->evaluate(QStringLiteral("navigator.currentItem.drawer.opened")).toBool());
    auto *item = m_app->find(QStringLiteral("drawerItem%1").arg(position));
    QVERIFY(item);
    m_app->click(item);
    // Waits on "visible" and not on "opened": a popup stops being opened as soon as it starts to
    // close, but stays visible until its closing animation is over. Until then it could still take
    // the next tap.
    QTRY_VERIFY(!m_app->evaluate(QStringLiteral("navigator.currentItem.drawer.visible")).toBool());
}

void HomeScreenTest::pressBack()
{
    // Escape stands for the back action throughout these tests. It goes to the window and not to
    // one item, so whichever popup or page is on top gets to answer it.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
}

bool HomeScreenTest::overlayShown() const
{
    return m_app->popupShown(QStringLiteral("loadingOverlay"));
}

// Each row is a drawer position with the page, the title and the bottom bar state it leads to.
// "barItem" is the bar's current index and "highlighted" says whether that item is drawn as
// marked: the new-book page keeps index 0 but marks nothing. Position 7 is left out because it
// reloads instead of opening a page; updateReloadsAndSaysSo covers it.
void HomeScreenTest::drawerItemsOpenTheirPages_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("barItem");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("دفتر") << 0 << "PartiesPage" << bookName << 0 << true;
    QTest::newRow("دفتر حساب جدید") << 1 << "NewBookPage"
                                    << "دفتر حساب جدید" << 0 << false;
    QTest::newRow("انبار") << 2 << "WarehousePage"
                           << "انبار" << 1 << true;
    QTest::newRow("بانک") << 3 << "BankAccountsPage"
                          << "بانک(حساب ها)" << 2 << true;
    QTest::newRow("مبالغ") << 4 << "AmountsListPage"
                           << "مبالغ (" + bookName + ")" << 3 << true;
    QTest::newRow("پیامک بانک") << 5 << "BankSmsPage"
                                << "پیامک بانک" << 0 << false;
    QTest::newRow("پروفایل") << 6 << "ProfileScreen"
                             << "پروفایل" << 4 << true;
    // The rest change no page: they start from the warehouse page and stay.
    QTest::newRow("ثبت نظر") << 8 << "WarehousePage"
                             << "انبار" << 1 << true;
    QTest::newRow("اشتراک گذاری برنامه") << 9 << "WarehousePage"
                                         << "انبار" << 1 << true;
    QTest::newRow("پشتیبانی") << 10 << "WarehousePage"
                              << "انبار" << 1 << true;
}

void HomeScreenTest::drawerItemsOpenTheirPages()
{
    QFETCH(int, position);
    QFETCH(QString, page);
    QFETCH(QString, expectedTitle);
    QFETCH(int, barItem);
    QFETCH(bool, highlighted);
    QVERIFY(signIn(true));
    QCOMPARE(title(), bookName);
    QVERIFY(m_app->find(QStringLiteral("bookSwitchButton"))->isVisible());
    // Positions 8 to 10 open no page. Starting them from the warehouse page shows that they leave
    // the current page alone; from the first page, a jump back to the first page would go
    // unnoticed.
    if (position >= 8)
        openDrawerItem(2);
    // For the last three rows this is the second trip through the drawer, which works because the
    // helper returns only after the drawer has gone.
    openDrawerItem(position);
    QTRY_COMPARE(pageName(), page);
    QCOMPARE(title(), expectedTitle);
    // Checks all five items and not just the expected one, so a mark left behind on the former
    // page's item fails too. For the warehouse row only item 1 may be marked; for the bank message
    // row none may.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(barItemMarked(i), highlighted && i == barItem);
    QCOMPARE(m_app->find(QStringLiteral("homeBottomBar"))->property("currentIndex").toInt(), barItem);
    // The book-switch button belongs to the first page only.
    QCOMPARE(m_app->find(QStringLiteral("bookSwitchButton"))->isVisible(), pageIndex() == 0);
    // The drawer marks the page's item when it opens again.
    QCOMPARE(
        m_app->evaluate(QStringLiteral("navigator.currentItem.drawer.selectedIndex")).toInt(), pageIndex());
    // Compares the whole list, so the address must be opened exactly once. In the other rows
    // nothing may be opened at all.
    if (position == 10)
        QCOMPARE(m_opener->opened, QList<QUrl> { QUrl(QStringLiteral("sms:") + supportPhone) });
    else
        QVERIFY(m_opener->opened.isEmpty());
}

void HomeScreenTest::bottomBarItemsOpenTheirPages_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expectedTitle");
    QTest::newRow("انبار") << 1 << "WarehousePage"
                           << "انبار";
    QTest::newRow("بانک") << 2 << "BankAccountsPage"
                          << "بانک(حساب ها)";
    QTest::newRow("مبالغ") << 3 << "AmountsListPage"
                           << "مبالغ (" + bookName + ")";
    QTest::newRow("پروفایل") << 4 << "ProfileScreen"
                             << "پروفایل";
}

void HomeScreenTest::bottomBarItemsOpenTheirPages()
{
    QFETCH(int, position);
    QFETCH(QString, page);
    QFETCH(QString, expectedTitle);
    QVERIFY(signIn(true));
    // The book-switch button opens the book sheet.
    m_app->click(m_app->find(QStringLiteral("bookSwitchButton")));
    // The sheet is waited for until fully open, then closed and waited for until gone, because it
    // would otherwise lie over the bottom bar that is tapped next.
    QTRY_VERIFY(m_app->evaluate(QStringLiteral("navigator.currentItem.bookSwitcher.opened")).toBool());
    m_app->evaluate(QStringLiteral("navigator.currentItem.bookSwitcher.close()"));
    QTRY_VERIFY(!m_app->evaluate(QStringLiteral("navigator.currentItem.bookSwitcher.visible")).toBool());
    m_app->click(m_app->find(QStringLiteral("bottomBarItem%1").arg(position)));
    QTRY_COMPARE(pageName(), page);
    QCOMPARE(title(), expectedTitle);
    // The pressed item is checked here, and item 0 after the way back, so both directions of the
    // change of mark are covered.
    QVERIFY(barItemMarked(position));
    // A page's first load dims the window until it is done.
    QTRY_VERIFY(!PartyPageOpening::overlayShown(*m_app));
    m_app->click(m_app->find(QStringLiteral("bottomBarItem0")));
    QTRY_COMPARE(pageName(), QStringLiteral("PartiesPage"));
    QCOMPARE(title(), bookName);
    QVERIFY(barItemMarked(0));

    // The settings page has no item of its own: the first one, unmarked.
    m_app->evaluate(QStringLiteral("navigator.currentItem.home.openDestination(Enums.Destination.settings)"));
    QTRY_COMPARE(pageName(), QStringLiteral("SettingsScreen"));
    QCOMPARE(title(), QStringLiteral("تنظیمات برنامه"));
    QVERIFY(!barItemMarked(0));
}

void HomeScreenTest::backReturnsFromTheNewBookPageOrAsksBeforeLeaving()
{
    QVERIFY(signIn(true));
    auto *home = m_app->evaluate(QStringLiteral("navigator.currentItem.home")).value<QObject *>();
    QVERIFY(home);
    // The home is a QML object and its signal has no C++ member to point to, so the spy takes the
    // signal by its text signature. It is set up before any back press, so its count covers the
    // whole test.
    QSignalSpy exits(home, SIGNAL(exitRequested()));

    openDrawerItem(1);
    QTRY_COMPARE(pageName(), QStringLiteral("NewBookPage"));
    pressBack();
    QTRY_COMPARE(pageName(), QStringLiteral("PartiesPage"));
    QCOMPARE(title(), bookName);
    // find() gives null when there is no such item, so this says that no question was raised: from
    // the new-book page, back is only a step to the first page.
    QVERIFY(!m_app->find(QStringLiteral("yesNoQuestion")));

    // Elsewhere the app asks; "خیر" keeps it open.
    openDrawerItem(2);
    pressBack();
    QTRY_VERIFY(m_app->find(QStringLiteral("yesNoQuestion")));
    QCOMPARE(m_app->find(QStringLiteral("yesNoQuestion"))->property("text").toString(),
        QStringLiteral("برای خروج از برنامه اطمینان دارید؟"));
    m_app->click(m_app->find(QStringLiteral("alertAction_خیر")));
    QTRY_VERIFY(!m_app->find(QStringLiteral("yesNoQuestion")));
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(pageName(), QStringLiteral("WarehousePage"));
    QCOMPARE(exits.count(), 0);

    // Escape puts the question away unanswered, and goes no further back.
    pressBack();
    QVERIFY(m_app->waitForShown(QStringLiteral("yesNoQuestion")));
    pressBack();
    QTRY_VERIFY(!m_app->find(QStringLiteral("yesNoQuestion")));
    // One more drawn picture gives a second question time to appear. If the Escape that closed the
    // question also reached the home, the home would ask again, and the check right after the
    // closing could miss it.
    QVERIFY(m_app->waitForPicture());
    QVERIFY(!m_app->find(QStringLiteral("yesNoQuestion")));
    QCOMPARE(pageName(), QStringLiteral("WarehousePage"));
    QCOMPARE(exits.count(), 0);

    // "بله" leaves the application.
    pressBack();
    QTRY_VERIFY(m_app->find(QStringLiteral("yesNoQuestion")));
    m_app->click(m_app->find(QStringLiteral("alertAction_بله")));
    // The count was 0 after "خیر" and after Escape, so this one signal can only come from "بله".
    QTRY_COMPARE(exits.count(), 1);
    QTRY_VERIFY(!m_app->find(QStringLiteral("yesNoQuestion")));
}

void HomeScreenTest::updateReloadsAndSaysSo()
{
    QVERIFY(signIn(true));
    // Starting from zero parties makes the count of one below proof that the reload brought the
    // party in.
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.parties.rowCount()")).toInt(), 0);
    // A party made elsewhere (another device) arrives with the reload.
    const QString bookId = locate<PreferencesStore>()->readActiveBookId();
    // Goes straight to the service, past the app, so the window cannot know of the party before it
    // reloads.
    QVERIFY(!m_world.addParty(QStringLiteral("علی"), QStringLiteral("0912"), bookId).id.isEmpty());
    openDrawerItem(7);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("اطلاعات با موفقیت بروز شد"));
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);
    // Compared without waiting: once the message is shown, the lists must already hold the new
    // data.
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.parties.rowCount()")).toInt(), 1);
    QCOMPARE(pageName(), QStringLiteral("PartiesPage"));
}

void HomeScreenTest::anIncomingLinkReloads()
{
    // The address delivered below names no page, so the test ties the reload to the arrival of a
    // link and not to what the link says.
    QVERIFY(signIn(true));
    IncomingLinks::instance().deliver(QUrl(QStringLiteral("nilar://anything?at=all")));
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("اطلاعات با موفقیت بروز شد"));
}

void HomeScreenTest::aNewBookLeadsToItsFirstParty()
{
    QVERIFY(signIn(true));
    openDrawerItem(1);
    QTRY_COMPARE(pageName(), QStringLiteral("NewBookPage"));
    // As the new-book page does after the service made the book.
    Book added;
    // This book exists only in the app and never on the service. The test is about how the home
    // answers the store's news, so nothing here may reload, or the book would be lost.
    added.id = QStringLiteral("b-new");
    added.name = QStringLiteral("دفتر خرید");
    // Making the book made it the active one in the preferences.
    locate<PreferencesStore>()->saveActiveBookId(added.id);
    locate<SignedInUser>()->applyBookAdded(added);
    QTRY_COMPARE(pageName(), QStringLiteral("PartiesPage"));
    QCOMPARE(title(), QStringLiteral("دفتر خرید"));
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.activeBookName")).toString(),
        QStringLiteral("دفتر خرید"));
    // The pointer is kept, so the flag is later seen to fall on this very page and not on a newly
    // made one.
    auto *page = m_app->find(QStringLiteral("PartiesPage"));
    QVERIFY(page->property("openNewPartySheet").toBool());
    // Any later state of the store lowers the flag.
    m_app->evaluate(QStringLiteral("SignedInUser.requestMainPage()"));
    QTRY_VERIFY(!page->property("openNewPartySheet").toBool());
    // Switching back names the switched-to book.
    locate<SignedInUser>()->switchActiveBook(*locate<SignedInUser>()->user()->books.at(1));
    // A new book is put at the front of the list, so position 1 is the book the user signed in
    // with.
    QTRY_COMPARE(title(), bookName);
}

void HomeScreenTest::aNewUserWithoutBooksStartsOnTheNewBookPage()
{
    QVERIFY(signIn(false));
    QTRY_COMPARE(pageName(), QStringLiteral("NewBookPage"));
    QCOMPARE(title(), QStringLiteral("دفتر حساب جدید"));
    // Starting without a book has already marked the tutorial as seen and used up the new-user
    // flag, before the dialog is closed.
    QVERIFY(locate<PreferencesStore>()->isDashboardTutorialSeen());
    QVERIFY(!locate<PreferencesStore>()->readNewUserFlag());
    // Escape puts the dialog away, and only it: the page stays.
    QVERIFY(FirstRunWalk::closeBookFirstDialog(*m_app, Qt::Key_Escape));
    QCOMPARE(pageName(), QStringLiteral("NewBookPage"));
    // The dialog had to be closed first. The parties page then brings its coach marks, which are
    // passed before the title and the button are looked at.
    m_app->click(m_app->find(QStringLiteral("bottomBarItem0")));
    QTRY_COMPARE(pageName(), QStringLiteral("PartiesPage"));
    QVERIFY(FirstRunWalk::passCoachMarks(*m_app));
    // With no active book to name, the first page falls back to this fixed title, and there is
    // nothing to switch between, so the button is hidden.
    QCOMPARE(title(), QStringLiteral("نیلار"));
    QVERIFY(!m_app->find(QStringLiteral("bookSwitchButton"))->isVisible());
}

// Without a book the reload fetches no parties and succeeds; back from the
// new-book page finds nothing failed; a book made on another device comes
// with "update"; a reload that fails says why.
void HomeScreenTest::aUserWithoutABookReloadsAndSeesABookMadeElsewhere()
{
    QVERIFY(signIn(false));
    QTRY_COMPARE(pageName(), QStringLiteral("NewBookPage"));
    QVERIFY(FirstRunWalk::closeBookFirstDialog(*m_app, Qt::Key_Return));
    pressBack();
    QTRY_COMPARE(pageName(), QStringLiteral("PartiesPage"));
    QVERIFY(FirstRunWalk::passCoachMarks(*m_app));
    // Looked up once and read again after the second reload, so the test also relies on the
    // parties page staying the same object through reloads.
    auto *message = m_app->find(QStringLiteral("partiesMessage"));
    QTRY_COMPARE(message->property("text").toString(), QStringLiteral("هنوز هیچ طرف حسابی ثبت نشده"));

    openDrawerItem(7);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("اطلاعات با موفقیت بروز شد"));
    QCOMPARE(title(), QStringLiteral("نیلار"));
    // Without this the wait after the next reload would be met by the old message.
    TopMessageCenter::instance().dismiss();

    // Made with the user's own token but past the app, as another device would. The braces hold
    // one JSON body; a status under 300 means the service took it.
    QVERIFY(
        m_service
            .postJson(QStringLiteral("book"),
                { { "name", "دفتر دیگر" }, { "description", "" }, { "currency", "ریال" } }, m_world.token())
            .status
        < 300);
    openDrawerItem(7);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);
    QTRY_COMPARE(m_app->evaluate(QStringLiteral("SignedInUser.activeBookName")).toString(),
        QStringLiteral("دفتر دیگر"));
    QTRY_VERIFY(m_app->find(QStringLiteral("bookSwitchButton"))->isVisible());
    QCOMPARE(message->property("text").toString(), QStringLiteral("هنوز هیچ طرف حسابی ثبت نشده"));
    TopMessageCenter::instance().dismiss();

    // The service no longer knows the session: the reload fails and says so.
    locate<ApiHttpClient>()->forgetToken();
    openDrawerItem(7);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QVERIFY(!TopMessageCenter::instance().text().isEmpty());
    // A failed reload must leave the book from the last good one in place.
    QCOMPARE(m_app->evaluate(QStringLiteral("SignedInUser.activeBookName")).toString(),
        QStringLiteral("دفتر دیگر"));
}

void HomeScreenTest::withoutABookANewPartyAsksForABookFirst()
{
    QVERIFY(signIn(false));
    QTRY_COMPARE(pageName(), QStringLiteral("NewBookPage"));
    QVERIFY(FirstRunWalk::closeBookFirstDialog(*m_app));
    m_app->click(m_app->find(QStringLiteral("bottomBarItem0")));
    QTRY_COMPARE(pageName(), QStringLiteral("PartiesPage"));
    QVERIFY(FirstRunWalk::passCoachMarks(*m_app));

    // The dialog outlives the parties page: the home moves to the new-book
    // page under it.
    m_app->click(m_app->find(QStringLiteral("newPartyButton")));
    QTRY_VERIFY(m_app->evaluate(QStringLiteral("navigator.currentItem.bookFirstDialog.opened")).toBool());
    QTRY_COMPARE(pageName(), QStringLiteral("NewBookPage"));
    QCOMPARE(title(), QStringLiteral("دفتر حساب جدید"));
    auto *text = m_app->find(QStringLiteral("bookFirstText"));
    QVERIFY(text && text->isVisible());
    QCOMPARE(text->property("text").toString(),
        QStringLiteral("برای ثبت طرف حساب ابتدا باید \n دفتر حساب ایجاد کنید."));
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/home-book-first.png")));

    // Tapping outside leaves it open (a close would have begun at the tap,
    // and it would no longer be opened); Escape, Enter and its button close
    // it, and only it, and no new-party sheet follows.
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, QPoint(10, 10));
    // Read at once and not waited for, since the point is that no closing has begun.
    QVERIFY(m_app->evaluate(QStringLiteral("navigator.currentItem.bookFirstDialog.opened")).toBool());
    QVERIFY(text->isVisible());
    // Each key closes the dialog, and open() brings it back for the next round. After the second
    // round it is open once more, which the tap on its button below needs.
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Return }) {
        QTest::keyClick(m_app->window(), key);
        QTRY_VERIFY(
            !m_app->evaluate(QStringLiteral("navigator.currentItem.bookFirstDialog.visible")).toBool());
        QCOMPARE(pageName(), QStringLiteral("NewBookPage"));
        m_app->evaluate(QStringLiteral("navigator.currentItem.bookFirstDialog.open()"));
        QTRY_VERIFY(m_app->evaluate(QStringLiteral("navigator.currentItem.bookFirstDialog.opened")).toBool());
    }
    m_app->click(m_app->find(QStringLiteral("alertAction_خواندم")));
    QTRY_VERIFY(!m_app->evaluate(QStringLiteral("navigator.currentItem.bookFirstDialog.visible")).toBool());
    QCOMPARE(pageName(), QStringLiteral("NewBookPage"));
    auto *nameField = m_app->find(QStringLiteral("partyNameField"));
    // Either answer is right: the sheet's field may never have been made, or it may exist and be
    // hidden.
    QVERIFY(!nameField || !nameField->isVisible());
}

void HomeScreenTest::signOutShowsTheLoginScreenNowAndAtTheNextStart()
{
    QVERIFY(signIn(true));
    // Shows that there was a stored session to lose; otherwise the empty token below would prove
    // nothing.
    QVERIFY(!locate<PreferencesStore>()->readToken().isEmpty());
    // As the profile page's controller does once the service logged the
    // user out.
    locate<SignedInUser>()->signOut();
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("LoginScreen"));
    QVERIFY(locate<PreferencesStore>()->readToken().isEmpty());
    QVERIFY(locate<PreferencesStore>()->readActiveBookId().isEmpty());
    QVERIFY(!locate<SignedInUser>()->user());
    QCOMPARE(locate<SignedInUser>()->smsCredit(), 0);
    // The header keeps its scheme with nothing after it, so no part of the old token is sent with
    // later requests.
    QCOMPARE(locate<ApiHttpClient>()->authorization(), QByteArrayLiteral("Bearer "));

    // The next start reads the stored preferences again and finds no session.
    m_app.reset();
    // The next registration reads this same directory, so the token file has to be gone from the
    // disk before it starts.
    QTRY_VERIFY(!QFile::exists(QDir(m_registry->directory()).filePath(QStringLiteral("session-token"))));
    // Drops the services that still hold the signed-out state in memory, so that registerAll
    // builds new ones which have only the stored files to go by.
    ServiceLocator::instance().reset();
    QVERIFY(m_registry->registerAll());
    QVERIFY(locate<PreferencesStore>()->readToken().isEmpty());
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("LoginScreen"));
}

void HomeScreenTest::rendersHomeDrawerAndExitQuestion()
{
    QVERIFY(signIn(true));
    const QString dir = QStringLiteral(NILAR_SCREENSHOT_DIR);
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(dir + QStringLiteral("/home.png")));
    m_app->click(m_app->find(QStringLiteral("menuButton")));
    QTRY_VERIFY(m_app->evaluate(QStringLiteral("navigator.currentItem.drawer.opened")).toBool());
    // The drawer is worked by hand in this test, because openDrawerItem would close it before the
    // picture could be taken.
    QVERIFY(m_app->grabTo(dir + QStringLiteral("/home-drawer.png")));
    m_app->click(m_app->find(QStringLiteral("drawerItem4")));
    QTRY_VERIFY(!m_app->evaluate(QStringLiteral("navigator.currentItem.drawer.visible")).toBool());
    // The amounts page's load is over, so the picture shows the question alone.
    QTRY_COMPARE(pageName(), QStringLiteral("AmountsListPage"));
    // Both halves are needed: the loading overlay must have gone, and no popup may still be moving
    // when the question is asked for.
    QTRY_VERIFY(AppWindowHarness::popupsOpened(m_app->window()) && !overlayShown());
    pressBack();
    QVERIFY(m_app->waitForShown(QStringLiteral("yesNoQuestion")));
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(dir + QStringLiteral("/home-exit-question.png")));
}

void HomeScreenTest::theBackActionReachesTheHomeUnderALoadingOverlay()
{
    QVERIFY(signIn(true));
    // A service that does not answer keeps the amounts page's load going.
    const auto service = pid_t(m_service.processId());
    // A stopped process keeps its sockets open, so a request to it hangs instead of failing, and
    // the load stays unfinished for as long as the test needs.
    QCOMPARE(::kill(service, SIGSTOP), 0);
    // Answering again however the test ends, so later tests find it running.
    auto resume = qScopeGuard([service] { ::kill(service, SIGCONT); });
    m_app->evaluate(
        QStringLiteral("navigator.currentItem.home.openDestination(Enums.Destination.transactions)"));
    QTRY_VERIFY(overlayShown());
    // The overlay has to be fully open before Escape is pressed, so that the press really meets it
    // and not a window still without it.
    QTRY_VERIFY(AppWindowHarness::popupsOpened(m_app->window()));
    pressBack();
    QVERIFY(m_app->waitForShown(QStringLiteral("yesNoQuestion")));
    // The guard is called off because the next line sends the same signal itself and checks that
    // it was sent.
    resume.dismiss();
    QCOMPARE(::kill(service, SIGCONT), 0);
    QTRY_VERIFY(!overlayShown());
    // The overlay closing at the end of the load must not take the question with it.
    QVERIFY(m_app->find(QStringLiteral("yesNoQuestion"))->isVisible());
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

// The window needs a full GUI application, which this macro makes before it runs the tests.
QTEST_MAIN(HomeScreenTest)
#include "HomeScreenTest.moc"
