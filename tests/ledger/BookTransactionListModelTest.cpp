#include "ledger/transactions/BookTransactionListModel.h"

#include "core/store/PartyEntriesModel.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"
#include "ledger/transactions/TransactionListQuery.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

std::shared_ptr<BookTransaction> entry(const QString &id, qint64 cost = 100)
{
    auto made = std::make_shared<BookTransaction>();
    made->id = id;
    made->cost = cost;
    made->accountParty = QStringLiteral("p1");
    made->date = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
    return made;
}

// The entries "a".."e" in the order of `ids`, taken from `all`.
BookTransactionList pick(const BookTransactionList &all, const QStringList &ids)
{
    BookTransactionList out;
    for (const QString &id : ids) {
        for (const auto &item : all) {
            if (item->id == id)
                out << item;
        }
    }
    return out;
}

QStringList shownIds(const QAbstractItemModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row, 0), BookTransactionListModel::EntryIdRole).toString();
    return ids;
}

// A signed-in user whose one book holds the entries "a".."c" of the party
// "p1", with the store the user's lists follow.
struct StoredBook {
    StoredBook()
    {
        book->id = QStringLiteral("b1");
        auto party = std::make_shared<AccountParty>();
        party->id = QStringLiteral("p1");
        book->parties = { party };
        for (const char *id : { "a", "b", "c" })
            book->transactions.append(entry(QString::fromLatin1(id)));
        user->books = { book };
        user->activeBook = book;
        signedIn->followStore(store);
        signedIn->setUser(user);
    }
    std::shared_ptr<UserProfile> user = std::make_shared<UserProfile>();
    std::shared_ptr<Book> book = std::make_shared<Book>();
    std::shared_ptr<UserDataController> store = std::make_shared<UserDataController>(nullptr);
    std::shared_ptr<SignedInUser> signedIn = std::make_shared<SignedInUser>(nullptr);
};

} // namespace

// A page's list of entries shows the last result of its controller over the
// page's full list: a result is one layout change with a sort hint (views
// keep their items, persistent indexes follow) and at most one run of rows
// at the end, never a reset or row-by-row moves, and a change of a store
// list shows that list whole again.
class BookTransactionListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aResultIsOneLayoutChange_data();
    void aResultIsOneLayoutChange();
    void overAStoreListTheStoreChangesShowTheWholeList();
    void aResultIsRowsOfTheListItWasMadeOf();
    void theListIsReadAheadAsItIsAfterEachChange();
};

void BookTransactionListModelTest::aResultIsOneLayoutChange_data()
{
    QTest::addColumn<QStringList>("shown"); // before
    QTest::addColumn<QStringList>("result");

    const QStringList all { "a", "b", "c", "d", "e" };
    QTest::newRow("same") << all << all;
    QTest::newRow("reversed") << all << QStringList { "e", "d", "c", "b", "a" };
    QTest::newRow("filtered") << all << QStringList { "b", "d" };
    QTest::newRow("filter lifted") << QStringList { "b", "d" } << all;
    QTest::newRow("filtered and sorted") << QStringList { "a", "c" } << QStringList { "e", "b", "c" };
    QTest::newRow("nothing found") << all << QStringList {};
    QTest::newRow("from nothing") << QStringList {} << QStringList { "c", "a" };
    QTest::newRow("shuffled") << all << QStringList { "c", "a", "e", "b", "d" };
}

void BookTransactionListModelTest::aResultIsOneLayoutChange()
{
    QFETCH(QStringList, shown);
    QFETCH(QStringList, result);
    BookTransactionListModel model;
    const BookTransactionList all = { entry(QStringLiteral("a")), entry(QStringLiteral("b")),
        entry(QStringLiteral("c")), entry(QStringLiteral("d")), entry(QStringLiteral("e")) };
    model.setEntries(all);
    QCOMPARE(shownIds(model), (QStringList { "a", "b", "c", "d", "e" }));
    model.show(pick(all, shown));
    QCOMPARE(shownIds(model), shown);

    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A row a view holds on to, when the result keeps its entry.
    const QString held = shown.isEmpty() ? QString() : shown.constLast();
    const QPersistentModelIndex heldIndex
        = held.isEmpty() ? QModelIndex() : model.index(int(shown.size()) - 1, 0);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.show(pick(all, result));

    QCOMPARE(shownIds(model), result);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(moves.size(), 0);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(layouts.size(), 1);
    // As a sort, which a view takes without making its items again...
    QCOMPARE(layouts.constFirst().at(1).value<QAbstractItemModel::LayoutChangeHint>(),
        QAbstractItemModel::VerticalSortHint);
    // ...and the rows that come or go as one run at the end.
    const int before = int(shown.size());
    const int after = int(result.size());
    QCOMPARE(inserted.size(), after > before ? 1 : 0);
    QCOMPARE(removed.size(), after < before ? 1 : 0);
    const QSignalSpy &run = after > before ? inserted : removed;
    if (!run.isEmpty()) {
        QCOMPARE(run.constFirst().at(1).toInt(), std::min(before, after));
        QCOMPARE(run.constFirst().at(2).toInt(), std::max(before, after) - 1);
    }
    if (result.contains(held)) {
        QVERIFY(heldIndex.isValid());
        QCOMPARE(heldIndex.data(BookTransactionListModel::EntryIdRole).toString(), held);
    } else if (!held.isEmpty()) {
        QVERIFY(!heldIndex.isValid());
    }
    // The full list the next event carries is untouched.
    QCOMPARE(model.entries(), all);

    // A load shows its list whole.
    model.setEntries(pick(all, { "e", "a" }));
    QCOMPARE(shownIds(model), (QStringList { "e", "a" }));
}

