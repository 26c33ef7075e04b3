/*
 * Clicks and types through the bank screens and compares what the window shows, what the store
 * holds and what the service answers. The tests form one story and depend on their order: a user
 * without accounts, a new account of 25000, a deposit and a withdrawal, the deletion of that
 * withdrawal, a rename and finally the deletion of the account. Each test gets a new window from
 * init(), while the user and the service's data carry over. Screens and popups are animated, so
 * nearly every step waits for a settled screen or a shown item before the next click.
 */
#include "AppWindowHarness.h"
#include "DrawnGeometry.h"
#include "ItemText.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "banking/accounts/BankRepository.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The entry of an open drop-down menu that shows `text`; null when none.
QQuickItem *menuEntry(QQuickItem *menu, const QString &text)
{
    // Goes from the menu to its popup, to the list in the popup, to the item inside the list that
    // carries the rows. A property that is missing on the way gives null, which ends the search
    // without a crash.
    const auto *popup = menu->property("popup").value<QObject *>();
    const auto *list = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    const auto *rows = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!rows)
        return nullptr;
    for (QQuickItem *entry : rows->childItems())
        if (entry->property("text").toString() == text)
            return entry;
    return nullptr;
}

// Whether the text drawn in `item` keeps to its right half, as a line of
// Persian does: every dark pixel of it lies right of its middle.
bool drawnOnTheRight(QQuickWindow *window, const QQuickItem *item)
{
    const QImage shot = window->grabWindow();
    // The picture is in device pixels while items are measured in scene units, so each position is
    // scaled: at a ratio of 2, x = 100 is read at pixel 200.
    const qreal ratio = shot.devicePixelRatio();
    const QRect box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    bool inked = false;
    for (int y = box.top(); y < box.bottom(); ++y)
        for (int x = box.left(); x < box.right(); ++x) {
            // Lightness runs from 0 to 255; anything above 100 is taken as background and not as
            // part of a letter.
            if (shot.pixelColor(QPoint(int(x * ratio), int(y * ratio))).lightness() > 100)
                continue;
            if (x < box.center().x())
                return false;
            inked = true;
        }
    // An item with no dark pixel at all fails, so a blank entry cannot pass for one aligned to the
    // right.
    return inked;
}

// The host's image picker, answering with the photo the test made.
class OnePhotoPicker : public FileSelector {
public:
    explicit OnePhotoPicker(QString photo)
        : m_photo(std::move(photo))
    {
    }
    // Nothing is awaited, so the answer is there as soon as the task runs. The path is copied out,
    // so further picks give the same photo.
    QCoro::Task<std::optional<QString>> pickImage() override { co_return m_photo; }

private:
    QString m_photo;
};

// A shown icon drawn from the picture `file` that lies within `box`.
const QQuickItem *shownIconWithin(const QQuickItem *root, const QString &file, const QRectF &box)
{
    // A hidden item ends the search for its whole branch, since its children are not shown either.
    if (!root || !root->isVisible())
        return nullptr;
    // Only the file's name is compared, whatever folder or scheme the picture comes from. An item
    // without a source has an empty name and is passed over.
    const QUrl source = root->property("source").toUrl();
    if (source.fileName() == file && box.contains(sceneRectOf(root)))
        return root;
    for (const QQuickItem *child : root->childItems())
        if (const QQuickItem *found = shownIconWithin(child, file, box))
            return found;
    return nullptr;
}

} // namespace

// The bank pages in the app's window, driven by input against the reference
// service: the accounts page in the home, a new account, an account's page
// with a deposit and a withdrawal, the transaction sheet and its delete
// question, the edit sheet and the account's delete question.
class BankPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the test slots in the order they are declared here, and the later ones need
    // what the earlier ones made.
    void initTestCase();
    void init();
    void cleanup();
    void withoutAccountsThePageSaysSo();
    void aNewAccountJoinsTheList();
    void depositsAndWithdrawalsMoveTheBalance();
    void aTransactionIsDeletedThroughItsQuestion();
    void theEditSheetSavesOnlyAChange();
    void anAccountIsDeletedThroughItsQuestion();

