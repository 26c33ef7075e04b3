/*
 * Runs the commodity controller and its forms against a started service and checks each outcome
 * from up to three sides: the signal the form gives, the states the controller passes through, and
 * the records held afterwards. A case fills a form's text properties and calls submit(); the form
 * hands them to the controller, and the answer returns as one of the form's signals. The signed-in
 * user's store is then read by commodity name and, where it matters, compared with a user fetched
 * anew. The service must be started before a world is created in it, and every case gets its own
 * world and controller. The names and figures in the cases are those of the two commodities that
 * init() creates.
 */
#include "goods/commodities/CommodityController.h"
#include "ServiceFixture.h"
#include "SignedInWorld.h"
#include "StateRecorder.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/user/UserRepository.h"
#include "goods/commodities/CommodityEditForm.h"
#include "goods/commodities/CommodityNumbers.h"
#include "goods/commodities/CommodityRecord.h"
#include "goods/commodities/CommodityRepository.h"
#include "goods/commodities/NewCommodityForm.h"
#include "goods/commodities/WarehouseIOForm.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>

// The warehouse's controller and forms against the reference service: what
// they refuse before any call, what they send, and that the store holds what
// a fresh fetch holds afterwards.
class CommodityControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls the first three slots around the cases and runs the others as cases; a slot
    // ending in _data fills the rows for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void stockMovementInput_data();
    void stockMovementInput();
    void stockValueMatchesAFreshFetch();
    void callsReachTheService();
    void createRefusals_data();
    void createRefusals();
    void hiddenOpeningStockIsNotSent();
    void zerosAreSentByCreateAndEdit();
    void openingStockNeedsAUnit();
    void unchangedEditMakesNoCall();
    void editRefusals_data();
    void editRefusals();
    void editKeepsALongName();
    void recordFollowsTheStore();
    void search_data();
    void search();

private:
    [[nodiscard]] static std::shared_ptr<Commodity> stored(const QString &name);
    // The user as the service holds it now.
    [[nodiscard]] static std::optional<UserProfile> freshUser();
    // Creates a commodity with its opening stock through the new form and
    // waits for the outcome.
    [[nodiscard]] Result<Commodity> createWithStock(
        const QString &name, const QString &sellPrice, const QString &quantity, const QString &buyPrice);
    // Adds a movement through the form and waits for its outcome.
    [[nodiscard]] Result<WarehouseIO> addMovement(
        const Commodity &commodity, const QString &quantity, const QString &price, WarehouseIOType type);

    // The order of these members matters: the world is built on the service, so the service comes
    // first. Destruction runs the other way round, controller, world, service.
    ServiceFixture m_service;
    SignedInWorld m_world { m_service };
    std::unique_ptr<CommodityController> m_controller;
};

void CommodityControllerTest::initTestCase()
{
    // Each case signs up a user of its own from this one address, more than
    // the service lets a stranger do by default.
    qputenv("NILAR_SERVICE_SIGNUPS_PER_ADDRESS", "1000");
    // Both limits are put in the environment before start(), so that they are already there for
    // whatever it launches or reads.
    qputenv("NILAR_SERVICE_CALLS_PER_ADDRESS", "10000");
    QVERIFY(m_service.start());
}

// QtTest calls this before every data row as well as before every plain case, so no row sees the
// stock or prices another one changed. The starting stock is 10 for rice and 2.5 for tea, and the
// expected numbers further down count from there.
void CommodityControllerTest::init()
{
    QVERIFY(
        m_world.create({ .commodities = { { QStringLiteral("برنج"), QStringLiteral("کیلو"), 10, 90, 120 },
                             { QStringLiteral("چای"), QStringLiteral("بسته"), 2.5, std::nullopt, 400 } } }));
    // A new controller each time keeps a state left behind by one case, such as a refusal or a
    // search, from showing in the next.
    m_controller
        = std::make_unique<CommodityController>(locate<CommodityRepository>(), SignedInUser::registered());
}

void CommodityControllerTest::cleanup()
{
    // This runs after a failed case too. The forms are locals of the cases and helpers, so they
    // are gone by now and none outlives the controller it was given.
    m_controller.reset();
}

// Finds the first commodity with this name in the signed-in user's store, without asking the
// service; null when there is no user, no warehouse or no match. The pointer is the store's own
// record, not a copy: a movement changes the amount seen through a pointer already held, while an
// edit puts a new record in its place, so look it up again after an edit.
std::shared_ptr<Commodity> CommodityControllerTest::stored(const QString &name)
{
    const auto user = SignedInUser::registered()->user();
    if (!user || !user->warehouse)
        return nullptr;
    const auto &all = user->warehouse->commodities;
    const auto found = std::ranges::find_if(all, [&name](const auto &c) { return c->name == name; });
    return found != all.end() ? *found : nullptr;
}

