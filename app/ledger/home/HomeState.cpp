/*
 * Decides which home page is shown and derives from its index the bottom bar's mark, the book
 * switch and, with the active book, the title. Moves from the drawer, the bottom bar, the back
 * action and the signed-in user's signals meet in showPage, which updates each field before
 * announcing it. The constructor connects the signals, and start later asks for the first-run
 * check, so its answer finds them connected.
 */
#include "ledger/home/HomeState.h"

#include "core/platform/IncomingLinks.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/store/SignedInUser.h"
#include "core/ui/Ui.h"

#include <QCoreApplication>
#include <array>

namespace {

namespace Titles {
const QString app = QStringLiteral("نیلار");
const QString newBook = QStringLiteral("دفتر حساب جدید");
const QString warehouse = QStringLiteral("انبار");
const QString banks = QStringLiteral("بانک(حساب ها)");
const QString bankSms = QStringLiteral("پیامک بانک");
const QString profile = QStringLiteral("پروفایل");
const QString settings = QStringLiteral("تنظیمات برنامه");
} // namespace Titles

const QString reloadedText = QStringLiteral("اطلاعات با موفقیت بروز شد");

// A position in this array is the drawer row that drawerDestination is asked for, so reordering it
// moves rows. The settings page is in neither list and opens only through a direct openDestination
// call.
constexpr std::array drawerItems { Destination::home, Destination::newBook, Destination::wareHouse,
    Destination::banks, Destination::transactions, Destination::bankSMS, Destination::profile,
    Destination::update, Destination::rating, Destination::share, Destination::support };

// The order must match bottomBarIndex, which maps pages back to these positions: banks is item 2
// here and page 3 there.
constexpr std::array bottomBarItems { Destination::home, Destination::wareHouse, Destination::banks,
    Destination::transactions, Destination::profile };

} // namespace

HomeState::HomeState(QObject *parent)
    : HomeState(SignedInUser::registered(), parent)
{
}

// m_title is computed from m_user in the initialiser list, which works because the header declares
// m_user earlier; members are initialised in declaration order.
HomeState::HomeState(std::shared_ptr<SignedInUser> user, QObject *parent)
    : QObject(parent)
    , m_user(std::move(user))
    , m_title(activeBookTitle())
{
    SignedInUser *signedIn = m_user.get();
    // A new book raises both the sheet and the keep flag. The next storeApplied clears only the
    // flag, so the sheet stays open; the one after that finds the flag down and closes it.
    connect(signedIn, &SignedInUser::bookAddedApplied, this, [this](const QString &bookName) {
        showPage(0, bookName);
        setOpenNewPartySheet(true);
        m_keepNewPartyFlag = true;
    });
    connect(signedIn, &SignedInUser::activeBookApplied, this, [this] {
        m_title = activeBookTitle();
        Q_EMIT titleChanged();
    });
    connect(signedIn, &SignedInUser::userDataReloaded, this,
        [] { Ui::showTopMessage(reloadedText, MySnackbarType::success); });
    connect(signedIn, &SignedInUser::signedOut, this, &HomeState::signedOut);
    connect(signedIn, &SignedInUser::firstRunWithoutBook, this, [this] {
        // The first-run step: the dashboard tutorial counts as seen and the
        // user starts on the new-book page.
        m_user->markDashboardTutorialSeen();
        showPage(1, Titles::newBook);
        Q_EMIT createBookFirstDialogRequested();
    });
    connect(signedIn, &SignedInUser::menuTutorialRequested, this, &HomeState::menuTutorialRequested);
    connect(signedIn, &SignedInUser::mainPageRequested, this, &HomeState::showMainPage);
    connect(signedIn, &SignedInUser::newBookPageRequested, this, [this] { showPage(1, Titles::newBook); });
    // Only the state right after a new book keeps the flag.
    connect(signedIn, &SignedInUser::storeApplied, this, [this] {
        if (!std::exchange(m_keepNewPartyFlag, false))
            setOpenNewPartySheet(false);
        updateBookSwitch();
    });
    connect(signedIn, &SignedInUser::userReplaced, this, &HomeState::updateBookSwitch);
    updateBookSwitch();
}

HomeState::~HomeState() = default;

// Call it once per home: every further call would add another link subscription, and one link
// would then reload several times.
void HomeState::start()
{
    m_user->checkFirstRun();
    // Every link reloads, whatever it holds; the subscription lasts as long
    // as the home.
    connect(
        &IncomingLinks::instance(), &IncomingLinks::linkReceived, this, [this] { m_user->reloadUserData(); });
}

