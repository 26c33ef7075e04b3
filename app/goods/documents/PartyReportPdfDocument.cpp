/*
 * Turns a party's entries into a PDF statement of account. partyReportRows puts the entries in
 * date order, and partyReportFigures derives the running balances, the two sums and the closing
 * sentence from those rows. PartyReportLayout takes the figures once, then draws the header, a
 * table that can run over several pages, the final balance, the sentence and, when the party owes
 * and a card number is given, the card. A row and its balance share an index, so the rows must be
 * in their final order before the figures are taken.
 */
#include "goods/documents/PartyReportPdfDocument.h"

#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "core/records/Money.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>

QList<PartyReportRow> partyReportRows(const BookTransactionList &entries)
{
    QList<PartyReportRow> rows;
    rows.reserve(entries.size());
    // Walks the list backwards, and the stable sort below keeps that order among equal dates. A
    // list of A on the 3rd, B on the 2nd and C on the 2nd comes out as C, B, A.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (!*entry)
            continue;
        const BookTransaction &e = **entry;
        rows.append(
            { tomanOf(e.cost), e.ioType, e.description.value_or(QString()), e.date, e.hasCommodities() });
    }
    // An entry without a date has no place in time: it goes first.
    std::ranges::stable_sort(rows, [](const PartyReportRow &a, const PartyReportRow &b) {
        // Two undated rows compare as equal and keep their order. The sort requires this: an order
        // that put each before the other would not be valid.
        if (!a.date || !b.date)
            return !a.date && b.date;
        return *a.date < *b.date;
    });
    return rows;
}

PartyReportFigures partyReportFigures(const PartyReportPdfInput &input)
{
    PartyReportFigures figures;
    qint64 balance = 0;
    for (const PartyReportRow &row : input.rows) {
        const bool income = row.ioType == BookTransActionType::income;
        // Income counts up and the other direction down. An income of 100 and then an outcome of
        // 250 give balances of 100 and -150, with a credit sum of 100 and a debit sum of 250.
        balance += income ? row.costToman : -row.costToman;
        figures.balances.append(balance);
        (income ? figures.creditSum : figures.debitSum) += row.costToman;
    }
    using namespace PartyReportPdfTexts;
    // The final balance carries no sign, so the sentence has to say which side it is on. A credit
    // of 100 against a debit of 250 makes the party the debtor, with 150 as the figure.
    if (figures.creditSum < figures.debitSum) {
        figures.statusSentence = isolatedUserText(input.partyName) + debtor;
        figures.finalBalance = figures.debitSum - figures.creditSum;
    } else if (figures.debitSum < figures.creditSum) {
        figures.statusSentence = isolatedUserText(input.partyName) + creditor;
        figures.finalBalance = figures.creditSum - figures.debitSum;
    } else {
        figures.statusSentence = settledLead + isolatedUserText(input.partyName) + settledTail;
    }
    // The card is shown only to a party that still has to pay; a settled or creditor party gets
    // none even when a number is given.
    figures.showsCard = !input.cardNumber.isEmpty() && figures.creditSum < figures.debitSum;
    return figures;
}

QString partyReportCell(int column, const PartyReportRow &row, qint64 balanceToman)
{
    const bool income = row.ioType == BookTransActionType::income;
    // The numbers follow the order of columns() from the left edge, so moving a column there means
    // renumbering the cases here.
    switch (column) {
    case 0:
        return formatAmount(balanceToman);
    case 1:
        // The cost stands in either the credit or the debit column; the other one shows a
        // formatted zero, not an empty cell.
        return formatAmount(income ? row.costToman : 0);
    case 2:
        return formatAmount(income ? 0 : row.costToman);
    case 3:
        return row.description;
    default: {
        // A row without a date keeps the space and, if it has commodities, the invoice mark.
        const QString date = row.date ? formatJalaliDate(*row.date) : QString();
        return date + QLatin1Char(' ') + (row.hasCommodities ? PartyReportPdfTexts::invoiceMark : QString());
    }
    }
}

