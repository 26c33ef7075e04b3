#pragma once

#include "core/entries/InvoiceLine.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"

#include <QString>
#include <variant>

// The card check box of the invoice share sheet, on every change.
struct CardNumberCheckRequested { };

// The add button of the quantity and price dialog, with the texts as typed.
struct InvoiceLineSubmitted {
    QString quantityText;
    QString priceText;
    Commodity commodity;
    BookCurrency currency = BookCurrency::rial; // the active book's
};

// The remove button of a line row.
struct InvoiceLineRemoveRequested {
    InvoiceLine line;
};

using InvoiceFormEvent
    = std::variant<CardNumberCheckRequested, InvoiceLineSubmitted, InvoiceLineRemoveRequested>;
