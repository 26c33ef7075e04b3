// What the list pages' operations cost as the book grows, as the user sees
// them, each timed to the frame of a window of a phone's size (offscreen)
// that shows its outcome. The parties page's search by one letter, clearing
// it, both sorts and an accepted new entry, at 1,000 and 10,000 parties
// (ten entries each: 10,000 and 100,000 entries), through the page's
// controller with the signed-in user's lists following the store; a party
// page's entries picked out of the book's; and the warehouse's search by one
// letter, through its controller, at 1,000 and 10,000 commodities. These
// three are not their pages: each is a bare ListView of the page's own row
// over the controller's list (the page's card, chips and bars are not
// drawn). The amounts page is the page itself (its own controller, list,
// rows and search field) over every entry of the book: opened, searched by
// one letter of the parties' names over entries without descriptions and
// over entries with descriptions (every description is read), by one digit
// (the costs are read too), its first search after it opened, and sorted.
// The baseline is a frame of the same window with nothing changed; the bare
// work of one sort (the book's parties ordered by their sums, as a plain
// std::stable_sort) is beside it.
//
// The platform's wait before an asked-for frame is set to none here (see
// main): the figures leave out a delay the app has before each frame.
#include "BenchEntry.h"
#include "RatioReporter.h"
#include "banking/accounts/BankRepository.h"
#include "composition/AppMain.h"
#include "core/format/PersianFormat.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/LocalTimeZone.h"
#include "core/store/PartyEntriesModel.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/Clock.h"
#include "goods/commodities/CommodityController.h"
#include "goods/commodities/WarehouseListModel.h"
#include "ledger/parties/PartiesController.h"
#include "ledger/transactions/BookTransactionListModel.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionsController.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>