private:
    // The app's window on the home, over the user signed in.
    void loadApp();
    // The home's banks page, through the bottom bar.
    void openBanksPage();
    // The account's page, from its row.
    void openAccount(const QString &accountId);
    [[nodiscard]] bool overlayShown() const;
    void tapAppBar(const QString &button);
    void record(const QString &button, const QString &amount, const QString &kind = {});
    void answer(const QString &action);
    void grab(const QString &name) const;
    // The account's balance on the service, read afresh.
    qint64 serviceBalance(const QString &accountId) const;

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    // Declared last and so destroyed first: the window goes before the world and the service
    // behind it.
    std::unique_ptr<AppWindowHarness> m_app;
};

void BankPagesTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_world.create({ .name = QStringLiteral("مهسا") }));
}

// The store is filled before the window loads, because the app opens straight on the home of the
// user it finds there.
void BankPagesTest::init()
{
    QVERIFY(m_world.readUser());
    loadApp();
}

void BankPagesTest::loadApp()
{
    // A message of the flow before would lie over the new window's app bar.
    TopMessageCenter::instance().dismiss();
    // Assigning builds the new window before dropping the one held, so m_app should be empty by
    // now; cleanup() and withoutAccountsThePageSaysSo() reset it for that reason.
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
}

void BankPagesTest::cleanup()
{
    m_app.reset();
}

void BankPagesTest::openBanksPage()
{
    m_app->click(m_app->find(QStringLiteral("bottomBarItem2")));
    QVERIFY(m_app->waitForShown(QStringLiteral("BankAccountsPage")));
}

// Starts from the home screen, as it goes through the bottom bar. On return the account's page is
// settled, loaded and free to take clicks.
void BankPagesTest::openAccount(const QString &accountId)
{
    openBanksPage();
    auto *row = m_app->waitForShown(QStringLiteral("account-") + accountId);
    QVERIFY(row);
    m_app->click(row);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("BankAccountPage"), 10000);
    // The page settles before its data has arrived, so the controller's busy flag is waited for as
    // well.
    QTRY_VERIFY(
        !m_app->currentScreen()->property("controller").value<QObject *>()->property("busy").toBool());
    // The load's overlay takes taps until it has faded out.
    QTRY_VERIFY(!m_app->popupShown(QStringLiteral("loadingOverlay")));
}

bool BankPagesTest::overlayShown() const
{
    // The window's overlay holds the popups and their dimming, beside the
    // top message bar.
    QQuickItem *overlay = m_app->window()->contentItem()->childAt(1, 1);
    const auto items = overlay ? overlay->childItems() : QList<QQuickItem *> {};
    return std::ranges::any_of(items, [](QQuickItem *item) {
        return item->isVisible() && item->objectName() != QStringLiteral("topMessageBar");
    });
}

void BankPagesTest::tapAppBar(const QString &button)
{
    // A message of an earlier flow may lie over the app bar.
    QVERIFY(m_app->clearTopMessage());
    m_app->click(m_app->find(button));
}

// Goes from the account's page to the filled-in form and stops there: the caller presses the save
// button. With an empty `kind` the form keeps the kind it opened with.
void BankPagesTest::record(const QString &button, const QString &amount, const QString &kind)
{
    m_app->click(m_app->find(button));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("BankTransactionFormPage"), 10000);
    m_app->type(m_app->find(QStringLiteral("amountField")), amount);
    if (kind.isEmpty())
        return;
    // Chosen from the open menu, whose entries read from the right.
    auto *kinds = m_app->find(QStringLiteral("transferKind"));
    m_app->click(kinds);
    // The entry may exist while the menu is still opening. A click on a moving entry could miss
    // it, so both conditions are waited for.
    QTRY_VERIFY(menuEntry(kinds, kind) && AppWindowHarness::popupsOpened(m_app->window()));
    QQuickItem *entry = menuEntry(kinds, kind);
    // The next check reads pixels, so the open menu has to be drawn first.
    QVERIFY(m_app->waitForPicture());
    QVERIFY(drawnOnTheRight(m_app->window(), entry));
    grab(QStringLiteral("bank-transfer-kind-menu"));
    m_app->click(entry);
    QTRY_COMPARE(kinds->property("currentText").toString(), kind);
}

