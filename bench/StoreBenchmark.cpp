// What one accepted change costs the central store in a large book, alone
// and with every list of the running app following it (the signed-in user's
// lists, one party's entries, the amounts page's and the warehouse's lists,
// the parties page's view, its whole controller, or that controller showing
// a sorted result); and the cost of one insertion (and removal) in the same
// entry list. Each round changes another party, which moves to the top of
// the parties page.
#include "BenchEntry.h"
#include "RatioReporter.h"
#include "core/records/DateOrder.h"
#include "core/startup/LocalTimeZone.h"
#include "core/store/PartyEntriesModel.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/Clock.h"
#include "goods/commodities/WarehouseListModel.h"
#include "ledger/parties/PartiesController.h"
#include "ledger/parties/PartyListModel.h"
#include "ledger/transactions/BookTransactionListModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int entryCount = 100'000;
constexpr int partyCount = 10'000;
constexpr int commodityCount = 1'000;
const QDateTime origin(QDate(2020, 1, 1), QTime(0, 0));

QString partyId(int p)
{
    return QStringLiteral("party-%1").arg(p, 5, 10, QLatin1Char('0'));
}

BookTransaction makeEntry(int i, qint64 minutesAfterOrigin)
{
    return benchEntry(i, partyId(i % partyCount), origin.addSecs(minutesAfterOrigin * 60), i % 2);
}

// One active book of 100,000 entries (newest first) over 10,000 parties,
// and a warehouse of 1,000 commodities.
UserHandle makeLargeUser()
{
    auto user = std::make_shared<UserProfile>();
    auto book = std::make_shared<Book>();
    book->id = QStringLiteral("b1");
    book->parties.reserve(partyCount);
    for (int p = 0; p < partyCount; ++p) {
        auto party = std::make_shared<AccountParty>();
        party->id = partyId(p);
        book->parties.append(std::move(party));
    }
    book->transactions.reserve(entryCount);
    for (int i = entryCount - 1; i >= 0; --i)
        book->transactions.append(std::make_shared<BookTransaction>(makeEntry(i, 2 * i)));
    for (int c = 0; c < commodityCount; ++c) {
        auto commodity = std::make_shared<Commodity>();
        commodity->id = QStringLiteral("c%1").arg(c);
        commodity->name = QStringLiteral("کالا %1").arg(c);
        user->warehouse->commodities.append(std::move(commodity));
    }
    user->books = { book };
    user->activeBook = book;
    return user;
}

// An entry dated in the middle of the list, of the last party.
BookTransaction middleEntry()
{
    BookTransaction e = makeEntry(entryCount + 1, entryCount + 1);
    e.accountParty = partyId(partyCount - 1);
    return e;
}

// The middle entry of another party each round: the party's last update
// moves it from its place to the top of the parties page's list (the same
// party each round would be at the top already after the first).
class RoundEntries {
public:
    const BookTransaction &next()
    {
        m_entry.accountParty = partyId(m_round++ % partyCount);
        return m_entry;
    }

private:
    BookTransaction m_entry = middleEntry();
    int m_round = 0;
};

// The baseline: an accepted new entry, then its accepted deletion, through
// the store alone.
void BM_StoreAddAndDelete(benchmark::State &state)
{
    const auto user = makeLargeUser();
    UserDataController store(nullptr);
    RoundEntries entries;
    for (auto _ : state) {
        const BookTransaction &entry = entries.next();
        store.add(ApplyBookTransactionAdded { entry, user });
        store.add(ApplyBookTransactionDeleted { entry, user });
        benchmark::DoNotOptimize(user->activeBook->debtSum);
    }
    if (user->activeBook->transactions.size() != entryCount)
        state.SkipWithError("the store did not undo its own change");
}
BENCHMARK(BM_StoreAddAndDelete)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

// How the parties page is open while the store changes.
enum class PartiesPage {
    // Its view alone, as the store's rows move it.
    view,
    // Its controller: the view, and the status card's figures after each
    // change, the whole book's sums the store keeps entry by entry (no pass
    // over the book's entries).
    controller,
    // Its controller showing the parties sorted by the highest balance.
    sorted,
};

