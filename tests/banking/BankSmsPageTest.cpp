#include "AppWindowHarness.h"
#include "DrawnGeometry.h"
#include "FakeSmsPlatform.h"
#include "ItemText.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "banking/sms/LocalDatabase.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString mellat = u"+98700717"_s;
const QString saderat = u"Saderat"_s;
// Longer than the 88 characters a description may be typed to.
const QString longDeposit
    = u"بانک ملت\nواریز پایا از حساب 0211223344 به حساب 5102938475 بابت تسویه فاکتور خرید ماه آذر\n"
      u"مبلغ : 1,500,000\nمانده : 24,870,000\n1402/09/12-08:41"_s;
const QString smallDeposit = u"بانک ملت\nواریز\nمبلغ : 75,000"_s;
const QString withdrawal = u"بانک صادرات\nبرداشت کارتی\nمبلغ :250,000"_s;

} // namespace

// The bank-SMS page inside the home, in the app's window, with a fake phone
// inbox and the reference service: the privacy note, the senders sheet, the
// list with its search, sort sheet and chips, and recording a message as an
// entry through the prefilled new-amount form.
class BankSmsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void aMessageBecomesAnEntryOnce();
    void sortSheetAndChips();
    void chooserWithoutParties();
    void withoutAnInboxReadingSaysItCannot();
    void aMessageWithMarkupReadsAsReceived();

private:
    // Opens the home's bank-SMS page; it says its privacy note first.
    void openPage();
    // Closes the note by `key` (Escape, Enter), or by its button when none.
    void closePrivacyNote(Qt::Key key = Qt::Key_unknown);
    [[nodiscard]] int cardCount() const;
    [[nodiscard]] QStringList shownAmounts() const;
    void shoot(const QString &name) const;

    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<FakeSmsPlatform> m_platform;
    std::unique_ptr<AppWindowHarness> m_app;
};

void BankSmsPageTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_world.signUp({ .name = u"مریم"_s,
        .books = { { u"دفتر فروشگاه"_s, BookCurrency::toman }, { u"دفتر خالی"_s } },
        .parties = { { u"علی"_s, u"09121111111"_s }, { u"بهرام"_s } } }));
}

void BankSmsPageTest::init()
{
    QTest::failOnWarning(QRegularExpression(u".+"_s));
    TopMessageCenter::instance().dismiss();
    QVERIFY(m_world.signIn());
    m_platform = std::make_unique<FakeSmsPlatform>();
    m_platform->permissions->status = RuntimePermissions::granted;
    m_platform->inbox->inbox = { FakeSmsInbox::message(10, mellat, longDeposit),
        FakeSmsInbox::message(11, saderat, withdrawal), FakeSmsInbox::message(12, mellat, smallDeposit) };
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
}

void BankSmsPageTest::cleanup()
{
    m_app.reset();
    m_platform.reset();
}

void BankSmsPageTest::openPage()
{
    m_app->evaluate(u"navigator.currentItem.home.openDestination(Enums.Destination.bankSMS)"_s);
    QTRY_VERIFY(m_app->find(u"BankSmsPage"_s));
    QVERIFY(m_app->waitForShown(u"smsPrivacyText"_s));
}

void BankSmsPageTest::closePrivacyNote(Qt::Key key)
{
    // A tap outside leaves it; its button, Enter or Escape closes it, once
    // no overlay of a load lies over it, and only it: the page stays.
    QTRY_VERIFY(!m_app->popupShown(u"loadingOverlay"_s));
    QVERIFY(m_app->waitForPicture());
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(shown(m_app->find(u"smsPrivacyText"_s)));
    if (key == Qt::Key_unknown)
        m_app->click(u"alertAction_خواندم"_s);
    else
        QTest::keyClick(m_app->window(), key);
    QTRY_VERIFY(!shown(m_app->find(u"smsPrivacyText"_s)));
    QVERIFY(shown(m_app->find(u"BankSmsPage"_s)));
}

