#pragma once

#include "core/records/BookTransaction.h"
#include "goods/documents/PartyReportPdfDocument.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <functional>
#include <memory>

class PreferencesStore;
struct PdfFontBytes;

// What writing a statement takes from the rest of the app.
struct PartyReportPdfServices {
    std::shared_ptr<const PdfFontBytes> fonts;
    std::shared_ptr<const PreferencesStore> preferences;
    QUrl siteAddress;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // The background job; tests put a failing one in its place.
    std::function<std::expected<QString, QString>(PartyReportPdfInput)> render = renderPartyReportPdf;
};

// Where the statement of a party is written: the documents directory, under
// the party's name made safe for a file name. None when the directory is not
// known.
[[nodiscard]] std::optional<QString> partyReportPdfPath(const QString &partyName);

// Reads what the statement needs on the UI thread (fonts, logo, the stored
// card), then lays out and writes it in a background job. Any failure, a
// crash of the job included, comes back as the message to show.
QCoro::Task<std::expected<QString, QString>> writePartyReportPdf(
    QString partyName, BookTransactionList entries, PartyReportPdfServices services);

// The same over the registry's fonts and preferences as they are at the call.
QCoro::Task<std::expected<QString, QString>> buildPartyReportPdf(
    QString partyName, BookTransactionList entries);
