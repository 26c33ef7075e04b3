/*
 * Opens the money-entry form from script, types, taps and steps its wheels, then checks what came
 * of it in up to three places: the form itself, the signed-in user's store and the service. The
 * service and its user live for the whole run, while every test and data row gets a fresh sign-in
 * and window, so entries saved by one test are still there for the next. Tests that need an empty
 * party add their own, and the shared one is counted against earlier values or used first. Amounts
 * are typed in Toman and stored in Rial, ten times the number.
 */
#include "AppWindowHarness.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "SmsCredit.h"
#include "core/format/UserText.h"
#include "core/network/ApiHttpClient.h"
#include "core/records/AccountParty.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionsController.h"

#include <QJSEngine>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

// The new-amount screen in the app's own window, pushed over the home as
// the party page pushes it, driven by input against the reference service
// in a Toman book. Any warning (a QML error included) fails.
class NewAmountScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    // Must stay ahead of any test that saves for the shared party: it expects a zero balance on
    // the form and exactly one stored entry afterwards. Qt Test runs the slots in the order they
    // are declared.
    void typedAmountWithPickedDateAndTimeIsStored();
    void refusedAmountsKeepTheForm_data();
    void refusedAmountsKeepTheForm();
    void prefilledRialAmountIsNeverCut_data();
    void prefilledRialAmountIsNeverCut();
    void bankSwitchFollowsTheUsersAccounts();
    void notificationSwitchFlipsOnlyWhenAllowed();
    // Saves for the shared party too, so it compares with what was there before and not with zero.
    void savedFromThePartyPageReachesTheStoreOnce();

private:
    // Pushes the screen with a new controller over the home.
    QQuickItem *openScreen(const AccountParty &party, BookTransActionType direction,
        const QVariant &prefilledAmount = {}, const QString &prefilledDescription = {});
    [[nodiscard]] QString shown(const QString &objectName) const;
    void click(const QString &objectName) const;
    void key(Qt::Key key) const;
    [[nodiscard]] QList<std::shared_ptr<BookTransaction>> storedEntries(const QString &partyId) const;
    // The store's copy of a party of the active book, and its entries there.
    [[nodiscard]] std::shared_ptr<AccountParty> storedParty(const QString &partyId) const;
    [[nodiscard]] QStringList storedEntryIds(const QString &partyId) const;
    // The form object behind the screen; its date is read from here, since the screen shows it
    // only as formatted text.
    [[nodiscard]] static QObject *formOf(QQuickItem *screen)
    {
        return screen->property("form").value<QObject *>();
    }

    // Declared before the world, which keeps to this service: members are built in this order and
    // destroyed in reverse.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<AppWindowHarness> m_app;
    // Taken once at set-up. Current sums are read through storedParty(), not from here.
    AccountParty m_party;
};

void NewAmountScreenTest::initTestCase()
{
    QVERIFY(m_service.start());
    // The book is in Toman, which is why every typed amount below is expected back times ten.
    QVERIFY(m_world.signUp({ .name = u"سارا"_s,
        .books = { { u"دفتر فروشگاه"_s, BookCurrency::toman } },
        .parties = { { u"علی"_s, u"09121111111"_s } } }));
    m_party = m_world.parties().constFirst();
}

// Runs before each test and each data row; the bank test also calls it by hand to start the app
// again.
void NewAmountScreenTest::init()
{
    // Matches any warning that has text. Qt Test drops the pattern when a test function ends, so
    // it is set here and not once in initTestCase().
    QTest::failOnWarning(QRegularExpression(u".+"_s));
    // The message centre is one instance for the process and outlives the window. A message left
    // by an earlier test would satisfy a wait on isShown() at once.
    TopMessageCenter::instance().dismiss();
    // Comes before the window loads, so that the app starts on the home and not signed out.
    QVERIFY(m_world.signIn());
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    // Guards the factor of ten: in a Rial book the expected amounts below would all be wrong.
    QCOMPARE(locate<SignedInUser>()->activeBookCurrencyKind(), BookCurrency::toman);
}