namespace {

using PdfUnits::pt;

namespace Colours {
const QColor red(215, 0, 64);
const QColor green(0, 127, 95);
const QColor oddRow(224, 224, 224);
const QColor labelGrey(245, 245, 245);
} // namespace Colours

// The columns from the left edge: their share of the width and how their
// cells align.
struct Column {
    QString title;
    // A relative weight, which cells divides by the sum of the five. They add up to 12, so in a
    // row 600 wide the description gets 600 * 3.3 / 12 = 165.
    qreal share;
    Qt::Alignment align;
    Qt::LayoutDirection direction;
};

const std::array<Column, 5> &columns()
{
    using namespace PartyReportPdfTexts;
    static const std::array<Column, 5> all { {
        { balanceColumn, 2.2, Qt::AlignLeft, Qt::LeftToRight },
        { creditColumn, 2, Qt::AlignLeft, Qt::LeftToRight },
        { debitColumn, 2, Qt::AlignHCenter, Qt::LeftToRight },
        { descriptionColumn, 3.3, Qt::AlignRight, Qt::RightToLeft },
        { dateColumn, 2.5, Qt::AlignRight, Qt::RightToLeft },
    } };
    return all;
}

class PartyReportLayout : public PdfPageLayout {
public:
    // The figures are taken before anything is drawn, because the header at the top already prints
    // both sums.
    PartyReportLayout(const PartyReportPdfInput &input, QPdfWriter &writer)
        : PdfPageLayout(input.look, writer)
        , m_input(input)
        , m_figures(partyReportFigures(input))
    {
    }

    bool layOut() override
    {
        headerBox();
        m_y += 8 * pt;
        if (!table())
            return false;
        gapUnlessTop(8);
        // Stops at the first block that fails; when there is no card to show, the chain ends in
        // success.
        return finalBar() && sentence()
            && (!m_figures.showsCard
                || cardBox(
                    PartyReportPdfTexts::cardNumber, m_input.cardNumber, m_input.cardHolder, 14, false));
    }

private:
    // The row has to exist, which is why headerBox asks for an empty list first. An undated row
    // gives an empty text.
    [[nodiscard]] QString dateOf(int row) const
    {
        const auto &date = m_input.rows.at(row).date;
        return date ? formatJalaliDate(*date) : QString();
    }

    void headerBox()
    {
        using namespace PartyReportPdfTexts;
        const QFont title = font(true, 18);
        const QFont body = font(false, 12);
        const qreal line = lineHeight(body);
        const qreal padding = 4 * pt;
        // The period is read from the first and last rows, which relies on their being sorted by
        // date. As undated rows go first, one of them leaves the start of the period blank.
        const QString period = QStringLiteral(" از تاریخ ") + (m_input.rows.isEmpty() ? QString() : dateOf(0))
            + QStringLiteral(" تا ")
            + (m_input.rows.isEmpty() ? QString() : dateOf(int(m_input.rows.size()) - 1));
        const QString madeAt = QStringLiteral("تاریخ ساخت گزارش : ") + formatJalaliDate(m_input.madeAt);
        const QString debit = QStringLiteral("مجموع بدهکاری : ") + formatAmount(m_figures.debitSum);
        const QString credit = QStringLiteral("مجموع بستانکاری : ") + formatAmount(m_figures.creditSum);
        const QString count = QStringLiteral("تعداد تراکنش ها : ") + formatAmount(m_input.rows.size());
        // Counts four lines: the period, the day of making, the two sums side by side and the
        // number of entries. The 16 points are the gaps of 8 after the first and second lines, so
        // a line added to the drawing has to be added here too.
        const qreal innerHeight = 2 * padding + 4 * line + 16 * pt;
        const QRectF outer(0, m_y, m_width, 2 * padding + lineHeight(title) + 16 * pt + innerHeight);
        const QRectF titleRow(padding, outer.top() + padding, m_width - 2 * padding, lineHeight(title));
        // The rule lies midway in the 16 points kept between the title and the inner block.
        const qreal ruleY = titleRow.bottom() + 8 * pt;
        const QRectF inner(2 * padding, titleRow.bottom() + 16 * pt + padding, m_width - 4 * padding,
            innerHeight - 2 * padding);
        draw([=, this](QPainter &painter) {
            box(painter, outer, 12, PdfColours::cream);
            painter.setPen(QPen(Qt::black, 0.5 * pt));
            painter.drawRoundedRect(outer, 12 * pt, 12 * pt);
            text(painter, titleRow,
                QStringLiteral("گزارش (") + isolatedUserText(m_input.partyName) + QLatin1Char(')'), title,
                Qt::black, Qt::AlignHCenter);
            painter.setPen(QPen(Qt::black, 0.5 * pt));
            painter.drawLine(QPointF(8 * pt, ruleY), QPointF(m_width - 8 * pt, ruleY));
            qreal y = inner.top();
            text(painter, QRectF(inner.left(), y, inner.width(), line), period, body, Qt::black,
                Qt::AlignHCenter);
            y += line + 8 * pt;
            text(painter, QRectF(inner.left(), y, inner.width(), line), madeAt, body, Qt::black,
                Qt::AlignRight);
            y += line + 8 * pt;
            text(painter, QRectF(inner.left(), y, inner.width(), line), debit, body, Colours::red,
                Qt::AlignRight);
            // Drawn at the same y as the debit sum: the two share one line, one at its right end
            // and the other at its left.
            text(painter, QRectF(inner.left(), y, inner.width(), line), credit, body, Colours::green,
                Qt::AlignLeft);
            y += line;
            text(painter, QRectF(inner.left(), y, inner.width(), line), count, body, Qt::black,
                Qt::AlignHCenter);
        });
        m_y += outer.height();
    }

