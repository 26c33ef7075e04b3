#include "AppWindowHarness.h"
#include "DrawnGeometry.h"
#include "FakeShareSheet.h"
#include "ItemText.h"
#include "PartyPageOpening.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "core/format/UserText.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionsController.h"

#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

// The home's amounts page in the app's window, against the reference
// service: its rows and chips, and an entry's detail sheet with its edit,
// delete and share, each followed by the store and the list at once.
class AmountsListPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsAndChipsFollowTheStore();
    void theDetailSheetEditsDeletesAndShares();
    void aReloadLoadsTheListAgain();
    void aSearchLeftTypedNamesOnlyItsOwnResult();
    void theEditFormsPiecesMadeAtTheirWidthStayApart();

private:
    QString createEntry(qint64 rial, BookTransActionType direction, const std::optional<QString> &bank);
    void openAmountsPage();
    [[nodiscard]] QQuickItem *row(const QString &entryId) const;
    [[nodiscard]] QString textUnder(QQuickItem *item, const QString &objectName) const;
    [[nodiscard]] int shownRows() const;
    // Not shown: a closed sheet's items leave the window's tree.
    [[nodiscard]] bool hidden(const QString &objectName) const
    {
        const QQuickItem *item = m_app->find(objectName);
        return !item || !item->isVisible();
    }
    // Whether the first entry's row stands above the second's.
    [[nodiscard]] bool above(const QString &first, const QString &second) const;
    [[nodiscard]] bool storeEqualsFreshFetch() const;
    void pressAction(const QString &action) const;
    void grab(const QString &name) const;
    [[nodiscard]] TransactionsController *pageTransactions() const
    {
        return qobject_cast<TransactionsController *>(
            m_app->find(u"AmountsListPage"_s)->property("transactions").value<QObject *>());
    }

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<AppWindowHarness> m_app;
    QString m_income;
    QString m_outcome;
};

void AmountsListPageTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(
        m_world.create({ .parties = { { u"علی رضایی"_s, {} } }, .bankAccounts = { { u"ملت"_s, 100000 } } }));
    m_income = createEntry(5000, BookTransActionType::income, m_world.bankAccountIds().constFirst());
    m_outcome = createEntry(1200, BookTransActionType::outcome, std::nullopt);
    QVERIFY(!m_income.isEmpty() && !m_outcome.isEmpty());
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    openAmountsPage();
}

QString AmountsListPageTest::createEntry(
    qint64 rial, BookTransActionType direction, const std::optional<QString> &bank)
{
    BookTransactionInput input;
    input.partyId = m_world.partyIds().constFirst();
    input.amount = rial;
    input.bankId = bank;
    input.dateText = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    input.description = u"نقد"_s;
    input.ioType = toWire(direction);
    const auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
    return created ? created->id : QString();
}

void AmountsListPageTest::openAmountsPage()
{
    m_app->click(m_app->find(u"bottomBarItem3"_s));
    QTRY_VERIFY(m_app->find(u"AmountsListPage"_s) && m_app->find(u"AmountsListPage"_s)->isVisible());
    QTRY_COMPARE(shownRows(), 2);
}

QQuickItem *AmountsListPageTest::row(const QString &entryId) const
{
    return m_app->find(u"amount-"_s + entryId);
}

QString AmountsListPageTest::textUnder(QQuickItem *item, const QString &objectName) const
{
    QQuickItem *found = item ? AppWindowHarness::findUnder(item, objectName) : nullptr;
    return found ? found->property("text").toString() : QString();
}

int AmountsListPageTest::shownRows() const
{
    auto *list = m_app->find(u"amountsList"_s);
    return list ? list->property("count").toInt() : -1;
}

bool AmountsListPageTest::above(const QString &first, const QString &second) const
{
    QQuickItem *a = row(first);
    QQuickItem *b = row(second);
    return a && b && a->mapToScene({}).y() < b->mapToScene({}).y();
}

