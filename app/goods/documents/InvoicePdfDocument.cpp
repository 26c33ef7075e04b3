#include "goods/documents/InvoicePdfDocument.h"

#include "core/attachments/AttachmentCopy.h"
#include "core/format/PersianFormat.h"
#include "core/network/ApiError.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <numeric>

qint64 sumInvoiceLineRial(qint64 sum, const InvoiceLine &line)
{
    return sum + line.totalRial;
}

std::optional<qint64> invoicePdfBalance(const AccountParty &party, BookTransActionType type,
    qint64 invoiceTotal, bool includeBalance, bool balanceAsStored)
{
    if (!includeBalance)
        return std::nullopt;
    const qint64 stored = party.balance;
    if (balanceAsStored)
        return stored;
    const bool debtor = party.status == AccountPartyStatus::debtor;
    if (type == BookTransActionType::income)
        return debtor ? invoiceTotal - stored : invoiceTotal + stored;
    return debtor ? -stored - invoiceTotal : stored - invoiceTotal;
}

InvoicePdfInput makeInvoicePdfInput(const InvoicePdfRequest &request, const InvoiceOwner &owner)
{
    InvoicePdfInput input;
    input.party = request.party;
    input.lines = request.lines;
    input.includeBalance = request.includeBalance;
    input.note = request.note;
    input.balanceAsStored = request.balanceAsStored;
    input.type = request.type;
    input.dateText = request.dateText;
    if (request.type == BookTransActionType::outcome) {
        input.sellerName = owner.userName;
        input.buyerName = request.party.name;
        input.phone = toPersianDigits(owner.phoneNumber);
    } else {
        input.sellerName = request.party.name;
        input.buyerName = owner.userName;
        input.phone = toPersianDigits(request.party.phoneNumber);
    }
    if (request.includeCard) {
        input.cardNumber = owner.cardNumber;
        input.cardHolder = owner.cardHolder;
    }
    return input;
}

namespace {

// Device units per point: the writer runs at 720 dots per inch.
constexpr int resolution = 720;
constexpr qreal pt = resolution / 72.0;

namespace Colours {
const QColor cream(254, 243, 212);
const QColor headerBlue(187, 222, 251);
const QColor noteBlue(225, 245, 254);
const QColor navy(9, 42, 90);
const QColor borderGrey(158, 158, 158);
const QColor ruleGrey(189, 189, 189);
const QColor lightGrey(238, 238, 238);
const QColor darkGrey(97, 97, 97);
const QColor nearBlack(33, 33, 33);
const QColor linkBlue(25, 118, 210);
} // namespace Colours

enum class Corners { all, right, left };

QPainterPath roundedBox(const QRectF &r, qreal radius, Corners corners)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    if (corners == Corners::all)
        return path;
    // Square off the inner end by covering it with a plain rectangle.
    QPainterPath square;
    const qreal half = r.width() / 2;
    square.addRect(corners == Corners::right
            ? QRectF(r.left(), r.top(), half, r.height())
            : QRectF(r.left() + half, r.top(), r.width() - half, r.height()));
    return path.united(square);
}

// One laid-out document: the painting of each page, replayed once the page
// count is known.
class InvoiceLayout {
public:
    InvoiceLayout(const InvoicePdfInput &input, QPdfWriter &writer)
        : m_input(input)
        , m_writer(writer)
        , m_width(writer.width())
        , m_footerHeight(16 * pt + std::max(25 * pt, lineHeight(font(true, 14))))
        , m_bodyBottom(writer.height() - m_footerHeight)
    {
    }

    // False when the document would run over the page limit.
    bool layOut()
    {
        m_pages.emplaceBack();
        partiesBox();
        m_y += 12 * pt;
        headerBox();
        m_y += 12 * pt;
        if (!linesBox())
            return false;
        return noteAndTotal() && balanceRow() && cardBox();
    }

    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }

    void paint(QPainter &painter) const
    {
        for (int page = 0; page < m_pages.size(); ++page) {
            if (page > 0)
                m_writer.newPage();
            for (const auto &op : m_pages[page])
                op(painter);
            footer(painter, page + 1);
        }
    }