void BookTransactionListModelTest::overAStoreListTheStoreChangesShowTheWholeList()
{
    const StoredBook stored;
    const auto &[user, book, store, signedIn] = stored;

    BookTransactionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto *partyEntries = new PartyEntriesModel(signedIn, &model);
    partyEntries->setPartyId(QStringLiteral("p1"));
    model.setSourceModel(partyEntries);
    QCOMPARE(shownIds(model), (QStringList { "a", "b", "c" }));
    QCOMPARE(model.entries(), book->transactions);

    model.show(pick(model.entries(), { "c", "a" }));
    QCOMPARE(shownIds(model), (QStringList { "c", "a" }));

    // The store adds an entry of the party: the page shows its whole list.
    BookTransaction added = *entry(QStringLiteral("n"));
    added.date = added.date->addDays(1);
    store->add(ApplyBookTransactionAdded { added, user });
    QCOMPARE(shownIds(model), (QStringList { "n", "a", "b", "c" }));
    QCOMPARE(model.entries(), book->transactions);

    // A load over a store list leaves the list to the store.
    model.show(pick(model.entries(), { "b" }));
    model.setEntries({});
    QCOMPARE(shownIds(model), (QStringList { "n", "a", "b", "c" }));

    // The store removes an entry while a result is shown: the whole list
    // comes back before the row goes, and a row a view holds stays on its
    // entry.
    model.show(pick(model.entries(), { "c", "b", "a" }));
    QPersistentModelIndex heldB = model.index(1, 0);
    QPersistentModelIndex heldC = model.index(0, 0);
    store->add(ApplyBookTransactionDeleted { *book->transactions.constLast(), user });
    QCOMPARE(shownIds(model), (QStringList { "n", "a", "b" }));
    QVERIFY(!heldC.isValid());
    QCOMPARE(heldB.data(BookTransactionListModel::EntryIdRole).toString(), QStringLiteral("b"));

    // An edit of an entry drops the result too, and the next result finds
    // the edited entry, a record new to the list.
    model.show(pick(model.entries(), { "b" }));
    BookTransaction edited = *book->transactions.at(1);
    edited.cost = 777;
    store->add(ApplyBookTransactionEdited { user, *book->transactions.at(1), edited });
    QCOMPARE(shownIds(model), (QStringList { "a", "n", "b" }));
    model.show(pick(model.entries(), { "a" }));
    QCOMPARE(shownIds(model), (QStringList { "a" }));
    QCOMPARE(model.index(0, 0).data(BookTransactionListModel::CostRole).toLongLong(), 777);
}

// A result the controller made of the page's list names rows of that list;
// once the list has changed, the same rows are other entries, and the
// result is shown by its entries.
void BookTransactionListModelTest::aResultIsRowsOfTheListItWasMadeOf()
{
    const StoredBook stored;
    const auto &[user, book, store, signedIn] = stored;

    BookTransactionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSourceModel(signedIn->entries());
    const EntryList taken = model.entryList();
    QVERIFY(model.entryList().isSameAs(taken));
    model.show(EntryResult(taken, { 2, 0 }));
    QCOMPARE(shownIds(model), (QStringList { "c", "a" }));

    // A newer entry comes first in the store's list.
    BookTransaction added = *entry(QStringLiteral("n"));
    added.date = added.date->addDays(1);
    store->add(ApplyBookTransactionAdded { added, user });
    QCOMPARE(shownIds(model), (QStringList { "n", "a", "b", "c" }));
    QVERIFY(!model.entryList().isSameAs(taken));
    QCOMPARE(model.entryList().records(), book->transactions);
    model.show(EntryResult(taken, { 2, 0 }));
    QCOMPARE(shownIds(model), (QStringList { "c", "a" }));
    model.show(EntryResult(model.entryList(), { 2, 0 }));
    QCOMPARE(shownIds(model), (QStringList { "b", "n" }));
}

// What the searches read of the full list is read ahead once the list has
// changed, from the list as it is then: the next search finds a new entry,
// and no longer an entry taken out.
void BookTransactionListModelTest::theListIsReadAheadAsItIsAfterEachChange()
{
    const StoredBook stored;
    const auto &[user, book, store, signedIn] = stored;

    BookTransactionListModel model;
    model.setSourceModel(signedIn->entries());
    QTRY_VERIFY(model.entryList().hasFields());
    const auto searched = [&](const QString &query) {
        QStringList ids;
        for (const auto &found : searchTransactions(model.entryList(), query))
            ids << found->id;
        return ids;
    };
    QCOMPARE(searched(QStringLiteral("100")), (QStringList { "a", "b", "c" }));

    BookTransaction added = *entry(QStringLiteral("n"), 4'321);
    added.date = added.date->addDays(1);
    store->add(ApplyBookTransactionAdded { added, user });
    QTRY_VERIFY(model.entryList().hasFields());
    QCOMPARE(model.entryList().records(), book->transactions);
    QCOMPARE(searched(QStringLiteral("432")), QStringList { "n" });

    store->add(ApplyBookTransactionDeleted { added, user });
    QTRY_VERIFY(model.entryList().hasFields());
    QCOMPARE(searched(QStringLiteral("432")), QStringList {});
    QCOMPARE(searched(QStringLiteral("100")), (QStringList { "a", "b", "c" }));
}

QTEST_GUILESS_MAIN(BookTransactionListModelTest)
#include "BookTransactionListModelTest.moc"