// Every list of the running app following the store: the signed-in user's
// lists, one party's entries, the amounts page's list of every entry, the
// warehouse's list, and the parties page as `page` has it.
struct FollowingLists {
    explicit FollowingLists(PartiesPage page)
        : user(makeLargeUser())
        , store(std::make_shared<UserDataController>(nullptr))
        , signedIn(std::make_shared<SignedInUser>(nullptr))
        , partyEntries(signedIn)
        , warehouse(signedIn)
    {
        signedIn->followStore(store);
        signedIn->setUser(user);
        partyEntries.setPartyId(partyId(partyCount - 1));
        amounts.setSourceModel(signedIn->entries());
        if (page == PartiesPage::view) {
            partiesView = std::make_unique<PartyListModel>(signedIn);
            partiesList = partiesView.get();
        } else {
            partiesController = std::make_unique<PartiesController>(
                nullptr, nullptr, nullptr, signedIn, store, currentClock());
            partiesList = partiesController->parties();
            if (page == PartiesPage::sorted)
                sortParties();
        }
    }

    void sortParties() const { partiesController->sortFilter(ListSortType::highestCost, true, true, true); }

    // Whether every list shows what it showed before the rounds: their
    // changes undone, the parties page's sort applied when asked for.
    [[nodiscard]] bool followed(bool sorted) const
    {
        return user->activeBook->transactions.size() == entryCount
            && partyEntries.rowCount() == entryCount / partyCount && amounts.rowCount() == entryCount
            && warehouse.rowCount() == commodityCount && partiesList->rowCount() == partyCount
            && (!sorted || partiesController->isSortApplied());
    }

    UserHandle user;
    std::shared_ptr<UserDataController> store;
    std::shared_ptr<SignedInUser> signedIn;
    PartyEntriesModel partyEntries;
    BookTransactionListModel amounts;
    WarehouseListModel warehouse;
    std::unique_ptr<PartyListModel> partiesView;
    std::unique_ptr<PartiesController> partiesController;
    const QAbstractItemModel *partiesList = nullptr;
};

template <PartiesPage page>
void addAndDeleteFollowed(benchmark::State &state)
{
    FollowingLists lists(page);
    RoundEntries entries;
    for (auto _ : state) {
        if (page == PartiesPage::sorted) {
            // The page shows the whole list again after a change.
            state.PauseTiming();
            lists.sortParties();
            state.ResumeTiming();
        }
        const BookTransaction &entry = entries.next();
        lists.store->add(ApplyBookTransactionAdded { entry, lists.user });
        lists.store->add(ApplyBookTransactionDeleted { entry, lists.user });
        benchmark::DoNotOptimize(lists.user->activeBook->debtSum);
    }
    if (page == PartiesPage::sorted)
        lists.sortParties();
    if (!lists.followed(page == PartiesPage::sorted))
        state.SkipWithError("the lists did not follow the store");
}

// Every list of the running app, the parties page's view among them.
void BM_AppListsAddAndDelete(benchmark::State &state)
{
    addAndDeleteFollowed<PartiesPage::view>(state);
}
BENCHMARK(BM_AppListsAddAndDelete)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

// As above, with the whole parties page's controller in place of its view:
// after each change it also gives the page's status card the book's sums,
// read from those the store keeps, and checks whether its list is empty.
void BM_AppAddAndDelete(benchmark::State &state)
{
    addAndDeleteFollowed<PartiesPage::controller>(state);
}
BENCHMARK(BM_AppAddAndDelete)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

// As above, while the parties page shows them sorted by the highest
// balance: after each change it shows the whole list again, latest update
// first, and it is sorted again outside the timing.
void BM_SortedAppAddAndDelete(benchmark::State &state)
{
    addAndDeleteFollowed<PartiesPage::sorted>(state);
}
BENCHMARK(BM_SortedAppAddAndDelete)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

// An accepted edit of an entry in the middle of the list (undo, then apply).
void BM_StoreEdit(benchmark::State &state)
{
    const auto user = makeLargeUser();
    UserDataController store(nullptr);
    BookTransaction entry = middleEntry();
    store.add(ApplyBookTransactionAdded { entry, user });
    for (auto _ : state) {
        BookTransaction edited = entry;
        edited.cost += 10;
        store.add(ApplyBookTransactionEdited { user, entry, edited });
        entry = edited;
        benchmark::DoNotOptimize(user->activeBook->debtSum);
    }
}
BENCHMARK(BM_StoreEdit)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

// The baseline: put one entry into the list at its place by date, take it out.
void BM_ListInsertAndRemove(benchmark::State &state)
{
    const auto user = makeLargeUser();
    auto &entries = user->activeBook->transactions;
    const auto entry = std::make_shared<BookTransaction>(middleEntry());
    for (auto _ : state) {
        const auto at = std::lower_bound(entries.cbegin(), entries.cend(), entry,
            compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
        const auto index = at - entries.cbegin();
        entries.insert(index, entry);
        entries.removeAt(index);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_ListInsertAndRemove)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    return runBenchmarksWithRatios(argc, argv, "BM_StoreAddAndDelete");
}
