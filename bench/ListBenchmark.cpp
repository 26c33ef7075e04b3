// What the parties page's list operations cost as the book grows: a search
// by one letter, clearing it, both sorts and an accepted new entry, each at
// 100, 1,000, 10,000 and 50,000 parties (ten entries each), through the
// page's controller with the signed-in user's lists following the store;
// a party page's entries picked out of the book's (100k entries at 10k
// parties); and the amounts page, every entry of the book, searched and
// sorted (1k to 500k entries); and the warehouse searched (100 to 50k
// commodities).
// The baseline is the bare work of one sort: the book's parties ordered by
// their sums, as a plain std::stable_sort.
#include "BenchEntry.h"
#include "RatioReporter.h"
#include "core/startup/LocalTimeZone.h"
#include "core/store/PartyEntriesModel.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/Clock.h"
#include "goods/commodities/CommodityController.h"
#include "goods/commodities/WarehouseListModel.h"
#include "ledger/parties/PartiesController.h"
#include "ledger/transactions/BookTransactionListModel.h"
#include "ledger/transactions/TransactionsController.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int entriesPerParty = 10;
const QDateTime origin(QDate(2020, 1, 1), QTime(0, 0));

// Persian first names: the search's letter is in some of them only.
const QStringList firstNames { QStringLiteral("علی"), QStringLiteral("مریم"), QStringLiteral("رضا"),
    QStringLiteral("زهرا"), QStringLiteral("حسین"), QStringLiteral("فاطمه"), QStringLiteral("سارا"),
    QStringLiteral("امیر"), QStringLiteral("نگار"), QStringLiteral("بهرام"), QStringLiteral("آرش") };
const QString searchedLetter = QStringLiteral("ر");

QString partyId(int p)
{
    return QStringLiteral("party-%1").arg(p, 6, 10, QLatin1Char('0'));
}

BookTransaction makeEntry(int i, int parties)
{
    return benchEntry(i, partyId(i % parties), origin.addSecs(qint64(i) * 120), i % 3 != 0);
}

// One active book of `parties` parties, latest update first, with ten
// entries each (newest first); each party's sums are those of its entries.
UserHandle makeUser(int parties)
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
        const BookTransaction e = makeEntry(i, parties);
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

// The running app's lists over one book: the signed-in user's, one party's
// entries (its page is open) and the parties page.
struct Page {
    explicit Page(int parties)
        : user(makeUser(parties))
        , store(std::make_shared<UserDataController>(nullptr))
        , signedIn(std::make_shared<SignedInUser>(nullptr))
    {
        signedIn->followStore(store);
        signedIn->setUser(user);
        partyEntries = std::make_unique<PartyEntriesModel>(signedIn);
        partyEntries->setPartyId(partyId(0));
        controller
            = std::make_unique<PartiesController>(nullptr, nullptr, nullptr, signedIn, store, currentClock());
    }
    [[nodiscard]] int shown() const { return controller->parties()->rowCount(); }

    UserHandle user;
    std::shared_ptr<UserDataController> store;
    std::shared_ptr<SignedInUser> signedIn;
    std::unique_ptr<PartyEntriesModel> partyEntries;
    std::unique_ptr<PartiesController> controller;
};

void sizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int parties : { 100, 1'000, 10'000, 50'000 })
        benchmark->Arg(parties);
    benchmark->Unit(benchmark::kMillisecond);
}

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
    for (auto _ : state) {
        page.controller->search(searchedLetter);
        state.PauseTiming();
        if (page.shown() == 0 || page.shown() == state.range(0))
            state.SkipWithError("the search kept all or nobody");
        page.controller->search({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Search)->Apply(sizes);

void BM_ClearSearch(benchmark::State &state)
{
    Page page(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        page.controller->search(searchedLetter);
        state.ResumeTiming();
        page.controller->search({});
    }
    if (page.shown() != state.range(0))
        state.SkipWithError("the cleared search did not show every party");
}
BENCHMARK(BM_ClearSearch)->Apply(sizes);

template <ListSortType sortType>
void sortThenNewest(benchmark::State &state)
{
    Page page(int(state.range(0)));
    for (auto _ : state) {
        page.controller->sortFilter(sortType, false, false, false);
        state.PauseTiming();
        page.controller->sortFilter(ListSortType::newest, false, false, false);
        state.ResumeTiming();
    }
    if (page.shown() != state.range(0))
        state.SkipWithError("the sort did not keep every party");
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
    int round = 0;
    for (auto _ : state) {
        page.partyEntries->setPartyId(partyId(++round % 2));
        if (page.partyEntries->rowCount() != entriesPerParty)
            state.SkipWithError("the party's entries were not picked out");
    }
}
BENCHMARK(BM_OpenPartyPage)->Apply(sizes);

// The amounts page over the same book: every entry, through its controller,
// with the store's entry list under it as in the app.
struct AmountsPage {
    explicit AmountsPage(const Page &page)
    {
        model.setSourceModel(page.signedIn->entries());
        model.setParties(page.user->activeBook->parties);
        controller.setModel(&model);
    }
    BookTransactionListModel model;
    TransactionsController controller { nullptr, nullptr, nullptr, nullptr, nullptr };
};

// The amounts searched by one letter of the parties' names; the search is
// cleared outside the timing.
void BM_AmountsSearch(benchmark::State &state)
{
    const Page page(int(state.range(0)));
    AmountsPage amounts(page);
    const int all = amounts.model.rowCount();
    for (auto _ : state) {
        amounts.controller.searchAmountsList(searchedLetter);
        state.PauseTiming();
        const int found = amounts.model.rowCount();
        amounts.controller.searchAmountsList(QString());
        if (found == 0 || found >= all || amounts.model.rowCount() != all)
            state.SkipWithError("the search did not narrow the amounts");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AmountsSearch)->Apply(sizes);

// The amounts sorted by the highest amount; the newest-first order comes
// back outside the timing.
void BM_AmountsSortHighest(benchmark::State &state)
{
    const Page page(int(state.range(0)));
    AmountsPage amounts(page);
    const int all = amounts.model.rowCount();
    for (auto _ : state) {
        amounts.controller.sortFilter(ListSortType::highestCost, true, true, true, true);
        state.PauseTiming();
        const qint64 first = amounts.model.index(0, 0).data(BookTransactionListModel::CostRole).toLongLong();
        const qint64 last
            = amounts.model.index(all - 1, 0).data(BookTransactionListModel::CostRole).toLongLong();
        amounts.controller.sortFilter(ListSortType::newest, true, true, true, true);
        if (amounts.model.rowCount() != all || first < last)
            state.SkipWithError("the amounts were not sorted");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AmountsSortHighest)->Apply(sizes);

// The warehouse page's search of `range` commodities by one letter of their
// names, through its controller; the search is cleared outside the timing.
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
    CommodityController controller(nullptr, signedIn);
    for (auto _ : state) {
        controller.search(searchedLetter);
        state.PauseTiming();
        const int found = controller.list()->rowCount();
        controller.search(QString());
        if (found == 0 || found >= count || controller.list()->rowCount() != count)
            state.SkipWithError("the search did not narrow the warehouse");
        state.ResumeTiming();
    }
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
    for (auto _ : state) {
        page.store->add(ApplyBookTransactionAdded { entry, page.user });
        state.PauseTiming();
        if (page.partyEntries->rowCount() != before + 1)
            state.SkipWithError("the party's entries did not follow the store");
        page.store->add(ApplyBookTransactionDeleted { entry, page.user });
        state.ResumeTiming();
    }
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
        state.PauseTiming();
        if (page->partyEntries->rowCount() != before + 1)
            state.SkipWithError("the party's entries did not follow the store");
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstAddEntry)->Apply(sizes)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    return runBenchmarksWithRatios(argc, argv);
}
