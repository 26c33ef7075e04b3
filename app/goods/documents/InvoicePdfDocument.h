#pragma once

#include "core/entries/InvoiceLine.h"
#include "core/records/AccountParty.h"
#include "core/records/Enums.h"
#include "goods/documents/InvoicePdfBuilder.h"
#include "goods/documents/PdfPageLayout.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <expected>
#include <optional>

// Everything the background job needs to write one invoice document, and
// nothing that refers back to the UI thread: preferences already read,
// fonts already registered, the logo already decoded, the target path
// already resolved.
struct InvoicePdfInput {
    AccountParty party;
    QList<InvoiceLine> lines;
    bool includeBalance = false;
    std::optional<QString> note;
    bool balanceAsStored = false;
    BookTransActionType type = BookTransActionType::outcome;
    QString dateText;
    QString targetPath; // <documents>/<entry id>.pdf
    QString regularFamily; // drawn at medium weight
    QString boldFamily; // drawn at bold weight
    QImage logo;
    QString sellerName;
    QString buyerName;
    QString phone; // Persian digits
    QString cardNumber;
    QString cardHolder;
    QUrl siteAddress;
    std::optional<qint64> balance; // set by the job only
};

// The user's own values an invoice prints, read from the preferences.
struct InvoiceOwner {
    QString userName;
    QString phoneNumber;
    QString cardNumber;
    QString cardHolder;
};

namespace InvoicePdfTexts {
inline const QString seller = QStringLiteral(" فروشنده:");
inline const QString buyer = QStringLiteral(" خریدار:");
inline const QString date = QStringLiteral(" تاریخ:");
inline const QString description = QStringLiteral("شرح");
inline const QString quantity = QStringLiteral("مقدار");
inline const QString unitPrice = QStringLiteral("مبلغ واحد (ریال)");
inline const QString totalPrice = QStringLiteral("مبلغ کل (ریال)");
inline const QString rial = QStringLiteral(" ریال ");
inline const QString balanceLead = QStringLiteral("با احتساب این فاکتور مانده حساب شما مبلغ");
inline const QString balanceTail = QStringLiteral("ریال است");
inline const QString cardNumber = QStringLiteral("شماره کارت : ");
inline const QString cardHolder = PdfTexts::cardHolder;
inline const QString madeBy = QStringLiteral("این فاکتور توسط برنامه(نیلار) ایجاد شده است");
// Too many lines for one document: nothing is written.
inline const QString tooManyPages
    = QStringLiteral("فاکتور بیش از ۱۰۰ صفحه می‌شود و ساخته نشد");
inline constexpr int maxPages = PdfUnits::maxPages;
} // namespace InvoicePdfTexts

// The fold step of the invoice total.
[[nodiscard]] qint64 sumInvoiceLineRial(qint64 sum, const InvoiceLine &line);

// The balance sentence's amount: positive when the user owes the party after
// this invoice, negative when the party owes the user; the party's stored
// balance (no sign) when asked for; none without the sentence.
[[nodiscard]] std::optional<qint64> invoicePdfBalance(const AccountParty &party, BookTransActionType type,
    qint64 invoiceTotal, bool includeBalance, bool balanceAsStored);

// The job's input from a request: who sells and who buys by the invoice's
// direction, the card only when asked for.
[[nodiscard]] InvoicePdfInput makeInvoicePdfInput(
    const InvoicePdfRequest &request, const InvoiceOwner &owner);

// The job itself: lays out and writes the document, or says why not. A
// document over the page limit, or one that cannot be written whole, leaves
// no file at the target path.
[[nodiscard]] InvoicePdfResult renderInvoicePdf(InvoicePdfInput input);

[[nodiscard]] std::expected<RenderedPdf, QString> renderInvoicePdfBytes(const InvoicePdfInput &input);
