/*
 * Types into number fields of the running app and compares three things: the keys, the text the
 * field then shows, and what is stored or which message refuses it. For each row fieldCase gives a
 * set of functions that open the form, send it and read the result back, and shownIsSent runs them
 * in that order. The signed-up user and the service are shared by all rows, while window,
 * controllers and sign-in are made anew for each. Since stored data piles up from row to row,
 * results are found by new ids or by names unique to the row.
 */
#include "AppWindowHarness.h"
#include "PartyPageOpening.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "banking/accounts/BankController.h"
#include "banking/accounts/BankRepository.h"
#include "core/records/WireDate.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"
#include "goods/commodities/CommodityRepository.h"
#include "goods/invoice/InvoiceForm.h"
#include "goods/invoice/InvoiceLineListModel.h"
#include "ledger/transactions/BookTransactionRepository.h"
#include "ledger/transactions/TransactionsController.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What a field keeps of what is typed, by the field it is typed into.
struct FieldCase {
    // Shows the field and gives it.
    std::function<QQuickItem *()> open;
    // Presses what sends the form, once the field is filled.
    std::function<void()> submit;
    // What the service keeps from the field once the form was sent.
    std::function<QString()> kept;
    // Whether the form was taken, for one that says nothing when it is;
    // none: it says so with a message.
    std::function<bool()> taken;
};

// Fixed notation with the shortest digits that give the same double back: 1.5 stays "1.5" and
// 999999999 gets neither an exponent nor a ".0".
QString number(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

// Every number field of the app in the app's own window against the
// reference service, typed key by key as a user types: what the field shows,
// and what the service then keeps from it, or the message that refuses it.
// What is shown is what is sent, at every length, past the limit too. The
// book is in Toman: an entry keeps ten times what its field shows.
class NumberFieldsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, whereas init and cleanup run around each data row.
    void initTestCase();
    void init();
    void cleanup();
    void shownIsSent_data();
    void shownIsSent();

private:
    // Must be called before the form is opened. For fields that add an entry it records the ids
    // already there, and what is new afterwards is judged against that record.
    FieldCase fieldCase(const QString &field);
    // Pushes a screen by its route name with `properties` (a JS object
    // literal over the test's context properties) and waits until it settles.
    QQuickItem *openRoute(const QString &route, const QString &properties, const QString &screenName);
    // Makes a C++ value known to QML under a name, so that the object literals given to openRoute
    // can refer to it.
    void setContext(const QString &name, const QVariant &value) const;
    [[nodiscard]] QQuickItem *shown(const QString &objectName) const
    {
        return m_app->waitForShown(objectName);
    }
    void press(const QString &objectName) const { m_app->click(objectName); }
    // The ids of the party's entries as the service has them, and one entry.
    [[nodiscard]] QList<std::shared_ptr<BookTransaction>> partyEntries() const;
    // Both lookups give null when the user cannot be read or nothing has that name; callers turn
    // that into a text no row expects.
    [[nodiscard]] std::shared_ptr<Commodity> storedCommodity(const QString &name);
    [[nodiscard]] std::shared_ptr<BankAccount> storedAccount(const QString &name);

    // m_world holds on to the service, so the service has to be declared before it.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    // Rebuilt in init and released in cleanup, so no screen or typed text carries over between
    // rows.
    std::unique_ptr<AppWindowHarness> m_app;
    AccountParty m_party;
    std::unique_ptr<TransactionsController> m_entries;
    std::unique_ptr<BankController> m_bank;
    // Borrowed from the invoice screen and not owned here. It is valid while that screen lives and
    // is cleared before the window goes.
    InvoiceForm *m_invoice = nullptr;
    // Names made in this run, one per row, so each row finds its own.
    int m_made = 0;
};

// The rows count on these names and on this order: the party, the commodity and the bank account
// used later are the first of their lists.
void NumberFieldsScreenTest::initTestCase()
{
    QVERIFY(m_service.start());
    QVERIFY(m_world.signUp({ .books = { { u"دفتر"_s, BookCurrency::toman } },
        .parties = { { u"علی"_s, u"09121111111"_s } },
        .commodities = { { u"برنج"_s, u"کیلو"_s, 10, 90, 120 } },
        .bankAccounts = { { u"ملت"_s, 0 } } }));
    m_party = m_world.parties().constFirst();
}