namespace {

constexpr int entriesPerParty = 10;
const QDateTime origin(QDate(2020, 1, 1), QTime(0, 0));

// Persian first names: the search's letter is in some of them only.
const QStringList firstNames { QStringLiteral("علی"), QStringLiteral("مریم"), QStringLiteral("رضا"),
    QStringLiteral("زهرا"), QStringLiteral("حسین"), QStringLiteral("فاطمه"), QStringLiteral("سارا"),
    QStringLiteral("امیر"), QStringLiteral("نگار"), QStringLiteral("بهرام"), QStringLiteral("آرش") };
const QString searchedLetter = QStringLiteral("ر");
// A digit as the user types it: some costs and descriptions hold it.
const QString searchedDigit = QStringLiteral("۵");
// A letter of some parties' names that no description holds: the searched
// letter is in every description, and a search for it would keep every
// described entry.
const QString searchedLetterNotDescribed = QStringLiteral("ی");

QString partyId(int p)
{
    return QStringLiteral("party-%1").arg(p, 6, 10, QLatin1Char('0'));
}

BookTransaction makeEntry(int i, int parties)
{
    return benchEntry(i, partyId(i % parties), origin.addSecs(qint64(i) * 120), i % 3 != 0);
}

// Entries with descriptions or without.
enum class Described : bool { no, yes };

// One active book of `parties` parties, latest update first, with ten
// entries each (newest first); each party's sums are those of its entries.
// A described entry says what it was for, with a number in Persian digits.
UserHandle makeUser(int parties, Described described = Described::no)
{
    auto user = std::make_shared<UserProfile>();
    auto book = std::make_shared<Book>();
    book->id = QStringLiteral("b1");
    const int entries = parties * entriesPerParty;
    book->transactions.reserve(entries);
    QList<std::shared_ptr<AccountParty>> byId;
    byId.reserve(parties);
    for (int p = 0; p < parties; ++p) {
        auto party = std::make_shared<AccountParty>();
        party->id = partyId(p);
        party->name = firstNames.at(p % firstNames.size()) + QLatin1Char(' ') + QString::number(p);
        party->phoneNumber = QStringLiteral("0912%1").arg(p, 7, 10, QLatin1Char('0'));
        byId.append(party);
    }
    for (int i = entries - 1; i >= 0; --i) {
        BookTransaction e = makeEntry(i, parties);
        if (described == Described::yes)
            e.description
                = QStringLiteral("بابت فاکتور شماره ") + toPersianDigits(QString::number(i % 4'000));
        AccountParty &party = *byId.at(i % parties);
        (e.ioType == BookTransActionType::income ? party.debtSum : party.claimSum) += e.cost;
        if (!party.updatedAt.isValid())
            party.updatedAt = *e.date;
        (e.ioType == BookTransActionType::income ? book->debtSum : book->claimSum) += e.cost;
        book->transactions.append(std::make_shared<BookTransaction>(e));
    }
    for (const auto &party : byId)
        party->recomputeBalance();
    // The last parties had the latest entries.
    std::ranges::reverse(byId);
    book->parties = byId;
    user->books = { book };
    user->activeBook = book;
    return user;
}

// A window of a phone's size showing `model` in a ListView whose rows are
// `row` (QML text, the page's own delegate), offscreen; or showing a page
// of the app (`page`, the QML type's name), with its own list.
class ShownList {
public:
    ShownList(QAbstractItemModel *model, const char *row)
        : ShownList(QByteArray(R"(
    ListView {
        objectName: "list"
        anchors.fill: parent
        clip: true
        model: window.rows
        delegate: )")
                + row + "\n    }\n",
            QVariant::fromValue(model), "list")
    {
    }
    ShownList(const char *page, const char *list)
        : ShownList(QByteArray(page) + " { objectName: \"page\"; anchors.fill: parent }\n", QVariant(), list)
    {
    }

    // The page shown, when one is.
    [[nodiscard]] QObject *page() const { return m_window->findChild<QObject *>(QStringLiteral("page")); }
    [[nodiscard]] QObject *find(const QString &objectName) const
    {
        return m_window->findChild<QObject *>(objectName);
    }

    // Waits for the window's next frame: what the list changed is laid out
    // and drawn by then.
    bool frame()
    {
        QEventLoop loop;
        bool drawn = false;
        const auto done = QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, &loop, [&] {
            drawn = true;
            loop.quit();
        });
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        m_window->update();
        loop.exec();
        QObject::disconnect(done);
        return drawn;
    }

    // The rows the view has.
    [[nodiscard]] int count() const { return m_list->property("count").toInt(); }
    // A property of the item that shows `row`; none when no item does.
    [[nodiscard]] QVariant shownAt(int row, const char *property) const
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(m_list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item ? item->property(property) : QVariant();
    }

private:
    ShownList(const QByteArray &content, const QVariant &rows, const char *list)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData(QByteArray(R"(
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar
Window {
    id: window
    property var rows
    width: 412
    height: 915
    visible: true
)") + content + "}\n",
            QUrl(QStringLiteral("qrc:/bench/ShownList.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({ { QStringLiteral("rows"), rows } })));
        if (!m_window)
            qFatal("the list's window did not load: %s", qPrintable(component.errorString()));
        m_list = m_window->findChild<QObject *>(QLatin1String(list));
        if (!m_list)
            qFatal("the window shows no list named %s", list);
        if (!frame())
            qFatal("the list's window drew no frame");
    }

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QObject *m_list = nullptr;
};

// Times `change` to the frame that shows it; `after` runs outside the
// timing, followed by its own frame.
template <typename Change, typename After>
void timedToFrame(benchmark::State &state, ShownList &shown, Change change, After after)
{
    for (auto _ : state) {
        change();
        if (!shown.frame())
            state.SkipWithError("no frame came");
        state.PauseTiming();
        after();
        shown.frame();
        state.ResumeTiming();
    }
}

const char *const partyRow = R"(PartyListItem {
            width: ListView.view.width
            currency: SignedInUser.activeBookCurrencyKind
        })";

// An entry's row, for a party's entries.
const char *const amountRow = R"(ColumnLayout {
            required property bookTransaction entry
            required property string entryId
            required property double cost
            required property bool income
            required property int index
            width: ListView.view.width
            spacing: 0
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                implicitHeight: 1
                color: Theme.divider
                visible: index > 0
            }
            AmountsListItem {
                Layout.fillWidth: true
                entry: parent.entry
                entryId: parent.entryId
                cost: parent.cost
                income: parent.income
            }
        })";

