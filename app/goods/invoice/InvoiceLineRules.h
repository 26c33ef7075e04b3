#pragma once

#include "core/entries/InvoiceLine.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "core/records/WarehouseIO.h"

#include <QList>
#include <QString>
#include <expected>
#include <memory>

class PreferencesStore;

namespace InvoiceLineTexts {
inline const QString quantityMissing = QStringLiteral("مقدار را وارد کنید");
inline const QString quantityInvalid = QStringLiteral("مقدار معتبری وارد کنید");
inline const QString priceMissing = QStringLiteral("قیمت را وارد کنید");
inline const QString priceInvalid = QStringLiteral("قیمت معتبری وارد کنید");
inline const QString lineInvalid = QStringLiteral("مقدار و قیمت معتبری وارد کنید");
inline const QString placeholderName = QStringLiteral("کالا");
inline const QString removedCommodityName = QStringLiteral("کالا از انبار حذف شده");
} // namespace InvoiceLineTexts

// The line typed in the quantity and price dialog, or the message that
// rejects it. In a Rial book the typed price is Rial and the line keeps its
// Toman part; a negative quantity or price is never accepted.
std::expected<InvoiceLine, QString> validateInvoiceLine(
    const QString &quantityText, const QString &priceText, const Commodity &commodity, BookCurrency currency);

// Whether a bank card number is stored, so an invoice may print it.
bool checkCardNumber(const PreferencesStore &preferences);

// Takes the very line (by identity) out of `lines`; false when it was not there.
bool removeInvoiceLine(QList<InvoiceLine> &lines, const InvoiceLine &line);

// A stored entry's commodity line as an invoice line, for sharing from a
// list: a commodity no longer in the warehouse becomes a placeholder named
// "کالا" with the stored unit.
InvoiceLine warehouseIOToInvoiceLine(
    const WarehouseIO &line, const QList<std::shared_ptr<Commodity>> &commodities);

// The same for the invoice edit screen: the placeholder keeps the stored
// commodity id and the name every screen gives a deleted commodity; its
// flag keeps the picker from offering it again.
InvoiceLine warehouseIOToEditedInvoiceLine(
    const WarehouseIO &line, const QList<std::shared_ptr<Commodity>> &commodities);