// Destroys the window, and with it the controllers openScreen() made as its children. Item
// pointers kept from before are dangling after this.
void NewAmountScreenTest::cleanup()
{
    m_app.reset();
}

// Builds the screen's properties as a JavaScript object and hands them to the app's own route
// function, so the form opens the way it does in use. Gives null when the route returns no item or
// the screen does not settle in time, so callers check the result.
QQuickItem *NewAmountScreenTest::openScreen(const AccountParty &party, BookTransActionType direction,
    const QVariant &prefilledAmount, const QString &prefilledDescription)
{
    // The values below must belong to the engine that runs the window's QML; another engine's
    // values could not be passed to its functions.
    QJSEngine *engine = qmlEngine(m_app->window()->contentItem());
    // The window as parent keeps it alive until cleanup(), and keeps the JavaScript engine from
    // collecting it as an object without an owner.
    auto *controller = new TransactionsController(m_app->window());
    QJSValue properties = engine->newObject();
    properties.setProperty(u"controller"_s, engine->newQObject(controller));
    properties.setProperty(u"party"_s, engine->toScriptValue(party));
    properties.setProperty(u"direction"_s, int(direction));
    // Left unset when there is no amount, so the screen keeps its own default instead of getting
    // an undefined value.
    if (prefilledAmount.isValid())
        properties.setProperty(u"prefilledAmount"_s, engine->toScriptValue(prefilledAmount));
    properties.setProperty(u"prefilledDescription"_s, prefilledDescription);
    // Evaluates to a function and not to a call: the properties hold live objects, which could not
    // be written into the script's text.
    QJSValue open
        = m_app->evaluate(u"(function (properties) { return Routes.open('newAmount', properties) })"_s)
              .value<QJSValue>();
    auto *screen = qobject_cast<QQuickItem *>(open.call({ properties }).toQObject());
    // The item exists as soon as the route returns, but input is only reliable once the screen has
    // settled.
    if (!QTest::qWaitFor([this] { return m_app->settledScreenName() == u"NewAmountScreen"_s; }))
        return nullptr;
    return screen;
}

// The item's text as displayed. A missing item gives an empty string, the same as an empty field,
// so a check for empty text needs a separate check that the item is there.
QString NewAmountScreenTest::shown(const QString &objectName) const
{
    QQuickItem *item = m_app->find(objectName);
    return item ? item->property("text").toString() : QString();
}

void NewAmountScreenTest::click(const QString &objectName) const
{
    QQuickItem *item = m_app->find(objectName);
    // Fails the test with the missing item's name. The macro returns from this helper only, so the
    // caller's next line still runs.
    QVERIFY2(item, qPrintable(objectName));
    m_app->click(item);
}

// Goes to the window and so to whichever item has the focus; callers give the focus to the wheel
// or menu first.
void NewAmountScreenTest::key(Qt::Key key) const
{
    QTest::keyClick(m_app->window(), key);
}

// Gives the store's own shared object, not a copy, so its sums may move while the caller holds it.
// Null when nobody is signed in, no book is active or the book lacks the party.
std::shared_ptr<AccountParty> NewAmountScreenTest::storedParty(const QString &partyId) const
{
    const auto user = locate<SignedInUser>()->user();
    if (!user || !user->activeBook)
        return nullptr;
    const auto &parties = user->activeBook->parties;
    const auto found = std::ranges::find_if(parties, [&](const auto &p) { return p && p->id == partyId; });
    return found == parties.cend() ? nullptr : *found;
}

// Reads the store only, without asking the service, so it shows what the app itself has taken in.
// Empty without a user or an active book.
QStringList NewAmountScreenTest::storedEntryIds(const QString &partyId) const
{
    QStringList ids;
    const auto user = locate<SignedInUser>()->user();
    if (!user || !user->activeBook)
        return ids;
    for (const auto &entry : std::as_const(user->activeBook->transactions)) {
        if (entry && entry->accountParty == partyId)
            ids << entry->id;
    }
    return ids;
}