const char *const commodityRow = R"(CommodityListItem {
            width: ListView.view.width
            showDivider: index > 0
        })";

// The running app's lists over one book: the signed-in user's, one party's
// entries (its page is open) and the parties page's controller, its list
// shown by a bare list of the page's rows.
struct Page {
    explicit Page(int parties)
        : user(makeUser(parties))
        , store(std::make_shared<UserDataController>(nullptr))
        , signedIn(std::make_shared<SignedInUser>(nullptr))
    {
        signedIn->followStore(store);
        signedIn->setUser(user);
        // The rows read the signed-in user as the app's do.
        ServiceLocator::instance().setAllowReassignment(true);
        ServiceLocator::instance().registerSingleton(signedIn);
        partyEntries = std::make_unique<PartyEntriesModel>(signedIn);
        partyEntries->setPartyId(partyId(0));
        controller
            = std::make_unique<PartiesController>(nullptr, nullptr, nullptr, signedIn, store, currentClock());
        view = std::make_unique<ShownList>(controller->parties(), partyRow);
    }
    [[nodiscard]] int shown() const { return controller->parties()->rowCount(); }

    UserHandle user;
    std::shared_ptr<UserDataController> store;
    std::shared_ptr<SignedInUser> signedIn;
    std::unique_ptr<PartyEntriesModel> partyEntries;
    std::unique_ptr<PartiesController> controller;
    std::unique_ptr<ShownList> view;
};

void sizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int parties : { 1'000, 10'000 })
        benchmark->Arg(parties);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(RatioReporter::withMinimum);
}

// The baseline: a frame of the parties page with nothing changed.
void BM_Frame(benchmark::State &state)
{
    Page page(int(state.range(0)));
    for (auto _ : state) {
        if (!page.view->frame())
            state.SkipWithError("no frame came");
    }
}
BENCHMARK(BM_Frame)->Apply(sizes);

void BM_BareSort(benchmark::State &state)
{
    const auto user = makeUser(int(state.range(0)));
    for (auto _ : state) {
        AccountPartyList parties = user->activeBook->parties;
        std::ranges::stable_sort(parties, std::greater {}, [](const auto &p) { return p->balance; });
        benchmark::DoNotOptimize(parties.data());
    }
}
BENCHMARK(BM_BareSort)->Apply(sizes);

void BM_Search(benchmark::State &state)
{
    Page page(int(state.range(0)));
    timedToFrame(
        state, *page.view, [&] { page.controller->search(searchedLetter); },
        [&] {
            if (page.shown() == 0 || page.shown() == state.range(0) || page.view->count() != page.shown())
                state.SkipWithError("the search kept all or nobody");
            if (page.view->shownAt(0, "partyId") != page.controller->parties()->recordAt(0)->id)
                state.SkipWithError("the first row does not show the first party found");
            page.controller->search({});
        });
}
BENCHMARK(BM_Search)->Apply(sizes);

void BM_ClearSearch(benchmark::State &state)
{
    Page page(int(state.range(0)));
    page.controller->search(searchedLetter);
    page.view->frame();
    timedToFrame(
        state, *page.view, [&] { page.controller->search({}); },
        [&] {
            if (page.view->count() != state.range(0))
                state.SkipWithError("the cleared search did not show every party");
            page.controller->search(searchedLetter);
        });
}
BENCHMARK(BM_ClearSearch)->Apply(sizes);

