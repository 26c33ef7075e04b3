/*
 * Opens the date and time sheets for an entry form and works out the form's new date-time from
 * what was picked. Opening and applying are separate steps: a sheet reports through `done`, while
 * the apply methods take the form and the picked value and return a new date-time without keeping
 * either. "Now" comes from the one clock held since construction.
 */
#include "core/ui/FormPickers.h"

#include "core/ui/PickerSheets.h"

FormPickers::FormPickers(QObject *parent)
    : FormPickers(currentClock(), parent)
{
}

FormPickers::FormPickers(std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
}

const QStringList &FormPickers::bankTransferTypes()
{
    static const QStringList kinds {
        QStringLiteral("نقدی"),
        QStringLiteral("کارت به کارت"),
        QStringLiteral("پایا"),
        QStringLiteral("پل"),
        QStringLiteral("پرداخت آنلاین"),
        QStringLiteral("ساتنا"),
        QStringLiteral("پوز"),
        QStringLiteral("حواله"),
        QStringLiteral("چک پاس شده"),
        QStringLiteral("سایر"),
    };
    return kinds;
}

QObject *FormPickers::pickFormDate(QQuickItem *context, const QJSValue &done) const
{
    const JalaliDate today = JalaliDate::fromGregorian(m_clock->now().date());
    return PickerSheets::openDateSheetOn(context, today, today.year, done);
}

QObject *FormPickers::pickFormTime(QQuickItem *context, const QDateTime &form, const QJSValue &done)
{
    // The form's moment is turned into local time first, so the sheet opens on the hour the user
    // would read; a form without a date opens on 00:00.
    const QTime time = form.isValid() ? form.toLocalTime().time() : QTime(0, 0);
    return PickerSheets::openTimeSheetOn(context, { time.hour(), time.minute() }, done);
}

QDateTime FormPickers::applyPickedDate(const QDateTime &form, const JalaliDate &picked)
{
    const QDate day = picked.toGregorian();
    // A picked date with no valid Gregorian day leaves the form unchanged.
    if (!day.isValid())
        return form;
    // A form without a date (an entry whose date could not be read) has no
    // time of day either: the day starts at midnight.
    const QTime time = form.isValid() ? form.toLocalTime().time() : QTime(0, 0);
    // Only the hour and minute carry over: a form at 14:35:50 becomes 14:35:00 on the picked day.
    return QDateTime(day, QTime(time.hour(), time.minute()), Qt::LocalTime);
}

QDateTime FormPickers::applyPickedTime(const QDateTime &form, std::optional<TimeValue> picked) const
{
    // No picked time still changes the form: one at 09:10, applied when the clock reads 14:35,
    // moves to 14:35 on its own day.
    if (!picked) {
        const QTime now = m_clock->now().toLocalTime().time();
        picked = TimeValue { now.hour(), now.minute() };
    }
    // A form without a date takes the time on today, the day its date sheet
    // opens on.
    const QDate day = form.isValid() ? form.toLocalTime().date() : m_clock->now().toLocalTime().date();
    return QDateTime(day, QTime(picked->hour, picked->minute), Qt::LocalTime);
}

QDateTime FormPickers::applyPickedDateValue(const QDateTime &form, const JalaliDate &picked)
{
    return applyPickedDate(form, picked);
}

QDateTime FormPickers::applyPickedTimeValue(const QDateTime &form, const QVariant &picked) const
{
    // Null, undefined or a value of an unrelated type counts as no pick; without this test a
    // failed conversion would give a default TimeValue, 00:00.
    if (!picked.isValid() || picked.isNull() || !picked.canConvert<TimeValue>())
        return applyPickedTime(form, std::nullopt);
    return applyPickedTime(form, picked.value<TimeValue>());
}
