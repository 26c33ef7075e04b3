#include "ledger/transactions/MoneyEntryForm.h"

#include "core/format/DigitsField.h"

MoneyEntryForm::MoneyEntryForm(BookCurrency currency, const QDateTime &now, QObject *parent)
    : EntryForm(now, parent)
    , m_currency(currency)
{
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
    if (typeIntoDigitsField(m_amountText, typed, cursor))
        Q_EMIT amountTextChanged();
    return cursor;
}