int BankSmsPageTest::cardCount() const
{
    auto *list = m_app->find(u"bankSmsList"_s);
    return shown(list) ? list->property("count").toInt() : -1;
}

QStringList BankSmsPageTest::shownAmounts() const
{
    QStringList amounts;
    for (int row = 0; row < cardCount(); ++row) {
        auto *card = m_app->find(u"bankSmsCard_%1"_s.arg(row));
        auto *amount = card ? AppWindowHarness::findUnder(card, u"bankSmsAmount"_s) : nullptr;
        amounts.append(amount
                ? textOf(amount) + (amount->property("font").value<QFont>().strikeOut() ? u"~"_s : u""_s)
                : u"<none>"_s);
    }
    return amounts;
}

void BankSmsPageTest::shoot(const QString &name) const
{
    QVERIFY(m_app->waitForPicture());
    QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/%1.png").arg(name)));
}

void BankSmsPageTest::aMessageBecomesAnEntryOnce()
{
    openPage();
    // Permission is granted: the load finds no chosen sender and asks, over
    // the privacy note.
    QVERIFY(m_app->waitForShown(u"submitSenders"_s));
    QVERIFY(m_app->waitForShown(u"senderCheck_"_s + mellat));
    QVERIFY(m_app->find(u"senderCheck_"_s + saderat));
    m_app->click(u"submitSenders"_s);
    QTRY_COMPARE(TopMessageCenter::instance().text(), u"شماره ای انتخاب نشده"_s);
    QVERIFY(shown(m_app->find(u"submitSenders"_s)));
    m_app->click(u"senderCheck_"_s + mellat);
    shoot(u"bank-sms-senders"_s);
    // The note reads whole, both its lines, above the list's box.
    const QQuickItem *note = m_app->find(u"sendersNote"_s);
    QVERIFY(note);
    QCOMPARE(note->height(), note->implicitHeight());
    QVERIFY2(sceneRectOf(note).bottom() <= sceneRectOf(m_app->find(u"sendersCard"_s)).top(),
        qPrintable(u"the note ends at %1, the list starts at %2"_s.arg(sceneRectOf(note).bottom())
                       .arg(sceneRectOf(m_app->find(u"sendersCard"_s)).top())));
    m_app->click(u"submitSenders"_s);
    QTRY_VERIFY(!shown(m_app->find(u"submitSenders"_s)));
    shoot(u"bank-sms-privacy-note"_s);
    closePrivacyNote();
    QTRY_COMPARE(cardCount(), 2);
    QCOMPARE(locate<PreferencesStore>()->readSelectedNumbers(), QStringList { mellat });
    QTRY_VERIFY(!m_app->popupShown(u"loadingOverlay"_s));
    QCOMPARE(shownAmounts(), (QStringList { u"۱,۵۰۰,۰۰۰ ریال"_s, u"۷۵,۰۰۰ ریال"_s }));
    // A deposit's amount is green.
    auto *amount = AppWindowHarness::findUnder(m_app->find(u"bankSmsCard_0"_s), u"bankSmsAmount"_s);
    QCOMPARE(amount->property("color").value<QColor>(), QColor(0x2A, 0x9D, 0x8F));
    shoot(u"bank-sms-list"_s);

    // Search in Persian digits, then clear.
    TopMessageCenter::instance().dismiss();
    QTRY_VERIFY(m_app->topMessageInPlace());
    m_app->type(m_app->find(u"bankSmsSearchField"_s), u"۷۵"_s);
    QTRY_COMPARE(shownAmounts(), QStringList { u"۷۵,۰۰۰ ریال"_s });
    m_app->click(u"bankSmsClearSearch"_s);
    QTRY_COMPARE(cardCount(), 2);

    // The long deposit becomes an entry with علی.
    m_app->click(u"bankSmsCard_0"_s);
    QVERIFY(m_app->waitForShown(u"chooserParty_علی"_s));
    shoot(u"bank-sms-chooser"_s);
    m_app->click(u"chooserParty_علی"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"NewAmountScreen"_s, 5000);
    QCOMPARE(textOf(m_app->find(u"descriptionField"_s)), longDeposit);
    // 1,500,000 Rial in the Toman book: 150,000 Toman.
    QCOMPARE(textOf(m_app->find(u"amountField"_s)), u"۱۵۰,۰۰۰"_s);
    shoot(u"bank-sms-new-amount"_s);
    m_app->click(u"saveButton"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);

    // Stored whole, for the whole amount; the card is struck through.
    const auto user = locate<SignedInUser>()->user();
    QVERIFY(user && user->activeBook);
    QTRY_VERIFY(!user->activeBook->transactions.isEmpty());
    const auto stored = locate<SignedInUser>()->user()->activeBook->transactions.constFirst();
    QCOMPARE(stored->cost, 1500000);
    QCOMPARE(stored->description, std::optional(longDeposit));
    QTRY_COMPARE(shownAmounts(), (QStringList { u"۱,۵۰۰,۰۰۰ ریال~"_s, u"۷۵,۰۰۰ ریال"_s }));
    shoot(u"bank-sms-recorded"_s);

    // Tapped again, it is not recorded twice.
    TopMessageCenter::instance().dismiss();
    m_app->click(u"bankSmsCard_0"_s);
    QTRY_COMPARE(TopMessageCenter::instance().text(), u"قبلا ثبت شده"_s);
    QVERIFY(!shown(m_app->find(u"chooserParties"_s)));
    QCOMPARE(locate<LocalDatabase>()->readAll()->size(), 1);
}

