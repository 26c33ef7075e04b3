/*
 * Turns an invoice request into PDF pages. makeInvoicePdfInput settles who sells and who buys;
 * renderInvoicePdf later works out the balance, has the pages rendered and passes the bytes on for
 * the target path. InvoiceLayout stacks its blocks downwards: a block measures itself, draws at
 * m_y and moves m_y below itself. The item rows, the total bar and the balance row first check the
 * room left on the page, and a false result from one of them stops the layout.
 */
#include "goods/documents/InvoicePdfDocument.h"

#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "goods/documents/PdfPageLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <numeric>

// Adds the line's stored total, not quantity times unit price. The balance and the printed total
// both use this fold, which keeps the two in agreement.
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
    // An income invoice raises what the user owes the party. With a total of 300 and a stored 500,
    // a debtor party gives 300 - 500 = -200, so it still owes 200; otherwise 300 + 500 = 800 is
    // owed to it.
    if (type == BookTransActionType::income)
        return debtor ? invoiceTotal - stored : invoiceTotal + stored;
    // The other direction raises what the party owes. With the same 300 and 500, a debtor gives
    // -500 - 300 = -800, and a party that is no debtor 500 - 300 = 200.
    return debtor ? -stored - invoiceTotal : stored - invoiceTotal;
}

// Fills only what the request and the owner can tell. The target path, fonts, logo and site
// address stay unset for the caller to add, and the balance waits for renderInvoicePdf.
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
    // The user sells on an outcome invoice and buys otherwise. The phone printed is the seller's
    // in both cases, so it changes sides with the names.
    if (request.type == BookTransActionType::outcome) {
        input.sellerName = owner.userName;
        input.buyerName = request.party.name;
        input.phone = toPersianDigits(owner.phoneNumber);
    } else {
        input.sellerName = request.party.name;
        input.buyerName = owner.userName;
        input.phone = toPersianDigits(request.party.phoneNumber);
    }
    // An empty card number is what tells layOut to leave the card box out, so the card fields stay
    // empty unless the request asks for them.
    if (request.includeCard) {
        input.cardNumber = owner.cardNumber;
        input.cardHolder = owner.cardHolder;
    }
    return input;
}

namespace {

using PdfUnits::pt;

// One laid-out invoice: the parties, the rows under their column header, the
// total with the note, the balance sentence and the card.
class InvoiceLayout : public PdfPageLayout {
public:
    InvoiceLayout(const InvoicePdfInput &input, QPdfWriter &writer)
        : PdfPageLayout(PdfLook { input.regularFamily, input.boldFamily, input.logo, input.siteAddress,
                            InvoicePdfTexts::madeBy },
            writer)
        , m_input(input)
    {
    }

