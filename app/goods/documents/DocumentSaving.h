#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <optional>

// How a written document leaves the app: the save dialog for a PDF, the share
// sheet for a plain-text receipt.

// The path the user saved to, none when they cancelled, or the message to show.
using DocumentSaveResult = std::expected<std::optional<QString>, QString>;

QCoro::Task<DocumentSaveResult> saveInvoicePdfAs(QString writtenFile, QString suggestedName);