bool AmountsListPageTest::storeEqualsFreshFetch() const
{
    const auto fetched = QCoro::waitFor(locate<BookTransactionRepository>()->fetchBookTransactions());
    const auto user = SignedInUser::registered()->user();
    if (!fetched || !user || !user->activeBook)
        return false;
    const auto &held = user->activeBook->transactions;
    if (held.size() != fetched->size())
        return false;
    return std::ranges::all_of(*fetched, [&held](const auto &fresh) {
        return std::ranges::any_of(held, [&fresh](const auto &e) {
            return e->id == fresh->id && e->cost == fresh->cost && e->description == fresh->description;
        });
    });
}

void AmountsListPageTest::pressAction(const QString &action) const
{
    // The dialog may be destroyed once answered.
    const QPointer<QQuickItem> button = m_app->waitForShown(u"alertAction_"_s + action);
    QVERIFY(button);
    m_app->click(button);
    QTRY_VERIFY(!button || !button->isVisible());
}

void AmountsListPageTest::grab(const QString &name) const
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + u".png"_s));
}

void AmountsListPageTest::rowsAndChipsFollowTheStore()
{
    // Newest first, each row with its party and its amount.
    QCOMPARE(textUnder(row(m_income), u"amountParty"_s), isolatedUserText(u"علی رضایی"_s));
    QCOMPARE(textUnder(row(m_income), u"amountCost"_s), u"۵,۰۰۰ ریال"_s);
    QVERIFY(above(m_outcome, m_income));
    grab(u"amounts-list"_s);

    // Payments only, by the highest amount: the chips show both.
    m_app->click(m_app->find(u"sortButton"_s));
    QVERIFY(m_app->waitForShown(u"sortConfirm"_s));
    m_app->click(m_app->find(u"chip-showPayments"_s));
    m_app->click(m_app->find(u"sort-%1"_s.arg(int(ListSortType::highestCost))));
    m_app->click(m_app->find(u"sortConfirm"_s));
    QTRY_COMPARE(shownRows(), 1);
    QVERIFY(row(m_outcome)->isVisible());
    QQuickItem *sortChip = m_app->waitForShown(u"chip-بیشترین مبلغ"_s);
    QVERIFY(sortChip);
    QVERIFY(m_app->find(u"chip-پرداختی"_s)->isVisible());
    grab(u"amounts-list-chips"_s);

    // Each close icon re-sends the sort without its own setting.
    m_app->click(m_app->find(u"chip-پرداختی"_s));
    QTRY_COMPARE(shownRows(), 2);
    QVERIFY(sortChip->isVisible());
    QVERIFY(above(m_income, m_outcome));
    m_app->click(sortChip);
    QTRY_VERIFY(!sortChip->isVisible());
    QTRY_VERIFY(above(m_outcome, m_income));

    // A reload of the user's data: the list is the new store's at once, and
    // the page loads the book's entries again.
    QSignalSpy reloaded(SignedInUser::registered().get(), &SignedInUser::userDataReloaded);
    SignedInUser::registered()->reloadUserData();
    QVERIFY(reloaded.wait(10000));
    QTRY_COMPARE(shownRows(), 2);
    QTRY_VERIFY(pageTransactions()->stateAs<AmountsListLoadedState>());
    QTRY_VERIFY(!m_app->popupShown(u"loadingOverlay"_s));
    QCOMPARE(shownRows(), 2);
    QVERIFY(storeEqualsFreshFetch());
    QCOMPARE(textUnder(row(m_income), u"amountCost"_s), u"۵,۰۰۰ ریال"_s);
}