// The action's label is part of the object's name, so the text passed in must match the button
// exactly: "بله" for yes, "خیر" for no. Waiting for the button to disappear keeps the next click
// from landing on a closing dialog.
void BankPagesTest::answer(const QString &action)
{
    QVERIFY(m_app->waitForShown(QStringLiteral("alertAction_") + action));
    m_app->click(m_app->find(QStringLiteral("alertAction_") + action));
    QTRY_VERIFY(!shown(m_app->find(QStringLiteral("alertAction_") + action)));
}

void BankPagesTest::grab(const QString &name) const
{
    QVERIFY(m_app->waitForPicture());
    // The directory macro must expand to a string literal, because it is joined to the "/" at
    // compile time.
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

// Asks the repository directly and leaves the store out, so that the two can be compared. The
// result is -1 when the call fails and when no account has the id; the deletion test expects it
// for the latter.
qint64 BankPagesTest::serviceBalance(const QString &accountId) const
{
    const auto banks = QCoro::waitFor(locate<BankRepository>()->fetchBanks());
    if (!banks)
        return -1;
    for (const auto &account : *banks) {
        if (account->id == accountId)
            return account->balance;
    }
    return -1;
}

void BankPagesTest::withoutAccountsThePageSaysSo()
{
    // A user of its own: a test before this one may have made accounts.
    m_app.reset();
    // The old window is closed before this, so that it does not stay open over a user who is no
    // longer the one signed in.
    QVERIFY(m_world.create({ .name = QStringLiteral("مهسا") }));
    QVERIFY(SignedInUser::registered()->user()->bankAccounts.isEmpty());
    loadApp();
    openBanksPage();
    QVERIFY(shown(m_app->find(QStringLiteral("noAccounts"))));
    auto *total = m_app->find(QStringLiteral("banksTotal"));
    // The figure is expected with a left-to-right mark in front, which keeps it in order inside
    // right-to-left text, and in Persian digits.
    QCOMPARE(textOf(AppWindowHarness::findUnder(total, QStringLiteral("summaryAmount"))),
        QStringLiteral("\u200E۰"));
    // A total of zero still carries the wording for having funds.
    QCOMPARE(textOf(AppWindowHarness::findUnder(total, QStringLiteral("summaryStanding"))),
        QStringLiteral("نقدینگی دارید"));
    grab(QStringLiteral("banks-empty"));
}

void BankPagesTest::aNewAccountJoinsTheList()
{
    openBanksPage();
    const qint64 totalBefore = SignedInUser::registered()->bankBalanceTotal();
    m_app->click(m_app->find(QStringLiteral("newAccountButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("NewBankAccountPage"), 10000);
    m_app->type(m_app->find(QStringLiteral("accountName")), QStringLiteral("تنخواه"));
    m_app->type(m_app->find(QStringLiteral("accountBalance")), QStringLiteral("25000"));
    // The field groups the digits and turns them Persian while typing, so 25000 shows as "۲۵,۰۰۰".
    // Unlike the figure in the list, it has no direction mark in front.
    QCOMPARE(textOf(m_app->find(QStringLiteral("accountBalance"))), QStringLiteral("۲۵,۰۰۰"));
    m_app->type(m_app->find(QStringLiteral("accountDescription")), QStringLiteral("صندوق مغازه"));
    grab(QStringLiteral("bank-new-account"));
    QCOMPARE(m_app->floatingLabelFault(), QString());
    m_app->click(m_app->find(QStringLiteral("saveButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("حساب جدید با موفقیت ثبت شد"));

    // A new account is put at the front of the store's list. The tests after this one also pick it
    // up from there.
    const auto account = SignedInUser::registered()->user()->bankAccounts.constFirst();
    QCOMPARE(account->name, QStringLiteral("تنخواه"));
    QCOMPARE(account->balance, 25000);
    QCOMPARE(serviceBalance(account->id), 25000);
    // The total is compared as a difference, so accounts made earlier do not disturb it.
    QCOMPARE(SignedInUser::registered()->bankBalanceTotal(), totalBefore + 25000);
    auto *row = m_app->waitForShown(QStringLiteral("account-") + account->id);
    QVERIFY(row);
    QCOMPARE(textOf(AppWindowHarness::findUnder(row, QStringLiteral("accountBalance"))),
        QStringLiteral("\u200E۲۵,۰۰۰"));
    QVERIFY(!shown(m_app->find(QStringLiteral("noAccounts"))));
    grab(QStringLiteral("banks-list"));
}

void BankPagesTest::depositsAndWithdrawalsMoveTheBalance()
{
    // The account comes from the test before, so this one cannot pass when run alone for a user
    // without accounts.
    QVERIFY(
        !m_world.bankAccountIds().isEmpty() || !SignedInUser::registered()->user()->bankAccounts.isEmpty());
    const QString accountId = SignedInUser::registered()->user()->bankAccounts.constFirst()->id;
    const qint64 before = serviceBalance(accountId);
    openAccount(accountId);

    // Without an amount the form says so and stays.
    m_app->click(m_app->find(QStringLiteral("depositButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("BankTransactionFormPage"), 10000);
    // Saving with the amount still empty must neither leave the form nor record anything; the
    // count of two transactions further down would show an extra one.
    m_app->click(m_app->find(QStringLiteral("saveButton")));
    QTRY_COMPARE(TopMessageCenter::instance().text(), QStringLiteral("مبلغ را وارد کنید"));
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("BankTransactionFormPage"));
    m_app->type(m_app->find(QStringLiteral("amountField")), QStringLiteral("1500"));
    QCOMPARE(textOf(m_app->find(QStringLiteral("amountField"))), QStringLiteral("۱,۵۰۰"));
    grab(QStringLiteral("bank-deposit-form"));

    // A photo from the gallery: its remove button stays inside the window,
    // where a tap reaches it.
    QTemporaryDir pictures;
    // The directory removes itself at the end of the function, so the photo is still there when
    // the form is saved.
    QVERIFY(pictures.isValid());
    const QString photo = pictures.filePath(QStringLiteral("receipt.png"));
    QImage landscape(480, 320, QImage::Format_RGB32);
    landscape.fill(QColor(0x2A, 0x9D, 0x8F));
    QVERIFY(landscape.save(photo));
    // Registered before the attachment box is tapped, so that the gallery choice is answered by
    // this picker and no dialog of the system opens.
    PlatformPlugins::instance().registerPlugin<FileSelector>(
        QStringLiteral("image picking"), std::make_shared<OnePhotoPicker>(photo));
    m_app->click(m_app->find(QStringLiteral("attachmentBox")));
    m_app->click(QStringLiteral("source_gallery"));
    QQuickItem *remove = m_app->waitForShown(QStringLiteral("attachmentRemove"));
    QVERIFY(remove);
    grab(QStringLiteral("bank-deposit-form-photo"));
    // Scene coordinates start at the window's corner, so this rectangle is the visible area. The
    // button has to lie in it whole, and if it does not, the failure prints its position and size.
    const QRectF window(QPointF(0, 0), m_app->window()->size());
    QVERIFY2(window.contains(sceneRectOf(remove)),
        qPrintable(QStringLiteral("the remove button lies at %1,%2 %3x%4")
                       .arg(sceneRectOf(remove).x())
                       .arg(sceneRectOf(remove).y())
                       .arg(remove->width())
                       .arg(remove->height())));
    m_app->click(m_app->find(QStringLiteral("saveButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("BankAccountPage"), 10000);
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("با موفقیت ثبت شد"));

    // The kind chosen here is the one the next test reads on the transaction's sheet.
    record(QStringLiteral("withdrawButton"), QStringLiteral("400"), QStringLiteral("پایا"));
    m_app->click(m_app->find(QStringLiteral("saveButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("BankAccountPage"), 10000);

    // Exactly the deposit and the withdrawal, as the account was new; a leftover transaction would
    // fail here.
    QTRY_COMPARE(m_app->find(QStringLiteral("transactionList"))->property("count").toInt(), 2);
    // 25000 + 1500 - 400 = 26100, which is the text written out in the checks below. Changing an
    // amount here, or the opening balance in the test before, means changing those texts too.
    const qint64 after = before + 1500 - 400;
    QCOMPARE(serviceBalance(accountId), after);
    auto *card = m_app->find(QStringLiteral("accountBalanceCard"));
    QCOMPARE(textOf(AppWindowHarness::findUnder(card, QStringLiteral("summaryAmount"))),
        QStringLiteral("\u200E") + QString::fromUtf8("۲۶,۱۰۰"));
    QCOMPARE(SignedInUser::registered()->user()->bankAccounts.constFirst()->balance, after);
    grab(QStringLiteral("bank-account-page"));

    // The home's list follows.
    m_app->evaluate(QStringLiteral("Routes.close(navigator.currentItem)"));
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("HomeScreen"));
    auto *row = m_app->waitForShown(QStringLiteral("account-") + accountId);
    QCOMPARE(textOf(AppWindowHarness::findUnder(row, QStringLiteral("accountBalance"))),
        QStringLiteral("\u200E۲۶,۱۰۰"));
}

void BankPagesTest::aTransactionIsDeletedThroughItsQuestion()
{
    const QString accountId = SignedInUser::registered()->user()->bankAccounts.constFirst()->id;
    openAccount(accountId);
    auto *list = m_app->find(QStringLiteral("transactionList"));
    // The rows may come in after the page has settled, so the count is taken only once there are
    // some.
    QTRY_VERIFY(list->property("count").toInt() > 0);
    const int rows = list->property("count").toInt();
    const qint64 before = serviceBalance(accountId);
    // The withdrawal of 400 made before.
    const auto stored = QCoro::waitFor(locate<BankRepository>()->fetchBankTransactions(accountId));
    QVERIFY(stored);
    // The transaction is found by its direction, not by its place in the list; the story has only
    // one withdrawal.
    const auto withdrawal = std::ranges::find_if(
        *stored, [](const auto &t) { return t->ioType == BankTransactionType::outcome; });
    QVERIFY(withdrawal != stored->end());
    auto *first = m_app->waitForShown(QStringLiteral("transaction-") + (*withdrawal)->id);
    QVERIFY(first);
    m_app->click(first);
    QVERIFY(m_app->waitForShown(QStringLiteral("transactionSheetTitle")));
    QCOMPARE(
        textOf(m_app->find(QStringLiteral("transactionSheetKind"))), QStringLiteral("نوع برداشت : پایا"));
    grab(QStringLiteral("bank-transaction-sheet"));
    // The date's line opens with the calendar icon, at its start.
    const QRectF dateLine = sceneRectOf(m_app->find(QStringLiteral("transactionSheetDate")));
    // Searched from the window's content down, and narrowed to the line's rectangle, so the same
    // icon elsewhere on the page does not count.
    const QQuickItem *calendar
        = shownIconWithin(m_app->window()->contentItem(), QStringLiteral("calendar.svg"), dateLine);
    QVERIFY(calendar);
    // In a right-to-left line the start is the right edge. One unit of slack allows for rounding.
    QVERIFY(sceneRectOf(calendar).right() >= dateLine.right() - 1);

    // "خیر" only closes the question.
    m_app->click(m_app->find(QStringLiteral("deleteTransaction")));
    QVERIFY(m_app->waitForShown(QStringLiteral("confirmText")));
    grab(QStringLiteral("bank-transaction-delete-question"));
    answer(QStringLiteral("خیر"));
    // Refusing leaves both the rows and the sheet under the question as they were.
    QCOMPARE(list->property("count").toInt(), rows);
    QVERIFY(shown(m_app->find(QStringLiteral("transactionSheetTitle"))));

    // Escape puts the question away, and only the question.
    m_app->click(m_app->find(QStringLiteral("deleteTransaction")));
    QQuickItem *question = m_app->waitForShown(QStringLiteral("confirmText"));
    QVERIFY(question);
    // Held through a QPointer because the dialog may be destroyed once it closes; the pointer then
    // turns null, and the wait below takes either as closed.
    const QPointer<QObject> dialog = AppWindowHarness::popupOf(question);
    QVERIFY(m_app->waitForPicture());
    // Sent to the window and not to the dialog, so the key takes the way a real one would and the
    // topmost popup has to be the one that answers.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog || AppWindowHarness::popupClosed(dialog));
    QVERIFY(shown(m_app->find(QStringLiteral("transactionSheetTitle"))));
    QCOMPARE(list->property("count").toInt(), rows);

    m_app->click(m_app->find(QStringLiteral("deleteTransaction")));
    answer(QStringLiteral("بله"));
    QTRY_COMPARE(list->property("count").toInt(), rows - 1);
    QTRY_VERIFY(!shown(m_app->find(QStringLiteral("transactionSheetTitle"))));
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("با موفقیت حذف شد"));
    // Deleting a withdrawal gives its amount back: 26100 + 400 = 26500, on the service and in the
    // store alike.
    QCOMPARE(serviceBalance(accountId), before + 400);
    QCOMPARE(SignedInUser::registered()->user()->bankAccounts.constFirst()->balance, before + 400);
}

void BankPagesTest::theEditSheetSavesOnlyAChange()
{
    const QString accountId = SignedInUser::registered()->user()->bankAccounts.constFirst()->id;
    openAccount(accountId);
    tapAppBar(QStringLiteral("editAccount"));
    auto *name = m_app->waitForShown(QStringLiteral("editName"));
    QVERIFY(name);
    QCOMPARE(textOf(name), QStringLiteral("تنخواه"));
    grab(QStringLiteral("bank-edit-sheet"));
    QCOMPARE(m_app->floatingLabelFault(), QString());
    // Unchanged: the sheet closes without a call or a message.
    const QString messageBefore = TopMessageCenter::instance().text();
    m_app->click(m_app->find(QStringLiteral("saveEdit")));
    QTRY_VERIFY(!shown(m_app->find(QStringLiteral("editName"))));
    QCOMPARE(TopMessageCenter::instance().text(), messageBefore);
    // The sheet gone, not only on its way out.
    QVERIFY(m_app->waitForPicture());

    tapAppBar(QStringLiteral("editAccount"));
    name = m_app->waitForShown(QStringLiteral("editName"));
    QVERIFY(name);
    // Emptied first, so that the field holds only the new name after typing.
    name->setProperty("text", QString());
    m_app->type(name, QStringLiteral("دخل"));
    m_app->click(m_app->find(QStringLiteral("saveEdit")));
    QTRY_VERIFY(!shown(m_app->find(QStringLiteral("editName"))));
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("با موفقیت ثبت شد"));
    // The page's own copy of the account is waited for, as it follows the store's record.
    QTRY_COMPARE(
        m_app->currentScreen()->property("account").value<BankAccount>().name, QStringLiteral("دخل"));
    QCOMPARE(SignedInUser::registered()->user()->bankAccounts.constFirst()->name, QStringLiteral("دخل"));
}

void BankPagesTest::anAccountIsDeletedThroughItsQuestion()
{
    // This shared pointer keeps the record alive after the store drops the account; its balance is
    // needed for the last comparison.
    const auto account = SignedInUser::registered()->user()->bankAccounts.constFirst();
    const QString accountId = account->id;
    const qint64 totalBefore = SignedInUser::registered()->bankBalanceTotal();
    openAccount(accountId);
    tapAppBar(QStringLiteral("deleteAccount"));
    QVERIFY(m_app->waitForShown(QStringLiteral("confirmText")));
    grab(QStringLiteral("bank-account-delete-question"));
    answer(QStringLiteral("خیر"));
    // Answering no leaves the app on the account's page, from which the same question can be asked
    // again.
    QCOMPARE(m_app->settledScreenName(), QStringLiteral("BankAccountPage"));

    tapAppBar(QStringLiteral("deleteAccount"));
    answer(QStringLiteral("بله"));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), QStringLiteral("HomeScreen"), 10000);
    QCOMPARE(TopMessageCenter::instance().text(), QStringLiteral("با موفقیت حذف شد"));
    QCOMPARE(serviceBalance(accountId), -1);
    QVERIFY(std::ranges::none_of(SignedInUser::registered()->user()->bankAccounts,
        [&accountId](const auto &a) { return a->id == accountId; }));
    // The total falls by the whole balance of the deleted account, 26500 at this point of the
    // story.
    QCOMPARE(SignedInUser::registered()->bankBalanceTotal(), totalBefore - account->balance);
    // Retried, since the row may leave the list a moment after the store has changed.
    QTRY_VERIFY(!shown(m_app->find(QStringLiteral("account-") + accountId)));
}

QTEST_MAIN(BankPagesTest)
#include "BankPagesTest.moc"
