#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <expected>
#include <optional>

// How a written document leaves the app: the save dialog for a PDF, the share
// sheet for a plain-text receipt. A failure is shown to the user as an error
// message by these calls themselves, so no caller can leave it unsaid; a
// cancelled dialog is no failure and shows nothing.

// The path the user saved to, none when they cancelled, or the message shown.
using DocumentSaveResult = std::expected<std::optional<QString>, QString>;

namespace DocumentTexts {
inline const QString invoiceName = QStringLiteral("فاکتور");
inline const QString saveFailed = QStringLiteral("ذخیره فایل انجام نشد");
inline const QString shareFailed = QStringLiteral("اشتراک گذاری انجام نشد");
} // namespace DocumentTexts

// A name the save dialog can offer for a name made from a party's name: no
// folder separators, control characters or hidden direction marks, no
// leading dot, not longer than a file system takes; `fallback` (the entry's
// id) when nothing visible is left. ".pdf" is added by the save call.
[[nodiscard]] QString safeDocumentFileName(const QString &name, const QString &fallback);

QCoro::Task<DocumentSaveResult> saveInvoicePdfAs(QString writtenFile, QString suggestedName);
// Named "فاکتور " and the party's name (the party page).
QCoro::Task<DocumentSaveResult> saveInvoicePdfForParty(QString partyName, QString writtenFile);
// Named "فاکتور" (the amounts list).
QCoro::Task<DocumentSaveResult> saveInvoicePdfFile(QString writtenFile);

// Hands the text to the share sheet (on the desktop: the clipboard) and
// shows what became of it. True when it was handed over.
bool shareTransactionText(const QString &text);

// The same calls for screens.
class DocumentActions : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void saveInvoicePdfAs(const QString &writtenFile, const QString &suggestedName);
    Q_INVOKABLE void saveInvoicePdfForParty(const QString &partyName, const QString &writtenFile);
    Q_INVOKABLE void saveInvoicePdfFile(const QString &writtenFile);
    Q_INVOKABLE bool shareTransactionText(const QString &text);

Q_SIGNALS:
    // A save call ended: saved, cancelled or failed (the failure was shown).
    void saveFinished(bool saved);

private:
    QCoro::Task<> finishSave(QCoro::Task<DocumentSaveResult> saving);
};