std::optional<UserProfile> CommodityControllerTest::freshUser()
{
    // waitFor runs the event loop until the coroutine ends. A failed fetch becomes nullopt and its
    // reason is dropped, so callers check the result before they look inside.
    auto fetched = QCoro::waitFor(locate<UserRepository>()->fetchUser());
    return fetched ? std::optional(std::move(*fetched)) : std::nullopt;
}

// Sends one new commodity through a form of its own and turns the signal that follows into a
// Result. The three fixed English errors tell at which step the helper stopped; any other error is
// the text the form was refused with.
Result<Commodity> CommodityControllerTest::createWithStock(
    const QString &name, const QString &sellPrice, const QString &quantity, const QString &buyPrice)
{
    NewCommodityForm form;
    form.setController(m_controller.get());
    form.setProperty("name", name);
    // The unit has to be set before the box is ticked. With a blank unit toggleStock() still
    // returns true but the opening stock stays off, as openingStockNeedsAUnit shows.
    form.setProperty("unit", QStringLiteral("واحد"));
    if (!form.toggleStock())
        return std::unexpected(QStringLiteral("no opening stock"));
    form.setProperty("sellPriceText", sellPrice);
    form.setProperty("quantityText", quantity);
    form.setProperty("buyPriceText", buyPrice);
    // Both spies are connected before submit(), because a refusal can be signalled inside that
    // call.
    QSignalSpy created(&form, &NewCommodityForm::created);
    QSignalSpy refused(&form, &NewCommodityForm::refused);
    if (!form.submit())
        return std::unexpected(QStringLiteral("not sent"));
    // qWaitFor looks at the condition before it waits, so a signal already given during submit()
    // counts. QSignalSpy::wait() would wait for a further one and time out.
    if (!QTest::qWaitFor([&] { return created.size() + refused.size() > 0; }))
        return std::unexpected(QStringLiteral("no outcome"));
    if (!refused.isEmpty())
        return std::unexpected(refused.constFirst().constFirst().toString());
    return created.constFirst().constFirst().value<Commodity>();
}

// Works like createWithStock, with the movement form: one submission, then whichever of the two
// signals comes first. The stock check is left to the caller, which knows the amount held before.
Result<WarehouseIO> CommodityControllerTest::addMovement(
    const Commodity &commodity, const QString &quantity, const QString &price, WarehouseIOType type)
{
    WarehouseIOForm form;
    form.setController(m_controller.get());
    form.setCommodity(commodity);
    form.setProperty("direction", QVariant::fromValue(type));
    form.setProperty("quantityText", quantity);
    form.setProperty("priceText", price);
    // The blanks around the word are deliberate: stockMovementInput expects the stored description
    // without them.
    form.setProperty("description", QStringLiteral("  شرح  "));
    QSignalSpy added(&form, &WarehouseIOForm::added);
    QSignalSpy refused(&form, &WarehouseIOForm::refused);
    if (!form.submit())
        return std::unexpected(QStringLiteral("not sent"));
    if (!QTest::qWaitFor([&] { return added.size() + refused.size() > 0; }))
        return std::unexpected(QStringLiteral("no outcome"));
    if (!refused.isEmpty())
        return std::unexpected(refused.constFirst().constFirst().toString());
    return added.constFirst().constFirst().value<WarehouseIO>();
}

void CommodityControllerTest::stockMovementInput_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    // The refusal, or empty for a movement stored with these values.
    QTest::addColumn<QString>("message");
    // These three columns are read for accepted rows only; a refused row fills them with zeros
    // that are never compared.
    QTest::addColumn<double>("sentQuantity");
    QTest::addColumn<qint64>("sentPrice");
    QTest::addColumn<qint64>("total");

    // The comma is a thousands separator here, so the price is 12500 and the total 2 × 12500 =
    // 25000.
    QTest::newRow("grouped Persian price") << "2"
                                           << "۱۲,۵۰۰" << QString() << 2.0 << qint64(12500) << qint64(25000);
    // Never read as 15: the typed price is not a whole number.
    QTest::newRow("a point in the price") << "1"
                                          << "1.5"
                                          << "مبلغ معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("Persian fraction") << "۲.۵"
                                      << "100" << QString() << 2.5 << qint64(100) << qint64(250);
    // In doubles 0.29 × 100 gives 28.999999999999996, which would become 28 if it were simply cut
    // to a whole number. The row demands 29.
    QTest::newRow("no binary loss in the total") << "0.29"
                                                 << "100" << QString() << 0.29 << qint64(100) << qint64(29);
    QTest::newRow("grouped quantity") << "۱,۰۰۰"
                                      << "3" << QString() << 1000.0 << qint64(3) << qint64(3000);
    // Both fields are unusable, and the expected message is the one for the price: an empty price
    // is reported whatever stands in the quantity.
    QTest::newRow("empty price, whatever the quantity")
        << "abc"
        << ""
        << "قیمت را وارد کنید" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("blank price") << "1"
                                 << "   "
                                 << "قیمت را وارد کنید" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("zero price") << "1"
                                << "0"
                                << "مبلغ معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("negative price") << "1"
                                    << "-5"
                                    << "مبلغ معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("price in exponent form") << "1"
                                            << "1e3"
                                            << "مبلغ معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    // Twenty nines are more than a qint64 can hold, whose largest value has nineteen digits, so
    // this must be refused and not wrapped or clipped.
    QTest::newRow("price beyond 64 bits") << "1"
                                          << "99999999999999999999"
                                          << "مبلغ معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("empty quantity") << ""
                                    << "100"
                                    << "مقدار را وارد کنید" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("zero quantity") << "0"
                                   << "100"
                                   << "مقدار معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("negative quantity") << "-2"
                                       << "100"
                                       << "مقدار معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("inf") << "inf"
                         << "100"
                         << "مقدار معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("nan") << "nan"
                         << "100"
                         << "مقدار معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("exponent") << "1e3"
                              << "100"
                              << "مقدار معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    QTest::newRow("two points") << "1.2.3"
                                << "100"
                                << "مقدار معتبر نیست" << 0.0 << qint64(0) << qint64(0);
    // Each number fits in 64 bits by itself, but their product is about 10^27 against a limit of
    // about 9.2 × 10^18. The refusal carries the price's message although the price alone can be
    // read.
    QTest::newRow("total beyond 64 bits") << "99999999999"
                                          << "9999999999999999"
                                          << "مبلغ معتبر نیست" << 0.0 << qint64(0) << qint64(0);
}