    // One row of five cells from the left edge.
    void cells(const QRectF &row, const std::array<QString, 5> &texts, const QFont &f, qreal padding)
    {
        qreal total = 0;
        for (const Column &column : columns())
            total += column.share;
        qreal left = row.left();
        QList<std::tuple<QRectF, QString, Column>> placed;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            const Column &column = columns()[c];
            const qreal w = row.width() * column.share / total;
            // The padding narrows only the cell, while left moves on by the full width. Titles and
            // data therefore keep the same column edges although their paddings differ.
            const QRectF cell = QRectF(left, row.top(), w, row.height()).adjusted(padding, 0, -padding, 0);
            // A long description is cut, not wrapped: the row keeps one line.
            const QString shown
                = QFontMetricsF(f, &m_writer).elidedText(texts[c], Qt::ElideRight, cell.width());
            // Amounts and titles are cut to their cells in the same way as descriptions.
            placed.append({ cell, shown, column });
            left += w;
        }
        draw([placed, f](QPainter &painter) {
            for (const auto &[cell, s, column] : placed)
                text(painter, cell, s, f, Qt::black, column.align, column.direction);
        });
    }

    [[nodiscard]] qreal headerRowHeight() const
    {
        // The row is at least 25 points high, however small the font's line turns out.
        return std::max(25 * pt, lineHeight(font(true, 14)) + 16 * pt);
    }
    [[nodiscard]] qreal dataRowHeight() const { return lineHeight(font(false, 12)) + 10 * pt; }

    void headerRow(qreal inset)
    {
        const QRectF row(inset, m_y, m_width - 2 * inset, headerRowHeight());
        draw([row](QPainter &painter) { box(painter, row, 8, PdfColours::noteBlue); });
        std::array<QString, 5> titles;
        for (std::size_t c = 0; c < titles.size(); ++c)
            titles[c] = columns()[c].title;
        cells(row, titles, font(true, 14), 8 * pt);
        m_y += row.height();
    }

    void dataRow(int index, qreal inset)
    {
        const PartyReportRow &entry = m_input.rows.at(index);
        const QRectF row(inset, m_y, m_width - 2 * inset, dataRowHeight());
        // The second, fourth and following even rows are shaded. The index runs through the whole
        // report, so the stripes do not start afresh on a new page.
        if (index % 2)
            draw([row](QPainter &painter) { painter.fillRect(row, Colours::oddRow); });
        // The balances were appended in the order of the rows, so one index fits both lists.
        const qint64 balance = m_figures.balances.at(index);
        cells(row,
            { partyReportCell(0, entry, balance), partyReportCell(1, entry, balance),
                partyReportCell(2, entry, balance), partyReportCell(3, entry, balance),
                partyReportCell(4, entry, balance) },
            font(false, 12), 5 * pt);
        m_y += row.height();
    }

