#pragma once

#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"
#include "goods/documents/PdfPageLayout.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <expected>
#include <optional>

// What a party statement prints of one entry: a copy, so the background job
// never reads a record the store may change meanwhile.
struct PartyReportRow {
    qint64 costToman = 0; // the Rial cost cut to whole Toman
    BookTransActionType ioType = BookTransActionType::outcome;
    QString description;
    std::optional<QDateTime> date;
    bool hasCommodities = false;
};

// Everything the background job needs to write one statement.
struct PartyReportPdfInput {
    QString partyName;
    QString cardNumber; // empty when none is stored
    QString cardHolder;
    QList<PartyReportRow> rows; // oldest first
    QDateTime madeAt; // the report date
    QString targetPath;
    PdfLook look;
};

namespace PartyReportPdfTexts {
inline const QString balanceColumn = QStringLiteral("مانده(تومان)");
inline const QString creditColumn = QStringLiteral("طلب(تومان)");
inline const QString debitColumn = QStringLiteral("بدهی(تومان)");
inline const QString descriptionColumn = QStringLiteral("توضیحات");
inline const QString dateColumn = QStringLiteral("تاریخ");
inline const QString invoiceMark = QStringLiteral("(فاکتور)");
inline const QString finalBalance = QStringLiteral("مانده نهایی :");
inline const QString toman = QStringLiteral(" تومان");
inline const QString debtor = QStringLiteral(" بدهکار است.");
inline const QString creditor = QStringLiteral(" طلبکار است.");
inline const QString settledLead = QStringLiteral("حساب با ");
inline const QString settledTail = QStringLiteral(" تسویه است.");
inline const QString cardNumber = QStringLiteral("شماره کارت جهت پرداخت : ");
inline const QString madeBy = QStringLiteral("این سند توسط برنامه(نیلار) ایجاد شده است");
// Too many entries for one document: nothing is written.
inline const QString tooManyPages
    = QStringLiteral("گزارش بیش از ۱۰۰ صفحه می‌شود و ساخته نشد");
} // namespace PartyReportPdfTexts

// The statement's rows from the caller's entries: ordered by date, oldest
// first, whatever order the caller's list had (entries of the same moment in
// the reverse of the caller's order, as a newest-first list reads back).
[[nodiscard]] QList<PartyReportRow> partyReportRows(const BookTransactionList &entries);

// The statement's figures, in Toman, added from the rows as printed: each
// entry is cut to whole Toman first, so the totals are the sums of the
// printed rows.
struct PartyReportFigures {
    QList<qint64> balances; // running, per row
    qint64 debitSum = 0; // outcome entries
    qint64 creditSum = 0; // income entries
    qint64 finalBalance = 0; // the difference, without sign
    QString statusSentence;
    bool showsCard = false; // the party owes the user and a card is stored
};
[[nodiscard]] PartyReportFigures partyReportFigures(const PartyReportPdfInput &input);

// The text of one table cell by column from the left: 0 running balance, 1
// credit, 2 debit, 3 description, 4 date.
[[nodiscard]] QString partyReportCell(int column, const PartyReportRow &row, qint64 balanceToman);

// The job itself: lays out and writes the statement, or says why not. A
// statement over the page limit leaves no file at the target path.
[[nodiscard]] std::expected<QString, QString> renderPartyReportPdf(PartyReportPdfInput input);
[[nodiscard]] std::expected<RenderedPdf, QString> renderPartyReportPdfBytes(const PartyReportPdfInput &input);
