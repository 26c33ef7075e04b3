#pragma once

#include "core/records/BookTransaction.h"
#include "core/records/Enums.h"
#include "ledger/transactions/MoneyEntryForm.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Clock;

// A stored money entry (one without commodity lines) while its amount,
// bank, description, date or photo are changed. The party and direction
// are the entry's and stay. `submit()` sends the edit through the opener's
// controller, even when nothing changed; `edited` tells the stored entry.
class AmountEditForm : public MoneyEntryForm {
    Q_OBJECT
    QML_ELEMENT
    // The entry as stored; setting it fills the form.
    Q_PROPERTY(BookTransaction transaction READ transaction WRITE setTransaction NOTIFY transactionChanged)
    Q_PROPERTY(QString title READ title NOTIFY partyChanged)
    // The party's balance before this entry, as the line under the amount.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)
    Q_PROPERTY(QColor balanceColor READ balanceColor NOTIFY balanceChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY dateChanged)

public:
    // The active book's currency and the registered clock.
    explicit AmountEditForm(QObject *parent = nullptr);
    AmountEditForm(
        BookCurrency currency, QString currencyText, std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    [[nodiscard]] BookTransaction transaction() const { return m_transaction; }
    void setTransaction(const BookTransaction &transaction);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString balanceText() const;
    [[nodiscard]] QColor balanceColor() const;
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] QString timeText() const;

    // A newly picked photo, or empty when the photo shown was removed.
    Q_INVOKABLE void choosePhoto(const QString &file);

    // The edit as it goes to the controller.
    [[nodiscard]] EditedEntry editedEntry() const;

Q_SIGNALS:
    void transactionChanged();
    void balanceChanged();
    void edited(const BookTransaction &entry);

protected:
    void record(EntryRecorder &recorder, EntryOutcome outcome) const override;
    void entryStored(const BookTransaction &entry) override;

private:
    QString m_currencyText;
    BookTransaction m_transaction;
    // The amount as the form first showed it: unchanged, the stored Rial
    // cost goes back as it was.
    QString m_startText;
    bool m_photoRemoved = false;
};