void NumberFieldsScreenTest::init()
{
    // Any warning with text in it, QML binding errors included, fails the row.
    QTest::failOnWarning(QRegularExpression(u".+"_s));
    // The message centre is a single instance that outlives the window, so a message from the
    // previous row could still be up.
    TopMessageCenter::instance().dismiss();
    // Signing in comes before the window is loaded, because the window is then expected to settle
    // on the home screen and not on a sign-in page.
    QVERIFY(m_world.signIn());
    m_app = std::make_unique<AppWindowHarness>();
    QVERIFY(m_app->load());
    QTRY_COMPARE_WITH_TIMEOUT(m_app->settledScreenName(), u"HomeScreen"_s, 10000);
    m_entries = std::make_unique<TransactionsController>();
    m_bank = std::make_unique<BankController>();
    // Raised for every row, whether or not the row creates something with a name.
    ++m_made;
}

// The window goes before the controllers, since its screens hold plain pointers to them through
// the context properties.
void NumberFieldsScreenTest::cleanup()
{
    m_invoice = nullptr;
    m_app.reset();
    m_entries.reset();
    m_bank.reset();
}

void NumberFieldsScreenTest::setContext(const QString &name, const QVariant &value) const
{
    qmlEngine(m_app->window())->rootContext()->setContextProperty(name, value);
}

QQuickItem *NumberFieldsScreenTest::openRoute(
    const QString &route, const QString &properties, const QString &screenName)
{
    // Both parts are filled in by a single arg call, so a percent sign inside the properties is
    // not taken for a placeholder. The properties are run as script and have to be a valid object
    // literal.
    m_app->evaluate(u"Routes.open('%1', %2)"_s.arg(route, properties));
    // Waits for the screen to settle, not just to appear. If the expected name does not come up in
    // time the result is null.
    if (!QTest::qWaitFor([&] { return m_app->settledScreenName() == screenName; }))
        return nullptr;
    return m_app->currentScreen();
}

QList<std::shared_ptr<BookTransaction>> NumberFieldsScreenTest::partyEntries() const
{
    // Blocks until the request is answered. A failed request looks like an empty list, which the
    // callers report as an entry not found.
    auto fetched = QCoro::waitFor(locate<BookTransactionRepository>()->fetchPartyTransactions(m_party.id));
    return fetched ? *fetched : QList<std::shared_ptr<BookTransaction>> {};
}

std::shared_ptr<Commodity> NumberFieldsScreenTest::storedCommodity(const QString &name)
{
    const auto user = m_world.readUser();
    if (!user)
        return nullptr;
    const auto &goods = user->warehouse->commodities;
    // The first commodity of that name is taken, which is why the rows that create one use a name
    // of their own.
    const auto found = std::ranges::find(goods, name, [](const auto &c) { return c->name; });
    return found == goods.cend() ? nullptr : *found;
}

std::shared_ptr<BankAccount> NumberFieldsScreenTest::storedAccount(const QString &name)
{
    const auto user = m_world.readUser();
    if (!user)
        return nullptr;
    const auto found = std::ranges::find(user->bankAccounts, name, [](const auto &a) { return a->name; });
    return found == user->bankAccounts.cend() ? nullptr : *found;
}

