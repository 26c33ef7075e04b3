#include "AppRegistryFixture.h"
#include "AppWindowHarness.h"
#include "ServiceFixture.h"
#include "core/network/ApiHttpClient.h"
#include "core/preferences/PreferencesStore.h"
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
    void typedAmountWithPickedDateAndTimeIsStored();
    void refusedAmountsKeepTheForm_data();
    void refusedAmountsKeepTheForm();
    void prefilledRialAmountIsNeverCut_data();
    void prefilledRialAmountIsNeverCut();
    void bankSwitchFollowsTheUsersAccounts();
    void notificationSwitchFlipsOnlyWhenAllowed();

private:
    // Pushes the screen with a new controller over the home.
    QQuickItem *openScreen(const AccountParty &party, BookTransActionType direction,
        const QVariant &prefilledAmount = {}, const QString &prefilledDescription = {});
    [[nodiscard]] QString shown(const QString &objectName) const;
    void click(const QString &objectName) const;
    void key(Qt::Key key) const;
    // The popup's transition and the wheels' moves.
    static void settle() { QTest::qWait(400); }
    [[nodiscard]] QList<std::shared_ptr<BookTransaction>> storedEntries(const QString &partyId) const;
    [[nodiscard]] AccountParty createParty(const QString &name, const QString &phone) const;

    ServiceFixture m_service;
    QString m_token;
    QString m_bookId;
    std::unique_ptr<AppRegistryFixture> m_registry;
    std::unique_ptr<AppWindowHarness> m_app;
    AccountParty m_party;
};

void NewAmountScreenTest::initTestCase()
{
    QVERIFY(m_service.start());
    m_token = m_service.createUser(u"09120000007"_s, u"secret1"_s, u"سارا"_s);
    QVERIFY(!m_token.isEmpty());
    AppRegistryFixture registry(m_service.baseAddress().toString());
    QVERIFY(registry.registerAll());
    QVERIFY(registry.signInWithToken(m_token));
    const auto book = QCoro::waitFor(locate<ApiHttpClient>()->post(u"book"_s,
        QJsonObject { { "name", "دفتر فروشگاه" }, { "description", "" }, { "currency", "تومان" } }));
    QVERIFY(book);
    m_bookId = book->json.toObject().value("id").toString();
}

void NewAmountScreenTest::init()
{
    QTest::failOnWarning(QRegularExpression(u".+"_s));
    TopMessageCenter::instance().dismiss();
    m_registry = std::make_unique<AppRegistryFixture>(m_service.baseAddress().toString());
    QVERIFY(m_registry->registerAll());
    QVERIFY(m_registry->signInWithToken(m_token));
    locate<PreferencesStore>()->markIntroSeen();
    locate<PreferencesStore>()->saveActiveBookId(m_bookId);
    if (m_party.id.isEmpty())
        m_party = createParty(u"علی"_s, u"09121111111"_s);
    QVERIFY(!m_party.id.isEmpty());
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    QCOMPARE(locate<SignedInUser>()->activeBookCurrencyKind(), BookCurrency::toman);
}

void NewAmountScreenTest::cleanup()
{
    m_app.reset();
    m_registry.reset();
}

AccountParty NewAmountScreenTest::createParty(const QString &name, const QString &phone) const
{
    const auto reply = QCoro::waitFor(locate<ApiHttpClient>()->post(u"accountParty"_s,
        QJsonObject { { "name", name }, { "bookId", m_bookId }, { "phoneNumber", phone } }));
    if (!reply)
        return {};
    return AccountParty::fromJson(reply->json).value_or(AccountParty {});
}

QQuickItem *NewAmountScreenTest::openScreen(const AccountParty &party, BookTransActionType direction,
    const QVariant &prefilledAmount, const QString &prefilledDescription)
{
    QJSEngine *engine = qmlEngine(m_app->window()->contentItem());
    auto *controller = new TransactionsController(m_app->window());
    QJSValue properties = engine->newObject();
    properties.setProperty(u"controller"_s, engine->newQObject(controller));
    properties.setProperty(u"party"_s, engine->toScriptValue(party));
    properties.setProperty(u"direction"_s, int(direction));
    if (prefilledAmount.isValid())
        properties.setProperty(u"prefilledAmount"_s, engine->toScriptValue(prefilledAmount));
    properties.setProperty(u"prefilledDescription"_s, prefilledDescription);
    QJSValue open
        = m_app->evaluate(u"(function (properties) { return Routes.open('newAmount', properties) })"_s)
              .value<QJSValue>();
    auto *screen = qobject_cast<QQuickItem *>(open.call({ properties }).toQObject());
    if (!QTest::qWaitFor([this] { return m_app->settledScreenName() == u"NewAmountScreen"_s; }))
        return nullptr;
    return screen;
}