// Asks the service and waits, with events still running, until the answer is in. A failed fetch
// gives an empty list, just like a party without entries.
QList<std::shared_ptr<BookTransaction>> NewAmountScreenTest::storedEntries(const QString &partyId) const
{
    const auto entries = QCoro::waitFor(locate<BookTransactionRepository>()->fetchPartyTransactions(partyId));
    return entries ? *entries : QList<std::shared_ptr<BookTransaction>> {};
}

void NewAmountScreenTest::typedAmountWithPickedDateAndTimeIsStored()
{
    QQuickItem *screen = openScreen(m_party, BookTransActionType::income);
    QVERIFY(screen);
    QCOMPARE(shown(u"appBarTitle"_s), u"دریافت از  ("_s + isolatedUserText(u"علی"_s) + u")"_s);
    QCOMPARE(shown(u"amountCurrency"_s), u"تومان"_s);
    // Holds only while the shared party has no entries, as it does in the first test.
    QCOMPARE(shown(u"balanceLine"_s), u"مانده حساب تا این مبلغ : ۰ تومان"_s);
    QCOMPARE(m_app->find(u"balanceLine"_s)->property("color").value<QColor>(), QColor(u"#9E9E9E"_s));
    // The C++ type of the screen does not declare this signal, so it cannot be named as a member
    // pointer. It is looked up by name in the meta-object, and the spy is set on the method found.
    QMetaMethod created;
    for (int i = 0; i < screen->metaObject()->methodCount(); ++i) {
        if (screen->metaObject()->method(i).name() == "transactionCreated")
            created = screen->metaObject()->method(i);
    }
    QVERIFY(created.isValid());
    QSignalSpy returned(screen, created);

    // Focused on opening: typing goes straight into the amount.
    QQuickItem *amount = m_app->find(u"amountField"_s);
    QTRY_VERIFY(amount->hasActiveFocus());
    // Latin and Persian digits mixed: the field must turn them all into Persian ones and group
    // them, 12345 reading as ۱۲,۳۴۵.
    m_app->type(amount, u"12۳45"_s);
    QCOMPARE(shown(u"amountField"_s), u"۱۲,۳۴۵"_s);
    // The description and its hint start at the right, as Persian reads.
    QQuickItem *description = m_app->find(u"descriptionField"_s);
    // Checked while the field is still empty, when there is no text to take a direction from, and
    // again below once it is filled.
    QCOMPARE(description->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    const auto hints = description->findChildren<QQuickItem *>();
    // The hint is found by its text among all the items inside the field.
    const auto hint = std::ranges::find_if(
        hints, [](QQuickItem *item) { return item->property("text").toString() == u"شرح (اختیاری)"_s; });
    QVERIFY(hint != hints.cend());
    QVERIFY((*hint)->isVisible());
    QCOMPARE((*hint)->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    // The spaces around the text are there to be trimmed: the stored description is expected
    // without them.
    m_app->type(description, u"  بابت اجاره  "_s);
    QCOMPARE(description->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));

    // A day back on the date sheet, which opens on today.
    const QDateTime opened = formOf(screen)->property("date").toDateTime();
    click(u"changeDate"_s);
    QQuickItem *day = m_app->waitForShown(u"dayWheel"_s);
    QVERIFY(day);
    // The row the wheel opened on decides which way the key goes.
    const int today = day->property("currentIndex").toInt();
    day->forceActiveFocus();
    // One row up is yesterday. On the first row nothing lies above, so the key goes down and the
    // day expected below is tomorrow.
    key(today > 0 ? Qt::Key_Up : Qt::Key_Down);
    // Lets the wheel finish its step before the picture is taken and the sheet confirmed.
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/new-amount-date-sheet.png")));
    click(u"sheetConfirm"_s);
    // Gone from the window, not just asked to close; otherwise the next tap could land on the
    // sheet.
    QTRY_VERIFY(!m_app->find(u"pickerCard"_s));
    const QDate pickedDay = QDate::currentDate().addDays(today > 0 ? -1 : 1);
    QCOMPARE(formOf(screen)->property("date").toDateTime().date(), pickedDay);

    // An hour on on the time sheet, which opens on the form's time.
    click(u"changeTime"_s);
    QQuickItem *hour = m_app->waitForShown(u"hourWheel"_s);
    QVERIFY(hour);
    // The opening time was read before the day was picked, so this also shows that picking a day
    // leaves the hour alone.
    QCOMPARE(hour->property("currentIndex").toInt(), opened.time().hour());
    hour->forceActiveFocus();
    // Steps back an hour, except at midnight, where the first row forces a step on: 14:25 becomes
    // 13:25, but 00:10 becomes 01:10. The day stays the same either way.
    const bool earlier = opened.time().hour() > 0;
    key(earlier ? Qt::Key_Up : Qt::Key_Down);
    QTRY_VERIFY(AppWindowHarness::wheelAtRest(hour));
    click(u"sheetConfirm"_s);
    QTRY_VERIFY(!m_app->find(u"pickerCard"_s));
    const QDateTime formDate = formOf(screen)->property("date").toDateTime();
    QCOMPARE(formDate.date(), pickedDay);
    // A QTime made of hour and minute has zero seconds, so the seconds of the opening time must be
    // gone once a time is picked.
    QCOMPARE(formDate.time(), QTime(opened.time().hour() + (earlier ? -1 : 1), opened.time().minute()));
    QVERIFY(shown(u"timeText"_s).startsWith(u"ساعت: "_s));

    // The home has put the party in the store by now; the book's sums are
    // what the entry must change, once.
    const auto user = locate<SignedInUser>()->user();
    QTRY_VERIFY(std::ranges::any_of(
        user->activeBook->parties, [this](const auto &p) { return p->id == m_party.id; }));
    // Kept as a number, since the save changes the book's sum.
    const qint64 bookDebt = user->activeBook->debtSum;
    click(u"saveButton"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    QCOMPARE(returned.size(), 1);
    QCOMPARE(TopMessageCenter::instance().text(), u"با موفقیت ثبت شد"_s);
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::success);

    // The service holds it in Rial, with the picked day and time.
    const auto entry = returned.at(0).at(0).value<BookTransaction>();
    const auto stored = storedEntries(m_party.id);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.constFirst()->id, entry.id);
    // 12345 Toman typed, 123450 Rial stored.
    QCOMPARE(stored.constFirst()->cost, qint64(123450));
    QCOMPARE(stored.constFirst()->ioType, BookTransActionType::income);
    QCOMPARE(stored.constFirst()->description, std::optional(u"بابت اجاره"_s));
    QVERIFY(stored.constFirst()->date);
    QCOMPARE(stored.constFirst()->date->date(), pickedDay);
    QCOMPARE(stored.constFirst()->date->time(), formDate.time());
    // The bank switch was never touched, so neither an account nor a kind may be sent.
    QCOMPARE(stored.constFirst()->bank, std::nullopt);
    QCOMPARE(stored.constFirst()->type, std::nullopt);

    // The opener's controller put it in the store, once.
    QCOMPARE(std::ranges::count_if(
                 user->activeBook->transactions, [&](const auto &e) { return e->id == entry.id; }),
        1);
    // Counted twice, the sum would be 246900 higher instead of 123450. It is read through the user
    // held since before the save, so the store has to update that same object.
    QCOMPARE(user->activeBook->debtSum, bookDebt + 123450);
}

