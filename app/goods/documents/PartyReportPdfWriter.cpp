/*
 * Collects what a party statement needs, then hands it to a background job that lays out and
 * writes the PDF. buildPartyReportPdf fills the services from the registry and passes them to
 * writePartyReportPdf, which checks the preferences, the look and the target path in that order. A
 * failed check ends the run with the unknown-error message before a job starts; otherwise the
 * answer is whatever runPdfJob brings back.
 */
#include "goods/documents/PartyReportPdfWriter.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/AppResources.h"
#include "goods/documents/DocumentSaving.h"
#include "goods/documents/InvoicePdfWriter.h"
#include "goods/documents/PdfFonts.h"
#include "goods/documents/PdfJob.h"

#include <QDir>

std::optional<QString> partyReportPdfPath(const QString &partyName)
{
    const auto directories = platformPlugin<StandardDirectories>();
    if (!directories)
        return std::nullopt;
    const QString documents = (*directories)->applicationDocumentsDirectory();
    if (documents.isEmpty() || !QDir().mkpath(documents))
        return std::nullopt;
    // The name is the user's: it may name a file in the documents directory
    // and nothing else.
    const QString name = safeDocumentFileName(partyName, QStringLiteral("statement"));
    // The name carries no date or number, so two statements for one party name resolve to the same
    // path.
    return QDir(documents).filePath(name + QStringLiteral(".pdf"));
}

// The parameters are taken by value because a coroutine outlives the caller's statement: the
// copies live in its frame across the co_await.
QCoro::Task<std::expected<QString, QString>> writePartyReportPdf(
    QString partyName, BookTransactionList entries, PartyReportPdfServices services)
{
    if (!services.preferences) {
        qWarning() << "buildPartyReportPdf: the preferences are not registered";
        co_return std::unexpected(ApiTexts::unknownError);
    }
    std::optional<PdfLook> look = preparePdfLook(
        services.fonts, services.siteAddress, PartyReportPdfTexts::madeBy, "buildPartyReportPdf");
    if (!look)
        co_return std::unexpected(ApiTexts::unknownError);
    const std::optional<QString> target = partyReportPdfPath(partyName);
    if (!target) {
        qWarning() << "buildPartyReportPdf: no documents directory";
        co_return std::unexpected(ApiTexts::unknownError);
    }
    PartyReportPdfInput input;
    // Moved only now, since partyReportPdfPath above still had to read the name.
    input.partyName = std::move(partyName);
    input.cardNumber = services.preferences->readCardNumberPreference();
    input.cardHolder = services.preferences->readCardHolder();
    input.rows = partyReportRows(entries);
    input.madeAt = services.now();
    input.targetPath = *target;
    input.look = std::move(*look);
    co_return co_await runPdfJob(std::move(services.render), std::move(input), "buildPartyReportPdf");
}

QCoro::Task<std::expected<QString, QString>> buildPartyReportPdf(
    QString partyName, BookTransactionList entries)
{
    auto &locator = ServiceLocator::instance();
    PartyReportPdfServices services;
    // An unregistered service leaves its pointer null, which writePartyReportPdf turns into an
    // error message instead of asking the registry for something it lacks.
    if (locator.isRegistered<PdfFontBytes>())
        services.fonts = locator.get<PdfFontBytes>();
    if (locator.isRegistered<PreferencesStore>())
        services.preferences = locator.get<PreferencesStore>();
    services.siteAddress = productSiteAddress();
    co_return co_await writePartyReportPdf(std::move(partyName), std::move(entries), std::move(services));
}
