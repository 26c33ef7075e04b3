/*
 * Lays a document out in one pass and paints it in a second, then writes the finished bytes to
 * disk. During layout, draw queues painting steps on the last page while m_y tracks how far down
 * that page is filled. paint replays the queues and adds the footers, which can name the total
 * because the page count is settled by then. renderPdfPages runs both passes into memory, and
 * writeRenderedPdf puts the result at the target path.
 */
#include "goods/documents/PdfPageLayout.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/format/PersianFormat.h"
#include "core/network/ApiError.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>

using PdfUnits::pt;

// The footer height is measured through font and lineHeight, which read m_look and m_writer, so
// the class must declare those two members before it, and m_bodyBottom after it. The footer takes
// 16 points plus the taller of the 25-point logo and a line of its largest text.
PdfPageLayout::PdfPageLayout(PdfLook look, QPdfWriter &writer)
    : m_look(std::move(look))
    , m_writer(writer)
    , m_width(writer.width())
    , m_footerHeight(16 * pt + std::max(25 * pt, lineHeight(font(true, 14))))
    , m_bodyBottom(writer.height() - m_footerHeight)
{
    // draw appends to the last page, so one has to exist from the start.
    m_pages.emplaceBack();
}

PdfPageLayout::~PdfPageLayout() = default;

void PdfPageLayout::paint(QPainter &painter) const
{
    for (int page = 0; page < m_pages.size(); ++page) {
        // The writer already opens with a page; asking for one before the first would put a blank
        // sheet in front.
        if (page > 0)
            m_writer.newPage();
        for (const auto &op : m_pages[page])
            op(painter);
        footer(painter, page + 1);
    }
}

QFont PdfPageLayout::font(bool bold, qreal points) const
{
    QFont f(bold ? m_look.boldFamily : m_look.regularFamily);
    f.setWeight(bold ? QFont::Bold : QFont::Medium);
    f.setPointSizeF(points);
    return f;
}

qreal PdfPageLayout::lineHeight(const QFont &f) const
{
    // Measured against the writer, so the result is in its units and resolution, not the screen's.
    return QFontMetricsF(f, &m_writer).height();
}

qreal PdfPageLayout::textWidth(const QFont &f, const QString &text) const
{
    return QFontMetricsF(f, &m_writer).horizontalAdvance(text);
}

void PdfPageLayout::draw(Op op)
{
    // The step runs later, in paint, so it must hold copies of what it draws and no references to
    // locals of the layout code.
    m_pages.last().append(std::move(op));
}

void PdfPageLayout::text(QPainter &painter, const QRectF &rect, const QString &s, const QFont &f,
    const QColor &colour, Qt::Alignment align, Qt::LayoutDirection direction, const QString &link)
{
    QTextLayout layout(s, f, painter.device());
    if (!link.isEmpty()) {
        // The writer makes an anchor's text a link. The format carries the
        // whole font: one without would stand for the application's default
        // font, which the UI thread draws with.
        QTextCharFormat anchor;
        anchor.setFont(f);
        anchor.setAnchor(true);
        anchor.setAnchorHref(link);
        anchor.setForeground(colour);
        layout.setFormats({ { 0, int(s.size()), anchor } });
    }
    // Without AlignAbsolute, Qt would swap left and right for right-to-left text.
    QTextOption option(align | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // One line only: with wrapping off, text wider than the rectangle runs past it instead of
    // going on below.
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(rect.width());
    layout.endLayout();
    if (!line.isValid())
        return;
    painter.setPen(colour);
    layout.draw(&painter, QPointF(rect.left(), rect.top() + (rect.height() - line.height()) / 2));
}

QPainterPath PdfPageLayout::roundedBox(const QRectF &r, qreal radius, PdfCorners corners)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    if (corners == PdfCorners::all)
        return path;
    // Square off the inner end by covering it with a plain rectangle.
    QPainterPath square;
    // For a box 100 wide with `right` corners, the plain rectangle covers the left 50, so only the
    // right end stays round.
    const qreal half = r.width() / 2;
    square.addRect(corners == PdfCorners::right
            ? QRectF(r.left(), r.top(), half, r.height())
            : QRectF(r.left() + half, r.top(), r.width() - half, r.height()));
    return path.united(square);
}