void NewAmountScreenTest::refusedAmountsKeepTheForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Nothing typed and a typed zero are told apart, each with its own message.
    QTest::newRow("empty") << QString() << u"مبلغ را وارد کنید"_s;
    QTest::newRow("zero") << u"۰۰"_s << u"مبلغ معتبر نیست"_s;
}

void NewAmountScreenTest::refusedAmountsKeepTheForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // A party for each row, named after it, so that the check for no entries is not disturbed by
    // other tests.
    const AccountParty party = m_world.addParty(u"بی مبلغ "_s + QString::fromLatin1(QTest::currentDataTag()));
    QQuickItem *screen = openScreen(party, BookTransActionType::outcome);
    QVERIFY(screen);
    QCOMPARE(shown(u"appBarTitle"_s),
        u"پرداخت به  ("_s + isolatedUserText(u"بی مبلغ "_s + QString::fromLatin1(QTest::currentDataTag()))
            + u")"_s);
    m_app->type(m_app->find(u"amountField"_s), typed);
    click(u"saveButton"_s);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), message);
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QCOMPARE(m_app->settledScreenName(), u"NewAmountScreen"_s);
    // The refused text stays exactly as typed; two zeros are not shortened to one.
    QCOMPARE(shown(u"amountField"_s), typed);
    QVERIFY(m_app->find(u"saveButton"_s)->isVisible());
    // Asked of the service, so an entry sent in spite of the message would show.
    QVERIFY(storedEntries(party.id).isEmpty());

    // Back leaves without an entry.
    click(u"backButton"_s);
    QTRY_COMPARE(m_app->settledScreenName(), u"HomeScreen"_s);
}

