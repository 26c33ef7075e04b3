/*
 * Holds the process-wide flavour and loads the PDF fonts from the app's resources. The flavour
 * reads as direct until setAppFlavor is called.
 */
#include "core/startup/AppResources.h"

#include "core/startup/Flavor.h"

#include <QFile>

namespace {
Flavor g_flavor = Flavor::direct;

std::expected<QByteArray, QString> readAsset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}
} // namespace

void setAppFlavor(Flavor flavor)
{
    g_flavor = flavor;
}
Flavor appFlavor()
{
    return g_flavor;
}

std::expected<PdfFontBytes, QString> PdfFontBytes::read()
{
    // Both fonts must load: the first failure returns its error text, and no half-filled pair is
    // handed out.
    auto medium = readAsset(AppAssets::pdfMediumFont);
    if (!medium)
        return std::unexpected(medium.error());
    auto bold = readAsset(AppAssets::pdfBoldFont);
    if (!bold)
        return std::unexpected(bold.error());
    return PdfFontBytes { *medium, *bold };
}
