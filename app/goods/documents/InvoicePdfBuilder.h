#pragma once

#include "core/entries/InvoiceLine.h"
#include "core/records/AccountParty.h"
#include "core/records/Enums.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

// What an invoice document is built from.
struct InvoicePdfRequest {
    AccountParty party;
    QString dateText; // the caller's Jalali date text, or empty
    QString fileId; // the entry id: the file is <documents>/<fileId>.pdf
    bool includeCard = false;
    bool includeBalance = false;
    QList<InvoiceLine> lines;
    BookTransActionType type = BookTransActionType::outcome;
    std::optional<QString> note;
    bool balanceAsStored = false;
};

// The written file's path, or the message to show.
using InvoicePdfResult = std::expected<QString, QString>;
using InvoicePdfBuilder = std::function<QCoro::Task<InvoicePdfResult>(InvoicePdfRequest)>;

// The document code installs the real builder here; until it does, every
// build fails with the unknown-error text (and says why on the console).
void setInvoicePdfBuilder(InvoicePdfBuilder builder);
QCoro::Task<InvoicePdfResult> buildInvoicePdf(InvoicePdfRequest request);

// Where the invoice document of an entry lives, or none when the documents
// directory is not known.
std::optional<QString> invoicePdfPath(const QString &entryId);