void AmountsListPageTest::theDetailSheetEditsDeletesAndShares()
{
    // The received amount: its kind, party and bank.
    m_app->click(row(m_income));
    QVERIFY(m_app->waitForShown(u"detailEdit"_s));
    QCOMPARE(m_app->find(u"detailSentence"_s)->property("text").toString(),
        u"دریافت از "_s + isolatedUserText(u"علی رضایی"_s));
    QVERIFY(m_app->find(u"detailBank"_s)->property("text").toString().contains(u"ملت"_s));
    QVERIFY(hidden(u"detailLines"_s));
    grab(u"amounts-detail-sheet"_s);

    // The close icon only closes.
    m_app->click(m_app->find(u"detailClose"_s));
    QTRY_VERIFY(hidden(u"detailEdit"_s));

    // Edit: the amount form opens on the entry; a new amount goes to the
    // service, the store and the row.
    m_app->click(row(m_income));
    m_app->click(m_app->waitForShown(u"detailEdit"_s));
    QTRY_COMPARE(m_app->settledScreenName(), u"EditAmountScreen"_s);
    QQuickItem *amount = m_app->findUnder(m_app->currentScreen(), u"amountField"_s);
    QCOMPARE(amount->property("text").toString(), u"۵,۰۰۰"_s);
    QTRY_VERIFY(m_app->findUnder(m_app->currentScreen(), u"bankChoice"_s)->isVisible());
    grab(u"edit-amount-screen"_s);
    // A description typed on to a second line pushes the date card down:
    // the box never covers the card.
    QQuickItem *description = m_app->findUnder(m_app->currentScreen(), u"descriptionField"_s);
    const QQuickItem *card = m_app->findUnder(m_app->currentScreen(), u"entryDetailsCard"_s);
    QVERIFY(description && card);
    const qreal oneLine = description->height();
    QMetaObject::invokeMethod(description, "selectAll");
    m_app->type(description, u"نقد، باقی را هفته بعد از فروش محصول و برداشت از حساب می دهد"_s);
    QTRY_VERIFY(description->height() > oneLine);
    QVERIFY(m_app->waitForNextFrame());
    QVERIFY2(sceneRectOf(description).bottom() <= sceneRectOf(card).top(),
        qPrintable(u"description ends at %1, card starts at %2"_s.arg(sceneRectOf(description).bottom())
                       .arg(sceneRectOf(card).top())));
    grab(u"edit-amount-two-lines"_s);
    QMetaObject::invokeMethod(description, "selectAll");
    m_app->type(description, u"نقد"_s);
    QMetaObject::invokeMethod(amount, "selectAll");
    m_app->type(amount, u"7500"_s);
    QCOMPARE(amount->property("text").toString(), u"۷,۵۰۰"_s);
    m_app->click(m_app->findUnder(m_app->currentScreen(), u"saveButton"_s));
    QTRY_COMPARE(m_app->settledScreenName(), u"HomeScreen"_s);
    QTRY_COMPARE(textUnder(row(m_income), u"amountCost"_s), u"۷,۵۰۰ ریال"_s);
    // The row's entry is the edited one, not a copy kept from before.
    QCOMPARE(row(m_income)->property("entry").value<BookTransaction>().cost, 7500);
    QVERIFY(storeEqualsFreshFetch());
    // The same row's detail, opened again straight after: the entry as
    // edited, not the copy the sheet showed before. The edit's waiting
    // overlay takes a tap until it has faded out.
    QVERIFY(m_app->waitForPicture());
    m_app->click(row(m_income));
    QVERIFY(m_app->waitForShown(u"detailEdit"_s));
    QCOMPARE(m_app->find(u"detailAmount"_s)->property("text").toString(), u"۷,۵۰۰  ریال"_s);
    QCOMPARE(m_app->find(u"detailDescription"_s)->property("text").toString(),
        u"توضیحات : "_s + isolatedUserText(u"نقد"_s));
    m_app->click(m_app->find(u"detailClose"_s));
    QTRY_VERIFY(hidden(u"detailEdit"_s));

    // Delete asks first: "خیر" keeps the entry, "بله" removes it.
    QVERIFY(m_app->waitForPicture());
    m_app->click(row(m_outcome));
    m_app->click(m_app->waitForShown(u"detailDelete"_s));
    pressAction(u"خیر"_s);
    QCOMPARE(shownRows(), 2);
    m_app->click(m_app->find(u"detailDelete"_s));
    pressAction(u"بله"_s);
    QTRY_COMPARE(shownRows(), 1);
    QTRY_VERIFY(hidden(u"detailEdit"_s));
    QVERIFY(storeEqualsFreshFetch());

    // Share: a money entry goes out as text and the sheet closes.
    const auto sharing = std::make_shared<FakeShareSheet>();
    PlatformPlugins::instance().registerPlugin<ShareSheet>(u"share sheet"_s, sharing);
    m_app->click(row(m_income));
    m_app->click(m_app->waitForShown(u"detailShare"_s));
    QTRY_VERIFY(hidden(u"detailEdit"_s));
    QTRY_VERIFY(sharing->shared.contains(u"علی رضایی"_s));
    // What the sheet shares is the entry as edited.
    QVERIFY2(sharing->shared.contains(u"۷,۵۰۰"_s), qPrintable(sharing->shared));
    QVERIFY(sharing->shared.contains(u"توضیحات : نقد"_s));
}

