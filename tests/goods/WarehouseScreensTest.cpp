/*
 * Drives the app's real window through the warehouse, commodity, edit and invoice screens, and
 * checks what they show against stored figures. One service runs for all the tests. Before each
 * test a new world of parties and goods is made, then a window is loaded on it, so neither state
 * nor messages carry over. Small helpers find items by object name, and longer ones walk a whole
 * user task and leave the window ready for the next. The longest test compares the stock value
 * line with a fresh fetch after each kind of change, and compares its picture across a restart.
 */
#include "AppWindowHarness.h"
#include "DrawnOrder.h"
#include "PartyPageOpening.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StoreStock.h"
#include "core/format/UserText.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"
#include "core/user/UserRepository.h"
#include "goods/commodities/GoodsShelf.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdlib>

// The warehouse page, a commodity's page with its sheets, and the new and
// edit commodity screens in the app's window, against the reference
// service and driven by input; every dialog button pressed. The stock value
// the page shows after a day of changes made there is the one a restart
// reads.
class WarehouseScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, then init and cleanup around each test function and each data row,
    // with the tests in the order they are declared here.
    void initTestCase();
    void init();
    void cleanup();
    void pageShowsValueAndSearches();
    void newCommodityWithOpeningStock();
    void stockInAndOutOnTheCommodityPage();
    void editAndDeleteTheCommodity();
    void quantityThenUnitInTheRows();
    // Paired with the next slot by its name: the _data suffix makes Qt Test call it first to fill
    // the table, so both must be renamed together.
    void stockValueAfterPriceEditsIsAFreshRead_data();
    void stockValueAfterPriceEditsIsAFreshRead();

private:
    void openWarehouse();
    void openCommodity(const QString &name);
    // Waits for the item to appear, so it suits whatever an earlier press is still bringing up.
    // m_app->find looks at once and does not wait, and is used where the screen is already known
    // to be there.
    [[nodiscard]] QQuickItem *shown(const QString &objectName) const
    {
        return m_app->waitForShown(objectName);
    }
    // An item that does not exist counts as hidden, so this holds whether a screen drops the item
    // or only makes it invisible. A name that nothing bears passes too, so check that the item was
    // shown before relying on it having gone.
    [[nodiscard]] bool hidden(const QString &objectName) const
    {
        QQuickItem *item = m_app->find(objectName);
        return !item || !item->isVisible();
    }
    // Gives an empty string for a missing item as well as for an empty field. Where emptiness is
    // the point, make sure of the item first, as the opening quantity check does with shown.
    [[nodiscard]] QString text(const QString &objectName) const
    {
        QQuickItem *item = m_app->find(objectName);
        return item ? item->property("text").toString() : QString();
    }
    // The message center is a single object for the whole process and not part of a window, so its
    // text can be read with no screen at hand and outlives m_app.
    [[nodiscard]] static QString topMessage() { return TopMessageCenter::instance().text(); }
    // The list has to exist on the current screen, as its count is read straight from what find
    // returns.
    [[nodiscard]] int listCount(const QString &objectName) const
    {
        return m_app->find(objectName)->property("count").toInt();
    }
    void press(const QString &objectName) { m_app->click(shown(objectName)); }
    // Empties a field as a user does: all of it selected, then erased.
    void erase(QQuickItem *field) const;
    // The user's steps on the screens, each ending where it began.
    void addCommodity(const QString &name, const QString &unit, const QString &sellPrice,
        const QString &quantity, const QString &buyPrice);
    // direction is the object name of the button to press, "stockIn" or "stockOut".
    void moveStock(const QString &direction, const QString &quantity, const QString &price);
    void editSellPrice(const QString &price);
    void sellOnAnInvoice(
        const QString &partyId, const QString &commodity, const QString &quantity, const QString &price);
    void backToWarehouse();
    // The stock value as a fresh fetch of the user (a restart) reads it, in
    // the words the warehouse page uses.
    [[nodiscard]] static QString freshStockValueLine();
    // The warehouse page's value card as drawn.
    [[nodiscard]] QImage valueCard() const;
    // Whether two pictures show the same: the edges of glyphs and corners
    // may differ by a shade from one window to the next, a changed digit
    // by far more.
    [[nodiscard]] static bool sameDrawing(const QImage &seen, const QImage &expected);
    // Closes the app's window and starts it again on the stored session, as
    // a restart does, and shows the warehouse page.
    void restart();
    void grab(const QString &name);
    // Whether the sheet showing `sheetItem` lies over the page's button and
    // hides it: none of the button's green shows through.
    [[nodiscard]] bool coveredBySheet(const QString &button, const QString &sheetItem) const;

    ServiceFixture m_service;
    // Built from m_service, so it has to be declared after it.
    SignedInWorld m_world { m_service };
    // Declared last and so destroyed first: the window goes before the world and the service it
    // works against.
    std::unique_ptr<AppWindowHarness> m_app;
};

void WarehouseScreensTest::initTestCase()
{
    // Started once for all the tests. What differs between them is the world that init creates on
    // it.
    QVERIFY(m_service.start());
}