    // The rows in a framed box that ends at each page's foot; the column
    // header opens the box on every page the table runs onto.
    bool table()
    {
        const qreal padding = 2 * pt;
        qreal boxTop = m_y;
        // boxTop is taken before the padding and the titles, so the frame encloses the header row,
        // unlike on the invoice, where the column header stands above the box.
        const auto openBox = [&] {
            boxTop = m_y;
            m_y += padding;
            headerRow(padding);
        };
        const auto closeBox = [&] {
            m_y += padding;
            const QRectF frame(0, boxTop, m_width, m_y - boxTop);
            draw([frame](QPainter &painter) {
                painter.setPen(QPen(Qt::black, 0.5 * pt));
                painter.drawRoundedRect(frame, 12 * pt, 12 * pt);
            });
        };
        openBox();
        for (int i = 0; i < m_input.rows.size(); ++i) {
            // Includes the padding that closeBox adds, or the frame could reach past the page
            // body.
            if (m_y + dataRowHeight() + padding > m_bodyBottom) {
                // The box has to be closed before the page changes, while boxTop and m_y still
                // belong to the old page.
                closeBox();
                if (!newPage())
                    return false;
                openBox();
            }
            dataRow(i, padding);
        }
        // Runs for an empty report too, which then shows the column titles in a frame without
        // rows.
        closeBox();
        return true;
    }

    bool finalBar()
    {
        const QFont label = font(false, 14);
        const QFont amount = font(true, 14);
        const QString amountText = formatAmount(m_figures.finalBalance) + PartyReportPdfTexts::toman;
        const qreal height = lineHeight(amount) + 24 * pt;
        // Asked before the boxes are placed, because they take their top from m_y and a new page
        // would change it.
        if (!ensureRoom(height))
            return false;
        // Both boxes are sized to their text with 24 points to spare, and the label starts where
        // the amount ends, so the two join into one bar that need not fill the page width.
        const qreal amountWidth = textWidth(amount, amountText) + 24 * pt;
        const qreal labelWidth = textWidth(label, PartyReportPdfTexts::finalBalance) + 24 * pt;
        const QRectF amountBox(0, m_y, amountWidth, height);
        const QRectF labelBox(amountWidth, m_y, labelWidth, height);
        draw([=](QPainter &painter) {
            box(painter, labelBox, 12, Colours::labelGrey, PdfCorners::right);
            box(painter, amountBox, 12, PdfColours::navy, PdfCorners::left);
            text(painter, labelBox, PartyReportPdfTexts::finalBalance, label, Qt::black, Qt::AlignHCenter);
            text(painter, amountBox, amountText, amount, Qt::white, Qt::AlignHCenter);
        });
        m_y += height;
        return true;
    }

    bool sentence()
    {
        const QFont f = font(true, 12);
        const qreal height = lineHeight(f);
        gapUnlessTop(8);
        if (!ensureRoom(height))
            return false;
        const QRectF rect(0, m_y, m_width, height);
        // The sentence is copied into the lambda, so drawing it does not reach back into the
        // layout's figures.
        draw([rect, f, s = m_figures.statusSentence](
                 QPainter &painter) { text(painter, rect, s, f, PdfColours::navy, Qt::AlignLeft); });
        m_y += height;
        return true;
    }

    // Refers to the caller's input, which has to outlive the layout; the figures beside it are the
    // layout's own.
    const PartyReportPdfInput &m_input;
    const PartyReportFigures m_figures;
};

} // namespace

std::expected<RenderedPdf, QString> renderPartyReportPdfBytes(const PartyReportPdfInput &input)
{
    // The layout made here refers to input, so the input must stay alive and unchanged during the
    // call. renderPartyReportPdf sees to that by taking its input by value.
    return renderPdfPages(
        [&input](QPdfWriter &writer) { return std::make_unique<PartyReportLayout>(input, writer); },
        PartyReportPdfTexts::tooManyPages);
}

std::expected<QString, QString> renderPartyReportPdf(PartyReportPdfInput input)
{
    return writeRenderedPdf(renderPartyReportPdfBytes(input), input.targetPath);
}
