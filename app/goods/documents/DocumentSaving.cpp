#include "goods/documents/DocumentSaving.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/ui/TopMessageCenter.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>

namespace {

// Most file systems take 255 bytes per name: 80 characters of Persian text
// (two bytes each in UTF-8) leave room for the extension.
constexpr int maxNameLength = 80;

DocumentSaveResult failed(const QString &message, const QString &why)
{
    qWarning() << "saving a document failed:" << why;
    showTopMessage(message, MySnackbarType::error);
    return std::unexpected(message);
}

} // namespace

QString safeDocumentFileName(const QString &name)
{
    QString safe;
    for (const QChar c : name) {
        const bool forbidden = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"')
            || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|')
            || c.category() == QChar::Other_Control;
        safe.append(forbidden ? QLatin1Char('_') : c);
    }
    safe = safe.trimmed();
    // A leading dot hides the file, and ".." names the folder above.
    for (qsizetype i = 0; i < safe.size() && safe[i] == QLatin1Char('.'); ++i)
        safe[i] = QLatin1Char('_');
    if (safe.size() > maxNameLength) {
        qsizetype end = maxNameLength;
        if (safe[end - 1].isHighSurrogate())
            --end;
        safe = safe.left(end).trimmed();
    }
    return safe.isEmpty() ? DocumentTexts::invoiceName : safe;
}

QCoro::Task<DocumentSaveResult> saveInvoicePdfAs(QString writtenFile, QString suggestedName)
{
    const QFileInfo written(writtenFile);
    if (!written.isFile() || !written.isReadable())
        co_return failed(DocumentTexts::saveFailed, QStringLiteral("cannot read ") + writtenFile);
    const auto saver = platformPlugin<FileSaver>();
    if (!saver)
        co_return failed(DocumentTexts::saveFailed, QStringLiteral("no file saver"));
    const QString name = safeDocumentFileName(suggestedName) + QStringLiteral(".pdf");
    const FileSaver::Outcome outcome = co_await (*saver)->saveAs(std::move(writtenFile), name);
    if (!outcome)
        co_return failed(DocumentTexts::saveFailed, outcome.error());
    co_return *outcome;
}

QCoro::Task<DocumentSaveResult> saveInvoicePdfForParty(QString partyName, QString writtenFile)
{
    return saveInvoicePdfAs(
        std::move(writtenFile), DocumentTexts::invoiceName + QLatin1Char(' ') + partyName);
}

QCoro::Task<DocumentSaveResult> saveInvoicePdfFile(QString writtenFile)
{
    return saveInvoicePdfAs(std::move(writtenFile), DocumentTexts::invoiceName);
}

bool shareTransactionText(const QString &text)
{
    const auto sheet = platformPlugin<ShareSheet>();
    if (!sheet) {
        failed(DocumentTexts::shareFailed, QStringLiteral("no share sheet"));
        return false;
    }
    const ShareSheet::Outcome outcome = (*sheet)->shareText(text);
    if (!outcome) {
        failed(DocumentTexts::shareFailed, outcome.error());
        return false;
    }
    // On the desktop the text went to the clipboard: say so.
    if (!outcome->isEmpty())
        showTopMessage(*outcome, MySnackbarType::info);
    return true;
}

void DocumentActions::saveInvoicePdfForParty(const QString &partyName, const QString &writtenFile)
{
    finishSave(::saveInvoicePdfForParty(partyName, writtenFile));
}

void DocumentActions::saveInvoicePdfFile(const QString &writtenFile)
{
    finishSave(::saveInvoicePdfFile(writtenFile));
}

bool DocumentActions::shareTransactionText(const QString &text)
{
    return ::shareTransactionText(text);
}

QCoro::Task<> DocumentActions::finishSave(QCoro::Task<DocumentSaveResult> saving)
{
    const QPointer<DocumentActions> self(this);
    const DocumentSaveResult result = co_await std::move(saving);
    if (self)
        Q_EMIT self->saveFinished(result.has_value() && result->has_value());
}
