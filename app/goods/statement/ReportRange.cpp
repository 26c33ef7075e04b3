/*
 * Holds the period as two ends plus the marked choice, and works out the week and month periods
 * from the injected clock. Every change passes through set, which stores all three values before
 * it signals. Call start before the "all" choice is used, since its two ends are invalid dates
 * until then.
 */
#include "goods/statement/ReportRange.h"

#include "core/format/PersianFormat.h"

ReportRange::ReportRange(QObject *parent)
    : ReportRange(currentClock(), parent)
{
}

ReportRange::ReportRange(std::shared_ptr<Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
}

const QStringList &ReportRange::choices()
{
    // The order must match the Choice enum, whose values index this list.
    static const QStringList texts { QStringLiteral("همه"), QStringLiteral("هفته گذشته"),
        QStringLiteral("ماه گذشته"), QStringLiteral("بازه مشخص") };
    return texts;
}

QString ReportRange::fromText() const
{
    return m_from.isValid() ? formatJalaliDate(m_from) : QString();
}

QString ReportRange::toText() const
{
    return m_to.isValid() ? formatJalaliDate(m_to) : QString();
}

void ReportRange::start(const QDateTime &allFrom, const QDateTime &allTo)
{
    const QDateTime now = m_clock->now();
    m_allFrom = allFrom.isValid() ? allFrom : now;
    m_allTo = allTo.isValid() ? allTo : now;
    set(all, m_allFrom, m_allTo);
}

void ReportRange::choose(int index, bool chosen)
{
    // A chip that reports itself turned off leaves the mark as it was, but the switch still
    // computes the period of the tapped index.
    const int selected = chosen ? index : m_selected;
    const QDateTime now = m_clock->now();
    switch (index) {
    case all:
        set(selected, m_allFrom, m_allTo);
        break;
    case lastWeek:
        set(selected, lastWeekStart(now.date()), now);
        break;
    case lastMonth:
        set(selected, lastMonthStart(now.date()), now);
        break;
    // Picked keeps the current ends, so after last week the picking begins from last week's dates.
    default:
        set(selected, m_from, m_to);
        break;
    }
}

void ReportRange::setStart(const JalaliDate &day)
{
    const QDate gregorian = day.toGregorian();
    // A day with no Gregorian date leaves the range and the mark unchanged.
    if (gregorian.isValid())
        set(picked, gregorian.startOfDay(), m_to);
}

void ReportRange::setEnd(const JalaliDate &day)
{
    const QDate gregorian = day.toGregorian();
    if (gregorian.isValid())
        set(picked, m_from, gregorian.startOfDay());
}

QDateTime ReportRange::lastWeekStart(QDate today)
{
    return today.addDays(-7).startOfDay();
}

QDateTime ReportRange::lastMonthStart(QDate today)
{
    const int year = today.month() == 1 ? today.year() - 1 : today.year();
    const int month = today.month() == 1 ? 12 : today.month() - 1;
    // Counting on from the 1st avoids an invalid date: 31 March 2023 gives 1 February plus 30
    // days, which is 3 March.
    return QDate(year, month, 1).addDays(today.day() - 1).startOfDay();
}

void ReportRange::set(int selected, const QDateTime &from, const QDateTime &to)
{
    if (selected == m_selected && from == m_from && to == m_to)
        return;
    m_selected = selected;
    m_from = from;
    m_to = to;
    Q_EMIT changed();
}