void PdfPageLayout::box(
    QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, PdfCorners corners)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(roundedBox(rect, radius * pt, corners));
    painter.setBrush(Qt::NoBrush);
}

bool PdfPageLayout::newPage()
{
    // At the limit nothing changes and the caller gets false, which it has to pass on to stop the
    // layout.
    if (m_pages.size() >= PdfUnits::maxPages)
        return false;
    m_pages.emplaceBack();
    m_y = 0;
    return true;
}

bool PdfPageLayout::ensureRoom(qreal height)
{
    // A block taller than the body is still accepted at the top of a page, since a new page would
    // offer no more room and would leave a blank one behind.
    if (m_y + height <= m_bodyBottom || m_y == 0)
        return true;
    return newPage();
}

void PdfPageLayout::gapUnlessTop(qreal points)
{
    if (m_y > 0)
        m_y += points * pt;
}

void PdfPageLayout::rowOfPieces(const QList<Piece> &pieces, qreal right, qreal top, qreal height)
{
    QList<std::pair<QRectF, Piece>> placed;
    // Places the pieces from right to left, the first one rightmost. From right = 300 with pt
    // taken as 1, a piece 50 wide covers 250 to 300; the next, 30 wide with a gap of 4, covers 216
    // to 246.
    for (const Piece &piece : pieces) {
        right -= piece.gapBefore * pt;
        const qreal w = textWidth(piece.font, piece.text);
        placed.append({ QRectF(right - w, top, w, height), piece });
        right -= w;
    }
    // Captures the placed pieces by value, as `pieces` may be gone when the step runs. Each
    // rectangle is widened equally on both sides, so the centred text stays where it was measured.
    draw([placed](QPainter &painter) {
        for (const auto &[rect, piece] : placed)
            text(painter, rect.adjusted(-pt, 0, pt, 0), piece.text, piece.font, piece.colour,
                Qt::AlignHCenter, piece.direction);
    });
}

qreal PdfPageLayout::piecesWidth(const QList<Piece> &pieces) const
{
    // Must add up the same gaps and widths as rowOfPieces, because cardBox sizes its background
    // from this sum.
    qreal width = 0;
    for (const Piece &piece : pieces)
        width += piece.gapBefore * pt + textWidth(piece.font, piece.text);
    return width;
}

bool PdfPageLayout::cardBox(
    const QString &lead, const QString &number, const QString &holder, qreal points, bool fullWidth)
{
    const QFont regular = font(false, points);
    const QFont bold = font(true, points);
    // The number is set left to right so that its digit groups keep their order within the
    // right-to-left row.
    QList<Piece> pieces {
        { lead, regular, Qt::black },
        { toPersianDigits(groupCardNumber(number)), bold, Qt::black, 0, Qt::LeftToRight },
    };
    if (!holder.isEmpty()) {
        pieces.append({ PdfTexts::cardHolder, regular, Qt::black, 4 });
        pieces.append({ holder, bold, Qt::black, 4 });
    }
    const qreal height = lineHeight(bold) + 16 * pt;
    // The gap comes before the room check so that it counts towards the space needed. If the page
    // turns, m_y returns to 0 and the gap is dropped.
    gapUnlessTop(12);
    if (!ensureRoom(height))
        return false;
    // The 16 points are 8 of padding on each side. Pieces 200 points wide give a 216-point box,
    // unless the page is narrower.
    const QRectF outer(
        0, m_y, fullWidth ? m_width : std::min(m_width, piecesWidth(pieces) + 16 * pt), height);
    // Queued before the row, or the grey fill would cover the text.
    draw([outer](QPainter &painter) { box(painter, outer, 12, PdfColours::lightGrey); });
    rowOfPieces(pieces, outer.right() - 8 * pt, m_y + 8 * pt, height - 16 * pt);
    m_y += height;
    return true;
}

