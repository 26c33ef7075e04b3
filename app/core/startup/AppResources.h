#pragma once

#include <QByteArray>
#include <QString>

#include <expected>

// The grouping pattern of amounts, kept in the registry as the app always had it.
struct AmountNumberFormat {
    QString pattern = QStringLiteral("#,###,000");
};

// The two fonts of the PDF documents, medium first, bold second.
struct PdfFontBytes {
    QByteArray medium;
    QByteArray bold;

    static std::expected<PdfFontBytes, QString> read();
};

namespace AppAssets {
inline const QString pdfMediumFont = QStringLiteral(":/assets/fonts/Vazirmatn-Medium.ttf");
inline const QString pdfBoldFont = QStringLiteral(":/assets/fonts/Vazirmatn-Bold.ttf");
} // namespace AppAssets