// Builds the functions for one field name from the data table. The returned lambdas run after this
// method has ended, so they capture local values by copy; a reference to a local here would
// dangle.
FieldCase NumberFieldsScreenTest::fieldCase(const QString &field)
{
    // In the seventh row, for example, the name ends in 7. Rows that create a commodity or a bank
    // account find it again by this name.
    const QString made = u"نمونه "_s + QString::number(m_made);
    // A new entry of the party: its cost, in Rial.
    const auto newEntryCost = [this](QSet<QString> before) {
        return [this, before] {
            for (const auto &entry : partyEntries()) {
                if (!before.contains(entry->id))
                    return QString::number(entry->cost);
            }
            // These words are no number and no message of the table, so a missing entry fails the
            // comparison with a readable reason.
            return u"no new entry"_s;
        };
    };
    const auto entryIds = [this] {
        QSet<QString> ids;
        for (const auto &entry : partyEntries())
            ids.insert(entry->id);
        return ids;
    };
    // The controller is wrapped as a plain QObject pointer, while the party is passed by value.
    // The direction goes into the literal as the enum's number.
    const auto openNewAmount = [this] {
        setContext(u"testController"_s, QVariant::fromValue<QObject *>(m_entries.get()));
        setContext(u"testParty"_s, QVariant::fromValue(m_party));
        openRoute(u"newAmount"_s,
            u"{ controller: testController, party: testParty, direction: %1 }"_s.arg(
                int(BookTransActionType::income)),
            u"NewAmountScreen"_s);
        return shown(u"amountField"_s);
    };

    if (field == u"newAmount"_s) {
        // entryIds() is called here, while the case is being built, and not when the result is
        // read. Called later, it would already contain the new entry.
        return { openNewAmount, [this] { press(u"saveButton"_s); }, newEntryCost(entryIds()) };
    }
    if (field == u"openingBalance"_s) {
        return { [this] {
                    // The cast gives both return statements the same type; a bare nullptr would
                    // keep the lambda's return type from being deduced.
                    if (!PartyPageOpening::openPartyPage(*m_app, m_party.id, true))
                        return static_cast<QQuickItem *>(nullptr);
                    return shown(u"openingAmountField"_s);
                },
            [this] { press(u"partyOwesButton"_s); }, newEntryCost(entryIds()) };
    }
    if (field == u"editAmount"_s) {
        // An entry of 5 Toman to edit, made through the app's own call.
        BookTransactionInput input;
        // The entry is created while the case is built, so the edit has something to work on
        // whatever the earlier rows left behind.
        input.partyId = m_party.id;
        input.amount = 5;
        input.ioType = u"in"_s;
        input.dateText = WireDate::write(QDateTime::currentDateTime());
        const auto created = QCoro::waitFor(locate<BookTransactionRepository>()->createTransaction(input));
        // An empty case has no open function, and shownIsSent fails on that at once.
        if (!created)
            return {};
        // A copy of the entry as first stored. The lambdas keep it, so the form opens with the
        // values from before the edit.
        const BookTransaction stored = *created;
        return { [this, stored] {
                    setContext(u"testController"_s, QVariant::fromValue<QObject *>(m_entries.get()));
                    setContext(u"testParty"_s, QVariant::fromValue(m_party));
                    setContext(u"testEntry"_s, QVariant::fromValue(stored));
                    openRoute(u"editAmount"_s,
                        u"{ controller: testController, party: testParty, transaction: testEntry }"_s,
                        u"EditAmountScreen"_s);
                    QQuickItem *amount = shown(u"amountField"_s);
                    // The user takes the stored amount away first.
                    if (amount)
                        QMetaObject::invokeMethod(amount, "selectAll");
                    return amount;
                },
            [this] { press(u"saveButton"_s); },
            [this, id = stored.id] {
                // An edit keeps the entry's id, so it is looked up by id here and not as the one
                // that was not there before.
                for (const auto &entry : partyEntries()) {
                    if (entry->id == id)
                        return QString::number(entry->cost);
                }
                return u"no entry"_s;
            } };
    }
    // Fills in the name and the unit. Opening quantity and opening buy price are reached by
    // pressing the opening stock control, so withStock is needed for those two fields.
    const auto openNewCommodity = [this, made](bool withStock) {
        openRoute(
            u"newCommodity"_s, u"{ controller: GoodsShelf.sharedController() }"_s, u"NewCommodityScreen"_s);
        m_app->type(shown(u"commodityName"_s), made);
        m_app->type(shown(u"commodityUnit"_s), u"عدد"_s);
        if (withStock)
            press(u"openingStock"_s);
    };
    if (field == u"commoditySellPrice"_s) {
        return { [this, openNewCommodity] {
                    openNewCommodity(false);
                    return shown(u"commoditySellPrice"_s);
                },
            [this] { press(u"createCommodity"_s); },
            [this, made] {
                const auto stored = storedCommodity(made);
                return stored ? QString::number(stored->sellPrice) : u"no commodity"_s;
            } };
    }
    // Two fields of one form share this case. The flag decides which is under test, which gets the
    // filler, and which stored value is read back.
    if (field == u"openingQuantity"_s || field == u"openingBuyPrice"_s) {
        const bool quantity = field == u"openingQuantity"_s;
        return { [this, openNewCommodity, quantity] {
                    openNewCommodity(true);
                    // The other field of the pair takes a plain 1.
                    m_app->type(shown(quantity ? u"openingBuyPrice"_s : u"openingQuantity"_s), u"1"_s);
                    return shown(quantity ? u"openingQuantity"_s : u"openingBuyPrice"_s);
                },
            [this] { press(u"createCommodity"_s); },
            [this, made, quantity] {
                const auto stored = storedCommodity(made);
                if (!stored)
                    return u"no commodity"_s;
                // A commodity stored without a buy price reads as -1, which no row expects.
                return quantity ? number(stored->amount) : QString::number(stored->buyPrice.value_or(-1));
            } };
    }
    // The commodity made at sign-up. Its movements and price changes stay for later rows, so
    // nothing below may assume that it is untouched.
    const QString rice = m_world.commodityIds().constFirst();
    // Whether the commodity's page came and takes input: its movements
    // load under an overlay that takes the taps.
    const auto openCommodityPage = [this, rice] {
        // Three waits follow one another: the screen has settled, its controller is no longer
        // busy, and the loading overlay has gone. A tap sent earlier would land on the overlay.
        if (!openRoute(u"commodityPage"_s, u"{ commodityId: '%1' }"_s.arg(rice), u"CommodityDetailScreen"_s))
            return false;
        const QObject *controller = m_app->currentScreen()->property("controller").value<QObject *>();
        return controller && QTest::qWaitFor([&] { return !controller->property("busy").toBool(); })
            && QTest::qWaitFor([this] { return !m_app->popupShown(u"loadingOverlay"_s); });
    };
    if (field == u"editSellPrice"_s) {
        return { [this, openCommodityPage] {
                    if (!openCommodityPage())
                        return static_cast<QQuickItem *>(nullptr);
                    press(u"editCommodity"_s);
                    if (!QTest::qWaitFor(
                            [this] { return m_app->settledScreenName() == u"CommodityEditScreen"_s; }))
                        return static_cast<QQuickItem *>(nullptr);
                    QQuickItem *price = shown(u"editSellPrice"_s);
                    // With the stored price selected, the first typed key replaces it. Otherwise
                    // the keys would be added to the old digits and the field would show another
                    // number.
                    if (price)
                        QMetaObject::invokeMethod(price, "selectAll");
                    return price;
                },
            [this] { press(u"saveCommodity"_s); },
            [this] {
                // The edit leaves the name alone, so the commodity is still found under its first
                // name.
                const auto stored = storedCommodity(u"برنج"_s);
                return stored ? QString::number(stored->sellPrice) : u"no commodity"_s;
            } };
    }
    if (field == u"ioQuantity"_s || field == u"ioPrice"_s) {
        const bool quantity = field == u"ioQuantity"_s;
        // Takes the id by copy and does not use the test object. A failed request gives an empty
        // set here.
        const auto movementIds = [rice] {
            QSet<QString> ids;
            const auto list = QCoro::waitFor(locate<CommodityRepository>()->fetchWarehouseIOList(rice));
            for (const auto &movement : list.value_or(WarehouseIOList {}))
                ids.insert(movement.id);
            return ids;
        };
        return { [this, openCommodityPage, quantity] {
                    if (!openCommodityPage())
                        return static_cast<QQuickItem *>(nullptr);
                    press(u"stockIn"_s);
                    // The partner field gets a plain 1 first; the field under test is returned
                    // last, ready for the keys.
                    m_app->type(shown(quantity ? u"ioPrice"_s : u"ioQuantity"_s), u"1"_s);
                    return shown(quantity ? u"ioQuantity"_s : u"ioPrice"_s);
                },
            [this] { press(u"ioSubmit"_s); },
            [rice, quantity, before = movementIds()] {
                // Fetches the list again after sending and picks the movement whose id was not in
                // it before.
                const auto list = QCoro::waitFor(locate<CommodityRepository>()->fetchWarehouseIOList(rice));
                for (const auto &movement : list.value_or(WarehouseIOList {})) {
                    if (!before.contains(movement.id))
                        return quantity ? number(movement.amount) : QString::number(movement.price);
                }
                return u"no movement"_s;
            } };
    }
    // The line is checked within the form: the invoice itself is not sent, and the result is read
    // from the form's own list of lines.
    if (field == u"lineQuantity"_s || field == u"linePrice"_s) {
        const bool quantity = field == u"lineQuantity"_s;
        return { [this, quantity] {
                    setContext(u"testController"_s, QVariant::fromValue<QObject *>(m_entries.get()));
                    setContext(u"testParty"_s, QVariant::fromValue(m_party));
                    QQuickItem *screen = openRoute(u"newInvoice"_s,
                        u"{ controller: testController, party: testParty, direction: %1 }"_s.arg(
                            int(BookTransActionType::outcome)),
                        u"NewInvoiceScreen"_s);
                    if (!screen)
                        return static_cast<QQuickItem *>(nullptr);
                    // Kept so that the functions below can look at the lines. The cast gives null
                    // if the property holds something else, and both of them handle that.
                    m_invoice = qobject_cast<InvoiceForm *>(screen->property("form").value<QObject *>());
                    press(u"addCommodity"_s);
                    // The rows above may have made more goods than the list shows.
                    m_app->type(shown(u"pickerSearch"_s), u"برنج"_s);
                    press(u"commodity_برنج"_s);
                    QQuickItem *price = shown(u"linePrice"_s);
                    // The price is selected before typing, since it may already hold a value from
                    // the chosen commodity. When the quantity is under test, the price is set to 1
                    // and the quantity stays empty for the keys.
                    if (quantity) {
                        QMetaObject::invokeMethod(price, "selectAll");
                        m_app->type(price, u"1"_s);
                        return shown(u"lineQuantity"_s);
                    }
                    m_app->type(shown(u"lineQuantity"_s), u"1"_s);
                    // The selection is made last, after the quantity is typed, so it is still in
                    // place when the keys of the row arrive.
                    QMetaObject::invokeMethod(price, "selectAll");
                    return price;
                },
            [this] { press(u"addLine"_s); },
            [this, quantity] {
                // Covers both a form that was not found and a line that was not added.
                if (!m_invoice || m_invoice->lines()->lines().isEmpty())
                    return u"no line"_s;
                const InvoiceLine &line = m_invoice->lines()->lines().constLast();
                return quantity ? number(line.quantity) : QString::number(line.unitPrice);
            },
            // A line taken closes the sheet without a word.
            [this] { return m_invoice && !m_invoice->lines()->lines().isEmpty(); } };
    }
    // The balance is read back as typed, without the factor of ten that applies to a party's
    // entries.
    if (field == u"accountBalance"_s) {
        return { [this, made] {
                    openRoute(u"newBankAccount"_s, u"{}"_s, u"NewBankAccountPage"_s);
                    m_app->type(shown(u"accountName"_s), made);
                    return shown(u"accountBalance"_s);
                },
            [this] { press(u"saveButton"_s); },
            [this, made] {
                const auto stored = storedAccount(made);
                return stored ? QString::number(stored->balance) : u"no account"_s;
            } };
    }
    if (field == u"bankAmount"_s) {
        const QString accountId = m_world.bankAccountIds().constFirst();
        // Same pattern as for the party's entries: ids recorded beforehand, and the one that is
        // new afterwards is the result.
        const auto transactionIds = [accountId] {
            QSet<QString> ids;
            const auto list = QCoro::waitFor(locate<BankRepository>()->fetchBankTransactions(accountId));
            for (const auto &transaction : list.value_or(BankTransactionList {}))
                ids.insert(transaction->id);
            return ids;
        };
        return { [this, accountId] {
                    // The account is read when the form opens, so the form gets the balance as it
                    // stands after earlier rows.
                    const auto account = storedAccount(u"ملت"_s);
                    if (!account)
                        return static_cast<QQuickItem *>(nullptr);
                    setContext(u"testBank"_s, QVariant::fromValue<QObject *>(m_bank.get()));
                    setContext(u"testAccount"_s, QVariant::fromValue(*account));
                    openRoute(u"bankTransactionForm"_s,
                        u"{ controller: testBank, account: testAccount, direction: %1 }"_s.arg(
                            int(BankTransactionType::income)),
                        u"BankTransactionFormPage"_s);
                    return shown(u"amountField"_s);
                },
            [this] { press(u"saveButton"_s); },
            [accountId, before = transactionIds()] {
                const auto list = QCoro::waitFor(locate<BankRepository>()->fetchBankTransactions(accountId));
                for (const auto &transaction : list.value_or(BankTransactionList {})) {
                    if (!before.contains(transaction->id))
                        return QString::number(transaction->cost);
                }
                return u"no bank entry"_s;
            } };
    }
    // A field name that matches none of the cases ends here, and the empty case makes the row fail
    // instead of passing unnoticed.
    return {};
}