// Sends each row as an income movement for rice. A refused row must end in the invalid state with
// the stock untouched and leaves early; an accepted one is checked in the returned record, in the
// store and in a fresh fetch.
void CommodityControllerTest::stockMovementInput()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, message);
    const auto rice = stored(QStringLiteral("برنج"));
    QVERIFY(rice);
    // The amount is copied out now because rice points at the store's own record, whose amount the
    // movement will change.
    const double stockBefore = rice->amount;
    // The recorder is made just before the submission, so that the list compared below holds the
    // states of this movement alone.
    StateRecorder<CommodityController> states(*m_controller);

    const Result<WarehouseIO> outcome = addMovement(*rice, quantity, price, WarehouseIOType::income);

    // Every submission starts with the busy state, refused or not.
    QVERIFY(states.size() >= 2);
    QVERIFY(states.as<CommodityLoading>(0));
    if (!message.isEmpty()) {
        QVERIFY(!outcome);
        QCOMPARE(outcome.error(), message);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's own arguments. Comparing the whole list also rules out any further state after
        // the refusal.
        QCOMPARE(states.kinds(), (stateKinds<CommodityLoading, WarehouseIOInvalid>()));
        QCOMPARE(states.as<WarehouseIOInvalid>(1)->message, message);
        QCOMPARE(rice->amount, stockBefore);
        return;
    }
    // The message asks for error() only when there is one: reading it from a Result that holds a
    // value is undefined, and the macro may evaluate its message even when the check passes.
    QVERIFY2(outcome, qPrintable(outcome ? QString() : outcome.error()));
    QTEST(outcome->amount, "sentQuantity");
    QTEST(outcome->price, "sentPrice");
    QTEST(outcome->total, "total");
    QCOMPARE(outcome->description.value_or(QString()), QStringLiteral("شرح"));
    QCOMPARE(states.kinds(), (stateKinds<CommodityLoading, WarehouseIOResult>()));
    // The store took the movement once: the stock moved by its quantity, and
    // the service agrees.
    QFETCH(double, sentQuantity);
    // The expected amount goes through the same rounding as the store's: for the row with 2.5 that
    // is 10 + 2.5 = 12.5, and for 0.29 it is 10.29.
    QCOMPARE(rice->amount, Commodity::roundStock(stockBefore + sentQuantity));
    const auto fresh = freshUser();
    QVERIFY(fresh && fresh->warehouse);
    const auto freshRice = std::ranges::find_if(
        fresh->warehouse->commodities, [&rice](const auto &c) { return c->id == rice->id; });
    QCOMPARE((*freshRice)->amount, rice->amount);
}

