/*
 * Keeps the invoice lines in a list whose index is the row number and builds the texts of a row on
 * each data call, so no derived text is stored. Append and remove wrap the list change in the
 * begin and end calls that views rely on, then emit countChanged, because the count property reads
 * rowCount.
 */
#include "goods/invoice/InvoiceLineListModel.h"

#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "goods/invoice/CommodityPickerModel.h"

qint64 lineTotalIn(const InvoiceLine &line, BookCurrency currency)
{
    // Both totals are already in the line, so nothing is converted: 5000 Toman is read as 50000 in
    // a Rial book.
    return currency == BookCurrency::rial ? line.totalRial : line.total;
}

InvoiceLineListModel::InvoiceLineListModel(BookCurrency currency, QObject *parent)
    : QAbstractListModel(parent)
    , m_currency(currency)
{
}

int InvoiceLineListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant InvoiceLineListModel::data(const QModelIndex &index, int role) const
{
    // Also refuses a row outside the list, which at() below must not be given.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InvoiceLine &line = m_lines.at(index.row());
    switch (role) {
    case LineRole:
        return QVariant::fromValue(line);
    case LineIdRole:
        return line.lineId;
    case NameRole:
        return line.commodity.name;
    case QuantityTextRole:
        return QLatin1Char('(') + quantityWithUnit(formatGroupedNumber(line.quantity), line.commodity.unit)
            + QLatin1Char(')');
    case TotalTextRole:
        return formatAmount(lineTotalIn(line, m_currency)) + QLatin1Char(' ') + toWire(m_currency);
    case ImageSourceRole:
        return commodityImageSource(line.commodity);
    default:
        return {};
    }
}

QHash<int, QByteArray> InvoiceLineListModel::roleNames() const
{
    return { { LineRole, "line" }, { LineIdRole, "lineId" }, { NameRole, "name" },
        { QuantityTextRole, "quantityText" }, { TotalTextRole, "totalText" },
        { ImageSourceRole, "imageSource" } };
}

void InvoiceLineListModel::append(const InvoiceLine &line)
{
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
    Q_EMIT countChanged();
}

bool InvoiceLineListModel::remove(const InvoiceLine &line)
{
    for (int row = 0; row < m_lines.size(); ++row) {
        // Compares lineId, so of two lines with equal commodity and numbers only the requested one
        // goes.
        if (!m_lines.at(row).isSameLine(line))
            continue;
        beginRemoveRows({}, row, row);
        m_lines.removeAt(row);
        endRemoveRows();
        Q_EMIT countChanged();
        return true;
    }
    return false;
}
