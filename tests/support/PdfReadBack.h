#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A written document read back with poppler's tools, as a reader would.
namespace PdfReadBack {

inline QString tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a reader searching the document finds: presentation forms folded to
// letters, direction marks and joiners dropped. Blanks are dropped too: the
// extraction places the blank beside a number on either side of it.
inline QString searchableText(const QString &pdf)
{
    QString text = tool(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") })
                       .normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{200c}\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
    return text;
}

inline bool readsBack(const QString &text, QString expected)
{
    return text.contains(expected.remove(QLatin1Char(' ')));
}

inline int pageCount(const QString &pdf)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(tool(QStringLiteral("pdfinfo"), { pdf }));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace PdfReadBack
