/*
 * Keeps the amount text, its length limit and the bank of a money form; a setter given the value
 * already held stays silent.
 */
#include "ledger/transactions/MoneyEntryForm.h"

#include "core/format/DigitsField.h"

MoneyEntryForm::MoneyEntryForm(
    BookCurrency currency, const QDateTime &now, NumberFieldRule amountRule, QObject *parent)
    : EntryForm(now, parent)
    , m_currency(currency)
    , m_amountRule(amountRule)
{
}

void MoneyEntryForm::setAmountLength(int length)
{
    if (m_amountRule.maximumLength == length)
        return;
    // Text already in the field stays; the new limit counts from the next change.
    m_amountRule.maximumLength = length;
    Q_EMIT amountLengthChanged();
}

void MoneyEntryForm::setBankId(const QString &bankId)
{
    if (m_bankId == bankId)
        return;
    m_bankId = bankId;
    Q_EMIT bankChanged();
}

int MoneyEntryForm::typeAmount(const QString &typed, int cursor)
{
    if (typeIntoNumberField(m_amountText, typed, cursor, m_amountRule))
        Q_EMIT amountTextChanged();
    return cursor;
}
