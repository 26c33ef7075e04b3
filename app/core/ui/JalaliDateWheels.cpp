/*
 * Keeps the year, month and day wheels in step with one selected date. The starts, the turns and
 * the today button all end in select(), which brings the date into range, refills the day wheel
 * when the month's length differs and signals the new date.
 */
#include "core/ui/JalaliDateWheels.h"

#include "core/format/PersianFormat.h"

JalaliDateWheels::JalaliDateWheels(QObject *parent)
    : JalaliDateWheels(currentClock(), parent)
{
}

JalaliDateWheels::JalaliDateWheels(std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    m_years = persianNumberTexts(firstYear, m_lastYear);
    m_days = persianNumberTexts(1, JalaliDate::daysInMonth(m_selected.year, m_selected.month));
}

JalaliDate JalaliDateWheels::today() const
{
    return JalaliDate::fromGregorian(m_clock->now().date());
}

QStringList JalaliDateWheels::months()
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names.append(JalaliDate::monthName(month));
    return names;
}

void JalaliDateWheels::start(const JalaliDate &initial, int lastYear)
{
    // The last year never falls below firstYear, because std::clamp in select() needs its lower
    // bound to be no greater than its upper. It is set before select() runs, or the initial date
    // would be clamped to the previous range.
    m_lastYear = std::max(lastYear, int(firstYear));
    const QStringList years = persianNumberTexts(firstYear, m_lastYear);
    if (years != m_years) {
        m_years = years;
        Q_EMIT yearsChanged();
    }
    select(initial.year, initial.month, initial.day);
}

void JalaliDateWheels::startOnToday()
{
    const JalaliDate now = today();
    start(now, now.year);
}

void JalaliDateWheels::turnYear(int index)
{
    // Wheel positions count from 0, so index 12 is the year 1403.
    select(firstYear + index, m_selected.month, m_selected.day);
}

void JalaliDateWheels::turnMonth(int index)
{
    select(m_selected.year, index + 1, m_selected.day);
}

void JalaliDateWheels::turnDay(int index)
{
    select(m_selected.year, m_selected.month, index + 1);
}

void JalaliDateWheels::chooseToday()
{
    const JalaliDate now = today();
    select(now.year, now.month, now.day);
}

void JalaliDateWheels::select(int year, int month, int day)
{
    year = std::clamp(year, int(firstYear), m_lastYear);
    month = std::clamp(month, 1, 12);
    // The day is clamped last because its limit depends on the year and month already clamped:
    // turning from day 31 of month 6 to month 7, which has 30 days, selects day 30.
    const int length = JalaliDate::daysInMonth(year, month);
    day = std::clamp(day, 1, length);
    // The day wheel changes before the selection is reported, so a view
    // never shows a selected day its wheel does not hold.
    if (m_days.size() != length) {
        m_days = persianNumberTexts(1, length);
        Q_EMIT daysChanged();
    }
    const JalaliDate next { year, month, day };
    if (next == m_selected)
        return;
    m_selected = next;
    Q_EMIT selectedChanged();
}
