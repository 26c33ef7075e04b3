/*
 * Checks the warehouse page's list model against changes made in the store. A small world holds a
 * user with four commodities, a store and the signed-in user that follows it; the tests send
 * changes through the store and compare the rows shown, the signals sent and a mirror that follows
 * the model as a view would. The model shows either the whole list or a chosen result, and that
 * choice has to survive additions, edits, deletions and a change of user.
 */
#include "goods/commodities/WarehouseListModel.h"
#include "core/format/UserText.h"

#include "MirrorView.h"
#include "RecordIds.h"
#include "core/store/SignedInUser.h"
#include "core/store/UserDataController.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// The id doubles as the name, which makes an edited name easy to tell from the original while the
// id stays the same.
std::shared_ptr<Commodity> commodity(const QString &id, double stock)
{
    auto made = std::make_shared<Commodity>();
    made->id = id;
    made->name = id;
    made->unit = QStringLiteral("kg");
    made->amount = stock;
    return made;
}

QStringList shownIds(const WarehouseListModel &model)
{
    return idsOf(model);
}

// Reads the stock text as a view would, through the role's name. An id that is not shown gives a
// null string, so callers can also use this to check that a commodity is left out.
QString shownStock(const WarehouseListModel &model, const QString &id)
{
    const int role = model.roleNames().key("stockText");
    const QStringList ids = shownIds(model);
    const auto row = ids.indexOf(id);
    return row < 0 ? QString() : model.data(model.index(int(row), 0), role).toString();
}

// The store's commodities, in their stored order, shown by the warehouse
// page's list.
struct World {
    // The members below are initialised before this body runs, so the user, store and signed-in
    // user already exist. The commodities are in place before setUser, so a model made later
    // starts with four rows.
    World()
    {
        user->warehouse->commodities = { commodity(QStringLiteral("a"), 1), commodity(QStringLiteral("b"), 2),
            commodity(QStringLiteral("c"), 3), commodity(QStringLiteral("d"), 4) };
        signedIn->followStore(store);
        signedIn->setUser(user);
    }
    // Returns the stored record itself, not a copy, or null when no commodity has the id.
    [[nodiscard]] std::shared_ptr<Commodity> stored(const QString &id) const
    {
        for (const auto &held : user->warehouse->commodities) {
            if (held->id == id)
                return held;
        }
        return nullptr;
    }
    // Keeps the order of the ids asked for, which is how a test sets the order of a result. An
    // unknown id would add a null pointer, so callers pass only ids that are stored.
    [[nodiscard]] QList<std::shared_ptr<Commodity>> stored(const QStringList &ids) const
    {
        QList<std::shared_ptr<Commodity>> records;
        for (const QString &id : ids)
            records << stored(id);
        return records;
    }

    UserHandle user = std::make_shared<UserProfile>();
    std::shared_ptr<UserDataController> store = std::make_shared<UserDataController>(nullptr);
    std::shared_ptr<SignedInUser> signedIn = std::make_shared<SignedInUser>(nullptr);
};

} // namespace

// The warehouse page's view follows the store's changes row by row with the
// result it shows (or the whole list, in the stored order) kept, as the
// store's own list does; a result, or the whole list again, is a sort the
// views take without making their items again.
class WarehouseListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheStoreUnderAResult_data();
    void followsTheStoreUnderAResult();
    void aNewUserKeepsTheResultById();
};

// Each row names a result, one change and the ids expected afterwards. The change is plain text
// that the test compares with its branches; whatever matches none of the first three is handled as
// a deletion.
void WarehouseListModelTest::followsTheStoreUnderAResult_data()
{
    QTest::addColumn<QStringList>("result"); // empty: the whole list
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("shown");

    const QStringList whole;
    // The store puts a new commodity at the front, so "n" comes before "a".
    QTest::newRow("whole list, new commodity")
        << whole << "new commodity" << QStringList { "n", "a", "b", "c", "d" };
    QTest::newRow("whole list, stock of c") << whole << "stock of c" << QStringList { "a", "b", "c", "d" };
    QTest::newRow("whole list, c deleted") << whole << "delete c" << QStringList { "a", "b", "d" };
    // A result is a fixed choice of records, so a new commodity does not join it.
    QTest::newRow("result, new commodity stays out")
        << QStringList { "c", "a" } << "new commodity" << QStringList { "c", "a" };
    QTest::newRow("result, stock of c keeps the result")
        << QStringList { "d", "c", "b" } << "stock of c" << QStringList { "d", "c", "b" };
    QTest::newRow("result, c edited keeps its place")
        << QStringList { "d", "c", "b" } << "edit c" << QStringList { "d", "c", "b" };
    QTest::newRow("result, stock of one left out")
        << QStringList { "d", "b" } << "stock of c" << QStringList { "d", "b" };
    QTest::newRow("result, c deleted")
        << QStringList { "d", "c", "a" } << "delete c" << QStringList { "d", "a" };
    // The result remembers "c" while it is gone: once put back it stands between "d" and "a"
    // again, not at the end.
    QTest::newRow("result, c put back takes its place")
        << QStringList { "d", "c", "a" } << "delete and put back c" << QStringList { "d", "c", "a" };
    // No commodity is called "zzz", so the model is given an empty result. That differs from the
    // whole list: it shows no rows, and "c" coming back must not bring one in.
    QTest::newRow("empty result, c put back")
        << QStringList { "zzz" } << "delete and put back c" << QStringList {};
}

