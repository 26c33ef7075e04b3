#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>

class QPainter;
class QPdfWriter;

// What every document shares: page set-up, units, colours, drawing helpers,
// the page bookkeeping and the footer. A document lays itself out in a
// subclass; the pages are painted once their count is known.
namespace PdfUnits {
// The writer runs at 720 dots per inch.
inline constexpr int resolution = 720;
// Device units per point.
inline constexpr qreal pt = resolution / 72.0;
inline constexpr int maxPages = 100;
} // namespace PdfUnits

namespace PdfTexts {
inline const QString cardHolder = QStringLiteral("به نام");
} // namespace PdfTexts

namespace PdfColours {
inline const QColor cream(254, 243, 212);
inline const QColor headerBlue(187, 222, 251);
inline const QColor noteBlue(225, 245, 254);
inline const QColor navy(9, 42, 90);
inline const QColor borderGrey(158, 158, 158);
inline const QColor ruleGrey(189, 189, 189);
inline const QColor lightGrey(238, 238, 238);
inline const QColor darkGrey(97, 97, 97);
inline const QColor nearBlack(33, 33, 33);
inline const QColor linkBlue(25, 118, 210);
} // namespace PdfColours

// The look every page of a document shares: its fonts, the footer's logo,
// link and product line.
struct PdfLook {
    QString regularFamily; // drawn at medium weight
    QString boldFamily; // drawn at bold weight
    QImage logo;
    QUrl siteAddress;
    QString madeBy; // the footer's product line
};

enum class PdfCorners { all, right, left };

class PdfPageLayout {
public:
    PdfPageLayout(PdfLook look, QPdfWriter &writer);
    virtual ~PdfPageLayout();
    PdfPageLayout(const PdfPageLayout &) = delete;
    PdfPageLayout &operator=(const PdfPageLayout &) = delete;

    // False when the document would run over the page limit.
    virtual bool layOut() = 0;
    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }
    void paint(QPainter &painter) const;

protected:
    using Op = std::function<void(QPainter &)>;

    [[nodiscard]] QFont font(bool bold, qreal points) const;
    [[nodiscard]] qreal lineHeight(const QFont &f) const;
    [[nodiscard]] qreal textWidth(const QFont &f, const QString &text) const;

    void draw(Op op);

    // One line of text in `rect`, vertically centred, in the direction given:
    // a signed amount or a card number is a left-to-right piece inside
    // right-to-left text. With a `link`, the text links there.
    static void text(QPainter &painter, const QRectF &rect, const QString &s, const QFont &f,
        const QColor &colour, Qt::Alignment align, Qt::LayoutDirection direction = Qt::RightToLeft,
        const QString &link = {});
    static void box(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
        PdfCorners corners = PdfCorners::all);
    static QPainterPath roundedBox(const QRectF &r, qreal radius, PdfCorners corners);

    // Starts a new page; false past the page limit.
    bool newPage();
    // Room for `height` on this page, or a new page when this one has content.
    bool ensureRoom(qreal height);
    void gapUnlessTop(qreal points);

    // Texts of one row laid from the right, each with the gap before it.
    struct Piece {
        QString text;
        QFont font;
        QColor colour;
        qreal gapBefore = 0;
        Qt::LayoutDirection direction = Qt::RightToLeft;
    };
    void rowOfPieces(const QList<Piece> &pieces, qreal right, qreal top, qreal height);
    // The width the pieces take side by side, gaps included.
    [[nodiscard]] qreal piecesWidth(const QList<Piece> &pieces) const;

    // The card to pay to: a grey rounded box holding `lead`, the number in
    // groups of four (left to right) and, when there is one, "به نام" and
    // the holder. Across the page, or hugging its row at the left edge.
    // False past the page limit.
    bool cardBox(
        const QString &lead, const QString &number, const QString &holder, qreal points, bool fullWidth);

    PdfLook m_look;
    QPdfWriter &m_writer;
    qreal m_width;
    qreal m_footerHeight;
    qreal m_bodyBottom;
    qreal m_y = 0;

private:
    void footer(QPainter &painter, int page) const;

    QList<QList<Op>> m_pages;
};

// The document's bytes without writing them, with its page count.
struct RenderedPdf {
    QByteArray bytes;
    int pages = 0;
};

// Lays out and paints a document on A4 pages with a 12-point margin, right to
// left. `makeLayout` builds the document's layout over the writer it is
// given; a layout over the page limit gives `tooManyPages`.
[[nodiscard]] std::expected<RenderedPdf, QString> renderPdfPages(
    const std::function<std::unique_ptr<PdfPageLayout>(QPdfWriter &)> &makeLayout,
    const QString &tooManyPages);

// Writes a rendered document whole at `targetPath`: the written path, or the
// message. A document that could not be rendered leaves no file there, so
// an earlier one no longer stands for it.
[[nodiscard]] std::expected<QString, QString> writeRenderedPdf(
    const std::expected<RenderedPdf, QString> &rendered, const QString &targetPath);
