#pragma once

#include "core/records/BookTransaction.h"
#include "goods/invoice/InvoiceForm.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// A stored invoice while its lines, description, date or photo change: the
// new invoice's form filled from the entry, whose party and direction stay.
// The balance shown is the party's before this invoice and does not follow
// the lines. `submit()` sends the change once; the document of the changed
// invoice prints the party's balance with the changed total in it.
class InvoiceEditForm : public InvoiceForm {
    Q_OBJECT
    QML_ELEMENT
    // The entry as stored; setting it fills the form.
    Q_PROPERTY(BookTransaction transaction READ transaction WRITE setTransaction NOTIFY transactionChanged)

public:
    // The signed-in user's warehouse and active book, the registered clock.
    explicit InvoiceEditForm(QObject *parent = nullptr);
    InvoiceEditForm(QList<std::shared_ptr<Commodity>> warehouse, BookCurrency currency,
        std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    [[nodiscard]] BookTransaction transaction() const { return m_transaction; }
    void setTransaction(const BookTransaction &transaction);

    [[nodiscard]] QString title() const override;
    [[nodiscard]] QString balanceText() const override;
    [[nodiscard]] QColor balanceColor() const override;
    [[nodiscard]] QString shareNote() const override { return {}; }
    // An edited invoice's time sheet opens on the clock's time.
    [[nodiscard]] QDateTime timeSheetStart() const override;

    // The change as it goes to the controller.
    [[nodiscard]] EditedEntry editedEntry() const;

Q_SIGNALS:
    void transactionChanged();

protected:
    void record(EntryRecorder &recorder, EntryOutcome outcome) const override;
    [[nodiscard]] AccountParty documentParty() const override;
    [[nodiscard]] bool printsStoredBalance() const override { return true; }

private:
    [[nodiscard]] qint64 balanceBefore() const;

    std::shared_ptr<Clock> m_clock;
    QList<std::shared_ptr<Commodity>> m_warehouse;
    BookTransaction m_transaction;
    // The lines the entry was opened with: while they are all there is, the
    // stored Rial cost goes back as it was (a Toman total drops its last
    // Rial digit).
    QList<quint64> m_startLineIds;
};
