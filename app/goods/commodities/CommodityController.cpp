/*
 * Turns search, form and delete events into repository calls and store updates. The constructor
 * ties each event type to a handler, which checks its input, emits states and, for the forms,
 * answers the event's callback. present() then reacts to the states: it picks the list to show and
 * applies successful results to the signed-in user's store. The handlers leave the store alone, so
 * a new kind of result needs its own branch in present().
 */
#include "goods/commodities/CommodityController.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/records/Money.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "goods/commodities/CommodityNumbers.h"
#include "goods/commodities/CommoditySearch.h"
#include "goods/commodities/WarehouseListModel.h"

namespace {

using namespace CommodityTexts;
using CommodityNumbers::cleanText;

const QString movementsFailedText = QStringLiteral("خطا در دریافت لیست ورود و خروج");
const QString notFoundText = QStringLiteral("موردی یافت نشد");
const QString emptyWarehouseText = QStringLiteral("کالایی هنوز ثبت نشده");

// A price of the commodity's card: whole Toman, 0 included (what a
// commodity without a price holds, as the edit takes it too), whose Rial copy
// can be held (a reply with a larger one could not be read back).
std::optional<qint64> readPrice(const QString &clean)
{
    const auto price = CommodityNumbers::parseWhole(clean);
    if (!price || *price < 0 || !rialOf(*price))
        return std::nullopt;
    return price;
}

// The values of the new-commodity form's optional numbers, or the message
// that refuses one of them.
struct OpeningValues {
    std::optional<double> amount;
    std::optional<qint64> buyPrice;
    std::optional<qint64> sellPrice;
};

// Absent text and blank text count alike as not filled in, so an optional field holding only
// spaces is skipped, not refused.
bool typed(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

// Reads the quantity, then the buying price, then the selling price, and stops at the first one
// refused. A field left blank stays nullopt, which is not the same as a typed 0.
std::expected<OpeningValues, QString> readOpeningValues(const CommodityCreateSubmitted &event)
{
    OpeningValues values;
    if (typed(event.quantityText)) {
        // A stock of 0 is none yet; below it there is nothing to hold.
        values.amount = CommodityNumbers::parseQuantity(cleanText(*event.quantityText));
        if (!values.amount || *values.amount < 0)
            return std::unexpected(quantityInvalid);
    }
    // The pairs hold pointers, so one loop reads each text of the event and writes straight into
    // the matching field of values.
    for (const auto &[text, value] : { std::pair { &event.buyPriceText, &values.buyPrice },
             std::pair { &event.sellPriceText, &values.sellPrice } }) {
        if (!typed(*text))
            continue;
        *value = readPrice(cleanText(**text));
        if (!*value)
            return std::unexpected(priceInvalid);
    }
    // Each number can be fine alone while their product is not, so the pair is tested once both
    // are known. A failed total is reported as a bad price; with either one left blank there is no
    // product to test.
    if (values.amount && values.buyPrice && !WarehouseIO::lineTotal(*values.buyPrice, *values.amount))
        return std::unexpected(priceInvalid);
    return values;
}

// The callback is optional: an event sent without one is answered by its states alone.
template <typename Outcome, typename Value>
void tell(const Outcome &outcome, const Value &value)
{
    if (outcome)
        outcome(value);
}

} // namespace

CommodityController::CommodityController(QObject *parent)
    : CommodityController(locate<CommodityRepository>(), SignedInUser::registered(), parent)
{
}

// m_list is built from m_user, so m_user must stay declared before it in the class: members are
// initialised in the order of their declaration, whatever the order written here.
CommodityController::CommodityController(
    std::shared_ptr<CommodityRepository> commodities, std::shared_ptr<SignedInUser> user, QObject *parent)
    : ControllerBase(parent)
    , m_commodities(std::move(commodities))
    , m_user(std::move(user))
    , m_list(new WarehouseListModel(m_user, this))
    , m_emptyText(emptyWarehouseText)
{
    on<OpeningStockToggled>(&CommodityController::validateOpeningStock);
    on<CommoditySearchChanged>(&CommodityController::searchCommodities);
    on<CommodityDeleteRequested>(&CommodityController::deleteCommodityHandler);
    on<WarehouseIODeleteRequested>(&CommodityController::deleteWarehouseIO);
    on<CommodityEditSubmitted>(&CommodityController::editCommodity);
    on<WarehouseIOSubmitted>(&CommodityController::addWarehouseIO);
    on<WarehouseIOListRequested>(&CommodityController::listWarehouseIO);
    on<CommodityCreateSubmitted>(&CommodityController::createCommodity);
}

CommodityController::~CommodityController() = default;

void CommodityController::search(const QString &query)
{
    // The store's own list: the search copies no commodity, and its result
    // is made of the records the page's list shows.
    const auto user = m_user->user();
    // With no signed-in user, or one without a warehouse, the event still goes out, with an empty
    // list to search.
    add(CommoditySearchChanged { query,
        user && user->warehouse ? user->warehouse->commodities : QList<std::shared_ptr<Commodity>> {} });
}

// The callback gets one of three answers: an error for a blank unit, the unit when stock is
// switched on, or nullopt when it is switched off. The unit is checked first, so switching stock
// off with a blank unit is an error too.
QCoro::Task<> CommodityController::validateOpeningStock(OpeningStockToggled event)
{
    if (event.unit.trimmed().isEmpty()) {
        emitState(OpeningStockUnitMissing { unitMissing });
        tell(event.outcome, Result<std::optional<QString>>(std::unexpected(unitMissing)));
    } else if (event.hasStock) {
        emitState(OpeningStockEnabled { event.unit });
        tell(event.outcome, Result<std::optional<QString>>(event.unit));
    } else {
        emitState(OpeningStockDisabled {});
        tell(event.outcome, Result<std::optional<QString>>(std::nullopt));
    }
    co_return;
}

QCoro::Task<> CommodityController::searchCommodities(CommoditySearchChanged event)
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes an event.
    emitState(CommoditySearchResult { ::searchCommodities(event.query, event.commodities) });
    co_return;
}

