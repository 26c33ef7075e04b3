#pragma once

#include "core/network/ApiError.h"
#include "goods/documents/PdfPageLayout.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QDebug>
#include <QString>
#include <QtConcurrent>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

struct PdfFontBytes;

// A document's written file, or the message to show.
using PdfJobResult = std::expected<QString, QString>;

// The look of a document read on the UI thread: the fonts registered, the
// logo decoded. None (and why, on the console, under `caller`) when the fonts
// are missing or unusable.
[[nodiscard]] std::optional<PdfLook> preparePdfLook(const std::shared_ptr<const PdfFontBytes> &fonts,
    const QUrl &siteAddress, const QString &madeBy, const char *caller);

// Runs a document job off the UI thread on its own copy of the input. Any
// failure, a crash of the job included, comes back as the unknown-error
// message, so the caller's busy state always ends.
template <typename Input>
QCoro::Task<PdfJobResult> runPdfJob(std::function<PdfJobResult(Input)> job, Input input, const char *caller)
{
    // Qt 6 draws text from any thread (QFontDatabase's old threaded-rendering
    // check always answered yes and is gone), so the whole job runs off the
    // UI thread. It shares no font object with the UI: it draws with families
    // of its own (registered at start, from bytes no screen uses) and never
    // with the application's default font, whose engines would then pass
    // between the two threads' caches.
    try {
        co_return co_await QtConcurrent::run(std::move(job), std::move(input));
    } catch (const std::exception &error) {
        // A foreign exception reaches here as QUnhandledException.
        qWarning() << caller << ": the document job failed:" << error.what();
    } catch (...) {
        qWarning() << caller << ": the document job failed";
    }
    co_return std::unexpected(ApiTexts::unknownError);
}
