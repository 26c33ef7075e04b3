#include "AppWindowHarness.h"
#include "DrawnGeometry.h"
#include "DrawnOrder.h"
#include "ItemText.h"
#include "PartyPageOpening.h"
#include "RecordingUrlOpener.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "core/format/UserText.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"
#include "ledger/parties/AccountPartyRepository.h"
#include "ledger/transactions/BookTransactionRepository.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocumentFragment>
#include <algorithm>

// The party page in the app's own window, against the reference service:
// what it shows of the party, its search, sort and actions, the forms it
// opens and the dialogs it asks, every answer mirrored into the store.
class PartyDetailScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void showsThePartyAndItsEntriesAndSearchesThem();
    void actionsAndFormsOfThePage();
    void theNoGoodsDialogAnswersTheKeys_data();
    void theNoGoodsDialogAnswersTheKeys();
    void deletingThePartyAsksFirstAndLeavesTheStore();
    void theSheetsOfThePage();
    void theOpeningSheetReadsANameAsTyped_data();
    void theOpeningSheetReadsANameAsTyped();
    void theOpeningSheetKeepsANameInItsPlace_data();
    void theOpeningSheetKeepsANameInItsPlace();

private:
    QString createEntry(const QString &partyId, const QString &amount, BookTransActionType direction,
        const QString &description);
    QQuickItem *openPartyPage(const QString &partyId, bool askOpeningBalance = false);
    // A party made with this name, its page opened as the parties page
    // leaves a new one: the opening-balance sheet's amount field, or null.
    QQuickItem *openNewPartysOpeningSheet(const QString &name);
    [[nodiscard]] QString textOf(const QString &objectName) const;
    [[nodiscard]] bool overlayShown() const;
    [[nodiscard]] int storeEntriesOfParty(const QString &partyId) const;
    void grab(const QString &name) const;
    [[nodiscard]] bool actionShown(const QString &action) const;
    // Waits for a dialog's action and for the dialog's entrance to end.
    [[nodiscard]] bool waitForAction(const QString &action) const;

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<AppWindowHarness> m_app;
    std::shared_ptr<RecordingUrlOpener> m_opener = std::make_shared<RecordingUrlOpener>();
    QString m_partyId;
};

void PartyDetailScreenTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(
        m_world.create({ .parties = { { QStringLiteral("علی رضایی"), QStringLiteral("09121111111") } } }));
    PlatformPlugins::instance().registerPlugin<UrlOpener>(QStringLiteral("url opening"), m_opener);
    m_partyId = m_world.partyIds().constFirst();
    // Received 5,000 and 250; paid 1,200: the user owes the party 4,050.
    QVERIFY(!createEntry(m_partyId, "5000", BookTransActionType::income, QStringLiteral("نقد")).isEmpty());
    QVERIFY(!createEntry(m_partyId, "1200", BookTransActionType::outcome, QStringLiteral("اجاره")).isEmpty());
    QVERIFY(!createEntry(m_partyId, "250", BookTransActionType::income, QString()).isEmpty());

    // Signed in with the book and its party in the store, as the home has it.
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
}

QString PartyDetailScreenTest::createEntry(
    const QString &partyId, const QString &amount, BookTransActionType direction, const QString &description)
{
    BookTransactionInput input;
    input.partyId = partyId;
    input.amount = amount.toLongLong();
    input.dateText = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    input.description = description;
    input.ioType = toWire(direction);
    const auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    return created ? created->id : QString();
}

QQuickItem *PartyDetailScreenTest::openPartyPage(const QString &partyId, bool askOpeningBalance)
{
    return PartyPageOpening::openPartyPage(*m_app, partyId, askOpeningBalance);
}

QQuickItem *PartyDetailScreenTest::openNewPartysOpeningSheet(const QString &name)
{
    const AccountParty made = m_world.addParty(name);
    locate<SignedInUser>()->selectParty(made);
    const auto inBook = [&] {
        return std::ranges::any_of(locate<SignedInUser>()->user()->activeBook->parties,
            [&](const auto &p) { return p->id == made.id; });
    };
    if (!QTest::qWaitFor(inBook) || !openPartyPage(made.id, true))
        return nullptr;
    return m_app->waitForShown(QStringLiteral("openingAmountField"));
}

bool PartyDetailScreenTest::overlayShown() const
{
    return PartyPageOpening::overlayShown(*m_app);
}

