#pragma once

#include "core/controller/Controller.h"
#include "goods/invoice/InvoiceFormEvents.h"
#include "goods/invoice/InvoiceFormStates.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class PreferencesStore;

// The controller behind the invoice screens, made for each opening of one and
// shared by the dialogs it opens. It checks a typed line, tells whether a card
// number is stored and relays the removal of a line; it calls no service and
// keeps no lines: the screen keeps the list and its total. Each event gives
// exactly one state.
class InvoiceFormController : public ControllerBase,
                              public Controller<InvoiceFormController, InvoiceFormEvent, InvoiceFormState> {
    Q_OBJECT
    QML_ELEMENT

public:
    // Takes the preferences from the registry.
    InvoiceFormController();
    explicit InvoiceFormController(std::shared_ptr<PreferencesStore> preferences, QObject *parent = nullptr);
    ~InvoiceFormController() override;

    Q_INVOKABLE void requestCardNumberCheck();
    Q_INVOKABLE void submitLine(const QString &quantityText, const QString &priceText,
        const Commodity &commodity, Enums::BookCurrency currency);
    Q_INVOKABLE void requestLineRemoval(const InvoiceLine &line);

Q_SIGNALS:
    void cardNumberAvailable();
    void cardNumberMissing();
    void lineAccepted(const InvoiceLine &line);
    void lineInvalid(const QString &message);
    void lineRemoved(const InvoiceLine &line);

private:
    QCoro::Task<> checkCardNumber(CardNumberCheckRequested event);
    QCoro::Task<> validateInvoiceLine(InvoiceLineSubmitted event);
    QCoro::Task<> removeInvoiceLine(InvoiceLineRemoveRequested event);

    // What QML sees of each state; the one place the signals come from.
    Presented present(const InvoiceFormState &state) override;

    std::shared_ptr<PreferencesStore> m_preferences;
};
