/*
 * Gathers a new money entry from prefilled and typed values and packs it for the recorder when
 * `entry()` is called. A prefilled value replaces what the field held and sets its unit or typing
 * limit before the change is signalled. Optional values left empty are packed as absent, not as
 * empty strings.
 */
#include "ledger/transactions/AmountForm.h"

#include "core/format/UserText.h"
#include "core/store/SignedInUser.h"
#include "core/ui/Clock.h"
#include "ledger/transactions/AmountField.h"
#include "ledger/transactions/TransactionShareText.h"

#include <algorithm>

namespace {

std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

AmountForm::AmountForm(QObject *parent)
    : AmountForm(SignedInUser::registered()->activeBookCurrencyKind(), currentClock(), parent)
{
}

AmountForm::AmountForm(BookCurrency currency, std::shared_ptr<Clock> clock, QObject *parent)
    // A typed point goes: a new amount is whole.
    : MoneyEntryForm(currency, clock->now(), { .maximumLength = 18, .keepsPoint = false }, parent)
{
}

QString AmountForm::title() const
{
    return transferTitle(m_direction, isolatedUserText(m_party.name));
}

void AmountForm::setPrefilledAmount(const QVariant &rial)
{
    m_prefilledAmount = rial;
    // Text and unit come from one result and must be stored together, or a Rial text could be sent
    // as Toman.
    const AmountFieldStart start = amountFieldStart(rial, m_currency);
    m_amountText = start.text;
    m_amountInRial = start.inRial;
    Q_EMIT amountTextChanged();
}

void AmountForm::setPrefilledDescription(const QString &text)
{
    m_description = text.left(storedDescriptionLength);
    // A prefilled text of 600 characters is cut to 500 and the limit becomes 500; one of 40 leaves
    // the limit at 88.
    m_descriptionLimit = std::max(typedDescriptionLength, int(m_description.size()));
    Q_EMIT descriptionChanged();
}

void AmountForm::setUseBank(bool useBank)
{
    if (m_useBank == useBank)
        return;
    m_useBank = useBank;
    // Only switching off clears; switching on again starts without a bank or transfer kind.
    if (!useBank) {
        m_bankId.clear();
        m_transferType.clear();
    }
    Q_EMIT bankChanged();
}

void AmountForm::setTransferType(const QString &transferType)
{
    if (m_transferType == transferType)
        return;
    m_transferType = transferType;
    Q_EMIT bankChanged();
}

void AmountForm::setNotificationOffered(bool offered)
{
    if (m_notificationOffered == offered)
        return;
    m_notificationOffered = offered;
    Q_EMIT sendSmsChanged();
}

NewEntry AmountForm::entry() const
{
    NewEntry entry;
    entry.amountText = m_amountText;
    entry.partyId = m_party.id;
    entry.transferType = unlessEmpty(m_transferType);
    entry.direction = m_direction;
    entry.bankId = unlessEmpty(m_bankId);
    entry.description = m_description;
    entry.date = m_date;
    entry.imageFile = unlessEmpty(m_photo);
    // When the switch isn't offered the field keeps its default, so `m_sendSms` has no say.
    if (m_notificationOffered)
        entry.sendNotificationSms = m_sendSms;
    entry.amountInRial = m_amountInRial;
    return entry;
}
