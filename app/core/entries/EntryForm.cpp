/*
 * Runs one submission at a time for an entry form. submit() marks the form busy and hands record()
 * a callback; finish() receives the outcome, clears the flag and signals it. Subclasses change
 * what is sent through the virtual hooks.
 */
#include "core/entries/EntryForm.h"

#include <QDebug>

EntryForm::EntryForm(QDateTime now, QObject *parent)
    : QObject(parent)
    , m_date(std::move(now))
{
}

EntryForm::~EntryForm() = default;

void EntryForm::setController(ControllerBase *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void EntryForm::setParty(const AccountParty &party)
{
    m_party = party;
    Q_EMIT partyChanged();
}

void EntryForm::setDirection(BookTransActionType direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    Q_EMIT partyChanged();
}

void EntryForm::setDate(const QDateTime &date)
{
    // An invalid date is ignored, so the previous one stays.
    if (m_date == date || !date.isValid())
        return;
    m_date = date;
    Q_EMIT dateChanged();
}

void EntryForm::entryStored(const BookTransaction &) { }

bool EntryForm::submit()
{
    if (m_busy || !takesEntries())
        return false;
    // The cast also gives null when no controller is set or it has been destroyed.
    auto *recorder = qobject_cast<EntryRecorder *>(m_controller.data());
    if (!recorder) {
        qWarning() << "EntryForm::submit: no controller that records entries";
        return false;
    }
    // Must come before record(): a refused amount can call finish() at once, and setting the flag
    // afterwards would leave the form busy for good.
    setBusy(true);
    // The form may be gone when the outcome comes.
    record(*recorder, [form = QPointer(this)](const Result<BookTransaction> &result) {
        if (form)
            form->finish(result);
    });
    return true;
}

void EntryForm::record(EntryRecorder &recorder, EntryOutcome outcome) const
{
    recorder.createEntry(entry(), std::move(outcome));
}

void EntryForm::finish(const Result<BookTransaction> &result)
{
    // Cleared before the signals, so a slot reacting to them can submit again.
    setBusy(false);
    if (result) {
        entryStored(*result);
        Q_EMIT created(*result);
    } else {
        Q_EMIT refused(result.error());
    }
}

void EntryForm::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