void WarehouseListModelTest::followsTheStoreUnderAResult()
{
    QFETCH(QStringList, result);
    QFETCH(QString, change);
    QFETCH(QStringList, shown);
    World world;
    WarehouseListModel model(world.signedIn);
    // Qt's tester listens to the model for the whole test and reports any breach of the item model
    // rules as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(shownIds(model), (QStringList { "a", "b", "c", "d" }));
    // Both spies start before the result is shown, so they cover that step as well as the change
    // and the return to the whole list.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    if (!result.isEmpty()) {
        QList<std::shared_ptr<Commodity>> rows;
        for (const QString &id : std::as_const(result)) {
            // Ids with no stored commodity are passed over, which is how "zzz" becomes an empty
            // result.
            if (const auto held = world.stored(id))
                rows << held;
        }
        model.show(rows);
        QStringList kept = result;
        kept.removeAll(QStringLiteral("zzz"));
        QCOMPARE(shownIds(model), kept);
    }

    // One commodity changed at a time: views hear of its row alone, and
    // keep the items of the others.
    MirrorView view(model);
    // Showing a result is itself a layout change, so the count is taken here; the store's change
    // must not add to it.
    const qsizetype layoutsBefore = layouts.size();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The shared pointer keeps the record alive after the store drops it, so the same record can
    // be put back later.
    const auto c = world.stored(QStringLiteral("c"));
    if (change == "new commodity") {
        world.store->add(ApplyCommodityAdded { commodity(QStringLiteral("n"), 0), world.user->warehouse });
    } else if (change == "stock of c") {
        // An income of 5 on the stock of 3 makes 8, the number expected in the stock text below.
        // The movement names its commodity by id.
        WarehouseIO movement;
        movement.id = QStringLiteral("m1");
        movement.commodity = QStringLiteral("c");
        movement.amount = 5;
        movement.type = WarehouseIOType::income;
        world.store->add(ApplyWarehouseIOAdded { movement, world.user });
        QCOMPARE(shownStock(model, QStringLiteral("c")),
            shown.contains(QStringLiteral("c"))
                ? u' ' + quantityWithUnit(QStringLiteral("۸"), QStringLiteral("kg"))
                : QString());
        // Only a row shown is told of.
        QCOMPARE(changed.size(), shown.contains(QStringLiteral("c")) ? 1 : 0);
    } else if (change == "edit c") {
        // The edit is made on a copy, so the stored record changes only when the store applies it.
        Commodity edited = *c;
        edited.name = QStringLiteral("c2");
        world.store->add(ApplyCommodityEdited { edited, world.user->warehouse });
        const int nameRole = model.roleNames().key("name");
        // The id is still "c" after the edit, so the row is found by id and only its name is
        // compared.
        QCOMPARE(model.data(model.index(int(shown.indexOf(QStringLiteral("c"))), 0), nameRole).toString(),
            QStringLiteral("c2"));
    } else {
        world.store->add(ApplyCommodityDeleted { *c, world.user->warehouse });
        if (change == "delete and put back c")
            world.store->add(ApplyCommodityAdded { c, world.user->warehouse });
    }
    QCOMPARE(shownIds(model), shown);
    QCOMPARE(view.ids(), shown);
    QCOMPARE(view.faults, QStringList {});
    // No reset and no new layout change means the views heard of the change as row insertions,
    // removals or data changes, and so could keep their other items.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(layouts.size(), layoutsBefore);
    for (int row = 0; row < model.rowCount(); ++row) {
        // Mapping a row to the source and back has to return the same row, and recordAt has to
        // agree with the ids shown, whatever order the result has.
        const QModelIndex source = model.mapToSource(model.index(row, 0));
        QCOMPARE(model.mapFromSource(source).row(), row);
        QCOMPARE(model.recordAt(row)->id, shown.at(row));
    }

    // Back to the whole list: every stored commodity in the stored order.
    model.showWholeList();
    QCOMPARE(resets.size(), 0);
    // The second argument of layoutChanged is its hint. All of them, from showing the result and
    // from going back, must say that rows were only sorted.
    for (const auto &layout : std::as_const(layouts))
        QCOMPARE(
            layout.at(1).value<QAbstractItemModel::LayoutChangeHint>(), QAbstractItemModel::VerticalSortHint);
    QCOMPARE(shownIds(model), idsOf(world.user->warehouse->commodities));
}

// The store's list put in the place of another (a new user, a reload): the
// result shown is kept, found by id among the new records.
void WarehouseListModelTest::aNewUserKeepsTheResultById()
{
    World world;
    WarehouseListModel model(world.signedIn);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.show(world.stored(QStringList { "d", "b" }));
    // New records under partly old ids: "b" and "d" return with other stocks, "a" and "c" are
    // gone, and "x" is new.
    auto next = std::make_shared<UserProfile>();
    next->warehouse->commodities = { commodity(QStringLiteral("b"), 7), commodity(QStringLiteral("x"), 1),
        commodity(QStringLiteral("d"), 9) };
    world.signedIn->setUser(next);
    // The order of the result, "d" before "b", is kept although the new list stores them the other
    // way round.
    QCOMPARE(shownIds(model), (QStringList { "d", "b" }));
    // The stock of 7 belongs to the new user's record; the old "b" had 2, so this shows that the
    // row no longer uses the old one.
    QCOMPARE(shownStock(model, QStringLiteral("b")),
        u' ' + quantityWithUnit(QStringLiteral("۷"), QStringLiteral("kg")));
    // The whole list now means the new user's list, with "x" in it and in the new stored order.
    model.showWholeList();
    QCOMPARE(shownIds(model), (QStringList { "b", "x", "d" }));
}

QTEST_GUILESS_MAIN(WarehouseListModelTest)
#include "WarehouseListModelTest.moc"
