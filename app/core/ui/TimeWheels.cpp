/*
 * Keeps the time sheet's hour and minute as one selected time. Starting, turning a wheel and
 * choosing now all end in select(), the one place that limits the range and signals a change.
 */
#include "core/ui/TimeWheels.h"

#include "core/format/PersianFormat.h"

TimeWheels::TimeWheels(QObject *parent)
    : TimeWheels(currentClock(), parent)
{
}

TimeWheels::TimeWheels(std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
}

TimeValue TimeWheels::now() const
{
    const QTime time = m_clock->now().time();
    return { time.hour(), time.minute() };
}

QStringList TimeWheels::hours()
{
    return persianNumberTexts(0, 23, 2);
}

QStringList TimeWheels::minutes()
{
    return persianNumberTexts(0, 59, 2);
}

void TimeWheels::start(const TimeValue &initial)
{
    select(initial.hour, initial.minute);
}

void TimeWheels::turnHour(int index)
{
    select(index, m_selected.minute);
}

void TimeWheels::turnMinute(int index)
{
    select(m_selected.hour, index);
}

void TimeWheels::chooseNow()
{
    start(now());
}

void TimeWheels::select(int hour, int minute)
{
    // Values out of range stop at the nearest end and do not wrap: hour 24 becomes 23 and minute
    // -1 becomes 0.
    const TimeValue next { std::clamp(hour, 0, 23), std::clamp(minute, 0, 59) };
    if (next == m_selected)
        return;
    m_selected = next;
    Q_EMIT selectedChanged();
}