QString NewAmountScreenTest::shown(const QString &objectName) const
{
    QQuickItem *item = m_app->find(objectName);
    return item ? item->property("text").toString() : QString();
}

void NewAmountScreenTest::click(const QString &objectName) const
{
    QQuickItem *item = m_app->find(objectName);
    QVERIFY2(item, qPrintable(objectName));
    m_app->click(item);
}

void NewAmountScreenTest::key(Qt::Key key) const
{
    QTest::keyClick(m_app->window(), key);
}

QList<std::shared_ptr<BookTransaction>> NewAmountScreenTest::storedEntries(const QString &partyId) const
{
    const auto entries = QCoro::waitFor(locate<BookTransactionRepository>()->fetchPartyTransactions(partyId));
    return entries ? *entries : QList<std::shared_ptr<BookTransaction>> {};
}

void NewAmountScreenTest::typedAmountWithPickedDateAndTimeIsStored()
{
    QQuickItem *screen = openScreen(m_party, BookTransActionType::income);
    QVERIFY(screen);
    QCOMPARE(shown(u"appBarTitle"_s), u"دریافت از  (علی)"_s);
    QCOMPARE(shown(u"amountCurrency"_s), u"تومان"_s);
    QCOMPARE(shown(u"balanceLine"_s), u"مانده حساب تا این مبلغ : ۰ تومان"_s);
    QCOMPARE(m_app->find(u"balanceLine"_s)->property("color").value<QColor>(), QColor(u"#9E9E9E"_s));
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
    m_app->type(amount, u"12۳4.5"_s);
    QCOMPARE(shown(u"amountField"_s), u"۱۲,۳۴۵"_s);
    m_app->type(m_app->find(u"descriptionField"_s), u"  بابت اجاره  "_s);

    // A day back on the date sheet, which opens on today.
    const QDateTime opened = screen->property("formDate").toDateTime();
    click(u"changeDate"_s);
    settle();
    QQuickItem *day = m_app->find(u"dayWheel"_s);
    QVERIFY(day);
    const int today = day->property("currentIndex").toInt();
    day->forceActiveFocus();
    key(today > 0 ? Qt::Key_Up : Qt::Key_Down);
    settle();
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/new-amount-date-sheet.png")));
    click(u"sheetConfirm"_s);
    QTRY_VERIFY(!m_app->find(u"pickerCard"_s));
    const QDate pickedDay = QDate::currentDate().addDays(today > 0 ? -1 : 1);
    QCOMPARE(screen->property("formDate").toDateTime().date(), pickedDay);

    // An hour on on the time sheet, which opens on the form's time.
    click(u"changeTime"_s);
    settle();
    QQuickItem *hour = m_app->find(u"hourWheel"_s);
    QVERIFY(hour);
    QCOMPARE(hour->property("currentIndex").toInt(), opened.time().hour());
    hour->forceActiveFocus();
    const bool earlier = opened.time().hour() > 0;
    key(earlier ? Qt::Key_Up : Qt::Key_Down);
    settle();
    click(u"sheetConfirm"_s);
    QTRY_VERIFY(!m_app->find(u"pickerCard"_s));
    const QDateTime formDate = screen->property("formDate").toDateTime();
    QCOMPARE(formDate.date(), pickedDay);
    QCOMPARE(formDate.time(), QTime(opened.time().hour() + (earlier ? -1 : 1), opened.time().minute()));
    QVERIFY(shown(u"timeText"_s).startsWith(u"ساعت: "_s));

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
    QCOMPARE(stored.constFirst()->cost, qint64(123450));
    QCOMPARE(stored.constFirst()->ioType, BookTransActionType::income);
    QCOMPARE(stored.constFirst()->description, std::optional(u"بابت اجاره"_s));
    QVERIFY(stored.constFirst()->date);
    QCOMPARE(stored.constFirst()->date->date(), pickedDay);
    QCOMPARE(stored.constFirst()->date->time(), formDate.time());
    QCOMPARE(stored.constFirst()->bank, std::nullopt);
    QCOMPARE(stored.constFirst()->type, std::nullopt);
}

void NewAmountScreenTest::refusedAmountsKeepTheForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << u"مبلغ را وارد کنید"_s;
    QTest::newRow("zero") << u"۰۰"_s << u"مبلغ معتبر نیست"_s;
}