// Adds and removes fractional movements on two commodities, so that the store updates its amounts
// and stock value step by step, and then holds both against what the service reports in one fetch.
void CommodityControllerTest::stockValueMatchesAFreshFetch()
{
    const auto rice = stored(QStringLiteral("برنج"));
    const auto tea = stored(QStringLiteral("چای"));
    QVERIFY(rice && tea);
    // Loaded movements take each new one first, once.
    m_controller->requestMovements(rice->id);
    // The movements are optional and stay unset until the service's answer arrives, so this waits
    // for the list to exist before its size is taken.
    QTRY_VERIFY(rice->movements.has_value());
    const qsizetype loaded = rice->movements->size();

    // Rice goes from 10 to 10.29 and then to 10.19. Tea goes from 2.5 to 2.8 and then to 3002.5.
    // Such decimals have no exact binary form, so the amounts stay right only if they are rounded
    // along the way.
    QVERIFY(addMovement(*rice, QStringLiteral("0.29"), QStringLiteral("100"), WarehouseIOType::income));
    QVERIFY(addMovement(*rice, QStringLiteral("0.1"), QStringLiteral("130"), WarehouseIOType::outcome));
    QVERIFY(addMovement(*tea, QStringLiteral("0.3"), QStringLiteral("333"), WarehouseIOType::income));
    // The large last movement is kept in a variable because its id is needed to delete it again.
    const auto last
        = addMovement(*tea, QStringLiteral("2999.7"), QStringLiteral("1"), WarehouseIOType::income);
    QVERIFY(last);
    QCOMPARE(stored(QStringLiteral("چای"))->amount, 3002.5);
    // Only the two rice movements count here; those of tea belong to another record. The outcome
    // was added last, so it has to stand first.
    QCOMPARE(rice->movements->size(), loaded + 2);
    QCOMPARE(rice->movements->constFirst().type, WarehouseIOType::outcome);

    // A deleted movement takes its quantity back, rounded as an added one.
    QSignalSpy deleted(m_controller.get(), &CommodityController::movementDeleted);
    m_controller->deleteMovement(tea->id, last->id);
    QVERIFY(deleted.wait());
    // 3002.5 − 2999.7 is back at 2.8, the amount before the large movement; in plain doubles the
    // difference need not come out as exactly that.
    QCOMPARE(stored(QStringLiteral("چای"))->amount, 2.8);

    const auto fresh = freshUser();
    QVERIFY(fresh && fresh->warehouse);
    // One total was carried along by the store through every change, the other comes with the
    // fetched user. Both pass through wholeStockValue, so they are compared by the same rule.
    QCOMPARE(CommodityNumbers::wholeStockValue(SignedInUser::registered()->stockValue()),
        CommodityNumbers::wholeStockValue(fresh->warehouse->stockValue));
    for (const auto &commodity : fresh->warehouse->commodities)
        QCOMPARE(stored(commodity->name)->amount, commodity->amount);
}

// Calls the repository directly, with no form or controller between. The steps must stay in this
// order, since each uses what an earlier one left: the commodity is created, edited, given two
// movements, relieved of one and finally removed.
void CommodityControllerTest::callsReachTheService()
{
    auto repository = locate<CommodityRepository>();
    // #23: every field as the service reads it back.
    const auto created = QCoro::waitFor(repository->storeCommodity({ QStringLiteral("قند"),
        QStringLiteral("کیلو"), QStringLiteral("سفید"), std::nullopt, 2.5, 150, 100 }));
    QVERIFY2(created, qPrintable(created ? QString() : created.error()));
    QCOMPARE(created->name, QStringLiteral("قند"));
    QCOMPARE(created->unit, QStringLiteral("کیلو"));
    QCOMPARE(created->description, QStringLiteral("سفید"));
    QCOMPARE(created->amount, 2.5);
    QCOMPARE(created->sellPrice, 150);
    QCOMPARE(created->buyPrice, std::optional<qint64>(100));
    // The same name again: the service's reason.
    const auto twice = QCoro::waitFor(repository->storeCommodity(
        { QStringLiteral("قند"), QStringLiteral("کیلو"), std::nullopt, std::nullopt, {}, {}, {} }));
    QVERIFY(!twice);
    QCOMPARE(twice.error(), CommodityTexts::duplicateName);

    // #24: no sale price keeps the stored one; the stock never changes.
    const auto edited = QCoro::waitFor(repository->changeCommodity({ created->id, QStringLiteral("قند حبه"),
        QStringLiteral("بسته"), QString(), std::nullopt, std::nullopt }));
    QVERIFY(edited);
    QCOMPARE(edited->name, QStringLiteral("قند حبه"));
    QCOMPARE(edited->unit, QStringLiteral("بسته"));
    QCOMPARE(edited->sellPrice, 150);
    QCOMPARE(edited->amount, 2.5);

    // #27, then #26 newest first.
    const auto in = QCoro::waitFor(repository->storeWarehouseIO(
        { created->id, 1.5, 120, WarehouseIOType::income, QStringLiteral("خرید") }));
    QVERIFY(in);
    QCOMPARE(in->type, WarehouseIOType::income);
    QCOMPARE(in->commodity, created->id);
    const auto out = QCoro::waitFor(
        repository->storeWarehouseIO({ created->id, 1, 200, WarehouseIOType::outcome, QString() }));
    QVERIFY(out);
    QCOMPARE(out->type, WarehouseIOType::outcome);
    const auto list = QCoro::waitFor(repository->fetchWarehouseIOList(created->id));
    QVERIFY(list);
    // Just the two movements stored above are listed. The opening stock of 2.5 given at creation
    // does not appear as a movement.
    QCOMPARE(list->size(), 2);
    QCOMPARE(list->at(0).id, out->id);
    QCOMPARE(list->at(1).id, in->id);

    // #28 names the commodity: another one's id is refused.
    QVERIFY(!QCoro::waitFor(repository->removeWarehouseIO(m_world.commodityIds().constFirst(), in->id)));
    // The same movement can still be removed under its own commodity, which shows that the refused
    // attempt above did not take it away.
    const auto removed = QCoro::waitFor(repository->removeWarehouseIO(created->id, in->id));
    QVERIFY(removed);
    QCOMPARE(removed->id, in->id);

    // #25.
    const auto gone = QCoro::waitFor(repository->removeCommodity(created->id));
    // The outcome movement is still stored at this point, so this also shows that a commodity can
    // be removed while it has movements.
    QVERIFY(gone);
    QCOMPARE(gone->id, created->id);
}