QString PartyDetailScreenTest::textOf(const QString &objectName) const
{
    // Under the page on top: the home below it has rows with names of their own.
    auto *item = m_app->findUnder(m_app->currentScreen(), objectName);
    return item ? item->property("text").toString() : QString();
}

int PartyDetailScreenTest::storeEntriesOfParty(const QString &partyId) const
{
    const auto user = locate<SignedInUser>()->user();
    if (!user || !user->activeBook)
        return -1;
    return int(std::ranges::count_if(
        user->activeBook->transactions, [&](const auto &e) { return e && e->accountParty == partyId; }));
}

bool PartyDetailScreenTest::actionShown(const QString &action) const
{
    auto *button = m_app->find(QStringLiteral("alertAction_") + action);
    return button && button->isVisible();
}

bool PartyDetailScreenTest::waitForAction(const QString &action) const
{
    return m_app->waitForShown(QStringLiteral("alertAction_") + action) != nullptr;
}

void PartyDetailScreenTest::grab(const QString &name) const
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

void PartyDetailScreenTest::showsThePartyAndItsEntriesAndSearchesThem()
{
    // A party whose entries were made after the store was filled: the
    // store holds none, so they come from the service and go into the store.
    const QString late = m_world.addParty(QStringLiteral("بهرام"), QStringLiteral("09121111111")).id;
    QVERIFY(!createEntry(late, "2500", BookTransActionType::outcome, QStringLiteral("قسط")).isEmpty());
    QVERIFY(!createEntry(late, "900", BookTransActionType::income, QStringLiteral("نقد")).isEmpty());
    QVERIFY(!createEntry(late, "125", BookTransActionType::income, QStringLiteral("خرید نان")).isEmpty());
    QCOMPARE(storeEntriesOfParty(late), 0);
    QQuickItem *page = openPartyPage(late);
    QVERIFY(page);
    QCOMPARE(textOf(QStringLiteral("appBarTitle")), QStringLiteral("بهرام"));
    // Paid 2,500, received 1,025: the party owes the user 1,475.
    QCOMPARE(textOf(QStringLiteral("partyBalance")), QStringLiteral("۱,۴۷۵ ریال"));
    QCOMPARE(textOf(QStringLiteral("partyStatus")), QStringLiteral("طلبکار هستید"));
    auto *list = m_app->find(QStringLiteral("entryList"));
    QVERIFY(list);
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 3, 10000);
    QTRY_COMPARE(storeEntriesOfParty(late), 3);
    // The page's one overlay is gone once both controllers are idle.
    QTRY_VERIFY(!page->property("anyBusy").toBool());
    grab(QStringLiteral("party-page"));

    // A search over amounts and descriptions, in Persian digits.
    m_app->type(m_app->find(QStringLiteral("searchField")), QStringLiteral("۲۵"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    m_app->type(m_app->find(QStringLiteral("searchField")), QStringLiteral("۹"));
    QTRY_COMPARE(list->property("count").toInt(), 0);
    QTRY_VERIFY(m_app->find(QStringLiteral("entriesEmpty"))->isVisible());
    QCOMPARE(textOf(QStringLiteral("entriesEmpty")), QStringLiteral("موردی یافت نشد"));
    grab(QStringLiteral("party-page-search-empty"));
    // The clear button stands at the end of the Persian line (the left),
    // in the room the text leaves it, never over the text.
    auto *clear = m_app->find(QStringLiteral("searchClear"));
    QVERIFY(clear->isVisible());
    QVERIFY(clear->x() + clear->width()
        <= m_app->find(QStringLiteral("searchField"))->property("leftPadding").toReal());
    // Clearing sends the empty query: the whole list again.
    m_app->find(QStringLiteral("searchField"))->setProperty("text", QString());
    QTRY_COMPARE(list->property("count").toInt(), 3);

    // Payments only, by the highest amount: the sheet, then the chips.
    // The search's waiting overlay fades out before the page takes a tap.
    QTRY_VERIFY(!overlayShown());
    m_app->click(m_app->find(QStringLiteral("sortButton")));
    QTRY_VERIFY(m_app->evaluate(QStringLiteral("navigator.currentItem.sortSheet.opened")).toBool());
    m_app->click(m_app->find(QStringLiteral("chip-showPayments")));
    m_app->click(m_app->find(QStringLiteral("sort-%1").arg(int(ListSortType::highestCost))));
    grab(QStringLiteral("party-sort-sheet"));
    {
        // The chosen chips stay in sight, marked: each draws its word.
        const QImage sheetShot = m_app->window()->grabWindow();
        for (const QString &name : { QStringLiteral("chip-showPayments"),
                 QStringLiteral("sort-%1").arg(int(ListSortType::highestCost)) }) {
            auto *chip = m_app->find(name);
            QVERIFY(chip);
            QVERIFY2(chip->property("checked").toBool(), qPrintable(name));
            const auto *label = chip->property("contentItem").value<QQuickItem *>();
            QVERIFY(label);
            QVERIFY2(
                !inkBounds(sheetShot, sceneRectOf(label) & sceneRectOf(chip)).isEmpty(), qPrintable(name));
        }
    }
    m_app->click(m_app->find(QStringLiteral("sortConfirm")));
    QTRY_COMPARE(list->property("count").toInt(), 1);
    QVERIFY(m_app->find(QStringLiteral("filterChips"))->isVisible());
    grab(QStringLiteral("party-page-sorted"));

    m_app->evaluate(QStringLiteral("Routes.close(navigator.currentItem)"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

void PartyDetailScreenTest::actionsAndFormsOfThePage()
{
    QVERIFY(openPartyPage(m_partyId));
    // The store holds the entries: shown at once.
    QCOMPARE(m_app->find(QStringLiteral("entryList"))->property("count").toInt(), 3);
    QCOMPARE(textOf(QStringLiteral("partyBalance")), QStringLiteral("۴,۰۵۰ ریال"));
    QCOMPARE(textOf(QStringLiteral("partyStatus")), QStringLiteral("بدهکار هستید"));

    m_app->click(m_app->find(QStringLiteral("action-action-call")));
    QTRY_COMPARE(m_opener->opened.size(), 1);
    QCOMPARE(m_opener->opened.constFirst().toString(), QStringLiteral("tel:09121111111"));
    m_app->click(m_app->find(QStringLiteral("action-action-message")));
    QTRY_COMPARE(m_opener->opened.size(), 2);
    QCOMPARE(m_opener->opened.at(1).toString(), QStringLiteral("sms:09121111111"));

    // An empty warehouse: the no-goods dialog, closed by its one button.
    m_app->click(m_app->find(QStringLiteral("goodsSold")));
    QVERIFY(waitForAction(QStringLiteral("خواندم")));
    grab(QStringLiteral("party-no-goods"));
    // Its icon is a blue disc with a white "i" in it, not an empty disc: the
    // stem of the "i" is white, the disc above the dot blue.
    auto *icon = m_app->find(QStringLiteral("noGoodsIcon"));
    QVERIFY(icon);
    const QImage shot = m_app->window()->grabWindow();
    const auto seenAt = [&](qreal x, qreal y) {
        return shot.pixelColor((icon->mapToScene(QPointF(x, y)) * shot.devicePixelRatio()).toPoint());
    };
    const QColor stem = seenAt(22, 26);
    const QColor disc = seenAt(22, 5);
    QVERIFY2(stem.lightnessF() > 0.85, qPrintable(stem.name()));
    QVERIFY2(disc.blue() > 200 && disc.red() < 80, qPrintable(disc.name()));
    // "خواندم" leads to the new-commodity page; back from it, the party page.
    m_app->click(m_app->find(QStringLiteral("alertAction_خواندم")));
    QTRY_VERIFY(!actionShown(QStringLiteral("خواندم")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewCommodityScreen"));
    m_app->click(m_app->findUnder(m_app->currentScreen(), QStringLiteral("backButton")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));

    // "پول گرفتم" opens the amount form with the page's controller; the
    // entry it saves is in the store once, and in the page's list and
    // balance.
    QQuickItem *page = m_app->currentScreen();
    const qint64 bookDebt = locate<SignedInUser>()->user()->activeBook->debtSum;
    m_app->click(m_app->find(QStringLiteral("moneyReceived")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("NewAmountScreen"));
    QQuickItem *form = m_app->currentScreen();
    QCOMPARE(form->property("direction").toInt(), int(BookTransActionType::income));
    QCOMPARE(
        form->property("controller").value<QObject *>(), page->property("transactions").value<QObject *>());
    m_app->type(m_app->findUnder(form, QStringLiteral("amountField")), QStringLiteral("750"));
    m_app->click(m_app->findUnder(form, QStringLiteral("saveButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"), 10000);
    QTRY_COMPARE(m_app->find(QStringLiteral("entryList"))->property("count").toInt(), 4);
    QCOMPARE(storeEntriesOfParty(m_partyId), 4);
    QCOMPARE(locate<SignedInUser>()->user()->activeBook->debtSum, bookDebt + 750);
    QTRY_COMPARE(textOf(QStringLiteral("partyBalance")), QStringLiteral("۴,۸۰۰ ریال"));
    grab(QStringLiteral("party-page-after-entry"));

    m_app->evaluate(QStringLiteral("Routes.close(navigator.currentItem)"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

void PartyDetailScreenTest::theNoGoodsDialogAnswersTheKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("next");
    QTest::newRow("Escape puts it away") << int(Qt::Key_Escape) << QStringLiteral("PartyDetailScreen");
    QTest::newRow("Return reads it") << int(Qt::Key_Return) << QStringLiteral("NewCommodityScreen");
    QTest::newRow("keypad Enter reads it") << int(Qt::Key_Enter) << QStringLiteral("NewCommodityScreen");
}

// On a desktop the one-button alert answers the keys: Enter is "خواندم",
// Escape closes it as a tap outside does, and only it, not the page.
void PartyDetailScreenTest::theNoGoodsDialogAnswersTheKeys()
{
    QFETCH(int, key);
    QFETCH(QString, next);
    QVERIFY(openPartyPage(m_partyId));
    m_app->click(m_app->find(QStringLiteral("goodsBought")));
    QVERIFY(waitForAction(QStringLiteral("خواندم")));
    QTest::keyClick(m_app->window(), Qt::Key(key));
    QTRY_VERIFY(!actionShown(QStringLiteral("خواندم")));
    QTRY_COMPARE(m_app->settledScreenName(), next);
    if (next != QLatin1String("PartyDetailScreen")) {
        m_app->click(m_app->findUnder(m_app->currentScreen(), QStringLiteral("backButton")));
        QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));
    }
    m_app->evaluate(QStringLiteral("Routes.close(navigator.currentItem)"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

void PartyDetailScreenTest::deletingThePartyAsksFirstAndLeavesTheStore()
{
    QVERIFY(openPartyPage(m_partyId));
    // "خیر" only closes the question.
    m_app->click(m_app->find(QStringLiteral("deleteParty")));
    QVERIFY(waitForAction(QStringLiteral("خیر")));
    grab(QStringLiteral("party-delete-question"));
    m_app->click(m_app->find(QStringLiteral("alertAction_خیر")));
    QTRY_VERIFY(!actionShown(QStringLiteral("خیر")));
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));

    m_app->click(m_app->find(QStringLiteral("deleteParty")));
    QVERIFY(waitForAction(QStringLiteral("بله")));
    m_app->click(m_app->find(QStringLiteral("alertAction_بله")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("طرف حساب با موفقیت حذف شد"));
    QCOMPARE(storeEntriesOfParty(m_partyId), 0);
    QVERIFY(std::ranges::none_of(locate<SignedInUser>()->user()->activeBook->parties,
        [this](const auto &p) { return p->id == m_partyId; }));
    const auto parties = QCoro::waitFor(locate<AccountPartyRepository>()->fetchBookParties());
    QVERIFY(parties);
    QVERIFY(std::ranges::none_of(*parties, [this](const auto &p) { return p->id == m_partyId; }));
}

void PartyDetailScreenTest::theSheetsOfThePage()
{
    // A party just made: the opening-balance sheet comes by itself. A zero
    // records nothing; 12345 owed by the party is a payment in the store.
    const AccountParty made = m_world.addParty(QStringLiteral("نسرین"));
    // As the parties page leaves a party it made: first in the store's book.
    locate<SignedInUser>()->selectParty(made);
    QTRY_COMPARE(storeEntriesOfParty(made.id), 0);
    QTRY_VERIFY(std::ranges::any_of(locate<SignedInUser>()->user()->activeBook->parties,
        [&](const auto &p) { return p->id == made.id; }));
    QVERIFY(openPartyPage(made.id, true));
    QQuickItem *amount = m_app->waitForShown(QStringLiteral("openingAmountField"));
    QVERIFY(amount);
    m_app->type(amount, QStringLiteral("0"));
    m_app->click(m_app->find(QStringLiteral("partyOwesButton")));
    QTRY_VERIFY(!amount->isVisible());
    QCOMPARE(storeEntriesOfParty(made.id), 0);
    m_app->evaluate(QStringLiteral("navigator.currentItem.openingBalanceSheet.open()"));
    QVERIFY(m_app->waitForShown(QStringLiteral("openingAmountField")));
    m_app->click(m_app->find(QStringLiteral("settledButton")));
    QTRY_VERIFY(!amount->isVisible());
    m_app->evaluate(QStringLiteral("navigator.currentItem.openingBalanceSheet.open()"));
    QVERIFY(m_app->waitForShown(QStringLiteral("openingAmountField")));
    m_app->type(amount, QStringLiteral("12345"));
    QCOMPARE(amount->property("text").toString(), QStringLiteral("۱۲,۳۴۵"));
    grab(QStringLiteral("party-opening-balance"));
    // The check mark's disc is green, the success colour: read inside the
    // disc above the mark.
    const QRectF check = sceneRectOf(m_app->find(QStringLiteral("openingCheck")));
    const QImage shot = m_app->window()->grabWindow();
    const QColor disc = shot.pixelColor(
        (QPointF(check.center().x(), check.top() + check.height() / 8) * shot.devicePixelRatio()).toPoint());
    QVERIFY2(sameColour(disc, QColor(0x00, 0x7F, 0x5F)), qPrintable(disc.name()));
    QCOMPARE(m_app->floatingLabelFault(), QString());
    m_app->click(m_app->find(QStringLiteral("partyOwesButton")));
    QTRY_VERIFY(!amount->isVisible());
    QTRY_COMPARE(storeEntriesOfParty(made.id), 1);
    const auto user = locate<SignedInUser>()->user();
    const auto opening = std::ranges::find_if(
        user->activeBook->transactions, [&](const auto &e) { return e->accountParty == made.id; });
    QCOMPARE((*opening)->cost, 12345);
    QCOMPARE((*opening)->ioType, BookTransActionType::outcome);
    QCOMPARE((*opening)->description, std::optional(QStringLiteral("مانده از قبل")));
    QTRY_COMPARE(textOf(QStringLiteral("partyStatus")), QStringLiteral("طلبکار هستید"));

    // "بدهکارم" the same way, the other direction.
    m_app->evaluate(QStringLiteral("navigator.currentItem.openingBalanceSheet.open()"));
    QVERIFY(m_app->waitForShown(QStringLiteral("openingAmountField")));
    QMetaObject::invokeMethod(amount, "selectAll");
    m_app->type(amount, QStringLiteral("345"));
    m_app->click(m_app->find(QStringLiteral("userOwesButton")));
    QTRY_COMPARE(storeEntriesOfParty(made.id), 2);

    // The pencil: the name and phone, the phone shown in Persian digits,
    // once the sheet and its message have left.
    QTRY_VERIFY(!overlayShown());
    QVERIFY(m_app->clearTopMessage());
    m_app->click(m_app->find(QStringLiteral("editParty")));
    QQuickItem *phone = m_app->waitForShown(QStringLiteral("partyPhoneField"));
    QVERIFY(phone);
    m_app->type(phone, QStringLiteral("09123334444"));
    QCOMPARE(phone->property("text").toString(), QStringLiteral("۰۹۱۲۳۳۳۴۴۴۴"));
    grab(QStringLiteral("party-edit-sheet"));
    QCOMPARE(m_app->floatingLabelFault(), QString());
    // The edit sheet's own blue, not the navy of the app's buttons.
    QCOMPARE(m_app->find(QStringLiteral("editPartyButton"))->property("fillColor").value<QColor>(),
        QColor(0x19, 0x76, 0xD2));
    m_app->click(m_app->find(QStringLiteral("editPartyButton")));
    QTRY_VERIFY(!phone->isVisible());
    QTRY_COMPARE(m_app->currentScreen()->property("party").value<AccountParty>().phoneNumber,
        QStringLiteral("09123334444"));

    // An entry's row opens its detail sheet; its edit opens the amount form.
    auto *list = m_app->find(QStringLiteral("entryList"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    QQuickItem *firstRow = nullptr;
    for (QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems())
        if (item->objectName().startsWith(QStringLiteral("entry-")))
            firstRow = item;
    QVERIFY(firstRow);
    QVERIFY(AppWindowHarness::findUnder(firstRow, QStringLiteral("entryTitle"))
                ->property("text")
                .toString()
                .startsWith(QStringLiteral("پول ")));
    m_app->click(firstRow);
    QVERIFY(m_app->waitForShown(QStringLiteral("detailEdit")));
    grab(QStringLiteral("party-detail-sheet"));
    m_app->click(m_app->find(QStringLiteral("detailEdit")));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("EditAmountScreen"));
    m_app->evaluate(QStringLiteral("Routes.close(navigator.currentItem)"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("PartyDetailScreen"));
    m_app->evaluate(QStringLiteral("Routes.close(navigator.currentItem)"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
}

QTEST_MAIN(PartyDetailScreenTest)
#include "PartyDetailScreenTest.moc"

void PartyDetailScreenTest::theOpeningSheetReadsANameAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word"); // a word of the name no other party has
    QTest::newRow("signs") << QStringLiteral("نور <تهران> & پسران") << QStringLiteral("تهران");
    QTest::newRow("tags") << QStringLiteral("<b>کیان</b> & <i>پسران</i>") << QStringLiteral("کیان");
}

void PartyDetailScreenTest::theOpeningSheetKeepsANameInItsPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("opens with <") << QStringLiteral("<Ahmad");
    QTest::newRow("latin") << QStringLiteral("Ahmad Co");
    QTest::newRow("opens with a digit") << QStringLiteral("1Ahmad");
}

// A name that opens with a sign, a Latin letter or a digit, drawn in the
// opening-balance sheet's two sentences: each still reads right to left,
// the name where the sentence puts it and in its own direction.
void PartyDetailScreenTest::theOpeningSheetKeepsANameInItsPlace()
{
    QFETCH(QString, name);
    QQuickItem *amount = openNewPartysOpeningSheet(name);
    QVERIFY(amount);
    QCOMPARE(drawnOrder(m_app->find(QStringLiteral("openingAddedLine"))),
        leftToRight(QStringLiteral(" با موفقیت اضافه شد")) + name);
    QCOMPARE(drawnOrder(m_app->find(QStringLiteral("openingBalanceLine"))),
        leftToRight(QStringLiteral(" از قبل:")) + name + leftToRight(QStringLiteral("مانده حساب ")));
    if (QTest::currentDataTag() == QLatin1String("opens with <"))
        grab(QStringLiteral("party-latin-name-opening"));
    m_app->click(m_app->find(QStringLiteral("settledButton")));
    QTRY_VERIFY(!amount->isVisible());

    // The page's question before a delete: the name, then "حذف شود؟".
    m_app->click(m_app->find(QStringLiteral("deleteParty")));
    QVERIFY(waitForAction(QStringLiteral("خیر")));
    QCOMPARE(drawnOrder(m_app->find(QStringLiteral("confirmText"))),
        leftToRight(QStringLiteral("حذف شود؟")) + u' ' + name);
    if (QTest::currentDataTag() == QLatin1String("opens with <"))
        grab(QStringLiteral("party-latin-name-delete-question"));
    m_app->click(m_app->find(QStringLiteral("alertAction_خیر")));
    QTRY_VERIFY(!actionShown(QStringLiteral("خیر")));
}

// A name with markup signs or tags in it, in the opening-balance sheet's
// sentence (the one in marked-up text) and in every other text of the page
// and the sheet that shows it: it reads as the user typed it.
void PartyDetailScreenTest::theOpeningSheetReadsANameAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, word);
    QQuickItem *amount = openNewPartysOpeningSheet(name);
    QVERIFY(amount);
    // What the sentence shows: its markup read as the text item reads it.
    QQuickItem *line = m_app->find(QStringLiteral("openingBalanceLine"));
    QVERIFY(line);
    const QString shown = QTextDocumentFragment::fromHtml(line->property("text").toString()).toPlainText();
    QCOMPARE(shown, QStringLiteral("مانده حساب ") + isolatedUserText(name) + QStringLiteral(" از قبل:"));
    const QStringList drawn = drawnTextsWith(m_app->window()->contentItem(), word);
    // The page's title and the sheet's two sentences, at least.
    QVERIFY2(drawn.size() >= 3, qPrintable(drawn.join(u'|')));
    for (const QString &text : drawn)
        QVERIFY2(text.contains(name), qPrintable(text));
    if (QTest::currentDataTag() == QLatin1String("tags"))
        grab(QStringLiteral("party-markup-name-opening"));
    m_app->click(m_app->find(QStringLiteral("settledButton")));
    QTRY_VERIFY(!amount->isVisible());
}
