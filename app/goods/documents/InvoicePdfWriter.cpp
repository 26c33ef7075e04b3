#include "goods/documents/InvoicePdfWriter.h"

#include "core/network/ApiError.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/AppResources.h"
#include "goods/documents/PdfFonts.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent>

namespace {

// The logo as an image the job can draw: decoded here, on the UI thread.
QImage decodedLogo()
{
    QSvgRenderer svg(QStringLiteral(":/assets/images/logo.svg"));
    if (!svg.isValid())
        return {};
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image;
}

} // namespace

QUrl productSiteAddress()
{
    return QUrl(QStringLiteral(NILAR_SITE_ADDRESS));
}

QCoro::Task<InvoicePdfResult> writeInvoicePdf(InvoicePdfRequest request, InvoicePdfServices services)
{
    if (!services.fonts || !services.preferences) {
        qWarning() << "buildInvoicePdf: the document fonts or the preferences are not registered";
        co_return std::unexpected(ApiTexts::unknownError);
    }
    const auto families = registerPdfFonts(*services.fonts);
    if (!families) {
        qWarning() << "buildInvoicePdf:" << families.error();
        co_return std::unexpected(ApiTexts::unknownError);
    }
    const std::optional<QString> target = invoicePdfPath(request.fileId);
    if (!target) {
        qWarning() << "buildInvoicePdf: no documents directory, or an id that names no plain file:"
                   << request.fileId;
        co_return std::unexpected(ApiTexts::unknownError);
    }
    const PreferencesStore &preferences = *services.preferences;
    InvoicePdfInput input = makeInvoicePdfInput(request,
        InvoiceOwner { preferences.readUserName(), preferences.readPhoneNumber(),
            preferences.readCardNumberPreference(), preferences.readCardHolder() });
    input.targetPath = *target;
    input.regularFamily = families->regular;
    input.boldFamily = families->bold;
    input.logo = decodedLogo();
    input.siteAddress = services.siteAddress;

    // Qt 6 draws text from any thread (QFontDatabase's old threaded-rendering
    // check always answered yes and is gone), so the whole job runs off the
    // UI thread.
    try {
        co_return co_await QtConcurrent::run(std::move(services.render), std::move(input));
    } catch (const std::exception &error) {
        // A foreign exception reaches here as QUnhandledException.
        qWarning() << "buildInvoicePdf: the document job failed:" << error.what();
    } catch (...) {
        qWarning() << "buildInvoicePdf: the document job failed";
    }
    co_return std::unexpected(ApiTexts::unknownError);
}

void installInvoicePdfBuilder()
{
    setInvoicePdfBuilder([](InvoicePdfRequest request) -> QCoro::Task<InvoicePdfResult> {
        auto &locator = ServiceLocator::instance();
        InvoicePdfServices services;
        if (locator.isRegistered<PdfFontBytes>())
            services.fonts = locator.get<PdfFontBytes>();
        if (locator.isRegistered<PreferencesStore>())
            services.preferences = locator.get<PreferencesStore>();
        services.siteAddress = productSiteAddress();
        co_return co_await writeInvoicePdf(std::move(request), std::move(services));
    });
}