void CommodityControllerTest::createRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("sellPrice");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("buyPrice");
    QTest::addColumn<QString>("message");
    // The first four rows leave the quantity and the buy price empty although the opening stock is
    // ticked, and still expect the message about the name, the unit or the sale price.
    QTest::newRow("blank name") << "   "
                                << "عدد"
                                << ""
                                << ""
                                << ""
                                << "نام کالا را وارد کنید";
    QTest::newRow("blank unit") << "قند"
                                << "  "
                                << ""
                                << ""
                                << ""
                                << "واحد را وارد کنید";
    QTest::newRow("unreadable sale price") << "قند"
                                           << "عدد"
                                           << "12a"
                                           << ""
                                           << ""
                                           << "مبلغ معتبر نیست";
    QTest::newRow("negative sale price") << "قند"
                                         << "عدد"
                                         << "-5"
                                         << ""
                                         << ""
                                         << "مبلغ معتبر نیست";
    QTest::newRow("unreadable quantity") << "قند"
                                         << "عدد"
                                         << ""
                                         << "inf"
                                         << "100"
                                         << "مقدار معتبر نیست";
    QTest::newRow("negative quantity") << "قند"
                                       << "عدد"
                                       << ""
                                       << "-2"
                                       << "100"
                                       << "مقدار معتبر نیست";
    QTest::newRow("negative buy price") << "قند"
                                        << "عدد"
                                        << ""
                                        << "2"
                                        << "-100"
                                        << "مبلغ معتبر نیست";
    // As with a movement, the product of quantity and buy price, about 10^27, is what does not
    // fit; either number alone does.
    QTest::newRow("stock value beyond 64 bits") << "قند"
                                                << "عدد"
                                                << ""
                                                << "99999999999"
                                                << "9999999999999999"
                                                << "مبلغ معتبر نیست";
}

void CommodityControllerTest::createRefusals()
{
    QFETCH(QString, message);
    NewCommodityForm form;
    form.setController(m_controller.get());
    QFETCH(QString, unit);
    // The box can be ticked only while the unit is usable, so a good unit is set first and the
    // row's own unit replaces it after the toggle. Otherwise the "blank unit" row would be stopped
    // at the box and never test the submission.
    form.setProperty("unit", QStringLiteral("عدد"));
    QVERIFY(form.toggleStock());
    QCOMPARE(form.openingUnit(), QStringLiteral("عدد"));
    form.setProperty("unit", unit);
    QFETCH(QString, name);
    QFETCH(QString, sellPrice);
    QFETCH(QString, quantity);
    QFETCH(QString, buyPrice);
    form.setProperty("name", name);
    form.setProperty("sellPriceText", sellPrice);
    form.setProperty("quantityText", quantity);
    form.setProperty("buyPriceText", buyPrice);
    StateRecorder<CommodityController> states(*m_controller);
    QSignalSpy refused(&form, &NewCommodityForm::refused);
    const qsizetype before = SignedInUser::registered()->user()->warehouse->commodities.size();

    // submit() returns true for a refused form as well; the outcome is in the signal. That signal
    // is expected at once, without waiting, because these refusals need no answer from the
    // service.
    QVERIFY(form.submit());
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.constFirst().constFirst().toString(), message);
    // Refused before any call; the opening-stock fields go.
    QCOMPARE(states.kinds(), stateKinds<CommodityCreateInvalid>());
    QVERIFY(!form.hasStock());
    QVERIFY(form.openingUnit().isEmpty());
    QCOMPARE(SignedInUser::registered()->user()->warehouse->commodities.size(), before);
}