void PdfPageLayout::footer(QPainter &painter, int page) const
{
    const qreal top = m_writer.height() - m_footerHeight;
    painter.setPen(QPen(Qt::black, pt));
    painter.drawLine(QPointF(0, top + 8 * pt), QPointF(m_width, top + 8 * pt));
    const qreal rowTop = top + 16 * pt;
    const qreal rowHeight = m_footerHeight - 16 * pt;
    // `right` is the edge still free: logo, maker's line and link are each placed against it and
    // then move it left.
    qreal right = m_width;

    const QRectF logoBox(right - 25 * pt, rowTop + (rowHeight - 25 * pt) / 2, 25 * pt, 25 * pt);
    if (!m_look.logo.isNull()) {
        // Scaled to cover the box, centred.
        const QSizeF image = m_look.logo.size();
        // The larger ratio makes the image fill the box. For a 50 by 100 image in a box 25 by 25
        // the scale is 0.5, so a 50 by 50 part is shown, starting 25 down from the image's top.
        const qreal scale = std::max(logoBox.width() / image.width(), logoBox.height() / image.height());
        const QSizeF shown(logoBox.width() / scale, logoBox.height() / scale);
        const QRectF source(
            QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
        painter.drawImage(logoBox, m_look.logo, source);
    }
    // Moves on even without a logo, so the text keeps its place.
    right = logoBox.left() - 4 * pt;

    const QFont small = font(false, 12);
    const qreal madeByWidth = textWidth(small, m_look.madeBy);
    text(painter, QRectF(right - madeByWidth - pt, rowTop, madeByWidth + 2 * pt, rowHeight), m_look.madeBy,
        small, PdfColours::darkGrey, Qt::AlignHCenter);
    right -= madeByWidth + 4 * pt;

    // No site set for this build: no link, rather than one to nowhere.
    if (m_look.siteAddress.isValid() && !m_look.siteAddress.host().isEmpty()) {
        // Only the host is printed, while the link carries the full address.
        const QString host = m_look.siteAddress.host();
        const qreal hostWidth = textWidth(small, host);
        text(painter, QRectF(right - hostWidth - pt, rowTop, hostWidth + 2 * pt, rowHeight), host, small,
            PdfColours::linkBlue, Qt::AlignHCenter, Qt::LeftToRight, m_look.siteAddress.toString());
    }

    const QString pageText = QStringLiteral("صفحه ") + toPersianDigits(QString::number(page))
        + QStringLiteral(" از ") + toPersianDigits(QString::number(m_pages.size()));
    text(painter, QRectF(0, rowTop, m_width / 3, rowHeight), pageText, font(true, 14), PdfColours::darkGrey,
        Qt::AlignLeft);
}

std::expected<RenderedPdf, QString> renderPdfPages(
    const std::function<std::unique_ptr<PdfPageLayout>(QPdfWriter &)> &makeLayout,
    const QString &tooManyPages)
{
    // Declared before the writer, which keeps a pointer to it and so must be destroyed first.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Resolution and page layout come before makeLayout because the layout's constructor reads the
    // writer's width and height.
    writer.setResolution(PdfUnits::resolution);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12), QPageLayout::Point));
    const std::unique_ptr<PdfPageLayout> layout = makeLayout(writer);
    // Runs before painting begins, so a document over the limit ends here without any page being
    // drawn.
    if (!layout->layOut())
        return std::unexpected(tooManyPages);
    QPainter painter;
    if (!painter.begin(&writer))
        return std::unexpected(ApiTexts::unknownError);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(Qt::RightToLeft);
    layout->paint(painter);
    // Ending the painter completes the PDF, so the buffer is read only afterwards.
    if (!painter.end())
        return std::unexpected(ApiTexts::unknownError);
    return RenderedPdf { buffer.data(), layout->pageCount() };
}

std::expected<QString, QString> writeRenderedPdf(
    const std::expected<RenderedPdf, QString> &rendered, const QString &targetPath)
{
    if (!rendered) {
        // A failed render also removes a file already at the path, so an earlier document can't be
        // mistaken for this one.
        QFile::remove(targetPath);
        return std::unexpected(rendered.error());
    }
    if (!writeFileAtomically(targetPath, rendered->bytes))
        return std::unexpected(ApiTexts::unknownError);
    return targetPath;
}
