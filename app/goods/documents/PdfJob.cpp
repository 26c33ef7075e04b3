#include "goods/documents/PdfJob.h"

#include "goods/documents/PdfFonts.h"

#include <QPainter>
#include <QSvgRenderer>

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

std::optional<PdfLook> preparePdfLook(const std::shared_ptr<const PdfFontBytes> &fonts,
    const QUrl &siteAddress, const QString &madeBy, const char *caller)
{
    if (!fonts) {
        qWarning() << caller << ": the document fonts are not registered";
        return std::nullopt;
    }
    // Looked up, never registered here: a registration now would change the
    // font database under the running window (see registerPdfFonts).
    const auto families = registeredPdfFonts(*fonts);
    if (!families) {
        qWarning() << caller << ": the document fonts were not registered at start";
        return std::nullopt;
    }
    return PdfLook { families->regular, families->bold, decodedLogo(), siteAddress, madeBy };
}
