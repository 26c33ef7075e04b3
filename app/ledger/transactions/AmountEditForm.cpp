#include "ledger/transactions/AmountEditForm.h"

#include "core/entries/EntryBalance.h"
#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "core/store/SignedInUser.h"
#include "core/ui/Clock.h"
#include "ledger/transactions/TransactionShareText.h"

AmountEditForm::AmountEditForm(QObject *parent)
    : AmountEditForm(SignedInUser::registered()->activeBookCurrencyKind(),
        SignedInUser::registered()->activeBookCurrency(), currentClock(), parent)
{
}

AmountEditForm::AmountEditForm(
    BookCurrency currency, QString currencyText, std::shared_ptr<Clock> clock, QObject *parent)
    // A typed point stays, so that an edited amount with a fraction reads as
    // invalid instead of as another number.
    : MoneyEntryForm(currency, clock->now(), { .maximumLength = 18, .keepsPoint = true }, parent)
    , m_currencyText(std::move(currencyText))
{
    connect(this, &EntryForm::partyChanged, this, &AmountEditForm::balanceChanged);
}

void AmountEditForm::choosePhoto(const QString &file)
{
    // The field shows the stored photo until one is picked; once the shown
    // photo is removed the entry keeps none.
    m_photoRemoved = m_photoRemoved || file.isEmpty();
    if (m_photo == file)
        return;
    m_photo = file;
    Q_EMIT photoChanged();
}

void AmountEditForm::setTransaction(const BookTransaction &transaction)
{
    m_transaction = transaction;
    m_direction = transaction.ioType;
    m_startText = formatBookAmount(m_currency, transaction.cost);
    m_amountText = m_startText;
    m_bankId = transaction.bank.value_or(QString());
    m_description = transaction.description.value_or(QString());
    m_photoRemoved = false;
    // An entry without a readable date shows none and sends none, so that
    // the service keeps the date it holds; a picked date or time sets one.
    if (const QDateTime date = transaction.date.value_or(QDateTime()); date != m_date) {
        m_date = date;
        Q_EMIT dateChanged();
    }
    Q_EMIT transactionChanged();
    Q_EMIT partyChanged();
    Q_EMIT amountTextChanged();
    Q_EMIT bankChanged();
    Q_EMIT descriptionChanged();
}

QString AmountEditForm::title() const
{
    return QStringLiteral("ویرایش ") + transferTitle(m_direction, isolatedUserText(m_party.name));
}

QString AmountEditForm::balanceText() const
{
    return balanceBeforeText(balanceBeforeEntry(m_party, m_transaction), m_currency, m_currencyText);
}

QColor AmountEditForm::balanceColor() const
{
    return balanceBeforeColor(balanceBeforeEntry(m_party, m_transaction));
}

QString AmountEditForm::dateText() const
{
    return m_date.isValid() ? formatJalaliLongDate(m_date) : QString();
}

QString AmountEditForm::timeText() const
{
    return m_date.isValid() ? formatTime(m_date) : QString();
}

EditedEntry AmountEditForm::editedEntry() const
{
    EditedEntry entry;
    entry.transactionId = m_transaction.id;
    // A Toman text drops the stored cost's last Rial digit: left as shown,
    // the stored Rial goes back.
    const bool unchanged = m_amountText == m_startText;
    entry.amountText = unchanged ? QString::number(m_transaction.cost) : m_amountText;
    entry.amountInRial = unchanged;
    // The entry's own party: the page's copy may be a placeholder.
    entry.partyId = m_transaction.accountParty;
    entry.direction = m_transaction.ioType;
    // A bank can be chosen, not removed: an empty one sends none.
    if (!m_bankId.isEmpty())
        entry.bankId = m_bankId;
    entry.description = m_description;
    if (m_date.isValid())
        entry.date = m_date;
    if (!m_photo.isEmpty())
        entry.imageFile = m_photo;
    else
        entry.removeImage = m_photoRemoved && m_transaction.imageId.has_value();
    return entry;
}

void AmountEditForm::record(EntryRecorder &recorder, EntryOutcome outcome) const
{
    recorder.editEntry(editedEntry(), std::move(outcome));
}

void AmountEditForm::entryStored(const BookTransaction &entry)
{
    Q_EMIT edited(entry);
}