// Ticks the box, types an opening stock, has the form refused and submits again. The refusal
// unticks the box, and from then on the typed stock must not count.
void CommodityControllerTest::hiddenOpeningStockIsNotSent()
{
    NewCommodityForm form;
    form.setController(m_controller.get());
    form.setProperty("unit", QStringLiteral("متر"));
    QVERIFY(form.toggleStock());
    // The case never clears these two texts. The second submission has to leave out the 5 and the
    // 1,000 because the box is no longer ticked.
    form.setProperty("quantityText", QStringLiteral("۵"));
    form.setProperty("buyPriceText", QStringLiteral("۱,۰۰۰"));
    QSignalSpy refused(&form, &NewCommodityForm::refused);
    QSignalSpy created(&form, &NewCommodityForm::created);
    // Refused for want of a name: the opening-stock fields are hidden.
    QVERIFY(form.submit());
    QCOMPARE(refused.size(), 1);
    QVERIFY(form.openingUnit().isEmpty());

    // Sent again without ticking the box: no stock, no buy price.
    form.setProperty("name", QStringLiteral("پارچه"));
    form.setProperty("sellPriceText", QStringLiteral("۲,۰۰۰"));
    QVERIFY(form.submit());
    QVERIFY(created.wait());
    const auto commodity = created.constFirst().constFirst().value<Commodity>();
    // A commodity sent without opening stock comes back with amount 0 but with no buy price at
    // all, which is not the same as a buy price of 0; zerosAreSentByCreateAndEdit covers the
    // latter.
    QCOMPARE(commodity.amount, 0.0);
    QCOMPARE(commodity.buyPrice, std::nullopt);
    QCOMPARE(commodity.sellPrice, 2000);
    // The store took it once, first.
    const auto user = SignedInUser::registered()->user();
    QCOMPARE(user->warehouse->commodities.constFirst()->id, commodity.id);
    // Being first does not rule out a second copy further down, so the id is counted over the
    // whole list.
    QCOMPARE(std::ranges::count_if(
                 user->warehouse->commodities, [&commodity](const auto &c) { return c->id == commodity.id; }),
        1);

    // Ticked again, the opening stock goes with the next commodity.
    const auto withStock
        = createWithStock(QStringLiteral("نخ"), QString(), QStringLiteral("۱,۲۰۰.۵"), QStringLiteral("۳۰"));
    // The helper uses a new form on the same controller. Its quantity has both a thousands comma
    // and a decimal point, and reads as 1200.5.
    QVERIFY2(withStock, qPrintable(withStock ? QString() : withStock.error()));
    QCOMPARE(withStock->amount, 1200.5);
    QCOMPARE(withStock->buyPrice, std::optional<qint64>(30));
}

// A typed 0 is a price or a stock like any other: the new form and the edit
// both send it, and the service stores it.
void CommodityControllerTest::zerosAreSentByCreateAndEdit()
{
    // One zero is a Persian digit and two are Latin; all must read as 0. The movement form refuses
    // a zero price or quantity, so the two kinds of form must not share that rule.
    const auto commodity = createWithStock(
        QStringLiteral("زعفران"), QStringLiteral("۰"), QStringLiteral("0"), QStringLiteral("0"));
    QVERIFY2(commodity, qPrintable(commodity ? QString() : commodity.error()));
    QCOMPARE(commodity->amount, 0.0);
    QCOMPARE(commodity->sellPrice, 0);
    QCOMPARE(commodity->buyPrice, std::optional<qint64>(0));

    // The edit takes a price and then 0 again.
    const auto saffron = stored(QStringLiteral("زعفران"));
    // Only the id of this record is used later. Each edit puts a new record in the store, so the
    // loop looks the commodity up again by name.
    QVERIFY(saffron);
    // The price goes to 500 first, so that going back to 0 is a real change. Sending 0 over a
    // stored 0 would be an unchanged edit, and saved would not come.
    for (const auto &[typed, price] :
        { std::pair { QStringLiteral("۵۰۰"), 500 }, { QStringLiteral("0"), 0 } }) {
        CommodityEditForm edit;
        edit.setController(m_controller.get());
        edit.setCommodity(*stored(QStringLiteral("زعفران")));
        edit.setProperty("sellPriceText", typed);
        QSignalSpy saved(&edit, &CommodityEditForm::saved);
        QVERIFY(edit.submit());
        QVERIFY(saved.wait());
        QCOMPARE(saved.constFirst().constFirst().value<Commodity>().sellPrice, price);
    }
    const auto fresh = freshUser();
    QVERIFY(fresh);
    const auto &all = fresh->warehouse->commodities;
    const auto read = std::ranges::find_if(all, [&](const auto &c) { return c->id == saffron->id; });
    QVERIFY(read != all.cend());
    QCOMPARE((*read)->sellPrice, 0);
    // An optional holding 0 is expected, so a zero lost on the way and read back as "no price"
    // would fail here.
    QCOMPARE((*read)->buyPrice, std::optional<qint64>(0));
    QCOMPARE((*read)->amount, 0.0);
}

void CommodityControllerTest::openingStockNeedsAUnit()
{
    NewCommodityForm form;
    form.setController(m_controller.get());
    QSignalSpy missing(&form, &NewCommodityForm::unitMissing);
    form.setProperty("unit", QStringLiteral("  "));
    // The return value does not tell whether the box is now ticked: it is true here although the
    // unit is blank. hasStock() is what tells.
    QVERIFY(form.toggleStock());
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing.constFirst().constFirst().toString(), QStringLiteral("واحد را وارد کنید"));
    QVERIFY(!form.hasStock());
    QVERIFY(m_controller->stateAs<OpeningStockUnitMissing>());

    form.setProperty("unit", QStringLiteral("کیلو"));
    QVERIFY(form.toggleStock());
    QVERIFY(form.hasStock());
    QCOMPARE(form.openingUnit(), QStringLiteral("کیلو"));
    // The same call unticks the box when it is ticked, and the unit shown for the opening stock
    // goes with it.
    QVERIFY(form.toggleStock());
    QVERIFY(!form.hasStock());
    QVERIFY(form.openingUnit().isEmpty());
    QVERIFY(m_controller->stateAs<OpeningStockDisabled>());
}