// Each row names the field, the keys, the text the field must show and what must be kept. In rows
// that are refused the last column holds the message.
void NumberFieldsScreenTest::shownIsSent_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // What the service keeps, or the message that refused the form.
    QTest::addColumn<QString>("kept");

    // More digits than any of these fields takes, so the limit decides how many stay.
    const QString twentyNines(20, u'9');
    // The limit counts separators too: 14 digits and 4 separators fill 18 characters, and a
    // fifteenth digit would make 19.
    const QString fourteenNines = u"۹۹,۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s; // eighteen characters
    // 12 digits and 3 separators make 15 characters. A thirteenth digit brings a fourth separator
    // as well, 17 in all, so the sixteenth place stays free.
    const QString twelveNines = u"۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s; // sixteen less one
    // 9 digits and 2 separators. A tenth digit would need a third separator and take the text to
    // 13 characters.
    const QString nineNines = u"۹۹۹,۹۹۹,۹۹۹"_s; // eleven
    const QString notValid = u"مبلغ معتبر نیست"_s;

    // An entry's new amount: eighteen characters; a point goes.
    QTest::newRow("new amount, seven digits")
        << u"newAmount"_s << u"1234567"_s << u"۱,۲۳۴,۵۶۷"_s << u"12345670"_s;
    // The field shows 14 nines in toman; the entry is kept in rial, ten times as much, so a zero
    // follows the nines.
    QTest::newRow("new amount, past the limit")
        << u"newAmount"_s << twentyNines << fourteenNines << u"999999999999990"_s;
    // The point is meant as a thousands separator here: the field regroups the digits to 12,500
    // toman, kept as 125000 rial.
    QTest::newRow("new amount, a trader's point")
        << u"newAmount"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"125000"_s;
    // This character is the Arabic decimal separator. The field drops it just like the point, with
    // the same result as in the row above.
    QTest::newRow("new amount, the Persian separator")
        << u"newAmount"_s << u"12٫500"_s << u"۱۲,۵۰۰"_s << u"125000"_s;
    // The opening balance: sixteen characters; a point goes.
    QTest::newRow("opening balance, five digits")
        << u"openingBalance"_s << u"12345"_s << u"۱۲,۳۴۵"_s << u"123450"_s;
    QTest::newRow("opening balance, past the limit")
        << u"openingBalance"_s << twentyNines << twelveNines << u"9999999999990"_s;
    QTest::newRow("opening balance, a trader's point")
        << u"openingBalance"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"125000"_s;
    // The amount edit: eighteen characters; a point stays and is refused.
    QTest::newRow("amount edit, past the limit")
        << u"editAmount"_s << twentyNines << fourteenNines << u"999999999999990"_s;
    // The point stays visible and the form refuses it. Dropping it silently would have turned 12.5
    // into 125.
    QTest::newRow("amount edit, a point") << u"editAmount"_s << u"12.5"_s << u"۱۲.۵"_s << notValid;
    // A commodity's prices: sixteen characters; a point goes.
    QTest::newRow("sale price, past the limit")
        << u"commoditySellPrice"_s << twentyNines << twelveNines << u"999999999999"_s;
    // Commodity prices are kept as shown, without the tenfold of an entry: 12,500 is stored as
    // 12500.
    QTest::newRow("sale price, a trader's point")
        << u"commoditySellPrice"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"12500"_s;
    QTest::newRow("opening buy price, past the limit")
        << u"openingBuyPrice"_s << twentyNines << twelveNines << u"999999999999"_s;
    QTest::newRow("opening buy price, a trader's point")
        << u"openingBuyPrice"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"12500"_s;
    QTest::newRow("edited sale price, past the limit")
        << u"editSellPrice"_s << twentyNines << twelveNines << u"999999999999"_s;
    QTest::newRow("edited sale price, a trader's point")
        << u"editSellPrice"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"12500"_s;
    // Quantities: a point stays for a fraction.
    QTest::newRow("opening quantity, past the limit")
        << u"openingQuantity"_s << twentyNines << nineNines << u"999999999"_s;
    QTest::newRow("opening quantity, a fraction") << u"openingQuantity"_s << u"1.5"_s << u"۱.۵"_s << u"1.5"_s;
    QTest::newRow("movement quantity, past the limit")
        << u"ioQuantity"_s << twentyNines << nineNines << u"999999999"_s;
    QTest::newRow("movement quantity, a fraction") << u"ioQuantity"_s << u"2.5"_s << u"۲.۵"_s << u"2.5"_s;
    QTest::newRow("movement price, past the limit")
        << u"ioPrice"_s << twentyNines << twelveNines << u"999999999999"_s;
    QTest::newRow("movement price, a trader's point")
        << u"ioPrice"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"12500"_s;
    // An invoice line's quantity has room for 12 digits, while the stock quantities above stop at
    // 9.
    QTest::newRow("line quantity, past the limit")
        << u"lineQuantity"_s << twentyNines << twelveNines << u"999999999999"_s;
    QTest::newRow("line quantity, a fraction") << u"lineQuantity"_s << u"1.5"_s << u"۱.۵"_s << u"1.5"_s;
    QTest::newRow("line price, past the limit")
        << u"linePrice"_s << twentyNines << twelveNines << u"999999999999"_s;
    QTest::newRow("line price, a trader's point")
        << u"linePrice"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"12500"_s;
    // The bank: a new account's balance drops a point; an entry keeps it.
    QTest::newRow("account balance, past the limit")
        << u"accountBalance"_s << twentyNines << twelveNines << u"999999999999"_s;
    QTest::newRow("account balance, a trader's point")
        << u"accountBalance"_s << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s << u"12500"_s;
    QTest::newRow("bank amount, past the limit")
        << u"bankAmount"_s << twentyNines << twelveNines << u"999999999999"_s;
    // As with the amount edit, the text keeps its point and the form answers with the message, so
    // no bank entry is looked for.
    QTest::newRow("bank amount, a point") << u"bankAmount"_s << u"12.5"_s << u"۱۲.۵"_s << notValid;
}