// After a reload of the user's data the page loads the active book's entries
// again. An empty list reads the reload's own words after the page reloaded
// the book's entries, and the page's others after any other state.
void AmountsListPageTest::aReloadLoadsTheListAgain()
{
    TransactionsController *transactions = pageTransactions();
    QVERIFY(transactions);
    // The last entry goes on another device.
    QVERIFY(QCoro::waitFor(locate<BookTransactionRepository>()->deleteTransaction(m_income)));
    StateRecorder states(*transactions);
    QSignalSpy reloaded(SignedInUser::registered().get(), &SignedInUser::userDataReloaded);
    SignedInUser::registered()->reloadUserData();
    QVERIFY(reloaded.wait(10000));
    QTRY_VERIFY(transactions->stateAs<AmountsListLoadedState>());
    // The store's parties save their fetch: the entries only.
    QCOMPARE(states.kinds(), (stateKinds<TransactionsBusyState, AmountsListLoadedState>()));
    QTRY_COMPARE(shownRows(), 0);
    QTRY_VERIFY(!m_app->popupShown(u"loadingOverlay"_s));
    QVERIFY(storeEqualsFreshFetch());
    QCOMPARE(m_app->find(u"amountsEmpty"_s)->property("text").toString(), u"هنوز مبلغی ثبت نشده است"_s);
    grab(u"amounts-list-empty"_s);

    transactions->reloadBookTransactions();
    QTRY_VERIFY(transactions->stateAs<BookTransactionsReloadedState>());
    QCOMPARE(m_app->find(u"amountsEmpty"_s)->property("text").toString(), u"هنوز مبلغی ثبت نشده"_s);
}