void CommodityControllerTest::unchangedEditMakesNoCall()
{
    const auto tea = stored(QStringLiteral("چای"));
    QVERIFY(tea);
    CommodityEditForm form;
    form.setController(m_controller.get());
    form.setCommodity(*tea);
    // The form shows the stored 400 in Persian digits. Submitting that text untouched has to read
    // back as 400, or the edit would count as a change.
    QCOMPARE(form.property("sellPriceText").toString(), QStringLiteral("۴۰۰"));
    StateRecorder<CommodityController> states(*m_controller);
    QSignalSpy unchanged(&form, &CommodityEditForm::unchanged);
    QSignalSpy saved(&form, &CommodityEditForm::saved);

    QVERIFY(form.submit());
    // The signal is already there when submit() returns, without running the event loop: the
    // comparison with the stored commodity is made locally.
    QCOMPARE(unchanged.size(), 1);
    QCOMPARE(states.kinds(), stateKinds<CommodityUnchanged>());

    // A new picture alone is a change, even for a commodity without one.
    QTemporaryFile photo(QDir::tempPath() + QStringLiteral("/XXXXXX.jpg"));
    QVERIFY(photo.open());
    QImage(4, 4, QImage::Format_RGB32).save(&photo, "JPG");
    // Closing flushes what is still buffered, so the form finds a complete picture when it opens
    // the file by name. The file is deleted when photo goes out of scope, after the save has been
    // waited for.
    photo.close();
    form.pickPhoto(photo.fileName());
    QVERIFY(form.submit());
    QVERIFY(saved.wait());
    QVERIFY(saved.constFirst().constFirst().value<Commodity>().imageId.has_value());
    // Still the one signal from the first submission, so the second was not taken for an unchanged
    // edit.
    QCOMPARE(unchanged.size(), 1);
}

void CommodityControllerTest::editRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("sellPrice");
    QTest::addColumn<QString>("message");
    // The edit form's message for a missing name is worded differently from the new form's in
    // createRefusals_data, so the two must not be swapped.
    QTest::newRow("blank name") << "   "
                                << "بسته"
                                << "۴۰۰"
                                << "نام را وارد کنید";
    QTest::newRow("empty name") << ""
                                << "بسته"
                                << "۴۰۰"
                                << "نام را وارد کنید";
    QTest::newRow("blank unit") << "چای"
                                << " "
                                << "۴۰۰"
                                << "واحد را وارد کنید";
    QTest::newRow("unreadable price") << "چای"
                                      << "بسته"
                                      << "۴۰۰x"
                                      << "مبلغ معتبر نیست";
    // 4e2 is 400, the price tea already has. If exponents were read, the edit would end as
    // unchanged and not as refused.
    QTest::newRow("price in exponent form") << "چای"
                                            << "بسته"
                                            << "4e2"
                                            << "مبلغ معتبر نیست";
    QTest::newRow("a point in the price") << "چای"
                                          << "بسته"
                                          << "۴۰.۵"
                                          << "مبلغ معتبر نیست";
}

void CommodityControllerTest::editRefusals()
{
    const auto tea = stored(QStringLiteral("چای"));
    QVERIFY(tea);
    CommodityEditForm form;
    form.setController(m_controller.get());
    form.setCommodity(*tea);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, sellPrice);
    form.setProperty("name", name);
    form.setProperty("unit", unit);
    form.setProperty("sellPriceText", sellPrice);
    StateRecorder<CommodityController> states(*m_controller);
    QSignalSpy refused(&form, &CommodityEditForm::refused);
    QVERIFY(form.submit());
    QCOMPARE(refused.size(), 1);
    QTEST(refused.constFirst().constFirst().toString(), "message");
    QCOMPARE(states.kinds(), stateKinds<CommodityEditInvalid>());
    // The store must still hold tea under its old name and with its old unit, whichever field the
    // row spoiled.
    QCOMPARE(stored(QStringLiteral("چای"))->unit, QStringLiteral("بسته"));
}

void CommodityControllerTest::editKeepsALongName()
{
    const auto tea = stored(QStringLiteral("چای"));
    QVERIFY(tea);
    // A copy is lengthened, so the store's record keeps its name. The form needs no controller
    // here because nothing is submitted.
    Commodity longer = *tea;
    longer.name = QString(35, QChar(u'ب'));
    CommodityEditForm form;
    form.setCommodity(longer);
    QCOMPARE(form.property("name").toString(), longer.name);
    // The limit rises to the length of the loaded name, 35, so that opening the form does not cut
    // a name that is already longer than usual.
    QCOMPARE(form.nameLimit(), 35);
    // True although the name is exactly as long as nameLimit(), so the comparison is not with the
    // raised limit. Loading the short name again brings back the usual one.
    QVERIFY(form.nameOverLimit());
    form.setCommodity(*tea);
    QCOMPARE(form.nameLimit(), CommodityEditForm::editNameLength);
    QVERIFY(!form.nameOverLimit());
}