void WarehouseScreensTest::init()
{
    // Makes each warning logged during a test a failure, QML's own and the qWarning lines of the
    // helpers here included. The setting lasts for one test function only, so it is made in init
    // and not in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    // A message left by the test before would otherwise still be there when this one reads
    // topMessage.
    TopMessageCenter::instance().dismiss();
    // Each commodity is name, unit, stock, buy price and sale price. Rice has 10 in stock at 90,
    // which gives the 900 that the later totals start from. Tea has neither stock nor a buy price,
    // so it adds nothing to the value. The world must be there before the window loads, as the app
    // starts on its session.
    QVERIFY(m_world.create({ .parties = { { QStringLiteral("مریم") } },
        .commodities = { { QStringLiteral("برنج"), QStringLiteral("کیلو"), 10, 90, 120 },
            { QStringLiteral("چای"), QStringLiteral("بسته"), 0, std::nullopt, 400 } } }));
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    // The first start gets 10 seconds, longer than the default wait, since the screen comes up
    // only after the window has loaded and its user is in.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
}

void WarehouseScreensTest::cleanup()
{
    m_app.reset();
}

// Saves the window as a PNG named after the argument. NILAR_SCREENSHOT_DIR has to be a string
// literal set by the build, as it is joined to "/" at compile time. Waiting for a picture first
// keeps a half-made frame out of the file.
void WarehouseScreensTest::grab(const QString &name)
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

bool WarehouseScreensTest::coveredBySheet(const QString &button, const QString &sheetItem) const
{
    QQuickItem *under = m_app->find(button);
    const QObject *sheet = AppWindowHarness::popupOf(m_app->find(sheetItem));
    if (!under || !sheet)
        return false;
    // The content item's parent is the popup's whole drawn body, padding included. Measuring the
    // content item alone would give too small a rectangle.
    const QQuickItem *drawn = sheet->property("contentItem").value<QQuickItem *>()->parentItem();
    const QRectF sheetRect = drawn->mapRectToScene(QRectF(0, 0, drawn->width(), drawn->height()));
    const QRectF buttonRect = under->mapRectToScene(QRectF(0, 0, under->width(), under->height()));
    // The sheet must enclose the button before pixels are counted. Without this, a button that was
    // merely invisible or elsewhere would show no green and pass.
    if (!sheetRect.contains(buttonRect)) {
        qWarning() << "the sheet" << sheetRect << "does not lie over the button" << buttonRect;
        return false;
    }
    const QImage shot = m_app->window()->grabWindow();
    // Item coordinates are in logical units and the grabbed picture is in device pixels, so the
    // bounds are scaled. At a ratio of 2, a button from y 300 to 340 is scanned over rows 600 to
    // 679.
    const double ratio = shot.devicePixelRatio();
    const QColor green(0, 0x7F, 0x5F);
    int greenPixels = 0;
    for (int y = int(buttonRect.top() * ratio); y < int(buttonRect.bottom() * ratio); ++y) {
        for (int x = int(buttonRect.left() * ratio); x < int(buttonRect.right() * ratio); ++x) {
            const QColor seen = shot.pixelColor(x, y);
            // The three channel differences are added up, and a sum under 60 counts as the
            // button's green. A pixel of (10, 140, 100) is 10 + 13 + 5 = 28 away and counts; white
            // is 255 + 128 + 160 = 543 away and does not.
            if (std::abs(seen.red() - green.red()) + std::abs(seen.green() - green.green())
                    + std::abs(seen.blue() - green.blue())
                < 60)
                ++greenPixels;
        }
    }
    if (greenPixels > 0)
        qWarning() << greenPixels << "pixels of the button show through the sheet";
    return greenPixels == 0;
}

// Presses the bottom bar's item without waiting for it, so the home screen must already be
// showing. A failed check in this and the other helpers returns from the helper only, and the test
// goes on to its next line.
void WarehouseScreensTest::openWarehouse()
{
    m_app->click(m_app->find(QStringLiteral("bottomBarItem1")));
    QVERIFY(shown(QStringLiteral("warehouseList")));
}

void WarehouseScreensTest::openCommodity(const QString &name)
{
    openWarehouse();
    press(QStringLiteral("commodity_") + name);
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("CommodityDetailScreen"));
    // The page loads the movements under its overlay, which takes the taps.
    const QObject *controller = m_app->currentScreen()->property("controller").value<QObject *>();
    QVERIFY(controller);
    // Two waits, as the controller's flag and the overlay's popup are separate things: the flag
    // may fall while the overlay is still on the screen.
    QTRY_VERIFY(!controller->property("busy").toBool());
    QTRY_VERIFY(!m_app->popupShown(QStringLiteral("loadingOverlay")));
}

void WarehouseScreensTest::pageShowsValueAndSearches()
{
    openWarehouse();
    // 10 kilos at the buy price of 90; tea has no stock. The unit comes
    // after the number.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("۹۰۰ تومان"));
    QCOMPARE(listCount(QStringLiteral("warehouseList")), 2);
    QQuickItem *tea = m_app->find(QStringLiteral("commodity_چای"));
    // A stock of zero is written without the leading blank that the rows with goods in stock, such
    // as honey and rice in the later tests, open with.
    QCOMPARE(
        tea->property("stockText").toString(), quantityWithUnit(QStringLiteral("۰"), QStringLiteral("بسته")));
    QCOMPARE(tea->property("stockWord").toString(), QStringLiteral("فاقد موجودی"));
    grab(QStringLiteral("warehouse-page"));

    QQuickItem *search = m_app->find(QStringLiteral("warehouseSearch"));
    m_app->type(search, QStringLiteral("چا"));
    QTRY_COMPARE(listCount(QStringLiteral("warehouseList")), 1);
    // type adds to what the field holds, so the search is now the whole of "چای سبز", which no
    // commodity matches. The first two letters alone had left the tea row.
    m_app->type(search, QStringLiteral("ی سبز"));
    QTRY_COMPARE(listCount(QStringLiteral("warehouseList")), 0);
    // The view tells of its rows gone as it lays them out, not at once.
    QTRY_VERIFY(!hidden(QStringLiteral("warehouseEmpty")));
    QCOMPARE(text(QStringLiteral("warehouseEmpty")), QStringLiteral("موردی یافت نشد"));
    grab(QStringLiteral("warehouse-search-empty"));
    QCOMPARE(m_app->floatingLabelFault(), QString());
    press(QStringLiteral("clearSearch"));
    QTRY_COMPARE(listCount(QStringLiteral("warehouseList")), 2);
    // The button that clears the search goes away once there is nothing to clear.
    QVERIFY(hidden(QStringLiteral("clearSearch")));
}