QCoro::Task<> CommodityController::deleteCommodityHandler(CommodityDeleteRequested event)
{
    return callRepository<CommodityDeleteResult>(
        m_commodities, &CommodityRepository::removeCommodity, event.commodityId);
}

QCoro::Task<> CommodityController::deleteWarehouseIO(WarehouseIODeleteRequested event)
{
    return callRepository<WarehouseIODeleteResult>(
        m_commodities, &CommodityRepository::removeWarehouseIO, event.commodityId, event.movementId);
}

// The checks run in a fixed order: unchanged, price, unit, name. A form with both a bad price and
// a blank name therefore reports only the price.
QCoro::Task<> CommodityController::editCommodity(CommodityEditSubmitted event)
{
    using Outcome = Result<std::optional<Commodity>>;
    // A reference into event, which was passed by value and lives in the coroutine's frame, so it
    // stays valid across the co_await below.
    const Commodity &stored = event.commodity;
    const QString priceText = cleanText(event.sellPriceText);
    // The price is compared as text: for a stored 2500 the cleaned text must be "2500". An emptied
    // field differs even from a stored 0, which prints as "0", so it counts as a change. So does a
    // newly picked image file.
    const bool unchanged = event.name == stored.name
        && event.description.trimmed() == stored.description.trimmed() && event.unit == stored.unit
        && event.imageId == stored.imageId && !event.imageFile
        && priceText == QString::number(stored.sellPrice);
    if (unchanged) {
        emitState(CommodityUnchanged {});
        tell(event.outcome, Outcome(std::nullopt));
        co_return;
    }
    const auto refuse = [this, &event](const QString &message) {
        emitState(CommodityEditInvalid { message });
        tell(event.outcome, Outcome(std::unexpected(message)));
    };
    // An empty price is not refused: it stays nullopt and goes to the repository as no price
    // given.
    std::optional<qint64> sellPrice;
    if (!priceText.isEmpty()) {
        sellPrice = CommodityNumbers::parseWhole(priceText);
        // 0 stays allowed: it is what a commodity without a sale price holds.
        if (!sellPrice || *sellPrice < 0 || !rialOf(*sellPrice)) {
            refuse(priceInvalid);
            co_return;
        }
    }
    if (event.unit.trimmed().isEmpty()) {
        refuse(unitMissing);
        co_return;
    }
    if (event.name.trimmed().isEmpty()) {
        refuse(editNameMissing);
        co_return;
    }
    emitState(CommodityLoading {});
    EditedCommodity edited { stored.id, event.name.trimmed(), event.unit, event.description.trimmed(),
        event.imageFile, sellPrice };
    auto result = co_await awaitCall(m_commodities, &CommodityRepository::changeCommodity, std::move(edited));
    // The result has two layers. An empty outer one ends the handler with no further state and no
    // callback; the inner one holds either the commodity or an error text.
    if (!result)
        co_return;
    // Copied into the state, not moved, because the callback below still reads it.
    emitState(CommodityEditResult { *result });
    tell(event.outcome,
        *result ? Outcome(std::optional(**result)) : Outcome(std::unexpected(result->error())));
}

QCoro::Task<> CommodityController::addWarehouseIO(WarehouseIOSubmitted event)
{
    // Emitted before the input is read, unlike in the edit and create handlers, so a refused
    // movement passes through CommodityLoading and then WarehouseIOInvalid.
    emitState(CommodityLoading {});
    const auto values = CommodityNumbers::readMovement(event.quantityText, event.priceText);
    if (!values) {
        emitState(WarehouseIOInvalid { values.error() });
        tell(event.outcome, Result<WarehouseIO>(std::unexpected(values.error())));
        co_return;
    }
    NewWarehouseIO movement { event.commodity.id, values->first, values->second, event.type,
        event.description.trimmed() };
    auto result
        = co_await awaitCall(m_commodities, &CommodityRepository::storeWarehouseIO, std::move(movement));
    if (!result)
        co_return;
    emitState(WarehouseIOResult { *result });
    tell(event.outcome, *result);
}

