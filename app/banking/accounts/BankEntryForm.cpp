/*
 * Holds the input of one deposit or withdrawal and sends it through a controller it does not own.
 * Setters announce changes to QML, `submit` packs the fields into an event with a callback, and
 * the callback ends in `finish`, which frees the form and reports the outcome. The busy flag links
 * the two ends and keeps a second submission out meanwhile.
 */
#include "banking/accounts/BankEntryForm.h"

#include "banking/accounts/BankController.h"
#include "core/format/DigitsField.h"
#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "core/ui/Clock.h"
#include "core/ui/FormPickers.h"

#include <QDebug>

namespace {

// The amount is only grouped as it is typed: a point stays, and the
// controller refuses the amount as no whole number.
constexpr NumberFieldRule amountRule { .maximumLength = 16, .keepsPoint = true };

} // namespace

BankEntryForm::BankEntryForm(QObject *parent)
    : BankEntryForm(currentClock(), parent)
{
}

// `clock` must not be null and the list of transfer types must not be empty, as both are used
// unchecked.
BankEntryForm::BankEntryForm(const std::shared_ptr<Clock> &clock, QObject *parent)
    : QObject(parent)
    , m_transferType(FormPickers::bankTransferTypes().constFirst())
    , m_date(clock->now())
{
}

BankEntryForm::~BankEntryForm() = default;

void BankEntryForm::setController(BankController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void BankEntryForm::setAccount(const BankAccount &account)
{
    m_account = account;
    Q_EMIT accountChanged();
}

// Shares `accountChanged` with the account, because the title is built from both.
void BankEntryForm::setDirection(BankTransactionType direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    Q_EMIT accountChanged();
}

QString BankEntryForm::title() const
{
    return (m_direction == BankTransactionType::income ? QStringLiteral("واریز به ")
                                                       : QStringLiteral("برداشت از "))
        + isolatedUserText(m_account.name);
}

void BankEntryForm::setTransferType(const QString &transferType)
{
    if (m_transferType == transferType)
        return;
    m_transferType = transferType;
    Q_EMIT transferTypeChanged();
}

// An invalid date is ignored, so the form keeps its last valid one.
void BankEntryForm::setDate(const QDateTime &date)
{
    if (m_date == date || !date.isValid())
        return;
    m_date = date;
    Q_EMIT dateChanged();
}

QString BankEntryForm::timeText() const
{
    return formatFormTime(m_date);
}

// The cursor is returned even when the text did not change.
int BankEntryForm::typeAmount(const QString &typed, int cursor)
{
    if (typeIntoNumberField(m_amountText, typed, cursor, amountRule))
        Q_EMIT amountTextChanged();
    return cursor;
}

bool BankEntryForm::submit()
{
    if (m_busy)
        return false;
    if (!m_controller) {
        qWarning() << "BankEntryForm::submit: no controller";
        return false;
    }
    // Set before the event is sent: if the outcome came before `recordTransaction` returned,
    // setting it afterwards would leave the form busy for good.
    setBusy(true);
    // An empty photo path becomes `nullopt`, meaning no image. The last slot, the callback, is
    // filled in just below.
    BankTransactionSubmitted event { m_account.id, m_amountText, m_direction, m_transferType, m_description,
        m_date, m_photo.isEmpty() ? std::nullopt : std::optional(m_photo), {} };
    // The form may be gone when the outcome comes.
    event.outcome = [form = QPointer(this)](const Result<BankTransaction> &result) {
        if (form)
            form->finish(result);
    };
    m_controller->recordTransaction(std::move(event));
    // Means only that the event was handed over; the amount may still be refused through
    // `refused`.
    return true;
}

void BankEntryForm::finish(const Result<BankTransaction> &result)
{
    // Cleared before the signals, so a handler of `created` or `refused` can submit again at once.
    setBusy(false);
    if (result)
        Q_EMIT created(*result);
    else
        Q_EMIT refused(result.error());
}

void BankEntryForm::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
