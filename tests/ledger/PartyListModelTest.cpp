#include "ledger/parties/PartyListModel.h"

#include "MirrorView.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

std::shared_ptr<AccountParty> party(const QString &id, int daysAgo)
{
    auto made = std::make_shared<AccountParty>();
    made->id = id;
    made->name = id;
    made->updatedAt = QDateTime::currentDateTime().addDays(-daysAgo);
    return made;
}

QStringList shownIds(const PartyListModel &model)
{
    QStringList ids;
    for (const auto &shown : model.parties())
        ids << shown->id;
    return ids;
}

// The store's party list the page shows, newest update first in the view
// however the store holds it.
struct World {
    World()
    {
        auto book = std::make_shared<Book>();
        book->id = QStringLiteral("b1");
        // Stored out of the page's order: the view sorts.
        book->parties = { party(QStringLiteral("a"), 3), party(QStringLiteral("b"), 1),
            party(QStringLiteral("c"), 2), party(QStringLiteral("d"), 4) };
        user->books = { book };
        user->activeBook = book;
        signedIn->followStore(store);
        signedIn->setUser(user);
    }

    UserHandle user = std::make_shared<UserProfile>();
    std::shared_ptr<UserDataController> store = std::make_shared<UserDataController>(nullptr);
    std::shared_ptr<SignedInUser> signedIn = std::make_shared<SignedInUser>(nullptr);
};

} // namespace

// The parties page's view follows the store's changes with the result it
// shows (or the whole list, latest update first) kept right, whatever rows
// the store inserted or changed since the result came.
class PartyListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheStoreUnderAResult_data();
    void followsTheStoreUnderAResult();
    void movedPartiesKeepEveryPlace();
};

void PartyListModelTest::followsTheStoreUnderAResult_data()
{
    QTest::addColumn<QStringList>("result"); // empty: the whole list
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("shown");

    const QStringList whole;
    QTest::newRow("whole list, new party") << whole << "new party" << QStringList { "n", "b", "c", "a", "d" };
    QTest::newRow("whole list, entry of the oldest")
        << whole << "entry of d" << QStringList { "d", "b", "c", "a" };
    QTest::newRow("result, new party stays out")
        << QStringList { "c", "a" } << "new party" << QStringList { "c", "a" };
    QTest::newRow("result, entry keeps its place")
        << QStringList { "a", "d", "b" } << "entry of d" << QStringList { "a", "d", "b" };
    QTest::newRow("result, a party deleted")
        << QStringList { "d", "a", "c" } << "delete a" << QStringList { "d", "c" };
    QTest::newRow("result, a party put back takes its place")
        << QStringList { "d", "a", "c" } << "delete and put back a" << QStringList { "d", "a", "c" };
    QTest::newRow("whole list, a party put back comes first")
        << whole << "delete and put back a" << QStringList { "a", "b", "c", "d" };
}

void PartyListModelTest::followsTheStoreUnderAResult()
{
    QFETCH(QStringList, result);
    QFETCH(QString, change);
    QFETCH(QStringList, shown);
    World world;
    PartyListModel model(world.signedIn);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(shownIds(model), (QStringList { "b", "c", "a", "d" }));
    if (!result.isEmpty()) {
        AccountPartyList rows;
        for (const QString &id : std::as_const(result)) {
            for (const auto &held : world.user->activeBook->parties) {
                if (held->id == id)
                    rows << held;
            }
        }
        model.show(rows);
        QCOMPARE(shownIds(model), result);
    }

    // One party changed at a time: views hear of its row alone, and keep
    // the items of the others.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    if (change == "new party") {
        world.store->add(SelectAccountParty { party(QStringLiteral("n"), 0), world.user });
    } else if (change == "entry of d") {
        BookTransaction entry;
        entry.id = QStringLiteral("e1");
        entry.cost = 500;
        entry.ioType = BookTransActionType::income;
        entry.accountParty = QStringLiteral("d");
        entry.book = QStringLiteral("b1");
        entry.date = QDateTime::currentDateTime();
        world.store->add(ApplyBookTransactionAdded { entry, world.user });
    } else {
        const auto a = *std::ranges::find_if(
            world.user->activeBook->parties, [](const auto &p) { return p->id == QStringLiteral("a"); });
        world.store->add(ApplyAccountPartyDeleted { *a, world.user });
        if (change == "delete and put back a") {
            a->updatedAt = QDateTime::currentDateTime();
            world.store->add(SelectAccountParty { a, world.user });
        }
    }
    QCOMPARE(shownIds(model), shown);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(layouts.size(), 0);

    // Back to the whole list: every stored party, latest update first, as
    // a sort the views take without making their items again.
    model.showWholeList();
    QCOMPARE(resets.size(), 0);
    for (const auto &layout : std::as_const(layouts))
        QCOMPARE(
            layout.at(1).value<QAbstractItemModel::LayoutChangeHint>(), QAbstractItemModel::VerticalSortHint);
    QStringList expected = shownIds(model);
    std::ranges::sort(expected);
    QStringList stored;
    for (const auto &held : world.user->activeBook->parties)
        stored << held->id;
    std::ranges::sort(stored);
    QCOMPARE(expected, stored);
    const AccountPartyList all = model.parties();
    QVERIFY(std::ranges::is_sorted(all, std::greater {}, [](const auto &p) { return p->updatedAt; }));
}

QTEST_GUILESS_MAIN(PartyListModelTest)
#include "PartyListModelTest.moc"

// Parties moved one after another to the top, from the bottom, the middle
// and the top itself: each move is one row signal, and every row is found
// both ways, from the page's row to the store's and back.
void PartyListModelTest::movedPartiesKeepEveryPlace()
{
    World world;
    PartyListModel model(world.signedIn);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    MirrorView view(model);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    int entry = 0;
    for (const QString id : { "d", "a", "b", "b", "c", "d" }) {
        // Each change a moment after the last, so that no two updates tie.
        const QDateTime last = QDateTime::currentDateTime();
        QTRY_VERIFY(QDateTime::currentDateTime() > last);
        BookTransaction added;
        added.id = QStringLiteral("e%1").arg(++entry);
        added.cost = 100;
        added.accountParty = id;
        added.book = QStringLiteral("b1");
        added.date = QDateTime::currentDateTime();
        world.store->add(ApplyBookTransactionAdded { added, world.user });
        QCOMPARE(shownIds(model).constFirst(), id);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex source = model.mapToSource(model.index(row, 0));
            QCOMPARE(model.mapFromSource(source).row(), row);
        }
    }
    QCOMPARE(shownIds(model), (QStringList { "d", "c", "b", "a" }));
    QCOMPARE(view.ids(), shownIds(model));
    QCOMPARE(view.faults, QStringList {});
    // "b" was already at the top the second time.
    QCOMPARE(moves.size(), 5);
}