QString HomeState::supportPhoneNumber()
{
    return qEnvironmentVariable("NILAR_SUPPORT_PHONE", QStringLiteral(NILAR_DEFAULT_SUPPORT_PHONE));
}

QString HomeState::activeBookTitle() const
{
    return m_user->hasActiveBook() ? m_user->activeBookName() : Titles::app;
}

void HomeState::showPage(int index, const QString &title)
{
    // The index is stored before pageChanged goes out, since bottomBarIndex and
    // bottomBarHighlighted are notified by that signal and read it. Reopening the same page emits
    // no pageChanged, though its title can still change.
    const bool pageMoved = index != m_pageIndex;
    m_pageIndex = index;
    if (pageMoved)
        Q_EMIT pageChanged();
    if (title != m_title) {
        m_title = title;
        Q_EMIT titleChanged();
    }
    updateBookSwitch();
}

void HomeState::showMainPage()
{
    showPage(0, activeBookTitle());
}

void HomeState::openDestination(Enums::Destination destination)
{
    switch (destination) {
    case Destination::home:
        showMainPage();
        break;
    case Destination::newBook:
        showPage(1, Titles::newBook);
        break;
    case Destination::wareHouse:
        showPage(2, Titles::warehouse);
        break;
    case Destination::banks:
        showPage(3, Titles::banks);
        break;
    case Destination::transactions:
        showPage(4,
            QStringLiteral("مبالغ (") + (m_user->hasActiveBook() ? m_user->activeBookName() : QString())
                + QStringLiteral(")"));
        break;
    case Destination::bankSMS:
        showPage(5, Titles::bankSms);
        break;
    case Destination::profile:
        showPage(6, Titles::profile);
        break;
    case Destination::settings:
        showPage(7, Titles::settings);
        break;
    case Destination::support:
        // Not awaited; a host that cannot open sms: links shows nothing.
        if (const auto opener = platformPlugin<UrlOpener>())
            (*opener)->openUrl(QUrl(QStringLiteral("sms:") + supportPhoneNumber()));
        break;
    case Destination::update:
        m_user->reloadUserData();
        break;
    case Destination::rating:
    case Destination::share:
        break;
    }
}

Enums::Destination HomeState::drawerDestination(int position)
{
    // With 11 items, 10 gives support, while 11 or -1 gives rating, for which openDestination does
    // nothing.
    return position >= 0 && position < int(drawerItems.size()) ? drawerItems.at(position)
                                                               : Destination::rating;
}

void HomeState::openBottomBarItem(int position)
{
    if (position >= 0 && position < int(bottomBarItems.size()))
        openDestination(bottomBarItems.at(position));
}

int HomeState::bottomBarIndex() const
{
    // Pages and bar items are numbered apart: page 6, the profile, is item 4, because pages 1 and
    // 5 have no item.
    switch (m_pageIndex) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 6:
        return 4;
    default:
        // The new-book, bank-SMS and settings pages keep the first item,
        // drawn without its highlight.
        return 0;
    }
}

bool HomeState::bottomBarHighlighted() const
{
    // These are the pages without a bar item, for which bottomBarIndex falls back to 0; a new page
    // of that kind must be added here too.
    return m_pageIndex != 1 && m_pageIndex != 5 && m_pageIndex != 7;
}

bool HomeState::goBack()
{
    // Only the new-book page goes back to the main one; on every other page, 0 included, false
    // leaves the decision to the caller.
    if (m_pageIndex != 1)
        return false;
    showMainPage();
    return true;
}

void HomeState::exitApplication()
{
    Q_EMIT exitRequested();
    QCoreApplication::quit();
}

void HomeState::setOpenNewPartySheet(bool open)
{
    if (open == m_openNewPartySheet)
        return;
    m_openNewPartySheet = open;
    Q_EMIT openNewPartySheetChanged();
}

void HomeState::updateBookSwitch()
{
    // The switch shows only on page 0 and only for a user with at least one book, so it is worked
    // out again after page moves and after store changes.
    const auto user = m_user->user();
    const bool visible = m_pageIndex == 0 && user && !user->books.isEmpty();
    if (visible == m_bookSwitchVisible)
        return;
    m_bookSwitchVisible = visible;
    Q_EMIT bookSwitchVisibleChanged();
}
