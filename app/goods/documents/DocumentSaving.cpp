#include "goods/documents/DocumentSaving.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/ui/TopMessageCenter.h"
#include "text/VisibleText.h"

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

// Characters that draw nothing themselves but can make a name show other
// than it is ("x\u202Egnp.pdf" reads as "xfdp.png") or show as nothing:
// every format character (direction marks, embeddings, overrides and
// isolates, invisible operators, the soft hyphen, tags and the like) but
// the two joiners, and the halves of a pair that lost the other. The
// joiners stay: the non-joiner is part of Persian spelling ("می‌خواهم"),
// and the joiner shapes the letters beside it; neither turns the letters
// around.
bool isHidden(char32_t c)
{
    if (QChar::isSurrogate(c))
        return true;
    return QChar::category(c) == QChar::Other_Format && c != 0x200C && c != 0x200D;
}

} // namespace

QString safeDocumentFileName(const QString &name, const QString &fallback)
{
    QString safe;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        if (isHidden(c))
            continue;
        const bool forbidden = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"'
            || c == '<' || c == '>' || c == '|' || QChar::category(c) == QChar::Other_Control;
        // Any other blank (a no-break space, a line or paragraph separator)
        // is a plain space: it may look like one, or like nothing.
        const bool separator = QChar::category(c) == QChar::Separator_Space
            || QChar::category(c) == QChar::Separator_Line
            || QChar::category(c) == QChar::Separator_Paragraph;
        if (forbidden)
            safe.append(QLatin1Char('_'));
        else if (separator)
            safe.append(QLatin1Char(' '));
        else
            safe.append(QString::fromUcs4(&c, 1));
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
    // A name of blanks, joiners, letters drawn empty or marks with nothing
    // to sit on shows as no name: the same rule as the service's for names.
    return VisibleText::showsSomething(safe) ? safe : fallback;
}

QCoro::Task<DocumentSaveResult> saveInvoicePdfAs(QString writtenFile, QString suggestedName)
{
    const QFileInfo written(writtenFile);
    if (!written.isFile() || !written.isReadable())
        co_return failed(DocumentTexts::saveFailed, QStringLiteral("cannot read ") + writtenFile);
    const auto saver = platformPlugin<FileSaver>();
    if (!saver)
        co_return failed(DocumentTexts::saveFailed, QStringLiteral("no file saver"));
    // The written file is named by the entry's id.
    const QString name
        = safeDocumentFileName(suggestedName, written.completeBaseName()) + QStringLiteral(".pdf");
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

void DocumentActions::saveInvoicePdfAs(const QString &writtenFile, const QString &suggestedName)
{
    finishSave(::saveInvoicePdfAs(writtenFile, suggestedName));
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
