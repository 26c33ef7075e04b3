// A 100-page invoice written by the document job off the UI thread, against
// the same texts written by QPainter alone (one line of text per row, no
// boxes, no layout), on the same page size and fonts; and a 100-page party
// statement through the same document code, its rows taken from the party's
// entries on the calling thread, laid out and written off it. The jobs run
// as the app runs them, awaited while the calling thread's event loop runs,
// and a run fails when its job ran on the calling thread: its CPU time is
// then the calling thread's, what the user waits on.
#include "RatioReporter.h"
#include "core/startup/AppResources.h"
#include "goods/documents/InvoicePdfDocument.h"
#include "goods/documents/PartyReportPdfDocument.h"
#include "goods/documents/PdfFonts.h"
#include "goods/documents/PdfJob.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

// Rows that fill just under 100 pages.
constexpr int lineCount = 2250;
constexpr int entryCount = 2450;

InvoicePdfInput largeInvoice(const PdfFontFamilies &families)
{
    InvoicePdfInput input;
    input.party.name = QStringLiteral("پیمان رضایی");
    input.sellerName = QStringLiteral("فروشگاه نیلوفر");
    input.buyerName = input.party.name;
    input.phone = QStringLiteral("۰۹۳۵۰۰۰۱۱۲۲");
    input.dateText = QStringLiteral("۱۴۰۳/۰۱/۱۵");
    input.regularFamily = families.regular;
    input.boldFamily = families.bold;
    input.siteAddress = QUrl(QStringLiteral("https://example.com/"));
    for (int i = 0; i < lineCount; ++i) {
        Commodity commodity;
        commodity.name = QStringLiteral("کالای شماره %1").arg(i + 1);
        commodity.unit = QStringLiteral("عدد");
        input.lines.append(InvoiceLine::make(commodity, 1 + i % 7, 1000 + i, (1 + i % 7) * (1000 + i)));
    }
    return input;
}

PdfFontFamilies families()
{
    static const PdfFontFamilies registered = [] {
        const auto bytes = PdfFontBytes::read();
        const auto f = registerPdfFonts(*bytes);
        return *f;
    }();
    return registered;
}

// Writes `input` through `render` in the app's document job, waiting as the
// app's UI thread waits; none, with the benchmark failed, when the document
// was not written or was written on the calling thread (a future asked for
// its result before its job started runs the job on the asking thread).
template <typename Input>
std::optional<RenderedPdf> writtenOffThisThread(
    benchmark::State &state, Input input, std::expected<RenderedPdf, QString> (*render)(const Input &))
{
    std::optional<RenderedPdf> rendered;
    QThread *ranOn = nullptr;
    std::function<PdfJobResult(Input)> job
        = [&rendered, &ranOn, render](const Input &ownCopy) -> PdfJobResult {
        ranOn = QThread::currentThread();
        auto written = render(ownCopy);
        if (!written)
            return std::unexpected(written.error());
        rendered = std::move(*written);
        return QString();
    };
    const PdfJobResult result = QCoro::waitFor(runPdfJob(std::move(job), std::move(input), "benchmark"));
    if (!result || !rendered) {
        state.SkipWithError("the document was not written");
        return std::nullopt;
    }
    if (ranOn == QThread::currentThread()) {
        state.SkipWithError("the document job ran on the calling thread");
        return std::nullopt;
    }
    return rendered;
}

void BM_InvoiceDocumentOffUiThread(benchmark::State &state)
{
    const InvoicePdfInput input = largeInvoice(families());
    int pages = 0;
    for (auto _ : state) {
        const auto rendered = writtenOffThisThread(state, input, &renderInvoicePdfBytes);
        if (!rendered)
            return;
        pages = rendered->pages;
        benchmark::DoNotOptimize(rendered->bytes.data());
    }
    state.counters["pages"] = pages;
}

// Newest first, as the party page lists them.
BookTransactionList partyEntries()
{
    BookTransactionList entries;
    const QDateTime start(QDate(2023, 3, 21), QTime(9, 0));
    for (int i = entryCount - 1; i >= 0; --i) {
        auto entry = std::make_shared<BookTransaction>();
        entry->cost = 10'000 + 37LL * i;
        entry->ioType = i % 3 ? BookTransActionType::outcome : BookTransActionType::income;
        entry->date = start.addSecs(qint64(i) * 3 * 3600);
        entry->description = QStringLiteral("بابت خرید شماره %1").arg(i + 1);
        entries.append(entry);
    }
    return entries;
}

void BM_StatementDocumentOffUiThread(benchmark::State &state)
{
    const BookTransactionList entries = partyEntries();
    PartyReportPdfInput input;
    input.partyName = QStringLiteral("پیمان رضایی");
    input.cardNumber = QStringLiteral("6037991122334455");
    input.madeAt = QDateTime(QDate(2024, 4, 1), QTime(12, 0));
    input.look = PdfLook { families().regular, families().bold, QImage(),
        QUrl(QStringLiteral("https://example.com/")), PartyReportPdfTexts::madeBy };
    int pages = 0;
    for (auto _ : state) {
        input.rows = partyReportRows(entries);
        const auto rendered = writtenOffThisThread(state, input, &renderPartyReportPdfBytes);
        if (!rendered)
            return;
        pages = rendered->pages;
        benchmark::DoNotOptimize(rendered->bytes.data());
    }
    state.counters["pages"] = pages;
}

void BM_SameTextsWithQPainterAlone(benchmark::State &state)
{
    const InvoicePdfInput input = largeInvoice(families());
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12), QPageLayout::Point));
        QPainter painter(&writer);
        painter.setLayoutDirection(Qt::RightToLeft);
        QFont font(input.boldFamily);
        font.setWeight(QFont::Bold);
        font.setPointSizeF(14);
        painter.setFont(font);
        const qreal rowHeight = painter.fontMetrics().height() + 80;
        qreal y = 0;
        for (const InvoiceLine &line : input.lines) {
            if (y + rowHeight > writer.height()) {
                writer.newPage();
                y = 0;
            }
            const QString row = line.commodity.name + QLatin1Char(' ') + QString::number(line.quantity)
                + QLatin1Char(' ') + line.commodity.unit + QLatin1Char(' ')
                + QString::number(line.unitPriceRial) + QLatin1Char(' ') + QString::number(line.totalRial);
            painter.drawText(QRectF(0, y, writer.width(), rowHeight), Qt::AlignRight | Qt::AlignVCenter, row);
            y += rowHeight;
        }
        painter.end();
        benchmark::DoNotOptimize(buffer.data().data());
    }
}

} // namespace

// The job's time is wall time; its CPU time is the whole process's (see
// RatioReporter), the job's thread with the waiting one.
BENCHMARK(BM_SameTextsWithQPainterAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(RatioReporter::withMinimum);
BENCHMARK(BM_InvoiceDocumentOffUiThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(RatioReporter::withMinimum);
BENCHMARK(BM_StatementDocumentOffUiThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(RatioReporter::withMinimum);

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise, as the other benchmarks run: a
    // document needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runBenchmarksWithRatios(argc, argv, "BM_SameTextsWithQPainterAlone");
}
