/*
 * Checks how a stored entry is turned into rows for display and which edit route it gets. The row
 * test builds a one-line entry in memory, makes one of two books active and compares the texts
 * that come back; the route test needs only the entry itself. The service and the signed-in world
 * are shared by the row cases, so they must be up before the first one runs, and each case selects
 * its own book rather than relying on the one before.
 */
#include "ledger/transactions/EntryRows.h"
#include "core/format/UserText.h"

#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The lines an invoice's detail sheet lists: the commodity's name as the
// warehouse has it now, the quantity as stored, and the unit price in the
// active book's currency times the quantity.
class EntryRowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void linesShowWhatWasStored_data();
    void linesShowWhatWasStored();
    void anInvoiceIsEditedOnItsOwnPage_data();
    void anInvoiceIsEditedOnItsOwnPage();

private:
    // Declared before m_world, which is constructed from it and so must also be destroyed first.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
};

void EntryRowsTest::initTestCase()
{
    QVERIFY(m_service.start());
    // The order matters: the row test picks book 0 for Toman and book 1 for Rial. The second book
    // names no currency, so its cases rely on the default being Rial.
    QVERIFY(m_world.create({ .books = { { u"دفتر تومانی"_s, BookCurrency::toman }, { u"دفتر ریالی"_s } },
        .commodities = { { u"برنج"_s, u"کیلو"_s, 10, 90, 120 } } }));
}

void EntryRowsTest::linesShowWhatWasStored_data()
{
    QTest::addColumn<bool>("toman");
    QTest::addColumn<bool>("known");
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("price"); // Toman, per unit
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("shownTotal");

    QTest::newRow("toman, a fractional total keeps its decimals")
        << true << true << 2.5 << 125LL << u"برنج"_s << quantityWithUnit(u"۲.۵"_s, u"کیلو"_s)
        << u"۳۱۲.۵ تومان"_s;
    // 0.1 + 0.2 is not 0.3 in binary: the quantity and the total show as typed.
    QTest::newRow("toman, binary noise") << true << true << 0.1 + 0.2 << 120LL << u"برنج"_s
                                         << quantityWithUnit(u"۰.۳"_s, u"کیلو"_s) << u"۳۶ تومان"_s;
    // 1,000 Toman is stored as 10,000 Rial per unit, and 1.15 x 10,000 gives 11,500.
    QTest::newRow("rial, the Rial price") << false << true << 1.15 << 1000LL << u"برنج"_s
                                          << quantityWithUnit(u"۱.۱۵"_s, u"کیلو"_s) << u"۱۱,۵۰۰ ریال"_s;
    QTest::newRow("a commodity gone from the warehouse")
        << true << false << 2.0 << 120LL << u"کالا حذف شده"_s << quantityWithUnit(u"۲"_s, u"کیلو"_s)
        << u"۲۴۰ تومان"_s;
}

void EntryRowsTest::linesShowWhatWasStored()
{
    QFETCH(bool, toman);
    QFETCH(bool, known);
    QFETCH(double, amount);
    QFETCH(qint64, price);
    QFETCH(QString, name);
    QFETCH(QString, quantity);
    QFETCH(QString, shownTotal);

    // lineRows() is given only the entry, so the currency has to come from the active book. Saving
    // the id comes first, then the user is read again under it.
    locate<PreferencesStore>()->saveActiveBookId(m_world.bookIds().at(toman ? 0 : 1));
    QVERIFY(m_world.readUser());
    BookTransaction entry;
    WarehouseIO line;
    // The id "gone" matches no commodity of the warehouse, while the unit is set on the line
    // itself and still shows.
    line.commodity = known ? m_world.commodityIds().constFirst() : u"gone"_s;
    line.amount = amount;
    line.unit = u"کیلو"_s;
    line.price = price;
    line.priceRial = price * 10;
    line.total = WarehouseIO::lineTotal(price, amount).value_or(0);
    entry.commodities = { line };

    const QVariantList rows = EntryRows::lineRows(entry);
    QCOMPARE(rows.size(), 1);
    const QVariantMap row = rows.constFirst().toMap();
    QCOMPARE(row.value(u"name"_s).toString(), name);
    QCOMPARE(row.value(u"quantity"_s).toString(), quantity);
    QCOMPARE(row.value(u"total"_s).toString(), shownTotal);
}

void EntryRowsTest::anInvoiceIsEditedOnItsOwnPage_data()
{
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("route");
    QTest::newRow("money") << false << false << u"editAmount"_s;
    QTest::newRow("an invoice") << true << true << u"editInvoice"_s;
    // An invoice whose lines were all removed is still one.
    QTest::newRow("an invoice without lines") << true << false << u"editInvoice"_s;
    // Either sign is enough: only an entry with neither the flag nor a line goes to editAmount.
    QTest::newRow("lines without the flag") << false << true << u"editInvoice"_s;
}

void EntryRowsTest::anInvoiceIsEditedOnItsOwnPage()
{
    QFETCH(bool, flagged);
    QFETCH(bool, lines);
    QFETCH(QString, route);
    BookTransaction entry;
    entry.haveCommodity = flagged;
    // A default line will do, as the case only needs the list not to be empty.
    if (lines)
        entry.commodities = { WarehouseIO {} };
    QCOMPARE(EntryRows::editRoute(entry), route);
}

QTEST_MAIN(EntryRowsTest)
#include "EntryRowsTest.moc"