    bool layOut() override
    {
        partiesBox();
        m_y += 12 * pt;
        headerBox();
        m_y += 12 * pt;
        if (!linesBox())
            return false;
        // The && chain keeps the blocks in page order and stops at the first one that fails. An
        // empty card number counts as success.
        return noteAndTotal() && balanceRow()
            && (m_input.cardNumber.isEmpty()
                || cardBox(InvoicePdfTexts::cardNumber, m_input.cardNumber, m_input.cardHolder, 16, true));
    }

private:
    void partiesBox()
    {
        const QFont label = font(false, 14);
        const QFont name = font(true, 14);
        const QFont phone = font(false, 10);
        struct Line {
            QString text;
            QFont font;
        };
        // Listed from right to left, as they stand on the page. Only the seller's column has a
        // third line, the phone.
        const QList<QList<Line>> columns {
            { { InvoicePdfTexts::seller, label }, { isolatedUserText(m_input.sellerName), name },
                { m_input.phone, phone } },
            { { InvoicePdfTexts::buyer, label }, { isolatedUserText(m_input.buyerName), name } },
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
            // A column is as wide as its widest text but takes at most a third of the inner width,
            // so three long ones still fit side by side.
            widths.append(std::min(w, inner / 3));
            height = std::max(height, h);
        }
        // What the columns leave over is split into the two gaps between them. With 300 inside and
        // widths of 60, 100 and 80, each gap is (300 - 240) / 2 = 30, and the columns' right edges
        // lie at 300, 210 and 80.
        const qreal spacer = std::max<qreal>(0, (inner - widths[0] - widths[1] - widths[2]) / 2);
        const QRectF outer(0, m_y, m_width, height + 2 * padding);
        QList<std::pair<QRectF, QList<Line>>> placed;
        qreal right = m_width - padding;
        for (int c = 0; c < columns.size(); ++c) {
            placed.append({ QRectF(right - widths[c], m_y + padding, widths[c], height), columns[c] });
            right -= widths[c] + spacer;
        }
        // The lambda holds copies of the rectangles, so the drawing does not depend on m_y, which
        // moves on below.
        draw([this, outer, placed](QPainter &painter) {
            box(painter, outer, 12, PdfColours::cream);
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

    // The 28 points are the 14 above and 14 below the text that headerBox takes off again; the two
    // must change together.
    [[nodiscard]] qreal headerHeight() const { return lineHeight(font(true, 16)) + 28 * pt; }

    void headerBox()
    {
        const QRectF outer(0, m_y, m_width, headerHeight());
        draw([this, outer](QPainter &painter) {
            box(painter, outer, 14, PdfColours::headerBlue);
            const QFont f = font(true, 16);
            const QRectF inner = outer.adjusted(14 * pt, 14 * pt, -14 * pt, -14 * pt);
            // The four shares add up to 9. lineRow splits its rows 3, 2, 2, 2 as well, so a share
            // changed here has to change there too, or the titles no longer stand over their
            // columns.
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
        // A frame is drawn when its box ends, because its height is known only then. It runs from
        // boxTop to the m_y reached, with the same padding below the last row as above the first.
        const auto closeBox = [&] {
            m_y += padding;
            const QRectF frame(0, boxTop, m_width, m_y - boxTop);
            draw([frame](QPainter &painter) {
                painter.setPen(QPen(PdfColours::borderGrey, pt));
                painter.drawRoundedRect(frame, 12 * pt, 12 * pt);
            });
        };
        for (int i = 0; i < m_input.lines.size(); ++i) {
            // The closing padding is counted with the row so that the frame stays within the page
            // body. With a body ending at 700, rows of 30 and a padding of 4, a row may start at
            // 666 but not at 667.
            if (m_y + rowHeight() + padding > m_bodyBottom) {
                closeBox();
                if (!newPage())
                    return false;
                headerBox();
                m_y += 12 * pt;
                // The new box begins below the repeated header, so its frame does not enclose the
                // column titles.
                boxTop = m_y;
                m_y += padding;
            } else if (i > 0) {
                // Only a row that follows another in the same box gets a rule above it. The
                // position is copied because lineRow moves m_y.
                const qreal y = m_y;
                draw([this, y](QPainter &painter) {
                    painter.setPen(QPen(PdfColours::ruleGrey, pt));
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
        // The index counts through the whole invoice, so row numbers and the shading of alternate
        // rows carry on across pages.
        const QString number = toPersianDigits(QString::number(index + 1)) + QLatin1Char(' ');
        const QString name = QChar(0x200C) + isolatedUserText(line.commodity.name) + QLatin1Char(' ');
        const QString quantity = quantityWithUnit(formatGroupedNumber(line.quantity), line.commodity.unit);
        const QString unitPrice = formatAmount(line.unitPriceRial);
        const QString total = formatAmount(line.totalRial);
        draw([this, row, index, number, name, quantity, unitPrice, total](QPainter &painter) {
            painter.fillRect(row, index % 2 ? PdfColours::lightGrey : QColor(Qt::white));
            const QFont f = font(true, 14);
            const QRectF inner = row.adjusted(4 * pt, 4 * pt, -4 * pt, -4 * pt);
            // The 2 points are the gap between the first cell and the other three. An inner width
            // of 182 points gives a unit of 20: 60 for number and name, the gap of 2, then three
            // cells of 40.
            const qreal unit = (inner.width() - 2 * pt) / 9;
            // The first cell: the row number, then the name clipped to what is left.
            const QRectF first(inner.right() - 3 * unit, inner.top(), 3 * unit, inner.height());
            const qreal numberWidth = std::min(textWidth(f, number), first.width());
            text(painter, QRectF(first.right() - numberWidth, first.top(), numberWidth, first.height()),
                number, f, PdfColours::borderGrey, Qt::AlignRight);
            const QRectF nameCell(
                first.left(), first.top(), first.width() - numberWidth - 4 * pt, first.height());
            // The clip keeps a long name out of its neighbours. It must be lifted again before the
            // amounts are drawn, since their cells lie outside it.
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
        // The total takes the width of its text with 12 points on either side, but at most half
        // the page, so the note has at least the other half.
        const qreal totalWidth = std::min(textWidth(f, totalText) + 24 * pt, m_width / 2);
        const qreal noteWidth = m_width - totalWidth;
        // The note is measured with the writer's own metrics, at the width left inside its
        // padding. The height of 1e9 sets no practical limit, so the full wrapped height comes
        // back; without a note one line is assumed.
        const QString note = m_input.note.value_or(QString());
        // A long note wraps; the bar never grows past one page.
        const qreal noteHeight = note.isEmpty() ? lineHeight(f)
                                                : QFontMetricsF(f, &m_writer)
                                                      .boundingRect(QRectF(0, 0, noteWidth - 24 * pt, 1e9),
                                                          Qt::TextWordWrap | Qt::AlignRight, note)
                                                      .height();
        // The 16 points are the 8 above and 8 below the text. When the cap applies, the part of
        // the note that falls outside the box is clipped in the drawing.
        const qreal height = std::min(std::max(noteHeight, lineHeight(f)) + 16 * pt, m_bodyBottom);
        gapUnlessTop(8);
        // The room check comes before the rectangles, since they are placed from m_y and must
        // follow it if the bar goes to another page.
        if (!ensureRoom(height))
            return false;
        const QRectF noteBox(totalWidth, m_y, noteWidth, height);
        const QRectF totalBox(0, m_y, totalWidth, height);
        draw([this, f, noteBox, totalBox, note, totalText](QPainter &painter) {
            box(painter, noteBox, 12, PdfColours::noteBlue, PdfCorners::right);
            box(painter, totalBox, 12, PdfColours::navy, PdfCorners::left);
            // Without a note the box keeps its height and shows no text.
            if (!note.isEmpty()) {
                // AlignAbsolute is needed because Qt otherwise mirrors AlignRight to the left in a
                // right-to-left layout.
                QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
                option.setTextDirection(Qt::RightToLeft);
                painter.setLayoutDirection(Qt::RightToLeft);
                option.setWrapMode(QTextOption::WordWrap);
                painter.setFont(f);
                painter.setPen(PdfColours::navy);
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

    // Texts of one row laid from the right, each with the gap before it. A
    // signed amount is laid out in the direction of the text it stands in,
    // so its minus comes first as that text reads: here the sentence's
    // right to left (at the digits' right), in the statement's number
    // column left to right.
    bool balanceRow()
    {
        // Without a balance there is no sentence to print; that is a success, so layOut goes on to
        // the card.
        if (!m_input.balance)
            return true;
        const QFont f = font(true, 16);
        const qreal height = lineHeight(f);
        gapUnlessTop(12);
        if (!ensureRoom(height))
            return false;
        rowOfPieces(
            {
                { InvoicePdfTexts::balanceLead, f, PdfColours::darkGrey },
                { formatAmount(*m_input.balance), f, PdfColours::nearBlack, 2 },
                { InvoicePdfTexts::balanceTail, f, PdfColours::darkGrey, 4 },
            },
            m_width, m_y, height);
        m_y += height;
        return true;
    }

    // Held by reference, so the input has to outlive the layout.
    const InvoicePdfInput &m_input;
};

} // namespace

// Prints the input as it stands. A caller that does not come through renderInvoicePdf has to set
// the balance itself, or the sentence is left out.
std::expected<RenderedPdf, QString> renderInvoicePdfBytes(const InvoicePdfInput &input)
{
    return renderPdfPages(
        [&input](QPdfWriter &writer) { return std::make_unique<InvoiceLayout>(input, writer); },
        InvoicePdfTexts::tooManyPages);
}

InvoicePdfResult renderInvoicePdf(InvoicePdfInput input)
{
    // A note of nothing but white space becomes no note, so the bar does not grow for blank text.
    if (input.note && input.note->trimmed().isEmpty())
        input.note.reset();
    const qint64 total
        = std::accumulate(input.lines.cbegin(), input.lines.cend(), qint64(0), sumInvoiceLineRial);
    // Has to be set before rendering, because balanceRow looks at this field alone and not at
    // includeBalance.
    input.balance
        = invoicePdfBalance(input.party, input.type, total, input.includeBalance, input.balanceAsStored);
    return writeRenderedPdf(renderInvoicePdfBytes(input), input.targetPath);
}