void NewAmountScreenTest::refusedAmountsKeepTheForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const AccountParty party = createParty(u"بی مبلغ "_s + QString::fromLatin1(QTest::currentDataTag()), {});
    QQuickItem *screen = openScreen(party, BookTransActionType::outcome);
    QVERIFY(screen);
    QCOMPARE(shown(u"appBarTitle"_s),
        u"پرداخت به  (بی مبلغ "_s + QString::fromLatin1(QTest::currentDataTag()) + u")"_s);
    m_app->type(m_app->find(u"amountField"_s), typed);
    click(u"saveButton"_s);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(), message);
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::error);
    QCOMPARE(m_app->settledScreenName(), u"NewAmountScreen"_s);
    QCOMPARE(shown(u"amountField"_s), typed);
    QVERIFY(m_app->find(u"saveButton"_s)->isVisible());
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
    QTest::newRow("whole Toman") << qint64(125000) << u"۱۲,۵۰۰"_s << u"تومان"_s << qint64(125000);
    QTest::newRow("Rial kept") << qint64(12345) << u"۱۲,۳۴۵"_s << u"ریال"_s << qint64(12345);
}

void NewAmountScreenTest::prefilledRialAmountIsNeverCut()
{
    QFETCH(qint64, prefilled);
    QFETCH(QString, text);
    QFETCH(QString, currency);
    QFETCH(qint64, stored);
    const AccountParty party = createParty(u"پیامک "_s + QString::fromLatin1(QTest::currentDataTag()), {});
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

void NewAmountScreenTest::bankSwitchFollowsTheUsersAccounts()
{
    const AccountParty party = createParty(u"حسن"_s, u"09122222222"_s);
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
        cleanup();
        init();
        QVERIFY(openScreen(party, BookTransActionType::outcome));
        bankSwitch = m_app->find(u"useBankSwitch"_s);
    }
    const QString bankId = locate<SignedInUser>()->user()->bankAccounts.constFirst()->id;
    m_app->click(bankSwitch);
    QTRY_VERIFY(bankSwitch->property("checked").toBool());
    QTRY_VERIFY(m_app->find(u"bankMenu"_s));
    QCOMPARE(m_app->find(u"bankMenu"_s)->property("currentIndex").toInt(), -1);
    QCOMPARE(m_app->find(u"transferTypeMenu"_s)->property("displayText").toString(), u"سایر"_s);

    // Chosen by keys: the first account, the second kind.
    m_app->find(u"bankMenu"_s)->forceActiveFocus();
    key(Qt::Key_Down);
    m_app->find(u"transferTypeMenu"_s)->forceActiveFocus();
    key(Qt::Key_Home);
    key(Qt::Key_Down);
    QCOMPARE(m_app->find(u"bankMenu"_s)->property("displayText").toString(), u"ملت"_s);
    QCOMPARE(m_app->find(u"transferTypeMenu"_s)->property("displayText").toString(), u"کارت به کارت"_s);
    m_app->type(m_app->find(u"amountField"_s), u"7000"_s);
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/new-amount-bank.png")));

    // Off and on again: the menus start over, and nothing chosen is sent.
    m_app->click(bankSwitch);
    QTRY_VERIFY(!m_app->find(u"bankMenu"_s));
    m_app->click(bankSwitch);
    QTRY_VERIFY(m_app->find(u"bankMenu"_s));
    QCOMPARE(m_app->find(u"bankMenu"_s)->property("currentIndex").toInt(), -1);
    click(u"saveButton"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    auto entries = storedEntries(party.id);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.constFirst()->cost, qint64(70000));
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
    const auto withBank = std::ranges::find_if(entries, [](const auto &e) { return e->cost == 50; });
    QVERIFY(withBank != entries.cend());
    QCOMPARE((*withBank)->bank, std::optional(bankId));
    QCOMPARE((*withBank)->type, std::nullopt);
}

void NewAmountScreenTest::notificationSwitchFlipsOnlyWhenAllowed()
{
    const AccountParty noPhone = createParty(u"بی شماره"_s, {});
    locate<SignedInUser>()->setSmsCredit(0);
    QVERIFY(openScreen(m_party, BookTransActionType::income));
    QQuickItem *sms = m_app->find(u"notificationSwitch"_s);
    m_app->click(sms);
    QTRY_VERIFY(TopMessageCenter::instance().isShown());
    QCOMPARE(TopMessageCenter::instance().text(),
        u"اعتبار پیامکی شما برای ارسال پیام کافی نیست برای افزایش اعتبار به پشتیبانی برنامه پیام بدهید"_s);
    QCOMPARE(TopMessageCenter::instance().kind(), MySnackbarType::info);
    QVERIFY(!sms->property("checked").toBool());

    // With credit, a party with a phone: on, then off again.
    locate<SignedInUser>()->setSmsCredit(3);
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

QTEST_MAIN(NewAmountScreenTest)
#include "NewAmountScreenTest.moc"