private:
    using Op = std::function<void(QPainter &)>;

    [[nodiscard]] QFont font(bool bold, qreal points) const
    {
        QFont f(bold ? m_input.boldFamily : m_input.regularFamily);
        f.setWeight(bold ? QFont::Bold : QFont::Medium);
        f.setPointSizeF(points);
        return f;
    }
    [[nodiscard]] qreal lineHeight(const QFont &f) const { return QFontMetricsF(f, &m_writer).height(); }
    [[nodiscard]] qreal textWidth(const QFont &f, const QString &text) const
    {
        return QFontMetricsF(f, &m_writer).horizontalAdvance(text);
    }

    void draw(Op op) { m_pages.last().append(std::move(op)); }

    // One line of text in `rect`, vertically centred, in the direction given:
    // a signed amount or a card number is a left-to-right piece inside
    // right-to-left text.
    static void text(QPainter &painter, const QRectF &rect, const QString &s, const QFont &f,
        const QColor &colour, Qt::Alignment align, Qt::LayoutDirection direction = Qt::RightToLeft)
    {
        QTextLayout layout(s, f, painter.device());
        QTextOption option(align | Qt::AlignAbsolute);
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(rect.width());
        layout.endLayout();
        if (!line.isValid())
            return;
        painter.setPen(colour);
        layout.draw(&painter, QPointF(rect.left(), rect.top() + (rect.height() - line.height()) / 2));
    }

    static void box(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
        Corners corners = Corners::all)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(roundedBox(rect, radius * pt, corners));
        painter.setBrush(Qt::NoBrush);
    }

    // Starts a new page; false past the page limit.
    bool newPage()
    {
        if (m_pages.size() >= InvoicePdfTexts::maxPages)
            return false;
        m_pages.emplaceBack();
        m_y = 0;
        return true;
    }
    // Room for `height` on this page, or a new page when this one has content.
    bool ensureRoom(qreal height)
    {
        if (m_y + height <= m_bodyBottom || m_y == 0)
            return true;
        return newPage();
    }
    void gapUnlessTop(qreal points)
    {
        if (m_y > 0)
            m_y += points * pt;
    }

    void partiesBox()
    {
        const QFont label = font(false, 14);
        const QFont name = font(true, 14);
        const QFont phone = font(false, 10);
        struct Line {
            QString text;
            QFont font;
        };
        const QList<QList<Line>> columns {
            { { InvoicePdfTexts::seller, label }, { m_input.sellerName, name }, { m_input.phone, phone } },
            { { InvoicePdfTexts::buyer, label }, { m_input.buyerName, name } },
            { { InvoicePdfTexts::date, label }, { m_input.dateText, name } },
        };
        const qreal padding = 14 * pt;
        const qreal inner = m_width - 2 * padding;
        QList<qreal> widths;
        qreal height = 0;
        for (const auto &column : columns) {
            qreal w = 0;
            qreal h = 0;
            for (const Line &line : column) {
                w = std::max(w, textWidth(line.font, line.text));
                h += lineHeight(line.font);
            }
            widths.append(std::min(w, inner / 3));
            height = std::max(height, h);
        }
        const qreal spacer = std::max<qreal>(0, (inner - widths[0] - widths[1] - widths[2]) / 2);
        const QRectF outer(0, m_y, m_width, height + 2 * padding);
        QList<std::pair<QRectF, QList<Line>>> placed;
        qreal right = m_width - padding;
        for (int c = 0; c < columns.size(); ++c) {
            placed.append({ QRectF(right - widths[c], m_y + padding, widths[c], height), columns[c] });
            right -= widths[c] + spacer;
        }
        draw([this, outer, placed](QPainter &painter) {
            box(painter, outer, 12, Colours::cream);
            for (const auto &[rect, lines] : placed) {
                qreal y = rect.top();
                for (const Line &line : lines) {
                    const qreal h = lineHeight(line.font);
                    text(painter, QRectF(rect.left(), y, rect.width(), h), line.text, line.font, Qt::black,
                        Qt::AlignHCenter);
                    y += h;
                }
            }
        });
        m_y += outer.height();
    }

    [[nodiscard]] qreal headerHeight() const { return lineHeight(font(true, 16)) + 28 * pt; }

    void headerBox()
    {
        const QRectF outer(0, m_y, m_width, headerHeight());
        draw([this, outer](QPainter &painter) {
            box(painter, outer, 14, Colours::headerBlue);
            const QFont f = font(true, 16);
            const QRectF inner = outer.adjusted(14 * pt, 14 * pt, -14 * pt, -14 * pt);
            const qreal unit = inner.width() / 9;
            const std::array<std::pair<QString, int>, 4> cells { {
                { InvoicePdfTexts::description, 3 },
                { InvoicePdfTexts::quantity, 2 },
                { InvoicePdfTexts::unitPrice, 2 },
                { InvoicePdfTexts::totalPrice, 2 },
            } };
            qreal right = inner.right();
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const qreal w = unit * cells[i].second;
                text(painter, QRectF(right - w, inner.top(), w, inner.height()), cells[i].first, f, Qt::black,
                    i + 1 == cells.size() ? Qt::AlignLeft : Qt::AlignRight);
                right -= w;
            }
        });
        m_y += outer.height();
    }

    [[nodiscard]] qreal rowHeight() const { return lineHeight(font(true, 14)) + 8 * pt; }

    // The rows, in boxes that end at each page's foot; the column header is
    // repeated above the rows that carry over to a new page.
    bool linesBox()
    {
        const qreal padding = 4 * pt;
        qreal boxTop = m_y;
        m_y += padding;
        const auto closeBox = [&] {
            m_y += padding;
            const QRectF frame(0, boxTop, m_width, m_y - boxTop);
            draw([frame](QPainter &painter) {
                painter.setPen(QPen(Colours::borderGrey, pt));
                painter.drawRoundedRect(frame, 12 * pt, 12 * pt);
            });
        };
        for (int i = 0; i < m_input.lines.size(); ++i) {
            if (m_y + rowHeight() + padding > m_bodyBottom) {
                closeBox();
                if (!newPage())
                    return false;
                headerBox();
                m_y += 12 * pt;
                boxTop = m_y;
                m_y += padding;
            } else if (i > 0) {
                const qreal y = m_y;
                draw([this, y](QPainter &painter) {
                    painter.setPen(QPen(Colours::ruleGrey, pt));
                    painter.drawLine(QPointF(4 * pt, y), QPointF(m_width - 4 * pt, y));
                });
            }
            lineRow(i);
        }
        closeBox();
        return true;
    }

    void lineRow(int index)
    {
        const InvoiceLine &line = m_input.lines[index];
        const QRectF row(4 * pt, m_y, m_width - 8 * pt, rowHeight());
        const QString number = toPersianDigits(QString::number(index + 1)) + QLatin1Char(' ');
        const QString name = QChar(0x200C) + line.commodity.name + QLatin1Char(' ');
        const QString quantity = formatGroupedNumber(line.quantity) + QLatin1Char(' ') + line.commodity.unit;
        const QString unitPrice = formatAmount(line.unitPriceRial);
        const QString total = formatAmount(line.totalRial);
        draw([this, row, index, number, name, quantity, unitPrice, total](QPainter &painter) {
            painter.fillRect(row, index % 2 ? Colours::lightGrey : QColor(Qt::white));
            const QFont f = font(true, 14);
            const QRectF inner = row.adjusted(4 * pt, 4 * pt, -4 * pt, -4 * pt);
            const qreal unit = (inner.width() - 2 * pt) / 9;
            // The first cell: the row number, then the name clipped to what is left.
            const QRectF first(inner.right() - 3 * unit, inner.top(), 3 * unit, inner.height());
            const qreal numberWidth = std::min(textWidth(f, number), first.width());
            text(painter, QRectF(first.right() - numberWidth, first.top(), numberWidth, first.height()),
                number, f, Colours::borderGrey, Qt::AlignRight);
            const QRectF nameCell(
                first.left(), first.top(), first.width() - numberWidth - 4 * pt, first.height());
            painter.save();
            painter.setClipRect(nameCell);
            text(painter, nameCell, name, f, Qt::black, Qt::AlignRight);
            painter.restore();
            qreal right = first.left() - 2 * pt;
            const std::array<std::pair<QString, Qt::Alignment>, 3> cells { {
                { quantity, Qt::AlignRight },
                { unitPrice, Qt::AlignRight },
                { total, Qt::AlignLeft },
            } };
            for (const auto &[s, align] : cells) {
                text(painter, QRectF(right - 2 * unit, inner.top(), 2 * unit, inner.height()), s, f,
                    Qt::black, align);
                right -= 2 * unit;
            }
        });
        m_y += row.height();
    }

    bool noteAndTotal()
    {
        const QFont f = font(true, 16);
        const qint64 total
            = std::accumulate(m_input.lines.cbegin(), m_input.lines.cend(), qint64(0), sumInvoiceLineRial);
        const QString totalText = formatAmount(total) + InvoicePdfTexts::rial;
        const qreal totalWidth = std::min(textWidth(f, totalText) + 24 * pt, m_width / 2);
        const qreal noteWidth = m_width - totalWidth;
        const QString note = m_input.note.value_or(QString());
        // A long note wraps; the bar never grows past one page.
        const qreal noteHeight = note.isEmpty() ? lineHeight(f)
                                                : QFontMetricsF(f, &m_writer)
                                                      .boundingRect(QRectF(0, 0, noteWidth - 24 * pt, 1e9),
                                                          Qt::TextWordWrap | Qt::AlignRight, note)
                                                      .height();
        const qreal height = std::min(std::max(noteHeight, lineHeight(f)) + 16 * pt, m_bodyBottom);
        gapUnlessTop(8);
        if (!ensureRoom(height))
            return false;
        const QRectF noteBox(totalWidth, m_y, noteWidth, height);
        const QRectF totalBox(0, m_y, totalWidth, height);
        draw([this, f, noteBox, totalBox, note, totalText](QPainter &painter) {
            box(painter, noteBox, 12, Colours::noteBlue, Corners::right);
            box(painter, totalBox, 12, Colours::navy, Corners::left);
            // Without a note the box keeps its height and shows no text.
            if (!note.isEmpty()) {
                QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
                option.setTextDirection(Qt::RightToLeft);
                painter.setLayoutDirection(Qt::RightToLeft);
                option.setWrapMode(QTextOption::WordWrap);
                painter.setFont(f);
                painter.setPen(Colours::navy);
                painter.save();
                painter.setClipRect(noteBox);
                painter.drawText(noteBox.adjusted(12 * pt, 8 * pt, -12 * pt, -8 * pt), note, option);
                painter.restore();
            }
            text(painter, totalBox.adjusted(12 * pt, 8 * pt, -12 * pt, -8 * pt), totalText, f, Qt::white,
                Qt::AlignHCenter);
        });
        m_y += height;
        return true;
    }

    // Texts of one row laid from the right, each with the gap before it.
    struct Piece {
        QString text;
        QFont font;
        QColor colour;
        qreal gapBefore = 0;
        Qt::LayoutDirection direction = Qt::RightToLeft;
    };

    void rowOfPieces(const QList<Piece> &pieces, qreal right, qreal top, qreal height)
    {
        QList<std::pair<QRectF, Piece>> placed;
        for (const Piece &piece : pieces) {
            right -= piece.gapBefore * pt;
            const qreal w = textWidth(piece.font, piece.text);
            placed.append({ QRectF(right - w, top, w, height), piece });
            right -= w;
        }
        draw([placed](QPainter &painter) {
            for (const auto &[rect, piece] : placed)
                text(painter, rect.adjusted(-pt, 0, pt, 0), piece.text, piece.font, piece.colour,
                    Qt::AlignHCenter, piece.direction);
        });
    }

    bool balanceRow()
    {
        if (!m_input.balance)
            return true;
        const QFont f = font(true, 16);
        const qreal height = lineHeight(f);
        gapUnlessTop(12);
        if (!ensureRoom(height))
            return false;
        rowOfPieces(
            {
                { InvoicePdfTexts::balanceLead, f, Colours::darkGrey },
                { formatAmount(*m_input.balance), f, Colours::nearBlack, 2, Qt::LeftToRight },
                { InvoicePdfTexts::balanceTail, f, Colours::darkGrey, 4 },
            },
            m_width, m_y, height);
        m_y += height;
        return true;
    }

    bool cardBox()
    {
        if (m_input.cardNumber.isEmpty())
            return true;
        const QFont regular = font(false, 16);
        const QFont bold = font(true, 16);
        const qreal height = lineHeight(bold) + 16 * pt;
        gapUnlessTop(12);
        if (!ensureRoom(height))
            return false;
        const QRectF outer(0, m_y, m_width, height);
        draw([outer](QPainter &painter) { box(painter, outer, 12, Colours::lightGrey); });
        QList<Piece> pieces {
            { InvoicePdfTexts::cardNumber, regular, Qt::black },
            { toPersianDigits(groupCardNumber(m_input.cardNumber)), bold, Qt::black, 0, Qt::LeftToRight },
        };
        if (!m_input.cardHolder.isEmpty()) {
            pieces.append({ InvoicePdfTexts::cardHolder, regular, Qt::black, 4 });
            pieces.append({ m_input.cardHolder, bold, Qt::black, 4 });
        }
        rowOfPieces(pieces, m_width - 8 * pt, m_y + 8 * pt, height - 16 * pt);
        m_y += height;
        return true;
    }

    void footer(QPainter &painter, int page) const
    {
        const qreal top = m_writer.height() - m_footerHeight;
        painter.setPen(QPen(Qt::black, pt));
        painter.drawLine(QPointF(0, top + 8 * pt), QPointF(m_width, top + 8 * pt));
        const qreal rowTop = top + 16 * pt;
        const qreal rowHeight = m_footerHeight - 16 * pt;
        qreal right = m_width;

        const QRectF logoBox(right - 25 * pt, rowTop + (rowHeight - 25 * pt) / 2, 25 * pt, 25 * pt);
        if (!m_input.logo.isNull()) {
            // Scaled to cover the box, centred.
            const QSizeF image = m_input.logo.size();
            const qreal scale = std::max(logoBox.width() / image.width(), logoBox.height() / image.height());
            const QSizeF shown(logoBox.width() / scale, logoBox.height() / scale);
            const QRectF source(
                QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
            painter.drawImage(logoBox, m_input.logo, source);
        }
        right = logoBox.left() - 4 * pt;

        const QFont small = font(false, 12);
        const qreal madeByWidth = textWidth(small, InvoicePdfTexts::madeBy);
        text(painter, QRectF(right - madeByWidth - pt, rowTop, madeByWidth + 2 * pt, rowHeight),
            InvoicePdfTexts::madeBy, small, Colours::darkGrey, Qt::AlignHCenter);
        right -= madeByWidth + 4 * pt;

        // No site set for this build: no link, rather than one to nowhere.
        if (m_input.siteAddress.isValid() && !m_input.siteAddress.host().isEmpty()) {
            QTextDocument link;
            link.documentLayout()->setPaintDevice(&m_writer);
            link.setDocumentMargin(0);
            link.setDefaultFont(small);
            QTextCharFormat format;
            format.setAnchor(true);
            format.setAnchorHref(m_input.siteAddress.toString());
            format.setForeground(Colours::linkBlue);
            QTextCursor(&link).insertText(m_input.siteAddress.host(), format);
            const QSizeF size = link.size();
            painter.save();
            painter.translate(right - size.width(), rowTop + (rowHeight - size.height()) / 2);
            link.drawContents(&painter);
            painter.restore();
        }

        const QString pageText = QStringLiteral("صفحه ") + toPersianDigits(QString::number(page))
            + QStringLiteral(" از ") + toPersianDigits(QString::number(m_pages.size()));
        text(painter, QRectF(0, rowTop, m_width / 3, rowHeight), pageText, font(true, 14), Colours::darkGrey,
            Qt::AlignLeft);
    }

    const InvoicePdfInput &m_input;
    QPdfWriter &m_writer;
    qreal m_width;
    qreal m_footerHeight;
    qreal m_bodyBottom;
    qreal m_y = 0;
    QList<QList<Op>> m_pages;
};

} // namespace