// Follows one record view through an edit, a movement, a reload and a deletion. The view is given
// the id once and must find the current record by itself each time.
void CommodityControllerTest::recordFollowsTheStore()
{
    const auto tea = stored(QStringLiteral("چای"));
    QVERIFY(tea);
    CommodityRecord record;
    record.setCommodityId(tea->id);
    QCOMPARE(record.name(), QStringLiteral("چای"));
    QCOMPARE(record.stockText(), QStringLiteral("۲.۵"));
    QVERIFY(record.needsMovements());

    CommodityEditForm form;
    form.setController(m_controller.get());
    form.setCommodity(*tea);
    form.setProperty("name", QStringLiteral("چای سبز"));
    QSignalSpy saved(&form, &CommodityEditForm::saved);
    QVERIFY(form.submit());
    QVERIFY(saved.wait());
    // The store holds a new record now; the view shows it.
    QVERIFY(stored(QStringLiteral("چای سبز")) != tea);
    // tea still points at the record from before the edit, so the rest of the case takes nothing
    // but its id, which the edit does not change.
    QCOMPARE(record.name(), QStringLiteral("چای سبز"));

    QVERIFY(
        addMovement(record.commodity(), QStringLiteral("5"), QStringLiteral("10"), WarehouseIOType::outcome));
    // 2.5 − 5 leaves −2.5, but the text shows the amount without its sign. shortage() and the
    // status text are what tell it from a stock of 2.5; the signed amount is checked after the
    // reload.
    QCOMPARE(record.stockText(), QStringLiteral("۲.۵"));
    QVERIFY(record.shortage());
    QCOMPARE(record.statusText(), QStringLiteral("کسری دارید"));

    // A reload replaces every record.
    QSignalSpy reloaded(SignedInUser::registered().get(), &SignedInUser::userDataReloaded);
    SignedInUser::registered()->reloadUserData();
    QVERIFY(reloaded.wait());
    QVERIFY(record.present());
    QCOMPARE(record.name(), QStringLiteral("چای سبز"));
    QCOMPARE(record.commodity().amount, -2.5);

    QSignalSpy deleted(m_controller.get(), &CommodityController::commodityDeleted);
    // The id taken at the start still names the commodity after the edit and the reload, both of
    // which replaced its record.
    m_controller->deleteCommodity(tea->id);
    QVERIFY(deleted.wait());
    // The view outlives its commodity and reports that there is none, with no new call to
    // setCommodityId.
    QVERIFY(!record.present());
    QVERIFY(!stored(QStringLiteral("چای سبز")));
}

void CommodityControllerTest::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("emptyText");
    // The digit is matched against the stock as shown, ۲.۵ for tea. Rice was created with 120
    // among its figures and must still not appear, so a 2 in that number is no match.
    QTest::newRow("stock digit in Persian") << "۲" << QStringList { "چای" } << "موردی یافت نشد";
    QTest::newRow("part of a name") << "رن" << QStringList { "برنج" } << "موردی یافت نشد";
    QTest::newRow("no match") << "قهوه" << QStringList {} << "موردی یافت نشد";
    // The names stand in sorted order because search() sorts what it collects before comparing.
    QTest::newRow("blank shows all") << "  " << QStringList { "برنج", "چای" } << "موردی یافت نشد";
}

void CommodityControllerTest::search()
{
    QFETCH(QString, query);
    m_controller->search(query);
    WarehouseListModel *list = m_controller->list();
    const QHash<int, QByteArray> roles = list->roleNames();
    // The role is looked up by its name, so the case does not depend on the number the model gives
    // it.
    const int nameRole = roles.key("name");
    QStringList shown;
    for (int row = 0; row < list->rowCount(); ++row)
        shown << list->data(list->index(row, 0), nameRole).toString();
    shown.sort();
    QTEST(shown, "shown");
    // During a search the text speaks of nothing found even when rows are shown, as the expected
    // column says for all four rows; whether it is displayed is not tested here.
    QTEST(m_controller->emptyText(), "emptyText");
    // Any later state shows the whole warehouse again.
    m_controller->requestMovements(stored(QStringLiteral("برنج"))->id);
    // Checked without waiting: the request alone ends the search, before any answer to it has been
    // handled. The text for an empty warehouse is back too, although two rows are listed.
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(m_controller->emptyText(), QStringLiteral("کالایی هنوز ثبت نشده"));
}

// No window is needed, so the cases run on a core application. It still provides the event loop
// that the waits, the coroutines and the signals from the service depend on.
QTEST_GUILESS_MAIN(CommodityControllerTest)
#include "CommodityControllerTest.moc"