void WarehouseScreensTest::newCommodityWithOpeningStock()
{
    openWarehouse();
    press(QStringLiteral("newCommodityButton"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewCommodityScreen"));

    // Ticked without a unit: refused, unticked, the unit field focused.
    press(QStringLiteral("openingStock"));
    // The message is waited for first. Once it is there the refusal has been dealt with, and the
    // box can be checked at once.
    QTRY_COMPARE(topMessage(), QStringLiteral("واحد را وارد کنید"));
    QVERIFY(!m_app->find(QStringLiteral("openingStock"))->property("checked").toBool());
    QTRY_VERIFY(m_app->find(QStringLiteral("commodityUnit"))->hasActiveFocus());
    QVERIFY(hidden(QStringLiteral("openingQuantity")));

    m_app->type(m_app->find(QStringLiteral("commodityName")), QStringLiteral("عسل"));
    m_app->type(m_app->find(QStringLiteral("commodityUnit")), QStringLiteral("شیشه"));
    m_app->type(m_app->find(QStringLiteral("commoditySellPrice")), QStringLiteral("2500"));
    // Latin digits typed into a price field come back as Persian ones with a thousands separator,
    // so expected texts are written that way throughout.
    QCOMPARE(text(QStringLiteral("commoditySellPrice")), QStringLiteral("۲,۵۰۰"));
    press(QStringLiteral("openingStock"));
    QVERIFY(shown(QStringLiteral("openingQuantity")));
    QCOMPARE(text(QStringLiteral("openingQuantity")).isEmpty(), true);
    // The label asks "how many" in the unit just typed, so it also shows that the unit reached the
    // opening stock part of the form.
    QCOMPARE(m_app->find(QStringLiteral("openingQuantity"))->property("label").toString(),
        QStringLiteral("چند شیشه"));
    m_app->type(m_app->find(QStringLiteral("openingQuantity")), QStringLiteral("1500"));
    m_app->type(m_app->find(QStringLiteral("openingBuyPrice")), QStringLiteral("2000"));
    QCOMPARE(text(QStringLiteral("openingQuantity")), QStringLiteral("۱,۵۰۰"));
    QCOMPARE(text(QStringLiteral("openingBuyPrice")), QStringLiteral("۲,۰۰۰"));
    grab(QStringLiteral("new-commodity"));

    press(QStringLiteral("createCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(topMessage(), QStringLiteral("ثبت کالا با موفقیت انجام شد"));
    QTRY_COMPARE(listCount(QStringLiteral("warehouseList")), 3);
    QQuickItem *honey = m_app->find(QStringLiteral("commodity_عسل"));
    QVERIFY(honey);
    QCOMPARE(honey->property("stockText").toString(),
        u' ' + quantityWithUnit(QStringLiteral("۱,۵۰۰"), QStringLiteral("شیشه")));
    // The stored stock is checked as well as the row, so a row that only looks right is not
    // enough.
    QCOMPARE(storeStock(QStringLiteral("عسل")), 1500.0);
    // 900 + 1500 x 2000.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("۳,۰۰۰,۹۰۰ تومان"));

    // Back without creating changes nothing.
    press(QStringLiteral("newCommodityButton"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewCommodityScreen"));
    QVERIFY(m_app->clearTopMessage());
    press(QStringLiteral("backButton"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(listCount(QStringLiteral("warehouseList")), 3);
}

void WarehouseScreensTest::stockInAndOutOnTheCommodityPage()
{
    openCommodity(QStringLiteral("برنج"));
    QCOMPARE(text(QStringLiteral("appBarTitle")), QStringLiteral("برنج"));
    QTRY_VERIFY(!hidden(QStringLiteral("noMovements")));
    // The quantity and its unit apart.
    QCOMPARE(text(QStringLiteral("stockLine")), QStringLiteral("۱۰ کیلو"));
    QCOMPARE(text(QStringLiteral("stockStatus")), QStringLiteral("موجودی دارید"));

    // Refused with the sheet kept open.
    press(QStringLiteral("stockIn"));
    QVERIFY(shown(QStringLiteral("ioQuantity")));
    // Both fields are still empty here, and the message that comes is the one asking for the
    // price.
    press(QStringLiteral("ioSubmit"));
    QTRY_COMPARE(topMessage(), QStringLiteral("قیمت را وارد کنید"));
    QVERIFY(!hidden(QStringLiteral("ioQuantity")));

    m_app->type(m_app->find(QStringLiteral("ioQuantity")), QStringLiteral("2.5"));
    // The quantity keeps its point; a point typed in the price goes at once.
    m_app->type(m_app->find(QStringLiteral("ioPrice")), QStringLiteral("12345."));
    QCOMPARE(text(QStringLiteral("ioQuantity")), QStringLiteral("۲.۵"));
    QCOMPARE(text(QStringLiteral("ioPrice")), QStringLiteral("۱۲,۳۴۵"));
    grab(QStringLiteral("commodity-stock-in-sheet"));
    QCOMPARE(m_app->floatingLabelFault(), QString());
    press(QStringLiteral("ioSubmit"));
    QTRY_VERIFY(hidden(QStringLiteral("ioQuantity")));
    QCOMPARE(topMessage(), QStringLiteral("با موفقیت ثبت شد"));
    QTRY_COMPARE(listCount(QStringLiteral("movementList")), 1);
    QCOMPARE(text(QStringLiteral("stockLine")), QStringLiteral("۱۲.۵ کیلو"));
    QCOMPARE(storeStock(QStringLiteral("برنج")), 12.5);
    // A manual movement's row reads whole: "ورود " and where, "به انبار".
    QQuickItem *place
        = AppWindowHarness::findUnder(shown(QStringLiteral("movement_0")), QStringLiteral("movementPlace"));
    QVERIFY(place);
    QCOMPARE(place->property("text").toString(), QStringLiteral("به انبار"));
    // Right words are not enough, as an elided text still returns its full string. The truncated
    // flag and the comparison with the natural width tell whether the row really draws all of it.
    QVERIFY(!place->property("truncated").toBool());
    QVERIFY(place->width() >= place->implicitWidth());
    grab(QStringLiteral("commodity-page"));

    // The movement's sheet; "خیر" keeps it, "بله" deletes it.
    press(QStringLiteral("movement_0"));
    QVERIFY(shown(QStringLiteral("movementTitle")));
    QCOMPARE(text(QStringLiteral("movementTitle")), QStringLiteral("جزئیات  ورود"));
    // 2.5 x 12,345 is 30,862.5; the sheet shows the total without the half.
    QCOMPARE(text(QStringLiteral("movementTotal")), QStringLiteral("۳۰,۸۶۲ تومان"));
    QCOMPARE(text(QStringLiteral("movementSentence")), QStringLiteral("ورود کالا"));
    grab(QStringLiteral("commodity-movement-sheet"));
    // Checked while the sheet is open, with the page's stock-in button lying beneath it.
    QVERIFY(coveredBySheet(QStringLiteral("stockIn"), QStringLiteral("movementTitle")));
    press(QStringLiteral("deleteMovement"));
    press(QStringLiteral("alertAction_خیر"));
    QTRY_VERIFY(hidden(QStringLiteral("confirmText")));
    QCOMPARE(listCount(QStringLiteral("movementList")), 1);
    // Escape puts the question away, and only the question.
    press(QStringLiteral("deleteMovement"));
    // The dialog may be destroyed when it closes. The QPointer then turns null instead of
    // dangling, and the wait below accepts either a null pointer or a closed popup.
    const QPointer<QObject> question = AppWindowHarness::popupOf(shown(QStringLiteral("confirmText")));
    QVERIFY(question);
    QVERIFY(m_app->waitForPicture());
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(!question || AppWindowHarness::popupClosed(question));
    // The movement's sheet is still open under the question, so Escape closed the top popup alone
    // and the delete button can be pressed again.
    QVERIFY(!hidden(QStringLiteral("movementTitle")));
    QCOMPARE(listCount(QStringLiteral("movementList")), 1);
    press(QStringLiteral("deleteMovement"));
    press(QStringLiteral("alertAction_بله"));
    QTRY_COMPARE(topMessage(), QStringLiteral("با موفقیت حذف شد"));
    QTRY_VERIFY(hidden(QStringLiteral("movementTitle")));
    QTRY_COMPARE(listCount(QStringLiteral("movementList")), 0);
    // Deleting the stock-in takes its 2.5 back out: 12.5 - 2.5 = 10.
    QCOMPARE(storeStock(QStringLiteral("برنج")), 10.0);

    // Out beyond the stock: a shortage, in red words.
    press(QStringLiteral("stockOut"));
    m_app->type(shown(QStringLiteral("ioQuantity")), QStringLiteral("12.5"));
    m_app->type(m_app->find(QStringLiteral("ioPrice")), QStringLiteral("100"));
    press(QStringLiteral("ioSubmit"));
    QTRY_VERIFY(hidden(QStringLiteral("ioQuantity")));
    QTRY_COMPARE(text(QStringLiteral("stockStatus")), QStringLiteral("کسری دارید"));
    // 10 - 12.5 is -2.5, but the page gives the amount without a sign and leaves it to the status
    // words to say that it is missing. The stored stock keeps the sign.
    QCOMPARE(text(QStringLiteral("stockLine")), QStringLiteral("۲.۵ کیلو"));
    QCOMPARE(storeStock(QStringLiteral("برنج")), -2.5);
    press(QStringLiteral("movement_0"));
    QVERIFY(shown(QStringLiteral("movementTitle")));
    QCOMPARE(text(QStringLiteral("movementTitle")), QStringLiteral("جزئیات  خروج"));
    press(QStringLiteral("closeMovement"));
    QTRY_VERIFY(hidden(QStringLiteral("movementTitle")));
    grab(QStringLiteral("commodity-shortage"));

    // Back on the warehouse the row says so too.
    QVERIFY(m_app->clearTopMessage());
    press(QStringLiteral("backButton"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QQuickItem *rice = m_app->find(QStringLiteral("commodity_برنج"));
    QCOMPARE(rice->property("stockWord").toString(), QStringLiteral("کسری"));
    QCOMPARE(rice->property("stockText").toString(),
        u' ' + quantityWithUnit(QStringLiteral("۲.۵"), QStringLiteral("کیلو")));
}

void WarehouseScreensTest::editAndDeleteTheCommodity()
{
    openCommodity(QStringLiteral("چای"));
    // Saved at once: closed without a call.
    press(QStringLiteral("editCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("CommodityEditScreen"));
    QCOMPARE(text(QStringLiteral("appBarTitle")),
        QStringLiteral("ویرایش  (") + isolatedUserText(QStringLiteral("چای")) + u')');
    QCOMPARE(text(QStringLiteral("editSellPrice")), QStringLiteral("۴۰۰"));
    QVERIFY(hidden(QStringLiteral("nameOverLimit")));
    grab(QStringLiteral("commodity-edit"));
    press(QStringLiteral("saveCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("CommodityDetailScreen"));
    // The silence is what tells this case apart: a save that changes something brings up the
    // "saved" message, as the next part shows.
    QVERIFY(!TopMessageCenter::instance().isShown());

    press(QStringLiteral("editCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("CommodityEditScreen"));
    QQuickItem *name = m_app->find(QStringLiteral("editName"));
    // Typed after the name already in the field, which gives "چای سبز". The field is not emptied
    // first, unlike the price in editSellPrice.
    m_app->type(name, QStringLiteral(" سبز"));
    press(QStringLiteral("saveCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("CommodityDetailScreen"));
    QCOMPARE(topMessage(), QStringLiteral("با موفقیت ذخیره شد"));
    QCOMPARE(text(QStringLiteral("appBarTitle")), QStringLiteral("چای سبز"));

    // "خیر" keeps it; "بله" deletes it and closes the page.
    QVERIFY(m_app->clearTopMessage());
    press(QStringLiteral("deleteCommodity"));
    QVERIFY(shown(QStringLiteral("confirmText")));
    QVERIFY(
        text(QStringLiteral("confirmText"))
            .contains(u'"' + isolatedUserText(QStringLiteral("چای سبز")) + QStringLiteral("\" حذف شود؟")));
    grab(QStringLiteral("commodity-delete-dialog"));
    press(QStringLiteral("alertAction_خیر"));
    QTRY_VERIFY(hidden(QStringLiteral("confirmText")));
    press(QStringLiteral("deleteCommodity"));
    press(QStringLiteral("alertAction_بله"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(topMessage(), QStringLiteral("با موفقیت حذف شد"));
    // Of the two commodities made in init only rice is left.
    QTRY_COMPARE(listCount(QStringLiteral("warehouseList")), 1);
    QVERIFY(!m_app->find(QStringLiteral("commodity_چای سبز")));
}

// The key presses go to the window, which hands them to the item with active focus, so the field
// must take the focus first. The step is needed because type appends: a new 10200 typed into a
// field holding 10400 would be added to the old digits.
void WarehouseScreensTest::erase(QQuickItem *field) const
{
    field->forceActiveFocus();
    QTest::keyClick(m_app->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_app->window(), Qt::Key_Backspace);
}

// Starts on the home screen and ends on the warehouse page with the new row listed. The unit must
// not be empty, as the opening stock box refuses to be ticked without one. An empty buyPrice types
// nothing and so makes a commodity without a buy price. The opening fields appear only after the
// box is ticked, hence the wait for the quantity.
void WarehouseScreensTest::addCommodity(const QString &name, const QString &unit, const QString &sellPrice,
    const QString &quantity, const QString &buyPrice)
{
    openWarehouse();
    press(QStringLiteral("newCommodityButton"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewCommodityScreen"));
    m_app->type(m_app->find(QStringLiteral("commodityName")), name);
    m_app->type(m_app->find(QStringLiteral("commodityUnit")), unit);
    m_app->type(m_app->find(QStringLiteral("commoditySellPrice")), sellPrice);
    press(QStringLiteral("openingStock"));
    m_app->type(shown(QStringLiteral("openingQuantity")), quantity);
    m_app->type(m_app->find(QStringLiteral("openingBuyPrice")), buyPrice);
    press(QStringLiteral("createCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QCOMPARE(topMessage(), QStringLiteral("ثبت کالا با موفقیت انجام شد"));
    QTRY_VERIFY(m_app->find(QStringLiteral("commodity_") + name));
    QVERIFY(m_app->clearTopMessage());
}

// Starts and ends on the commodity's page. The sheet closing shows that the movement was accepted,
// since a refused one keeps it open. The message is cleared at the end because the next call
// expects the very same words.
void WarehouseScreensTest::moveStock(const QString &direction, const QString &quantity, const QString &price)
{
    press(direction);
    m_app->type(shown(QStringLiteral("ioQuantity")), quantity);
    m_app->type(m_app->find(QStringLiteral("ioPrice")), price);
    press(QStringLiteral("ioSubmit"));
    QTRY_VERIFY(hidden(QStringLiteral("ioQuantity")));
    QCOMPARE(topMessage(), QStringLiteral("با موفقیت ثبت شد"));
    QVERIFY(m_app->clearTopMessage());
}

// Starts and ends on the commodity's page, so it can be called several times in a row. The price
// must differ from the present one: a save without changes shows no message, and the check for it
// would fail.
void WarehouseScreensTest::editSellPrice(const QString &price)
{
    press(QStringLiteral("editCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("CommodityEditScreen"));
    QQuickItem *field = m_app->find(QStringLiteral("editSellPrice"));
    erase(field);
    // Makes sure the old price is gone before the new one is typed. The field is asked directly,
    // as the text helper would give an empty string for a missing item too.
    QCOMPARE(field->property("text").toString(), QString());
    m_app->type(field, price);
    press(QStringLiteral("saveCommodity"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("CommodityDetailScreen"));
    QCOMPARE(topMessage(), QStringLiteral("با موفقیت ذخیره شد"));
    QVERIFY(m_app->clearTopMessage());
}

// Sells one line to the party and goes back to the home screen. The price is in the currency of
// the book, unlike those on the commodity screens. The commodity must already be listed, as it is
// picked by name.
void WarehouseScreensTest::sellOnAnInvoice(
    const QString &partyId, const QString &commodity, const QString &quantity, const QString &price)
{
    // The home has loaded the book's parties, as a user finds them listed.
    QTRY_VERIFY(m_world.user() && m_world.user()->activeBook
        && std::ranges::any_of(m_world.user()->activeBook->parties,
            [&partyId](const auto &party) { return party->id == partyId; }));
    QVERIFY(PartyPageOpening::openPartyPage(*m_app, partyId));
    press(QStringLiteral("goodsSold"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewInvoiceScreen"));
    press(QStringLiteral("addCommodity"));
    press(QStringLiteral("commodity_") + commodity);
    m_app->type(shown(QStringLiteral("lineQuantity")), quantity);
    QQuickItem *priceField = m_app->find(QStringLiteral("linePrice"));
    // The line's price field may come already filled, and type would add to it.
    erase(priceField);
    m_app->type(priceField, price);
    press(QStringLiteral("addLine"));
    // Three waits stand between adding the line and storing the invoice: the line is listed, its
    // sheet has gone, and the window's popups have come to rest. The button to store lies on the
    // page itself, so the press must not come while the sheet is still there.
    QTRY_VERIFY(m_app->find(QStringLiteral("invoiceLine_") + commodity));
    QTRY_VERIFY(hidden(QStringLiteral("lineQuantity")));
    QTRY_VERIFY(AppWindowHarness::popupsOpened(m_app->window()));
    press(QStringLiteral("storeInvoice"));
    QVERIFY(shown(QStringLiteral("invoiceSavedText")));
    press(QStringLiteral("alertAction_بازگشت"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));
    QVERIFY(m_app->clearTopMessage());
    press(QStringLiteral("backButton"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

// Leaves the commodity's page by its back button. The bottom bar is not pressed, so this also
// checks that the home screen comes back with the warehouse page showing.
void WarehouseScreensTest::backToWarehouse()
{
    QVERIFY(m_app->clearTopMessage());
    press(QStringLiteral("backButton"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    QVERIFY(shown(QStringLiteral("stockValueLine")));
}

// Asks the repository for the user and blocks until the coroutine is done. It reads nothing from
// the screens, which is what makes it a fair measure for them. If the fetch fails it returns words
// that can never equal a value line, so the comparison fails and prints the reason.
QString WarehouseScreensTest::freshStockValueLine()
{
    const UserFetchResult fetched = QCoro::waitFor(locate<UserRepository>()->fetchUser());
    if (!fetched || !fetched->warehouse)
        return QStringLiteral("no user fetched");
    return GoodsShelf::stockValueText(fetched->warehouse->stockValue) + QStringLiteral(" تومان");
}

QImage WarehouseScreensTest::valueCard() const
{
    if (!m_app->waitForPicture())
        return {};
    // The card is the parent of the value's text, so a new item put between the two would change
    // what is cut out here.
    const QQuickItem *card = m_app->find(QStringLiteral("stockValueLine"))->parentItem();
    const QImage shot = m_app->window()->grabWindow();
    const QRectF drawn = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const double ratio = shot.devicePixelRatio();
    // Scaled from logical units to the picture's pixels: at a ratio of 2, a card at (16, 40) of
    // 300 x 80 is cut out at (32, 80) as 600 x 160.
    return shot.copy(QRectF(drawn.topLeft() * ratio, drawn.size() * ratio).toRect());
}

bool WarehouseScreensTest::sameDrawing(const QImage &seen, const QImage &expected)
{
    // A null picture has no size, so one from a failed valueCard is turned down on either side and
    // two of them never count as equal.
    if (seen.isNull() || seen.size() != expected.size()) {
        qWarning() << "pictures of" << seen.size() << "and" << expected.size();
        return false;
    }
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const QColor a = seen.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            // The limit is on the sum of the three channels. Four shades off in each makes 12 and
            // passes; five in one and four in the others makes 13 and fails. The first such pixel
            // ends the comparison, and its warning also fails the test through the rule set in
            // init.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
                > 12) {
                qWarning() << "the pictures differ at" << x << y << a << b;
                return false;
            }
        }
    }
    return true;
}

void WarehouseScreensTest::restart()
{
    // The old window must go first. make_unique alone would build the new one while the old was
    // still alive, as the assignment destroys it only afterwards. The world is left as it is, so
    // the new window opens on the same stored data.
    m_app.reset();
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    openWarehouse();
}

// Units that open with a Latin letter, "<" or a digit, and a Persian one:
// each row's stock reads from the right, the quantity first, then the unit
// in its own direction.
void WarehouseScreensTest::quantityThenUnitInTheRows()
{
    // init has already loaded a window on its own world. It is closed before that world is
    // replaced, and a new one is loaded on the new goods.
    m_app.reset();
    QVERIFY(m_world.create({ .commodities = { { QStringLiteral("آرد"), QStringLiteral("kg"), 12.5, 90, 120 },
                                 { QStringLiteral("شکر"), QStringLiteral("<kg>"), 3, 90, 120 },
                                 { QStringLiteral("نمک"), QStringLiteral("5kg"), 0, 90, 120 },
                                 { QStringLiteral("عدس"), QStringLiteral("کیسه"), 1500, 90, 120 } } }));
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    openWarehouse();
    // Returns the stock text in the order it is drawn, read from the left. The unit therefore
    // comes first in the expected strings, with the quantity to its right.
    const auto stockOf = [this](const QString &name) {
        QQuickItem *row = m_app->find(QStringLiteral("commodity_") + name);
        return drawnOrder(row ? AppWindowHarness::findUnder(row, QStringLiteral("commodityStock")) : nullptr);
    };
    // The blank the stock text opens with stands at its right end.
    QCOMPARE(stockOf(QStringLiteral("آرد")), QStringLiteral("kg ۱۲.۵ "));
    QCOMPARE(stockOf(QStringLiteral("شکر")), QStringLiteral("<kg> ۳ "));
    // No blank at the end, as a zero stock does not open with one.
    QCOMPARE(stockOf(QStringLiteral("نمک")), QStringLiteral("5kg ۰"));
    // leftToRight puts the Persian unit into the order its letters are drawn in, so that it can be
    // compared with a string read from the left.
    QCOMPARE(stockOf(QStringLiteral("عدس")), leftToRight(QStringLiteral("کیسه")) + QStringLiteral(" ۱,۵۰۰ "));
    grab(QStringLiteral("warehouse-latin-units"));

    // A movement's row on the commodity's page reads the same way.
    openCommodity(QStringLiteral("آرد"));
    press(QStringLiteral("stockIn"));
    QVERIFY(shown(QStringLiteral("ioQuantity")));
    m_app->type(m_app->find(QStringLiteral("ioQuantity")), QStringLiteral("2.5"));
    m_app->type(m_app->find(QStringLiteral("ioPrice")), QStringLiteral("100"));
    press(QStringLiteral("ioSubmit"));
    QTRY_VERIFY(hidden(QStringLiteral("ioQuantity")));
    QTRY_COMPARE(listCount(QStringLiteral("movementList")), 1);
    // The amount in a movement's row has no leading blank, so nothing follows the quantity here,
    // unlike the row on the warehouse page.
    QCOMPARE(drawnOrder(AppWindowHarness::findUnder(
                 shown(QStringLiteral("movement_0")), QStringLiteral("movementAmount"))),
        QStringLiteral("kg ۲.۵"));
    QVERIFY(m_app->clearTopMessage());
    grab(QStringLiteral("commodity-latin-unit-movement"));
}

void WarehouseScreensTest::stockValueAfterPriceEditsIsAFreshRead_data()
{
    QTest::addColumn<BookCurrency>("currency");
    // The invoice's price is typed in the book's currency: 9,600 Toman.
    QTest::addColumn<QString>("invoicePrice");
    // Ten rials make a toman, so both rows sell at the same price and share every expected total
    // below.
    QTest::newRow("rial book") << BookCurrency::rial << QStringLiteral("96000");
    QTest::newRow("toman book") << BookCurrency::toman << QStringLiteral("9600");
}

void WarehouseScreensTest::stockValueAfterPriceEditsIsAFreshRead()
{
    QFETCH(BookCurrency, currency);
    QFETCH(QString, invoicePrice);
    // init's world already has a rial book. For the other currency the world is made again with
    // the same party and rice. Tea is left out, which changes no total, as it had no stock.
    if (currency != BookCurrency::rial) {
        m_app.reset();
        QVERIFY(m_world.create({ .books = { { QStringLiteral("دفتر"), currency } },
            .parties = { { QStringLiteral("مریم") } },
            .commodities = { { QStringLiteral("برنج"), QStringLiteral("کیلو"), 10, 90, 120 } } }));
        m_app = std::make_unique<AppWindowHarness>();
        QVERIFY(m_app->load());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    }
    // Both worlds have one party, so the first id is there in either case.
    const QString buyer = m_world.partyIds().constFirst();

    // Saffron has no buy price: its stock counts at its sale price. Honey
    // has one.
    addCommodity(QStringLiteral("زعفران"), QStringLiteral("مثقال"), QStringLiteral("10300"),
        QStringLiteral("100"), QString());
    // 900 + 100 x 10,300.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("۱,۰۳۰,۹۰۰ تومان"));
    addCommodity(QStringLiteral("عسل"), QStringLiteral("شیشه"), QStringLiteral("2500"), QStringLiteral("10"),
        QStringLiteral("2000"));
    // Honey counts at its buy price of 2,000 and not at its sale price: 1,030,900 + 10 x 2,000 =
    // 1,050,900.
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());

    // Goods out set the sale price: saffron's rest counts at the new one.
    openCommodity(QStringLiteral("زعفران"));
    moveStock(QStringLiteral("stockOut"), QStringLiteral("2.25"), QStringLiteral("10400"));
    backToWarehouse();
    openCommodity(QStringLiteral("عسل"));
    // Goods in set the buy price for the whole stock, not an average: 12 jars now count at 2,100.
    // The 3 sold next leave 9 of them, and their price of 2,600 touches only the sale price, so
    // honey stands at 18,900.
    moveStock(QStringLiteral("stockIn"), QStringLiteral("2"), QStringLiteral("2100"));
    moveStock(QStringLiteral("stockOut"), QStringLiteral("3"), QStringLiteral("2600"));
    backToWarehouse();
    // 900 + 97.75 x 10,400 + 9 x 2,100.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("۱,۰۳۶,۴۰۰ تومان"));
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());

    // A new sale price on the edit screen, then back on the warehouse page.
    openCommodity(QStringLiteral("زعفران"));
    editSellPrice(QStringLiteral("10200"));
    backToWarehouse();
    // 900 + 97.75 x 10,200 + 18,900.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("۱,۰۱۶,۸۵۰ تومان"));
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());
    // Drawn so too: the card looks as it does after a restart.
    const QImage edited = valueCard();
    QVERIFY(!edited.isNull());
    restart();
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("۱,۰۱۶,۸۵۰ تومان"));
    QVERIFY(sameDrawing(valueCard(), edited));

    // Twice over on the page, then the commodity with a buy price.
    openCommodity(QStringLiteral("زعفران"));
    // Typed in Persian digits, where the other prices are in Latin ones; the field takes both.
    editSellPrice(QStringLiteral("۹۹۰۰"));
    editSellPrice(QStringLiteral("10100"));
    backToWarehouse();
    // Only the last of the two edits counts: 900 + 97.75 x 10,100 + 18,900 = 1,007,075.
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());
    openCommodity(QStringLiteral("عسل"));
    editSellPrice(QStringLiteral("3000"));
    backToWarehouse();
    // Honey has a buy price, so its new sale price leaves the value at 1,007,075.
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());

    // Below zero: the shortage counts at the sale price too.
    openCommodity(QStringLiteral("زعفران"));
    // 97.75 - 100 leaves -2.25, and from here on saffron takes away from the total.
    moveStock(QStringLiteral("stockOut"), QStringLiteral("100"), QStringLiteral("9800"));
    QTRY_COMPARE(text(QStringLiteral("stockStatus")), QStringLiteral("کسری دارید"));
    editSellPrice(QStringLiteral("9500"));
    backToWarehouse();
    // 900 - 2.25 x 9,500 + 18,900.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("-۱,۵۷۵ تومان"));
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());

    // Right after an invoice, which set the sale price of what it sold.
    sellOnAnInvoice(buyer, QStringLiteral("زعفران"), QStringLiteral("1.5"), invoicePrice);
    openWarehouse();
    // 900 - 3.75 x 9,600 + 18,900.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("-۱۶,۲۰۰ تومان"));
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());
    openCommodity(QStringLiteral("زعفران"));
    editSellPrice(QStringLiteral("9700"));
    backToWarehouse();
    // 900 - 3.75 x 9,700 + 18,900 = -16,575.
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());

    // A deleted stock-out gives its goods back and leaves the sale price;
    // then one more edit. The invoice's line comes first in the list.
    openCommodity(QStringLiteral("زعفران"));
    // Row 0 is the invoice's line and row 1 the stock-out of 100 made before it. Deleting that one
    // brings the stock from -3.75 to 96.25. Another movement added before this point would shift
    // the numbers.
    press(QStringLiteral("movement_1"));
    QCOMPARE(text(QStringLiteral("movementTitle")), QStringLiteral("جزئیات  خروج"));
    press(QStringLiteral("deleteMovement"));
    press(QStringLiteral("alertAction_بله"));
    QTRY_COMPARE(topMessage(), QStringLiteral("با موفقیت حذف شد"));
    QTRY_VERIFY(hidden(QStringLiteral("movementTitle")));
    QVERIFY(m_app->clearTopMessage());
    backToWarehouse();
    // 900 + 96.25 x 9,700 + 18,900.
    QCOMPARE(text(QStringLiteral("stockValueLine")), QStringLiteral("۹۵۳,۴۲۵ تومان"));
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());
    openCommodity(QStringLiteral("زعفران"));
    editSellPrice(QStringLiteral("9650"));
    backToWarehouse();
    // 900 + 96.25 x 9,650 + 18,900 comes to 948,612.5, so the page and the fresh read must also
    // deal with the half in the same way.
    QCOMPARE(text(QStringLiteral("stockValueLine")), freshStockValueLine());

    // A restart shows what the page showed, as it drew it.
    const QString before = text(QStringLiteral("stockValueLine"));
    const QImage drawn = valueCard();
    QVERIFY(!drawn.isNull());
    grab(QStringLiteral("warehouse-value-after-edits"));
    restart();
    QCOMPARE(text(QStringLiteral("stockValueLine")), before);
    QVERIFY(sameDrawing(valueCard(), drawn));
}

// Supplies main, which creates the application object and runs the slots. The .moc file has to be
// included below because a class with Q_OBJECT is declared in this .cpp and not in a header;
// without it the class's meta-object code would be missing.
QTEST_MAIN(WarehouseScreensTest)
#include "WarehouseScreensTest.moc"
