#pragma once

#include "core/entries/InvoiceLine.h"
#include "core/records/Enums.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The lines of an invoice being written, in the order they were accepted,
// with the texts a line row shows in the book's currency.
class InvoiceLineListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each invoice form holds its own lines")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        LineRole = Qt::UserRole + 1,
        LineIdRole,
        NameRole,
        QuantityTextRole,
        TotalTextRole,
        ImageSourceRole,
    };

    explicit InvoiceLineListModel(BookCurrency currency, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<InvoiceLine> &lines() const { return m_lines; }
    void append(const InvoiceLine &line);
    // The very line (by identity); false when it is not on the invoice.
    bool remove(const InvoiceLine &line);

Q_SIGNALS:
    void countChanged();

private:
    BookCurrency m_currency;
    QList<InvoiceLine> m_lines;
};

// A line's total in the book's currency: Rial in a Rial book, else Toman.
qint64 lineTotalIn(const InvoiceLine &line, BookCurrency currency);