template <ListSortType sortType>
void sortThenNewest(benchmark::State &state)
{
    Page page(int(state.range(0)));
    timedToFrame(
        state, *page.view, [&] { page.controller->sortFilter(sortType, false, false, false); },
        [&] {
            if (page.view->count() != state.range(0))
                state.SkipWithError("the sort did not keep every party");
            if (page.view->shownAt(0, "partyId") != page.controller->parties()->recordAt(0)->id)
                state.SkipWithError("the first row does not show the first party");
            page.controller->sortFilter(ListSortType::newest, false, false, false);
        });
}

void BM_SortAlphabetic(benchmark::State &state)
{
    sortThenNewest<ListSortType::alphabetic>(state);
}
BENCHMARK(BM_SortAlphabetic)->Apply(sizes);

void BM_SortHighest(benchmark::State &state)
{
    sortThenNewest<ListSortType::highestCost>(state);
}
BENCHMARK(BM_SortHighest)->Apply(sizes);

// A party's page opened: its entries picked out of the book's, newest
// first. Two parties take turns, so each round picks anew.
void BM_OpenPartyPage(benchmark::State &state)
{
    Page page(int(state.range(0)));
    ShownList shown(page.partyEntries.get(), amountRow);
    int round = 0;
    for (auto _ : state) {
        page.partyEntries->setPartyId(partyId(++round % 2));
        if (!shown.frame() || shown.count() != entriesPerParty)
            state.SkipWithError("the party's entries were not picked out");
    }
}
BENCHMARK(BM_OpenPartyPage)->Apply(sizes);

// The amounts page itself over one book of `parties` parties: its own
// controller, list, rows and search field, with the store's entry list
// under them as in the app, shown.
struct AmountsPage {
    AmountsPage(int parties, Described described)
        : AmountsPage(makeUser(parties, described))
    {
    }
    explicit AmountsPage(UserHandle shownUser)
        : user(std::move(shownUser))
        , signedIn(std::make_shared<SignedInUser>(nullptr))
    {
        signedIn->setUser(user);
        auto &registry = ServiceLocator::instance();
        registry.setAllowReassignment(true);
        registry.registerSingleton(signedIn);
        // The page's controller makes no call here.
        registry.registerSingleton<BankRepository>(nullptr);
        registry.registerSingleton<BookTransactionRepository>(nullptr);
        view = std::make_unique<ShownList>("AmountsListPage", "amountsList");
        controller = qobject_cast<TransactionsController *>(
            view->page()->property("transactions").value<QObject *>());
        model = controller ? controller->model() : nullptr;
        search = view->find(QStringLiteral("amountsSearch"));
        if (!controller || !model || !search)
            qFatal("the amounts page has no list or search field");
    }
    // The search field's text, as typed.
    void type(const QString &text) const { search->setProperty("text", text); }

    UserHandle user;
    std::shared_ptr<SignedInUser> signedIn;
    std::unique_ptr<ShownList> view;
    TransactionsController *controller = nullptr;
    BookTransactionListModel *model = nullptr;
    QObject *search = nullptr;
};

// The amounts searched by `query` typed into the page's field; the search
// is cleared outside the timing.
void amountsSearch(benchmark::State &state, Described described, const QString &query)
{
    const AmountsPage amounts(int(state.range(0)), described);
    const int all = amounts.model->rowCount();
    timedToFrame(
        state, *amounts.view, [&] { amounts.type(query); },
        [&] {
            const int found = amounts.view->count();
            amounts.type(QString());
            if (found == 0 || found >= all || amounts.model->rowCount() != all)
                state.SkipWithError("the search did not narrow the amounts");
        });
}

// By one letter of the parties' names, over entries without descriptions.
void BM_AmountsSearch(benchmark::State &state)
{
    amountsSearch(state, Described::no, searchedLetter);
}
BENCHMARK(BM_AmountsSearch)->Apply(sizes);

