/*
 * Builds invoice lines with their Rial copies and a process-wide unique id, and writes them as
 * JSON.
 */
#include "core/entries/InvoiceLine.h"

#include <atomic>

namespace {
// Starts at 1 because 0 marks a default-made line.
std::atomic<quint64> g_nextLineId { 1 };
} // namespace

InvoiceLine InvoiceLine::make(Commodity commodity, double quantity, qint64 unitPrice, qint64 total)
{
    InvoiceLine line;
    line.commodity = std::move(commodity);
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    // A unit price of 2500 Toman is stored as 25000 Rial.
    line.unitPriceRial = unitPrice * 10;
    line.total = total;
    line.totalRial = total * 10;
    // Relaxed order is enough: ids need only be distinct.
    line.lineId = g_nextLineId.fetch_add(1, std::memory_order_relaxed);
    return line;
}

QJsonObject invoiceLineToJson(const InvoiceLine &line)
{
    return QJsonObject {
        { QStringLiteral("id"), line.commodity.id },
        { QStringLiteral("amount"), line.quantity },
        { QStringLiteral("price"), line.unitPrice },
    };
}
