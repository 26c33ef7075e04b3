#include "core/format/JalaliDate.h"

#include <QStringList>
#include <array>

namespace {

// Integer division rounded down and a remainder that is never negative.
constexpr int floorDiv(int a, int b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

constexpr int floorMod(int a, int b)
{
    return a - b * floorDiv(a, b);
}

constexpr std::array<int, 12> daysBeforeGregorianMonth { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304,
    334 };

// The arithmetic counts days in cycles of 33 years (12053 days), each made of
// four-year blocks of 1461 days whose first year is the leap one; the 33rd
// year opens a ninth block that ends after 365 days.
constexpr int cycleDays = 12053;
constexpr int blockDays = 1461;
// The Jalali year whose first day is day 0 of the count for Gregorian years
// after 1600.
constexpr int epochYear = 979;

// Steps 1 to 3 of the arithmetic: the Jalali year the count starts from and
// the count of days since the first of Farvardin of that year.
struct DayCount {
    int baseYear;
    int days;
};

DayCount dayCountOf(int gy, int gm, int gd)
{
    int baseYear = 0;
    if (gy > 1600) {
        baseYear = epochYear;
        gy -= 1600;
    } else {
        gy -= 621;
    }
    const int gy2 = gm > 2 ? gy + 1 : gy;
    const int days = 365 * gy + floorDiv(gy2 + 3, 4) - floorDiv(gy2 + 99, 100) + floorDiv(gy2 + 399, 400) - 80
        + gd + daysBeforeGregorianMonth.at(gm - 1);
    return { baseYear, days };
}

// The Julian day of day count 0: the count is the Julian day shifted by it.
qint64 julianDayOfCountZero()
{
    static const qint64 offset = QDate(2000, 1, 1).toJulianDay() - dayCountOf(2000, 1, 1).days;
    return offset;
}

const QStringList monthNames {
    QStringLiteral("فروردین"),
    QStringLiteral("اردیبهشت"),
    QStringLiteral("خرداد"),
    QStringLiteral("تیر"),
    QStringLiteral("مرداد"),
    QStringLiteral("شهریور"),
    QStringLiteral("مهر"),
    QStringLiteral("آبان"),
    QStringLiteral("آذر"),
    QStringLiteral("دی"),
    QStringLiteral("بهمن"),
    QStringLiteral("اسفند"),
};

// Saturday first.
const QStringList weekDayNames {
    QStringLiteral("شنبه"),
    QStringLiteral("یک شنبه"),
    QStringLiteral("دو شنبه"),
    QStringLiteral("سه شنبه"),
    QStringLiteral("چهار شنبه"),
    QStringLiteral("پنج شنبه"),
    QStringLiteral("جمعه"),
};

} // namespace

JalaliDate JalaliDate::fromGregorian(int gregorianYear, int gregorianMonth, int gregorianDay)
{
    if (gregorianMonth < 1 || gregorianMonth > 12)
        return {};
    auto [jy, days] = dayCountOf(gregorianYear, gregorianMonth, gregorianDay);
    jy += 33 * floorDiv(days, cycleDays);
    days = floorMod(days, cycleDays);
    jy += 4 * floorDiv(days, blockDays);
    days = floorMod(days, blockDays);
    if (days > 365) {
        jy += floorDiv(days - 1, 365);
        days = floorMod(days - 1, 365);
    }
    if (days < 186)
        return { jy, 1 + floorDiv(days, 31), 1 + floorMod(days, 31) };
    return { jy, 7 + floorDiv(days - 186, 30), 1 + floorMod(days - 186, 30) };
}

JalaliDate JalaliDate::fromGregorian(QDate date)
{
    return fromGregorian(date.year(), date.month(), date.day());
}

QDate JalaliDate::toGregorian() const
{
    if (!isValid())
        return {};
    // Undo fromGregorian step by step: the year's place in its cycle and
    // block gives the count of its first day, the month and day the rest.
    const int yearsSinceEpoch = year - epochYear;
    const int cycle = floorDiv(yearsSinceEpoch, 33);
    const int yearInCycle = floorMod(yearsSinceEpoch, 33);
    const int block = yearInCycle / 4;
    const int yearInBlock = yearInCycle % 4;
    int count
        = cycleDays * cycle + blockDays * block + (yearInBlock == 0 ? 0 : 366 + 365 * (yearInBlock - 1));
    count += month <= 6 ? (month - 1) * 31 : 186 + (month - 7) * 30;
    count += day - 1;
    return QDate::fromJulianDay(julianDayOfCountZero() + count);
}

bool JalaliDate::isValid() const
{
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

bool JalaliDate::isLeapYear(int year)
{
    const int yearInCycle = floorMod(year - epochYear, 33);
    return yearInCycle % 4 == 0 && yearInCycle != 32;
}

int JalaliDate::daysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(year) ? 30 : 29;
}

QString JalaliDate::monthName(int month)
{
    return monthNames.value(month - 1);
}

QString JalaliDate::weekDayName(QDate date)
{
    // Qt counts Monday as 1 and Sunday as 7; the list starts on Saturday.
    return weekDayNames.value((date.dayOfWeek() + 1) % 7);
}