void NewAmountScreenTest::prefilledRialAmountIsNeverCut_data()
{
    QTest::addColumn<qint64>("prefilled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<qint64>("stored");
    // 125000 Rial divide evenly by ten, so the form shows 12500 Toman and the save turns them back
    // into 125000.
    QTest::newRow("whole Toman") << qint64(125000) << u"۱۲,۵۰۰"_s << u"تومان"_s << qint64(125000);
    // 12345 Rial are 1234.5 Toman. Cut to whole Toman they would come back as 12340, so the form
    // changes to Rial and stores the number as it is.
    QTest::newRow("Rial kept") << qint64(12345) << u"۱۲,۳۴۵"_s << u"ریال"_s << qint64(12345);
}

void NewAmountScreenTest::prefilledRialAmountIsNeverCut()
{
    QFETCH(qint64, prefilled);
    QFETCH(QString, text);
    QFETCH(QString, currency);
    QFETCH(qint64, stored);
    const AccountParty party = m_world.addParty(u"پیامک "_s + QString::fromLatin1(QTest::currentDataTag()));
    // A double, as JavaScript numbers are; whole amounts of this size are held exactly.
    QVERIFY(openScreen(party, BookTransActionType::income, double(prefilled), u"واریز بانک"_s));
    QCOMPARE(shown(u"amountField"_s), text);
    QCOMPARE(shown(u"amountCurrency"_s), currency);
    QCOMPARE(shown(u"descriptionField"_s), u"واریز بانک"_s);
    click(u"saveButton"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    const auto entries = storedEntries(party.id);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.constFirst()->cost, stored);
}

// Goes through the switch without an account, then with one chosen and dropped again, then with
// one chosen and saved. Both saves are for the same party, so the last check counts two entries.
void NewAmountScreenTest::bankSwitchFollowsTheUsersAccounts()
{
    const AccountParty party = m_world.addParty(u"حسن"_s, u"09122222222"_s);
    QVERIFY(openScreen(party, BookTransActionType::outcome));
    QQuickItem *bankSwitch = m_app->find(u"useBankSwitch"_s);
    QVERIFY(bankSwitch);
    // Without accounts the switch stays off.
    QVERIFY(locate<SignedInUser>()->user()->bankAccounts.isEmpty());
    {
        m_app->click(bankSwitch);
        QTRY_VERIFY(TopMessageCenter::instance().isShown());
        QCOMPARE(TopMessageCenter::instance().text(),
            u"حسابی ثبت نشده، ابتدا حساب خود را از منو برنامه در قسمت بانک وارد کنید"_s);
        QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::info);
        QVERIFY(!bankSwitch->property("checked").toBool());
        QVERIFY(!m_app->find(u"bankMenu"_s));

        // With an account, read at the next start.
        const auto bank = QCoro::waitFor(locate<ApiHttpClient>()->post(
            u"bank"_s, QJsonObject { { "name", "ملت" }, { "description", "" }, { "balance", 0 } }));
        QVERIFY(bank);
        // Ends and restarts the app within the test. The earlier switch dies with its window and
        // has to be found again below.
        cleanup();
        init();
        QVERIFY(openScreen(party, BookTransActionType::outcome));
        bankSwitch = m_app->find(u"useBankSwitch"_s);
    }
    const QString bankId = locate<SignedInUser>()->user()->bankAccounts.constFirst()->id;
    m_app->click(bankSwitch);
    QTRY_VERIFY(bankSwitch->property("checked").toBool());
    QTRY_VERIFY(m_app->find(u"bankMenu"_s));
    // No account is chosen in advance: -1 is the menu's state without a selection.
    QCOMPARE(m_app->find(u"bankMenu"_s)->property("currentIndex").toInt(), -1);
    QCOMPARE(m_app->find(u"transferTypeMenu"_s)->property("displayText").toString(), u"سایر"_s);

    // Chosen by keys: the first account, the second kind.
    m_app->find(u"bankMenu"_s)->forceActiveFocus();
    // From no selection, one step down lands on the first account.
    key(Qt::Key_Down);
    m_app->find(u"transferTypeMenu"_s)->forceActiveFocus();
    // This menu starts with a kind already shown, so Home first brings it to a known row; one step
    // down is then the second kind.
    key(Qt::Key_Home);
    key(Qt::Key_Down);
    QCOMPARE(m_app->find(u"bankMenu"_s)->property("displayText").toString(), u"ملت"_s);
    QCOMPARE(m_app->find(u"transferTypeMenu"_s)->property("displayText").toString(), u"کارت به کارت"_s);
    m_app->type(m_app->find(u"amountField"_s), u"7000"_s);
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/new-amount-bank.png")));

    // Off and on again: the menus start over, and nothing chosen is sent.
    m_app->click(bankSwitch);
    // Switching off takes the menus out of the window, which is why a new one starts without the
    // earlier choice.
    QTRY_VERIFY(!m_app->find(u"bankMenu"_s));
    m_app->click(bankSwitch);
    QTRY_VERIFY(m_app->find(u"bankMenu"_s));
    QCOMPARE(m_app->find(u"bankMenu"_s)->property("currentIndex").toInt(), -1);
    click(u"saveButton"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    auto entries = storedEntries(party.id);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.constFirst()->cost, qint64(70000));
    // The account picked before the switch went off and on must not reach the service, though the
    // switch is on at the save.
    QCOMPARE(entries.constFirst()->bank, std::nullopt);
    QCOMPARE(entries.constFirst()->type, std::nullopt);

    // A chosen account goes with the entry; the kind stays unsent.
    QVERIFY(openScreen(party, BookTransActionType::outcome));
    m_app->click(m_app->find(u"useBankSwitch"_s));
    QTRY_VERIFY(m_app->find(u"bankMenu"_s));
    m_app->find(u"bankMenu"_s)->forceActiveFocus();
    key(Qt::Key_Down);
    m_app->type(m_app->find(u"amountField"_s), u"5"_s);
    click(u"saveButton"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    entries = storedEntries(party.id);
    QCOMPARE(entries.size(), 2);
    // Found by its amount, 5 Toman being 50 Rial, so the order of the service's list does not
    // matter.
    const auto withBank = std::ranges::find_if(entries, [](const auto &e) { return e->cost == 50; });
    QVERIFY(withBank != entries.cend());
    QCOMPARE((*withBank)->bank, std::optional(bankId));
    QCOMPARE((*withBank)->type, std::nullopt);
}

// Tries the two refusals apart: first no credit with a phone present, then credit with no phone.
// Between them the switch is shown to work when neither is lacking.
void NewAmountScreenTest::notificationSwitchFlipsOnlyWhenAllowed()
{
    const AccountParty noPhone = m_world.addParty(u"بی شماره"_s);
    signInWithSmsCredit(0);
    QVERIFY(openScreen(m_party, BookTransActionType::income));
    QQuickItem *sms = m_app->find(u"notificationSwitch"_s);
    m_app->click(sms);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(),
        u"اعتبار پیامکی شما برای ارسال پیام کافی نیست برای افزایش اعتبار به پشتیبانی برنامه پیام بدهید"_s);
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::info);
    QVERIFY(!sms->property("checked").toBool());

    // With credit, a party with a phone: on, then off again.
    signInWithSmsCredit(3);
    // Clears the credit message, so that the message waited for further down is a new one.
    TopMessageCenter::instance().dismiss();
    m_app->click(sms);
    QTRY_VERIFY(sms->property("checked").toBool());
    m_app->click(sms);
    QTRY_VERIFY(!sms->property("checked").toBool());
    click(u"backButton"_s);
    QTRY_COMPARE(m_app->settledScreenName(), u"HomeScreen"_s);

    // A party without a phone never gets one.
    QVERIFY(openScreen(noPhone, BookTransActionType::income));
    sms = m_app->find(u"notificationSwitch"_s);
    m_app->click(sms);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(),
        u"شماره همراه طرف حساب وارد نشده، ابتدا از قسمت ویرایش طرف حساب شماره همراه را وارد کنید"_s);
    QVERIFY(!sms->property("checked").toBool());
}

