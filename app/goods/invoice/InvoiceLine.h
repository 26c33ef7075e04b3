#pragma once

#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "core/records/WarehouseIO.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <expected>
#include <memory>

class PreferencesStore;

// One commodity line of an invoice being written or edited. Amounts are whole
// Toman with their Rial copies (always ten times the Toman value). Lines have
// no value equality: two lines with the same commodity and numbers are still
// two lines, told apart by `lineId`, which each line gets when it is made and
// keeps through copies.
struct InvoiceLine {
    Q_GADGET
    QML_VALUE_TYPE(invoiceLine)
    Q_PROPERTY(Commodity commodity READ commodityValue)
    Q_PROPERTY(double quantity MEMBER quantity)
    Q_PROPERTY(qint64 unitPrice MEMBER unitPrice)
    Q_PROPERTY(qint64 unitPriceRial MEMBER unitPriceRial)
    Q_PROPERTY(qint64 total MEMBER total)
    Q_PROPERTY(qint64 totalRial MEMBER totalRial)
    Q_PROPERTY(quint64 lineId MEMBER lineId)

public:
    Commodity commodity;
    double quantity = 0; // a whole number stays whole
    qint64 unitPrice = 0; // Toman
    qint64 unitPriceRial = 0;
    qint64 total = 0; // Toman
    qint64 totalRial = 0;
    quint64 lineId = 0; // 0 only for a default-made line

    // A new line with a fresh identity; the Rial copies follow the Toman values.
    static InvoiceLine make(Commodity commodity, double quantity, qint64 unitPrice, qint64 total);

    [[nodiscard]] Commodity commodityValue() const { return commodity; }
    [[nodiscard]] bool isSameLine(const InvoiceLine &other) const { return lineId == other.lineId; }
};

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

// The wire form inside an entry's "commodities" field; the price is Toman
// whatever the book's currency.
QJsonObject invoiceLineToJson(const InvoiceLine &line);

// A stored entry's commodity line as an invoice line, for sharing from a
// list: a commodity no longer in the warehouse becomes a placeholder named
// "کالا" with the stored unit.
InvoiceLine warehouseIOToInvoiceLine(
    const WarehouseIO &line, const QList<std::shared_ptr<Commodity>> &commodities);

// The same for the invoice edit screen: the placeholder keeps the stored
// commodity id and has no sale price, so the picker never offers it again.
InvoiceLine warehouseIOToEditedInvoiceLine(
    const WarehouseIO &line, const QList<std::shared_ptr<Commodity>> &commodities);