// "Nothing found" belongs to the search's own result: a later state that
// brings an empty list reads that state's words, though the search text
// is still typed.
void AmountsListPageTest::aSearchLeftTypedNamesOnlyItsOwnResult()
{
    TransactionsController *transactions = pageTransactions();
    QVERIFY(transactions);
    const QString kept = createEntry(900, BookTransActionType::income, std::nullopt);
    QVERIFY(!kept.isEmpty());
    transactions->reloadBookTransactions();
    QTRY_COMPARE(shownRows(), 1);
    // The reload's waiting overlay takes a tap until it has gone, and the
    // top message of an earlier reload lies over the search field.
    QTRY_VERIFY(!m_app->popupShown(u"loadingOverlay"_s));
    QVERIFY(m_app->clearTopMessage());
    QQuickItem *empty = m_app->find(u"amountsEmpty"_s);
    QQuickItem *search = m_app->find(u"amountsSearch"_s);

    m_app->type(search, u"ناموجود"_s);
    QTRY_COMPARE(shownRows(), 0);
    QTRY_VERIFY(empty->isVisible());
    QCOMPARE(empty->property("text").toString(), u"موردی یافت نشد"_s);
    grab(u"amounts-list-nothing-found"_s);
    m_app->click(m_app->find(u"amountsSearchClear"_s));
    QTRY_COMPARE(shownRows(), 1);

    // The entry found by its description is deleted from its sheet: the
    // list is empty with the search still typed.
    m_app->type(search, u"نقد"_s);
    QTRY_VERIFY(transactions->stateAs<AmountsSearchedState>());
    QCOMPARE(shownRows(), 1);
    QTRY_VERIFY(row(kept) && row(kept)->isVisible());
    m_app->click(row(kept));
    m_app->click(m_app->waitForShown(u"detailDelete"_s));
    pressAction(u"بله"_s);
    QTRY_VERIFY(transactions->stateAs<TransactionDeletedState>());
    QTRY_COMPARE(shownRows(), 0);
    QTRY_VERIFY(hidden(u"detailEdit"_s));
    QCOMPARE(search->property("text").toString(), u"نقد"_s);
    QTRY_VERIFY(empty->isVisible());
    QCOMPARE(empty->property("text").toString(), u"هنوز مبلغی ثبت نشده است"_s);
    // The deletion's message lies over the field the picture shows.
    QVERIFY(m_app->clearTopMessage());
    grab(u"amounts-list-search-left-typed"_s);

    // The book's reload brings nothing: the reload's own words.
    transactions->reloadBookTransactions();
    QTRY_VERIFY(transactions->stateAs<BookTransactionsReloadedState>());
    QCOMPARE(empty->property("text").toString(), u"هنوز مبلغی ثبت نشده"_s);

    // Clearing the search is the whole list again, not a search's result.
    QTRY_VERIFY(!m_app->popupShown(u"loadingOverlay"_s));
    QVERIFY(m_app->clearTopMessage());
    m_app->click(m_app->find(u"amountsSearchClear"_s));
    QTRY_VERIFY(transactions->stateAs<TransactionsSearchedState>());
    QCOMPARE(search->property("text").toString(), QString());
    QCOMPARE(empty->property("text").toString(), u"هنوز مبلغی ثبت نشده است"_s);
}

// The edit screen's description and date card, laid out as the screen lays
// them but made at once at the width they keep (a screen pushed on the
// navigator is sized after it is made, and there they came out right): the
// box never runs over the card, whatever height it had before it knew its
// width.
void AmountsListPageTest::theEditFormsPiecesMadeAtTheirWidthStayApart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"EditPieces.qml"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar
ApplicationWindow {
    width: 412
    height: 915
    visible: true
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: fields.implicitHeight + 32
        ColumnLayout {
            id: fields
            x: 14
            y: 16
            width: flick.width - 28
            spacing: 14
            DescriptionArea { Layout.fillWidth: true; text: "نقد" }
            EntryDetailsCard { objectName: "entryDetailsCard"; Layout.fillWidth: true; notificationShown: false }
        }
    }
}
)");
    file.close();
    AppWindowHarness pieces;
    QVERIFY(pieces.loadWindow(QUrl::fromLocalFile(path)));
    QVERIFY(pieces.waitForNextFrame());
    const QRectF box = sceneRectOf(pieces.find(u"descriptionField"_s));
    const QRectF card = sceneRectOf(pieces.find(u"entryDetailsCard"_s));
    QVERIFY(pieces.grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/edit-amount-pieces.png")));
    QVERIFY2(box.bottom() <= card.top(),
        qPrintable(u"the box ends at %1, the card starts at %2"_s.arg(box.bottom()).arg(card.top())));
}

QTEST_MAIN(AmountsListPageTest)
#include "AmountsListPageTest.moc"
