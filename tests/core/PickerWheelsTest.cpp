/*
 * Tests the wheel models for picking a Jalali date and a time of day, with a fixed clock in place
 * of the real one so that "today" and "now" are known. Each test starts the wheels on a value,
 * turns them by zero-based index or asks for the current moment, and then compares the selected
 * value, the lists shown and the indexes. Turns past either end must stop at the nearest value,
 * and a day must always fit its month.
 */
#include "FixedClock.h"
#include "PickedValues.h"
#include "core/format/PersianFormat.h"
#include "core/ui/JalaliDateWheels.h"
#include "core/ui/TimeWheels.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// 1403/09/26 (a leap year), 21:48.
const QDateTime now(QDate(2024, 12, 16), QTime(21, 48, 59));
} // namespace

// The arithmetic behind the date and time sheets' wheels.
class PickerWheelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsOnTodayWithTheCurrentYearLast();
    void yearsStayBetween1391AndTheLastYear_data();
    void yearsStayBetween1391AndTheLastYear();
    void dayNeverExceedsTheMonth_data();
    void dayNeverExceedsTheMonth();
    void todayButtonTurnsEveryWheel();
    void timeWheelsStartAndNow();
};

void PickerWheelsTest::startsOnTodayWithTheCurrentYearLast()
{
    JalaliDateWheels wheels(std::make_shared<FixedClock>(now));
    wheels.startOnToday();
    QCOMPARE(wheels.selected(), (JalaliDate { 1403, 9, 26 }));
    QCOMPARE(wheels.years().first(), toPersianDigits(QStringLiteral("1391")));
    QCOMPARE(wheels.years().last(), toPersianDigits(QStringLiteral("1403")));
    // Both end years are offered, which makes 13 entries.
    QCOMPARE(wheels.years().size(), 1403 - 1391 + 1);
    QCOMPARE(wheels.months().size(), 12);
    QCOMPARE(wheels.months().at(6), QStringLiteral("مهر"));
    QCOMPARE(wheels.days().size(), 30); // آذر
    // Indexes count from zero: 1403 - 1391 = 12, month 9 is index 8 and day 26 is index 25.
    QCOMPARE(wheels.yearIndex(), 12);
    QCOMPARE(wheels.monthIndex(), 8);
    QCOMPARE(wheels.dayIndex(), 25);
}

void PickerWheelsTest::yearsStayBetween1391AndTheLastYear_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("year");
    // An index stands for the year 1391 + index and is held within 0 to 12, so -1 gives 1391 and
    // 13 gives 1403.
    QTest::newRow("first") << 0 << 1391;
    QTest::newRow("before the first") << -1 << 1391;
    QTest::newRow("last") << 12 << 1403;
    QTest::newRow("after the last") << 13 << 1403;
}

void PickerWheelsTest::yearsStayBetween1391AndTheLastYear()
{
    QFETCH(int, index);
    QFETCH(int, year);
    JalaliDateWheels wheels(std::make_shared<FixedClock>(now));
    wheels.startOnToday();
    wheels.turnYear(index);
    QCOMPARE(wheels.selected().year, year);
}

