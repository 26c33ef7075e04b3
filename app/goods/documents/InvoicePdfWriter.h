#pragma once

#include "goods/documents/InvoicePdfDocument.h"

#include <QUrl>
#include <functional>
#include <memory>

class PreferencesStore;
struct PdfFontBytes;

// What writing an invoice document takes from the rest of the app.
struct InvoicePdfServices {
    std::shared_ptr<const PdfFontBytes> fonts;
    std::shared_ptr<const PreferencesStore> preferences;
    QUrl siteAddress;
    // The background job; tests put a failing one in its place.
    std::function<InvoicePdfResult(InvoicePdfInput)> render = renderInvoicePdf;
};

// The product's web site, linked from every document's footer.
[[nodiscard]] QUrl productSiteAddress();

// Reads what the document needs on the UI thread (preferences, fonts, logo,
// the target path), then lays out and writes it in a background job. Any
// failure, a crash of the job included, comes back as the message to show.
QCoro::Task<InvoicePdfResult> writeInvoicePdf(InvoicePdfRequest request, InvoicePdfServices services);

// Installs the builder behind buildInvoicePdf, over the registry's fonts and
// preferences as they are at each build.
void installInvoicePdfBuilder();