std::expected<RenderedPdf, QString> renderInvoicePdfBytes(const InvoicePdfInput &input)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12), QPageLayout::Point));
    InvoiceLayout layout(input, writer);
    if (!layout.layOut())
        return std::unexpected(InvoicePdfTexts::tooManyPages);
    QPainter painter;
    if (!painter.begin(&writer))
        return std::unexpected(ApiTexts::unknownError);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(Qt::RightToLeft);
    layout.paint(painter);
    if (!painter.end())
        return std::unexpected(ApiTexts::unknownError);
    return RenderedPdf { buffer.data(), layout.pageCount() };
}

InvoicePdfResult renderInvoicePdf(InvoicePdfInput input)
{
    if (input.note && input.note->trimmed().isEmpty())
        input.note.reset();
    const qint64 total
        = std::accumulate(input.lines.cbegin(), input.lines.cend(), qint64(0), sumInvoiceLineRial);
    input.balance
        = invoicePdfBalance(input.party, input.type, total, input.includeBalance, input.balanceAsStored);
    const auto rendered = renderInvoicePdfBytes(input);
    if (!rendered) {
        // An earlier document of the same entry no longer shows this invoice.
        QFile::remove(input.targetPath);
        return std::unexpected(rendered.error());
    }
    if (!writeFileAtomically(input.targetPath, rendered->bytes))
        return std::unexpected(ApiTexts::unknownError);
    return input.targetPath;
}