void PickerWheelsTest::dayNeverExceedsTheMonth_data()
{
    QTest::addColumn<JalaliDate>("start");
    QTest::addColumn<QString>("turn"); // "month" or "year"
    QTest::addColumn<int>("index");
    QTest::addColumn<JalaliDate>("expected");
    QTest::addColumn<int>("days");
    // Index 6 is month 7, which has 30 days, so day 31 is pulled back to 30.
    QTest::newRow("31 shahrivar to mehr")
        << JalaliDate { 1402, 6, 31 } << "month" << 6 << JalaliDate { 1402, 7, 30 } << 30;
    QTest::newRow("30 bahman to esfand of a common year")
        << JalaliDate { 1402, 11, 30 } << "month" << 11 << JalaliDate { 1402, 12, 29 } << 29;
    QTest::newRow("30 bahman to esfand of a leap year")
        << JalaliDate { 1403, 11, 30 } << "month" << 11 << JalaliDate { 1403, 12, 30 } << 30;
    // Turning the year alone can shorten the month too: index 11 is 1391 + 11 = 1402, where month
    // 12 has only 29 days.
    QTest::newRow("leap esfand 30 to a common year")
        << JalaliDate { 1403, 12, 30 } << "year" << 11 << JalaliDate { 1402, 12, 29 } << 29;
    // Day 15 fits both months, so only the list of days grows, from 30 to 31.
    QTest::newRow("shorter to longer keeps the day")
        << JalaliDate { 1402, 7, 15 } << "month" << 0 << JalaliDate { 1402, 1, 15 } << 31;
    // Index 30 asks for day 31 of a 30-day month and stops at 30.
    QTest::newRow("day beyond the month")
        << JalaliDate { 1402, 7, 1 } << "day" << 30 << JalaliDate { 1402, 7, 30 } << 30;
}

void PickerWheelsTest::dayNeverExceedsTheMonth()
{
    QFETCH(JalaliDate, start);
    QFETCH(QString, turn);
    QFETCH(int, index);
    QFETCH(JalaliDate, expected);
    QFETCH(int, days);
    JalaliDateWheels wheels(std::make_shared<FixedClock>(now));
    wheels.start(start, 1403);
    QCOMPARE(wheels.selected(), start);
    // Attached after start(), so that only the signal from the turn itself is counted.
    QSignalSpy reported(&wheels, &JalaliDateWheels::selectedChanged);
    if (turn == QLatin1String("month"))
        wheels.turnMonth(index);
    else if (turn == QLatin1String("year"))
        wheels.turnYear(index);
    else
        wheels.turnDay(index);
    QCOMPARE(wheels.selected(), expected);
    QVERIFY(wheels.selected().isValid());
    QCOMPARE(wheels.days().size(), days);
    QCOMPARE(wheels.dayIndex(), expected.day - 1);
    // A turn that changes both the month and the day is still reported once, not once for each
    // part.
    QCOMPARE(reported.size(), 1);
}

void PickerWheelsTest::todayButtonTurnsEveryWheel()
{
    auto clock = std::make_shared<FixedClock>(now);
    JalaliDateWheels wheels(clock);
    wheels.start({ 1395, 12, 30 }, 1403);
    QCOMPARE(wheels.selected(), (JalaliDate { 1395, 12, 30 })); // 1395 is leap
    // All three wheels have to move: year 1395 to 1403, month 12 to 9 and day 30 to 26.
    wheels.chooseToday();
    QCOMPARE(wheels.selected(), (JalaliDate { 1403, 9, 26 }));
    QCOMPARE(wheels.days().size(), 30);
}

void PickerWheelsTest::timeWheelsStartAndNow()
{
    auto clock = std::make_shared<FixedClock>(now);
    TimeWheels wheels(clock);
    QCOMPARE(wheels.hours().size(), 24);
    QCOMPARE(wheels.minutes().size(), 60);
    QCOMPARE(wheels.minutes().at(5), QStringLiteral("۰۵"));
    wheels.start({ 7, 30 });
    QCOMPARE(wheels.selected(), (TimeValue { 7, 30 }));
    wheels.turnHour(23);
    wheels.turnMinute(75);
    // Minute 75 stops at 59. Wrapping around would have given 15.
    QCOMPARE(wheels.selected(), (TimeValue { 23, 59 }));
    // The clock moves after the wheels were made, so chooseNow() must read it when called. The 40
    // seconds are dropped, not rounded up to minute 3.
    clock->set(QDateTime(QDate(2024, 12, 16), QTime(6, 2, 40)));
    wheels.chooseNow();
    QCOMPARE(wheels.selected(), (TimeValue { 6, 2 }));
    QCOMPARE(wheels.hourIndex(), 6);
    QCOMPARE(wheels.minuteIndex(), 2);
}

QTEST_GUILESS_MAIN(PickerWheelsTest)
#include "PickerWheelsTest.moc"