QCoro::Task<> CommodityController::listWarehouseIO(WarehouseIOListRequested event)
{
    emitState(CommodityLoading {});
    auto result
        = co_await awaitCall(m_commodities, &CommodityRepository::fetchWarehouseIOList, event.commodityId);
    // The commodity's id travels with the result, because present() needs it to tell the store
    // whose movements these are.
    if (result)
        emitState(WarehouseIOListResult { std::move(*result), event.commodityId });
}

// Checks the name, then the unit, then the opening numbers, and reports only the first fault.
// Nothing is sent and no loading state appears until all of them pass.
QCoro::Task<> CommodityController::createCommodity(CommodityCreateSubmitted event)
{
    const auto refuse = [this, &event](const QString &message) {
        emitState(CommodityCreateInvalid { message });
        tell(event.outcome, Result<Commodity>(std::unexpected(message)));
    };
    const QString name = event.name.trimmed();
    if (name.isEmpty()) {
        refuse(nameMissing);
        co_return;
    }
    if (event.unit.trimmed().isEmpty()) {
        refuse(unitMissing);
        co_return;
    }
    const auto values = readOpeningValues(event);
    if (!values) {
        refuse(values.error());
        co_return;
    }
    // A description that was not given stays nullopt, while one of blanks only becomes an empty
    // text.
    std::optional<QString> description;
    if (event.description)
        description = event.description->trimmed();
    emitState(CommodityLoading {});
    // The selling price comes before the buying price here, the reverse of their order in
    // OpeningValues. Both have the same type, so a swap would compile unnoticed.
    NewCommodity commodity { name, event.unit, description, event.imageFile, values->amount,
        values->sellPrice, values->buyPrice };
    auto result
        = co_await awaitCall(m_commodities, &CommodityRepository::storeCommodity, std::move(commodity));
    if (!result)
        co_return;
    // The picked photo shows at once from the copy; a failed copy only
    // means it is fetched later.
    if (*result && event.imageFile && (*result)->imageId)
        saveAttachmentCopy(*event.imageFile, *(*result)->imageId);
    // Follows the saving of the photo's copy, because present() adds the commodity to the store on
    // this state and a view may then look for its image.
    emitState(CommodityCreateResult { *result });
    tell(event.outcome, *result);
}

Presented CommodityController::present(const CommodityState &state)
{
    // The list shows a search's result only while it is the latest state.
    if (const auto *found = std::get_if<CommoditySearchResult>(&state)) {
        m_list->show(found->commodities);
        assign(m_emptyText, notFoundText, &CommodityController::emptyTextChanged);
    } else {
        // Any other state, even CommodityLoading, puts the whole list back. Adding a movement
        // while a search is shown therefore ends the search view at the handler's first state.
        m_list->showWholeList();
        assign(m_emptyText, emptyWarehouseText, &CommodityController::emptyTextChanged);
    }
    return visitState(
        state, [](const CommodityInitial &) {}, [](const CommodityLoading &) {},
        [](const CommoditySearchResult &) {}, [](const OpeningStockUnitMissing &) {},
        [](const OpeningStockEnabled &) {}, [](const OpeningStockDisabled &) {},
        [](const CommodityCreateInvalid &) {},
        [this](const CommodityCreateResult &s) {
            // A failed creation gives no signal here, and neither does a failed edit or added
            // movement: the error goes to the form through the event's callback.
            if (s.result)
                m_user->applyCommodityAdded(*s.result);
        },
        [this](const WarehouseIOListResult &s) {
            // A failed load leaves the store as it was and is reported with one fixed text,
            // whatever error the repository gave.
            if (s.result)
                m_user->applyWarehouseIOListLoaded(s.commodityId, *s.result);
            else
                Q_EMIT movementsFailed(movementsFailedText);
        },
        [](const WarehouseIOInvalid &) {},
        [this](const WarehouseIOResult &s) {
            if (s.result)
                m_user->applyWarehouseIOAdded(*s.result);
        },
        [](const CommodityUnchanged &) {}, [](const CommodityEditInvalid &) {},
        [this](const CommodityEditResult &s) {
            if (s.result)
                m_user->applyCommodityEdited(*s.result);
        },
        [this](const WarehouseIODeleteResult &s) {
            // The store is updated before the outcome is signalled, so a page reacting to
            // movementDeleted finds the change already applied. The commodity's deletion below
            // keeps the same order.
            if (s.result)
                m_user->applyWarehouseIODeleted(*s.result);
            emitOutcome(s.result, &CommodityController::movementDeleted, &CommodityController::failed);
        },
        [this](const CommodityDeleteResult &s) {
            if (s.result)
                m_user->applyCommodityDeleted(*s.result);
            emitOutcome(s.result, &CommodityController::commodityDeleted, &CommodityController::failed);
        });
}