void BankSmsPageTest::sortSheetAndChips()
{
    locate<PreferencesStore>()->writeSelectedNumbers({ mellat, saderat });
    openPage();
    closePrivacyNote(Qt::Key_Escape);
    QTRY_COMPARE(cardCount(), 3);

    // Escape sends nothing; "تایید" sends the sheet's choices.
    m_app->click(u"bankSmsSortButton"_s);
    QVERIFY(m_app->waitForShown(u"bankSmsSortConfirm"_s));
    m_app->click(u"sortHighestCost"_s);
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(!shown(m_app->find(u"bankSmsSortConfirm"_s)));
    QCOMPARE(cardCount(), 3);

    m_app->click(u"bankSmsSortButton"_s);
    QVERIFY(m_app->waitForShown(u"bankSmsSortConfirm"_s));
    QVERIFY(m_app->find(u"sortNewest"_s)->property("checked").toBool());
    m_app->click(u"sortLowestCost"_s);
    m_app->click(u"showDeposits"_s);
    shoot(u"bank-sms-sort-sheet"_s);
    m_app->click(u"bankSmsSortConfirm"_s);
    QTRY_COMPARE(shownAmounts(), QStringList { u"۲۵۰,۰۰۰ ریال"_s });
    QVERIFY(shown(m_app->find(u"removeSmsSort"_s)));
    QCOMPARE(textOf(m_app->find(u"removeSmsSort"_s)), u"کمترین مبلغ"_s);
    QVERIFY(shown(m_app->find(u"removeWithdrawals"_s)));
    QVERIFY(!shown(m_app->find(u"removeDeposits"_s)));
    shoot(u"bank-sms-chips"_s);

    // Removing a chip sorts again without it.
    m_app->click(u"removeWithdrawals"_s);
    QTRY_COMPARE(shownAmounts(), (QStringList { u"۷۵,۰۰۰ ریال"_s, u"۲۵۰,۰۰۰ ریال"_s, u"۱,۵۰۰,۰۰۰ ریال"_s }));
    m_app->click(u"removeSmsSort"_s);
    QTRY_VERIFY(!shown(m_app->find(u"removeSmsSort"_s)));
    QCOMPARE(shownAmounts(), (QStringList { u"۱,۵۰۰,۰۰۰ ریال"_s, u"۲۵۰,۰۰۰ ریال"_s, u"۷۵,۰۰۰ ریال"_s }));
    // A withdrawal's amount is red.
    auto *amount = AppWindowHarness::findUnder(m_app->find(u"bankSmsCard_1"_s), u"bankSmsAmount"_s);
    QCOMPARE(amount->property("color").value<QColor>(), QColor(0xD7, 0x00, 0x40));
}