// The way the form is used: from the party page, with the page's
// controller. The saved entry is in the store once, with the party's sums.
void NewAmountScreenTest::savedFromThePartyPageReachesTheStoreOnce()
{
    const std::shared_ptr<AccountParty> before = storedParty(m_party.id);
    QVERIFY(before);
    // Debt and claim are added up, so the check holds whichever of the two a payment goes to. The
    // result is a number because the object itself may change with the save.
    const qint64 sumsBefore = before->debtSum + before->claimSum;
    const QStringList idsBefore = storedEntryIds(m_party.id);
    auto *routes = m_app->evaluate(u"Routes"_s).value<QObject *>();
    QVariant page;
    const QVariantMap properties { { u"party"_s, QVariant::fromValue(*before) },
        { u"askOpeningBalance"_s, false } };
    // Functions written in QML take and return QVariant when called through the meta-object, so
    // every argument is wrapped in one.
    QVERIFY(QMetaObject::invokeMethod(routes, "open", Q_RETURN_ARG(QVariant, page),
        Q_ARG(QVariant, u"partyPage"_s), Q_ARG(QVariant, properties)));
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"PartyDetailScreen"_s, 10000);

    click(u"moneyPaid"_s);
    QTRY_COMPARE(m_app->settledScreenName(), u"NewAmountScreen"_s);
    QCOMPARE(shown(u"appBarTitle"_s), u"پرداخت به  ("_s + isolatedUserText(u"علی"_s) + u")"_s);
    m_app->type(m_app->find(u"amountField"_s), u"2500"_s);
    QCOMPARE(shown(u"amountField"_s), u"۲,۵۰۰"_s);
    click(u"saveButton"_s);
    // The form closes to the page that opened it, not to the home as in the other tests.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"PartyDetailScreen"_s, 10000);
    QCOMPARE(TopMessageCenter::instance().text(), u"با موفقیت ثبت شد"_s);

    // One new entry in the store and on the service, the same one.
    const QStringList idsAfter = storedEntryIds(m_party.id);
    QCOMPARE(idsAfter.size(), idsBefore.size() + 1);
    QString added;
    // The new entry is picked out by comparing ids, so it does not matter where in the list the
    // store puts it.
    for (const QString &id : idsAfter) {
        if (!idsBefore.contains(id))
            added = id;
    }
    QVERIFY(!added.isEmpty());
    const auto onService = storedEntries(m_party.id);
    // The store and the service must agree on the number of entries, including those left by
    // earlier tests.
    QCOMPARE(onService.size(), idsAfter.size());
    QVERIFY(
        std::ranges::any_of(onService, [&](const auto &e) { return e->id == added && e->cost == 25000; }));
    // The party's sums moved by the entry's Rial amount, once.
    const std::shared_ptr<AccountParty> after = storedParty(m_party.id);
    QVERIFY(after);
    // 2500 Toman paid are 25000 Rial. If both the form and the page had added the entry, the sums
    // would have moved by 50000.
    QCOMPARE(after->debtSum + after->claimSum, sumsBefore + 25000);
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/new-amount-saved-party-page.png")));
}

// The class is declared in this source file and not in a header, so its generated meta-object code
// has to be included after it.
QTEST_MAIN(NewAmountScreenTest)
#include "NewAmountScreenTest.moc"
