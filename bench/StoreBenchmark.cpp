// What one accepted change costs the central store in a large book, alone
// and with every list of the running app following it (the signed-in user's
// lists, one party's entries, the parties page's view); and the cost of one
// insertion (and removal) in the same entry list.
#include "BenchEntry.h"
#include "RatioReporter.h"
#include "core/records/DateOrder.h"
#include "core/startup/LocalTimeZone.h"
#include "core/store/PartyEntriesModel.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "core/ui/Clock.h"
#include "ledger/parties/PartiesController.h"
#include "ledger/parties/PartyListModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int entryCount = 100'000;
constexpr int partyCount = 10'000;
const QDateTime origin(QDate(2020, 1, 1), QTime(0, 0));

BookTransaction makeEntry(int i, qint64 minutesAfterOrigin)
{
    return benchEntry(i, QStringLiteral("party-%1").arg(i % partyCount, 5, 10, QLatin1Char('0')),
        origin.addSecs(minutesAfterOrigin * 60), i % 2);
}

// One active book of 100,000 entries (newest first) over 10,000 parties.
UserHandle makeLargeUser()
{
    auto user = std::make_shared<UserProfile>();
    auto book = std::make_shared<Book>();
    book->id = QStringLiteral("b1");
    book->parties.reserve(partyCount);
    for (int p = 0; p < partyCount; ++p) {
        auto party = std::make_shared<AccountParty>();
        party->id = QStringLiteral("party-%1").arg(p, 5, 10, QLatin1Char('0'));
        book->parties.append(std::move(party));
    }
    book->transactions.reserve(entryCount);
    for (int i = entryCount - 1; i >= 0; --i)
        book->transactions.append(std::make_shared<BookTransaction>(makeEntry(i, 2 * i)));
    user->books = { book };
    user->activeBook = book;
    return user;
}

// An entry dated in the middle of the list, of the last party.
BookTransaction middleEntry()
{
    BookTransaction e = makeEntry(entryCount + 1, entryCount + 1);
    e.accountParty = QStringLiteral("party-%1").arg(partyCount - 1, 5, 10, QLatin1Char('0'));
    return e;
}

// An accepted new entry, then its accepted deletion, through the store.
void BM_StoreAddAndDelete(benchmark::State &state)
{
    const auto user = makeLargeUser();
    UserDataController store(nullptr);
    const BookTransaction entry = middleEntry();
    for (auto _ : state) {
        store.add(ApplyBookTransactionAdded { entry, user });
        store.add(ApplyBookTransactionDeleted { entry, user });
        benchmark::DoNotOptimize(user->activeBook->debtSum);
    }
    if (user->activeBook->transactions.size() != entryCount)
        state.SkipWithError("the store did not undo its own change");
}
BENCHMARK(BM_StoreAddAndDelete)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

// One change with the signed-in user's lists and the entries of the changed
// entry's party following the store, and the parties page as `Page` has it.
template <typename Page>
void addAndDeleteFollowed(benchmark::State &state)
{
    const auto user = makeLargeUser();
    const auto store = std::make_shared<UserDataController>(nullptr);
    const auto signedIn = std::make_shared<SignedInUser>(nullptr);
    signedIn->followStore(store);
    signedIn->setUser(user);
    const BookTransaction entry = middleEntry();
    PartyEntriesModel partyEntries(signedIn);
    partyEntries.setPartyId(entry.accountParty);
    const QAbstractItemModel *pageList = nullptr;
    std::unique_ptr<Page> page;
    if constexpr (std::is_same_v<Page, PartyListModel>) {
        page = std::make_unique<Page>(signedIn);
        pageList = page.get();
    } else {
        page = std::make_unique<Page>(nullptr, nullptr, nullptr, signedIn, store, currentClock());
        pageList = page->parties();
    }
    for (auto _ : state) {
        store->add(ApplyBookTransactionAdded { entry, user });
        store->add(ApplyBookTransactionDeleted { entry, user });
        benchmark::DoNotOptimize(user->activeBook->debtSum);
    }
    if (user->activeBook->transactions.size() != entryCount
        || partyEntries.rowCount() != entryCount / partyCount || pageList->rowCount() != partyCount)
        state.SkipWithError("the lists did not follow the store");
}

// Every list of the running app: the parties page's view over the store.
void BM_AppListsAddAndDelete(benchmark::State &state)
{
    addAndDeleteFollowed<PartyListModel>(state);
}
BENCHMARK(BM_AppListsAddAndDelete)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

// As above, with the whole parties page's controller in place of its view:
// it also sums the book's entries again after each change, as the page's
// status card asks.
void BM_AppAddAndDelete(benchmark::State &state)
{
    addAndDeleteFollowed<PartiesController>(state);
}
BENCHMARK(BM_AppAddAndDelete)->Unit(benchmark::kMicrosecond)->Apply(RatioReporter::withMinimum);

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
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
