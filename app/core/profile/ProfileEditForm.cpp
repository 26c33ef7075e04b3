/*
 * Holds the edit sheet's fields and takes one submit at a time through the controller. submit()
 * marks the form as waiting and sends the texts; the controller's three outcome signals all end in
 * finish(), which lifts the mark and emits saved or refused.
 */
#include "core/profile/ProfileEditForm.h"

#include "core/format/PersianFormat.h"
#include "core/profile/ProfileController.h"

#include <utility>

ProfileEditForm::ProfileEditForm(QObject *parent)
    : QObject(parent)
{
}

ProfileEditForm::~ProfileEditForm() = default;

void ProfileEditForm::setController(ProfileController *controller)
{
    if (controller == m_controller)
        return;
    // Without this, outcomes of the former controller would still reach finish().
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller) {
        connect(controller, &ProfileController::profileEdited, this,
            [this](const UserProfile &record) { finish(nullptr, &record); });
        connect(controller, &ProfileController::editFailed, this,
            [this](const QString &message) { finish(&message, nullptr); });
        // A blank name is refused before any call, so this signal has to end the wait just as a
        // failure does.
        connect(controller, &ProfileController::nameMissing, this,
            [this](const QString &message) { finish(&message, nullptr); });
    }
    Q_EMIT controllerChanged();
}

QString ProfileEditForm::normalizeCardNumberInput(const QString &text)
{
    return toPersianDigits(toEnglishDigits(text)).remove(QLatin1Char('.'));
}

void ProfileEditForm::setCardNumber(const QString &text)
{
    const QString normalized = normalizeCardNumberInput(text);
    // Compared after normalizing: 1234 set over a stored ۱۲۳۴ is no change and emits nothing.
    if (normalized == m_cardNumber)
        return;
    m_cardNumber = normalized;
    Q_EMIT cardNumberChanged();
}

void ProfileEditForm::prefill()
{
    const auto user = m_controller ? m_controller->user() : nullptr;
    // With nobody signed in the fields keep what they held.
    if (!user)
        return;
    if (m_name != user->name) {
        m_name = user->name;
        Q_EMIT nameChanged();
    }
    setCardNumber(user->cardNumber.value_or(QString()));
    const QString holder = user->cardHolder.value_or(QString());
    if (m_cardHolder != holder) {
        m_cardHolder = holder;
        Q_EMIT cardHolderChanged();
    }
}

bool ProfileEditForm::submit()
{
    if (m_waiting || !m_controller)
        return false;
    // Set before the call, since the outcome can arrive inside submitEdit(); finish() would drop
    // it otherwise and the form would stay busy.
    m_waiting = true;
    setBusy(true);
    m_controller->submitEdit(m_name, m_cardNumber, m_cardHolder);
    return true;
}

void ProfileEditForm::finish(const QString *refusal, const UserProfile *record)
{
    // Outcomes that arrive while this form is not waiting are dropped. The mark is lifted before
    // any signal, so a handler of saved or refused can submit again.
    if (!std::exchange(m_waiting, false))
        return;
    setBusy(false);
    if (refusal)
        Q_EMIT refused(*refusal);
    else
        Q_EMIT saved(*record);
}

void ProfileEditForm::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
