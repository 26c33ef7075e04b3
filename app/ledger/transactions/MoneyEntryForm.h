#pragma once

#include "core/entries/EntryForm.h"
#include "core/format/DigitsField.h"
#include "core/records/Enums.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// What the new-amount and the amount-edit forms share: the amount field in
// the book's currency and the chosen bank.
class MoneyEntryForm : public EntryForm {
    Q_OBJECT
    QML_ANONYMOUS
    // Persian digits grouped by thousands, as the amount field shows them.
    Q_PROPERTY(QString amountText READ amountText NOTIFY amountTextChanged)
    // Empty: none is sent.
    Q_PROPERTY(QString bankId READ bankId WRITE setBankId NOTIFY bankChanged)
    // The most characters the amount field shows, separators included.
    Q_PROPERTY(int amountLength READ amountLength WRITE setAmountLength NOTIFY amountLengthChanged)

public:
    [[nodiscard]] QString amountText() const { return m_amountText; }
    [[nodiscard]] QString bankId() const { return m_bankId; }
    void setBankId(const QString &bankId);
    [[nodiscard]] int amountLength() const { return m_amountRule.maximumLength; }
    void setAmountLength(int length);

    // One change of the amount field, typed or pasted, under the field's
    // rule (the field follows `amountText`); returns where the field's
    // cursor goes.
    Q_INVOKABLE int typeAmount(const QString &typed, int cursor);

Q_SIGNALS:
    void amountTextChanged();
    void amountLengthChanged();
    void bankChanged();

protected:
    MoneyEntryForm(BookCurrency currency, const QDateTime &now, NumberFieldRule amountRule, QObject *parent);

    BookCurrency m_currency;
    NumberFieldRule m_amountRule;
    QString m_amountText;
    QString m_bankId;
};
