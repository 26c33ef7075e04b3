#pragma once

#include "core/entries/InvoiceLine.h"

#include <QString>
#include <variant>

// A state of the same kind as the one before is still delivered: two checks
// in a row give two answers.
struct InvoiceFormInitial { };

struct CardNumberAvailable { };

struct CardNumberMissing { };

struct InvoiceLineAccepted {
    InvoiceLine line;
};

// The typed line is refused; the dialog shows the text and keeps the input.
struct InvoiceLineInvalid {
    QString message;
};

// The very line of the request, for the screen to take out of its list.
struct InvoiceLineRemoved {
    InvoiceLine line;
};

using InvoiceFormState = std::variant<InvoiceFormInitial, CardNumberAvailable, CardNumberMissing,
    InvoiceLineAccepted, InvoiceLineInvalid, InvoiceLineRemoved>;
