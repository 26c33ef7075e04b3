#pragma once

#include "core/records/Commodity.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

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

// The wire form inside an entry's "commodities" field; the price is Toman
// whatever the book's currency.
QJsonObject invoiceLineToJson(const InvoiceLine &line);
