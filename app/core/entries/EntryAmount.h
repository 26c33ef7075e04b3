#pragma once

#include <QString>
#include <expected>

namespace EntryAmountTexts {
inline const QString missing = QStringLiteral("مبلغ را وارد کنید");
inline const QString invalid = QStringLiteral("مبلغ معتبر نیست");
} // namespace EntryAmountTexts

// The amount typed in an entry form, as a positive whole number, or the
// message that rejects it. "," separators go, Persian and Arabic-Indic digits
// become ASCII, surrounding blanks are ignored; anything else (letters, a
// decimal point, inner blanks) is not an amount. An empty text asks for an
// amount only when the entry has no invoice lines; an invoice's amount must
// still be a number. Zero and negative amounts are refused: an entry's
// direction, not its sign, says which way the money went.
std::expected<qint64, QString> parseEntryAmount(const QString &amountText, bool hasInvoiceLines);
