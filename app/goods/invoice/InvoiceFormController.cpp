/*
 * Each invokable method queues an event, the handler bound to that event type answers with one
 * state, and present turns that state into a signal for QML. The constructor holds the bindings,
 * so a new event type needs a line there and a new state needs a branch in present. The handlers
 * keep no result between events; parsing and limits belong to the free rule functions.
 */
#include "goods/invoice/InvoiceFormController.h"

#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "goods/invoice/InvoiceLineRules.h"

InvoiceFormController::InvoiceFormController()
    : InvoiceFormController(locate<PreferencesStore>())
{
}

InvoiceFormController::InvoiceFormController(std::shared_ptr<PreferencesStore> preferences, QObject *parent)
    : ControllerBase(parent)
    , m_preferences(std::move(preferences))
{
    on<CardNumberCheckRequested>(&InvoiceFormController::checkCardNumber);
    on<InvoiceLineSubmitted>(&InvoiceFormController::validateInvoiceLine);
    on<InvoiceLineRemoveRequested>(&InvoiceFormController::removeInvoiceLine);
}

InvoiceFormController::~InvoiceFormController() = default;

void InvoiceFormController::requestCardNumberCheck()
{
    add(CardNumberCheckRequested {});
}

void InvoiceFormController::submitLine(const QString &quantityText, const QString &priceText,
    const Commodity &commodity, Enums::BookCurrency currency)
{
    add(InvoiceLineSubmitted { quantityText, priceText, commodity, currency });
}

void InvoiceFormController::requestLineRemoval(const InvoiceLine &line)
{
    add(InvoiceLineRemoveRequested { line });
}

QCoro::Task<> InvoiceFormController::checkCardNumber(CardNumberCheckRequested)
{
    // The leading :: picks the free rule function; the bare name would find this member, which
    // takes an event.
    if (::checkCardNumber(*m_preferences))
        emitState(CardNumberAvailable {});
    else
        emitState(CardNumberMissing {});
    co_return;
}

QCoro::Task<> InvoiceFormController::validateInvoiceLine(InvoiceLineSubmitted event)
{
    // In a Rial book a typed price of "150000" comes back as a unit price of 15000 Toman.
    auto line = ::validateInvoiceLine(event.quantityText, event.priceText, event.commodity, event.currency);
    if (line)
        emitState(InvoiceLineAccepted { std::move(*line) });
    else
        emitState(InvoiceLineInvalid { line.error() });
    co_return;
}

QCoro::Task<> InvoiceFormController::removeInvoiceLine(InvoiceLineRemoveRequested event)
{
    // Nothing is looked up here. The line goes back with its lineId, by which the screen's list
    // can find the row.
    emitState(InvoiceLineRemoved { std::move(event.line) });
    co_return;
}

Presented InvoiceFormController::present(const InvoiceFormState &state)
{
    // The initial state has an empty branch, so it raises no signal.
    return visitState(
        state, [](const InvoiceFormInitial &) {},
        [this](const CardNumberAvailable &) { Q_EMIT cardNumberAvailable(); },
        [this](const CardNumberMissing &) { Q_EMIT cardNumberMissing(); },
        [this](const InvoiceLineAccepted &s) { Q_EMIT lineAccepted(s.line); },
        [this](const InvoiceLineInvalid &s) { Q_EMIT lineInvalid(s.message); },
        [this](const InvoiceLineRemoved &s) { Q_EMIT lineRemoved(s.line); });
}