// By one letter of the parties' names, over entries with descriptions: every
// description is read as well.
void BM_AmountsSearchDescribed(benchmark::State &state)
{
    amountsSearch(state, Described::yes, searchedLetterNotDescribed);
}
BENCHMARK(BM_AmountsSearchDescribed)->Apply(sizes);

// By one digit, over entries with descriptions: each entry's cost and
// description are read as well as its party's name.
void BM_AmountsSearchDigit(benchmark::State &state)
{
    amountsSearch(state, Described::yes, searchedDigit);
}
BENCHMARK(BM_AmountsSearchDigit)->Apply(sizes);

// The amounts page opened over entries with descriptions, to its first
// frame; it is closed outside the timing.
void BM_OpenAmountsPage(benchmark::State &state)
{
    const UserHandle user = makeUser(int(state.range(0)), Described::yes);
    for (auto _ : state) {
        auto amounts = std::make_unique<AmountsPage>(user);
        state.PauseTiming();
        if (amounts->model->rowCount() != state.range(0) * entriesPerParty)
            state.SkipWithError("the page does not list every entry");
        amounts.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAmountsPage)->Apply(sizes)->Iterations(3);

// Whether the page has read ahead what its search reads of the list.
bool readAhead(const AmountsPage &amounts)
{
    return amounts.model->entryList().hasFields();
}

// When the page's first search comes after it opened.
enum class FirstSearch : bool {
    // Once the page has done what it does on its own after opening (a user
    // takes longer than that to reach the field and type).
    afterOpening,
    // At the page's first frame.
    atOnce,
};

// The first search of a newly opened amounts page over entries with
// descriptions, by one letter of the parties' names: the later searches of
// the other benchmarks find what the first one read of the list. The page
// is opened and closed outside the timing.
void firstAmountsSearch(benchmark::State &state, FirstSearch when)
{
    const UserHandle user = makeUser(int(state.range(0)), Described::yes);
    const int all = int(state.range(0)) * entriesPerParty;
    for (auto _ : state) {
        state.PauseTiming();
        auto amounts = std::make_unique<AmountsPage>(user);
        if (when == FirstSearch::afterOpening) {
            QDeadlineTimer limit(10'000);
            while (!readAhead(*amounts) && !limit.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (!readAhead(*amounts))
                state.SkipWithError("the page read nothing ahead");
        }
        state.ResumeTiming();
        amounts->type(searchedLetterNotDescribed);
        if (!amounts->view->frame())
            state.SkipWithError("no frame came");
        state.PauseTiming();
        const int found = amounts->view->count();
        if (found == 0 || found >= all)
            state.SkipWithError("the search did not narrow the amounts");
        amounts.reset();
        state.ResumeTiming();
    }
}

void BM_AmountsFirstSearch(benchmark::State &state)
{
    firstAmountsSearch(state, FirstSearch::afterOpening);
}
BENCHMARK(BM_AmountsFirstSearch)->Apply(sizes)->Iterations(3);

void BM_AmountsFirstSearchAtOnce(benchmark::State &state)
{
    firstAmountsSearch(state, FirstSearch::atOnce);
}
BENCHMARK(BM_AmountsFirstSearchAtOnce)->Apply(sizes)->Iterations(3);

// The amounts sorted by the highest amount; the newest-first order comes
// back outside the timing.
void BM_AmountsSortHighest(benchmark::State &state)
{
    const AmountsPage amounts(int(state.range(0)), Described::no);
    BookTransactionListModel &model = *amounts.model;
    TransactionsController &controller = *amounts.controller;
    const int all = model.rowCount();
    timedToFrame(
        state, *amounts.view,
        [&] { controller.sortFilter(ListSortType::highestCost, true, true, true, true); },
        [&] {
            const qint64 first = model.index(0, 0).data(BookTransactionListModel::CostRole).toLongLong();
            const qint64 last = model.index(all - 1, 0).data(BookTransactionListModel::CostRole).toLongLong();
            const QVariant firstId = model.index(0, 0).data(BookTransactionListModel::EntryIdRole);
            if (amounts.view->shownAt(0, "entryId") != firstId)
                state.SkipWithError("the first row does not show the first entry");
            controller.sortFilter(ListSortType::newest, true, true, true, true);
            if (amounts.view->count() != all || first < last)
                state.SkipWithError("the amounts were not sorted");
        });
}
BENCHMARK(BM_AmountsSortHighest)->Apply(sizes);

// The warehouse page's search of `range` commodities by one letter of their
// names, through its controller, shown by a bare list of the page's rows;
// the search is cleared outside the timing.
void BM_WarehouseSearch(benchmark::State &state)
{
    const int count = int(state.range(0));
    auto user = std::make_shared<UserProfile>();
    for (int c = 0; c < count; ++c) {
        auto commodity = std::make_shared<Commodity>();
        commodity->id = QStringLiteral("c%1").arg(c);
        commodity->name = firstNames.at(c % firstNames.size()) + QLatin1Char(' ') + QString::number(c);
        commodity->unit = QStringLiteral("kg");
        commodity->amount = c % 50;
        user->warehouse->commodities.append(commodity);
    }
    auto signedIn = std::make_shared<SignedInUser>(nullptr);
    signedIn->setUser(user);
    ServiceLocator::instance().setAllowReassignment(true);
    ServiceLocator::instance().registerSingleton(signedIn);
    CommodityController controller(nullptr, signedIn);
    ShownList shown(controller.list(), commodityRow);
    timedToFrame(
        state, shown, [&] { controller.search(searchedLetter); },
        [&] {
            const int found = shown.count();
            controller.search(QString());
            if (found == 0 || found >= count || controller.list()->rowCount() != count)
                state.SkipWithError("the search did not narrow the warehouse");
        });
}
BENCHMARK(BM_WarehouseSearch)->Apply(sizes);

// An accepted new entry of the first party, through the store, with every
// list following; its deletion is outside the timing.
void BM_AddEntry(benchmark::State &state)
{
    const int parties = int(state.range(0));
    Page page(parties);
    BookTransaction entry = makeEntry(parties * entriesPerParty, parties);
    const int before = page.partyEntries->rowCount();
    timedToFrame(
        state, *page.view,
        [&] {
            page.store->add(ApplyBookTransactionAdded { entry, page.user });
        },
        [&] {
            if (page.partyEntries->rowCount() != before + 1)
                state.SkipWithError("the party's entries did not follow the store");
            page.store->add(ApplyBookTransactionDeleted { entry, page.user });
        });
}
BENCHMARK(BM_AddEntry)->Apply(sizes);

// The first accepted entry after the page opened: what the lists build on
// their first change.
void BM_FirstAddEntry(benchmark::State &state)
{
    const int parties = int(state.range(0));
    const BookTransaction entry = makeEntry(parties * entriesPerParty, parties);
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>(parties);
        const int before = page->partyEntries->rowCount();
        state.ResumeTiming();
        page->store->add(ApplyBookTransactionAdded { entry, page->user });
        page->view->frame();
        state.PauseTiming();
        if (page->partyEntries->rowCount() != before + 1)
            state.SkipWithError("the party's entries did not follow the store");
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstAddEntry)->Apply(sizes)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A frame as soon as the window asks for one, not after the platform's
    // idle time, which the app waits before each of its frames.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    installAppLocaleAndFonts();
    const int status = runBenchmarksWithRatios(argc, argv, "BM_Frame");
    std::cout << "Notes:\n"
                 "  Each figure is timed with QT_QPA_UPDATE_IDLE_TIME=0: the app waits the platform's idle\n"
                 "  time (5 ms unless set) before each frame it asks for, and the figures leave that out.\n"
                 "  The parties page's and the warehouse's figures are a bare ListView of the page's own\n"
                 "  rows over its controller's list, not the page; the amounts page's are the page.\n";
    return status;
}
