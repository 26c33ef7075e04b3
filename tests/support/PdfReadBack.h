#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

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

// Which end of a negative number, as page 1 of the document draws it, its
// minus sign stands at: the number is found as a word of the extraction
// (`digits` and a "-"), drawn alone at a high resolution, and its outermost
// marks compared: a minus is a bar wider than tall, a digit is not.
enum class SignSide { left, right, none };

inline SignSide minusSide(const QString &pdf, const QString &digits)
{
    const QString boxes
        = tool(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    const QRegularExpression word(QStringLiteral(
        "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto match = it.next();
        const QString text = match.captured(5);
        if (!text.contains(QLatin1Char('-')) || QString(text).remove(QLatin1Char('-')) != digits)
            continue;
        // Points to pixels at 288 dpi, with a margin around the word.
        const double scale = 4;
        const int x = int(match.captured(1).toDouble() * scale) - 8;
        const int y = int(match.captured(2).toDouble() * scale);
        const int w = int((match.captured(3).toDouble() - match.captured(1).toDouble()) * scale) + 16;
        const int h = int((match.captured(4).toDouble() - match.captured(2).toDouble()) * scale);
        QTemporaryDir dir;
        const QString stem = dir.filePath(QStringLiteral("word"));
        tool(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"), QString::number(x),
                QStringLiteral("-y"), QString::number(y), QStringLiteral("-W"), QString::number(w),
                QStringLiteral("-H"), QString::number(h), pdf, stem });
        const QImage image(stem + QStringLiteral(".png"));
        if (image.isNull())
            return SignSide::none;
        const auto inked = [&image](int column, int &top, int &bottom) {
            top = image.height();
            bottom = -1;
            for (int row = 0; row < image.height(); ++row) {
                if (qGray(image.pixel(column, row)) < 128) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
            }
            return bottom >= 0;
        };
        // The outermost mark from one end: its columns up to the first
        // blank one, and how tall they are.
        const auto isBar = [&](int from, int step) {
            int column = from;
            int top = 0;
            int bottom = 0;
            while (column >= 0 && column < image.width() && !inked(column, top, bottom))
                column += step;
            int width = 0;
            int markTop = image.height();
            int markBottom = -1;
            for (; column >= 0 && column < image.width() && inked(column, top, bottom); column += step) {
                ++width;
                markTop = std::min(markTop, top);
                markBottom = std::max(markBottom, bottom);
            }
            return width > 0 && width > 2 * (markBottom - markTop + 1);
        };
        const bool left = isBar(0, 1);
        const bool right = isBar(image.width() - 1, -1);
        return left == right ? SignSide::none : left ? SignSide::left : SignSide::right;
    }
    return SignSide::none;
}

} // namespace PdfReadBack