void NumberFieldsScreenTest::shownIsSent()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, kept);

    // The local name hides the method, hence the explicit this. Building the case before opening
    // the form also lets it record the ids that exist beforehand.
    const FieldCase fieldCase = this->fieldCase(field);
    QVERIFY(fieldCase.open);
    QQuickItem *input = fieldCase.open();
    QVERIFY(input);
    // Opening a form may have raised a message of its own; it is cleared before typing starts.
    QVERIFY(m_app->clearTopMessage());
    m_app->type(input, keys);
    // Checked before sending, so a field that shows the wrong text fails here and not later as a
    // wrong stored value.
    QCOMPARE(input->property("text").toString(), shown);
    // One picture of each field at its fullest, one of each with a point.
    const QString tag = QLatin1String(QTest::currentDataTag());
    // Rows are chosen by the wording of their names, so renaming a row can change whether a
    // picture is taken. The ending -full or -point keeps two pictures of one field apart.
    if (tag.endsWith(u"past the limit"_s) || tag.contains(u"point"_s) || tag.contains(u"fraction"_s)) {
        QVERIFY(m_app->waitForPicture());
        QVERIFY(m_app->grabTo(QStringLiteral(NILAR_SCREENSHOT_DIR "/number-field-") + field
            + (tag.endsWith(u"past the limit"_s) ? u"-full"_s : u"-point"_s) + u".png"_s));
    }

    // Taken right before sending. A changed serial means a new message, even if its text is the
    // same as that of an earlier one.
    const int serial = TopMessageCenter::instance().serial();
    fieldCase.submit();
    // Sent: a message says how it went, or the form says it took it.
    QTRY_VERIFY_WITH_TIMEOUT(
        TopMessageCenter::instance().serial() != serial || (fieldCase.taken && fieldCase.taken()), 10000);
    // A refusal is compared with the kept column too. If a row expects a number and the form
    // refuses it, the comparison of message and number fails and shows the message.
    if (TopMessageCenter::instance().serial() != serial
        && TopMessageCenter::instance().kind() == Enums::MySnackbarType::error) {
        QCOMPARE(TopMessageCenter::instance().text(), kept);
        // A refused form must leave the typed text in place, so the user can correct it.
        QCOMPARE(input->property("text").toString(), shown);
        return;
    }
    // Reached when the form was accepted; the value is now read back and compared with the row's
    // expectation.
    QCOMPARE(fieldCase.kept(), kept);
}

// Real windows are opened and clicked, so this test needs the full application object rather than
// the guiless one.
QTEST_MAIN(NumberFieldsScreenTest)
#include "NumberFieldsScreenTest.moc"
