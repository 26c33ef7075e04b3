/*
 * Gathers what an invoice document needs from the preferences, the fonts and the documents
 * directory, then hands it to a background job. The installed builder looks the services up again
 * for each build, and missing preferences, look or target path end it before a job starts.
 */
#include "goods/documents/InvoicePdfWriter.h"

#include "core/network/ApiError.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/AppResources.h"
#include "goods/documents/PdfFonts.h"
#include "goods/documents/PdfJob.h"

#include <QDebug>

QUrl productSiteAddress()
{
    return QUrl(QStringLiteral(NILAR_SITE_ADDRESS));
}

QCoro::Task<InvoicePdfResult> writeInvoicePdf(InvoicePdfRequest request, InvoicePdfServices services)
{
    if (!services.preferences) {
        qWarning() << "buildInvoicePdf: the preferences are not registered";
        co_return std::unexpected(ApiTexts::unknownError);
    }
    const std::optional<PdfLook> look
        = preparePdfLook(services.fonts, services.siteAddress, InvoicePdfTexts::madeBy, "buildInvoicePdf");
    if (!look)
        co_return std::unexpected(ApiTexts::unknownError);
    const std::optional<QString> target = invoicePdfPath(request.fileId);
    if (!target) {
        qWarning() << "buildInvoicePdf: no documents directory, or an id that names no plain file:"
                   << request.fileId;
        co_return std::unexpected(ApiTexts::unknownError);
    }
    // The reference stays valid because the coroutine holds services by value. The reads come
    // before its first co_await, so they are finished before the job begins.
    const PreferencesStore &preferences = *services.preferences;
    InvoicePdfInput input = makeInvoicePdfInput(request,
        InvoiceOwner { preferences.readUserName(), preferences.readPhoneNumber(),
            preferences.readCardNumberPreference(), preferences.readCardHolder() });
    input.targetPath = *target;
    input.regularFamily = look->regularFamily;
    input.boldFamily = look->boldFamily;
    input.logo = look->logo;
    input.siteAddress = look->siteAddress;
    co_return co_await runPdfJob(std::move(services.render), std::move(input), "buildInvoicePdf");
}

void installInvoicePdfBuilder()
{
    // The lambda captures nothing: a coroutine lambda's captures live in the lambda object, not in
    // the coroutine, and would be lost if that object went away during a suspension.
    setInvoicePdfBuilder([](InvoicePdfRequest request) -> QCoro::Task<InvoicePdfResult> {
        auto &locator = ServiceLocator::instance();
        InvoicePdfServices services;
        // A service that is not registered leaves its pointer null, and writeInvoicePdf decides
        // what follows.
        if (locator.isRegistered<PdfFontBytes>())
            services.fonts = locator.get<PdfFontBytes>();
        if (locator.isRegistered<PreferencesStore>())
            services.preferences = locator.get<PreferencesStore>();
        services.siteAddress = productSiteAddress();
        co_return co_await writeInvoicePdf(std::move(request), std::move(services));
    });
}