void BankSmsPageTest::chooserWithoutParties()
{
    locate<PreferencesStore>()->writeSelectedNumbers({ saderat });
    locate<PreferencesStore>()->saveActiveBookId(m_world.bookIds().at(1));
    QVERIFY(m_world.readUser());
    openPage();
    closePrivacyNote(Qt::Key_Return);
    QTRY_COMPARE(cardCount(), 1);
    m_app->click(u"bankSmsCard_0"_s);
    QVERIFY(m_app->waitForShown(u"noPartyText"_s));
    QCOMPARE(textOf(m_app->find(u"noPartyText"_s)), u"هنوز طرف حسابی ثبت نشده"_s);
    // A withdrawal: the money went to the party chosen.
    const QObject *chooser = AppWindowHarness::popupOf(m_app->find(u"noPartyText"_s));
    QVERIFY(chooser);
    QCOMPARE(chooser->property("title").toString(), u"پرداخت به ..."_s);
    shoot(u"bank-sms-chooser-empty"_s);
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(!shown(m_app->find(u"noPartyText"_s)));
}

void BankSmsPageTest::withoutAnInboxReadingSaysItCannot()
{
    PlatformPlugins::instance().reset();
    openPage();
    closePrivacyNote();
    QQuickItem *button = m_app->waitForShown(u"readSmsButton"_s);
    QVERIFY(button);
    // The button carries its message icon beside its text.
    const auto parts = button->property("contentItem").value<QQuickItem *>()->childItems();
    QVERIFY(std::ranges::any_of(parts, [](const QQuickItem *part) {
        return part->isVisible() && part->width() > 0
            && part->property("source").toUrl() == QUrl(u"qrc:/assets/images/action-message.svg"_s);
    }));
    TopMessageCenter::instance().dismiss();
    m_app->click(u"readSmsButton"_s);
    QTRY_COMPARE(TopMessageCenter::instance().text(),
        u"خواندن پیامک در این دستگاه امکان‌پذیر نیست"_s);
    QVERIFY(shown(m_app->find(u"bankSmsIntroTitle"_s)));
    QVERIFY(!shown(m_app->find(u"bankSmsList"_s)));
    QVERIFY(!m_app->popupShown(u"loadingOverlay"_s));
    shoot(u"bank-sms-intro"_s);
}

// A message comes from outside the app: a sender and a body that look like
// markup (an image on the network among them) are drawn as received, in the
// senders sheet and on the message's card.
void BankSmsPageTest::aMessageWithMarkupReadsAsReceived()
{
    const QString sender = u"<b>Tejarat</b>"_s;
    const QString body = u"بانک <b>تجارت</b> & <i>پسران</i> <img src=\"http://127.0.0.1:9/x.png\">\n"
                         u"واریز\nمبلغ : 40,000"_s;
    m_platform->inbox->inbox = { FakeSmsInbox::message(20, sender, body) };
    locate<PreferencesStore>()->writeSelectedNumbers({});
    openPage();
    QVERIFY(m_app->waitForShown(u"senderCheck_"_s + sender));
    QVERIFY(m_app->waitForPicture());
    QCOMPARE(drawnTextsWith(m_app->find(u"senderCheck_"_s + sender), u"Tejarat"_s), QStringList { sender });
    m_app->click(u"senderCheck_"_s + sender);
    m_app->click(u"submitSenders"_s);
    QTRY_VERIFY(!shown(m_app->find(u"submitSenders"_s)));
    closePrivacyNote();
    QTRY_COMPARE(cardCount(), 1);
    const QStringList drawn = drawnTextsWith(m_app->find(u"bankSmsCard_0"_s), u"پسران"_s);
    QVERIFY2(drawn.contains(body), qPrintable(drawn.join(u'|')));
    shoot(u"bank-sms-markup"_s);
}

QTEST_MAIN(BankSmsPageTest)
#include "BankSmsPageTest.moc"
