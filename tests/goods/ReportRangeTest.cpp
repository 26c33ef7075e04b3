/*
 * Checks how a report's date range is chosen: the whole span of the entries, the last week, the
 * last month, or two picked days. Each range is opened with start(), which stores the oldest and
 * newest dates, and is then changed through choose(), setStart() or setEnd(). A fixed clock stands
 * for the present, so the expected dates can be written out in full.
 */
#include "goods/statement/ReportRange.h"

#include "FixedClock.h"
#include "core/format/PersianFormat.h"

#include <QSignalSpy>
#include <QTest>

class ReportRangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void periods_data();
    void periods();
    void opensOnTheWholeSpan();
    void pickedDaysAndBackToAll();
    void tappingTheMarkedChipAgainMovesToNow();
    void entriesWithoutADate();
};

// A week is seven days back. A month is the same day number in the month before, and days which
// that month lacks run over into the next: 31 May gives "31 April", which is 1 May, not the 30
// April that QDate::addMonths would give.
void ReportRangeTest::periods_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QDate>("from");
    // A time with minutes and seconds shows that the end keeps the exact moment while the start is
    // cut to the beginning of its day.
    const QTime noon(12, 30, 15);
    QTest::newRow("week across a 28-day February")
        << QDateTime(QDate(2023, 3, 3), noon) << int(ReportRange::lastWeek) << QDate(2023, 2, 24);
    QTest::newRow("week across a year end")
        << QDateTime(QDate(2024, 1, 4), noon) << int(ReportRange::lastWeek) << QDate(2023, 12, 28);
    QTest::newRow("month: a day April lacks carries over")
        << QDateTime(QDate(2024, 5, 31), noon) << int(ReportRange::lastMonth) << QDate(2024, 5, 1);
    // February 2024 has 29 days, so "30 February" is one day over and becomes 1 March.
    QTest::newRow("month: 30 March after a leap February")
        << QDateTime(QDate(2024, 3, 30), noon) << int(ReportRange::lastMonth) << QDate(2024, 3, 1);
    QTest::newRow("month: January goes back to December")
        << QDateTime(QDate(2024, 1, 15), noon) << int(ReportRange::lastMonth) << QDate(2023, 12, 15);
    QTest::newRow("month: an ordinary day")
        << QDateTime(QDate(2024, 7, 10), noon) << int(ReportRange::lastMonth) << QDate(2024, 6, 10);
}

void ReportRangeTest::periods()
{
    QFETCH(QDateTime, now);
    QFETCH(int, choice);
    QFETCH(QDate, from);
    ReportRange range(std::make_shared<FixedClock>(now));
    // The stored span lies years before the expected dates, so a range that simply stayed on it
    // would fail.
    range.start(QDateTime(QDate(2020, 1, 1), QTime(8, 0)), QDateTime(QDate(2020, 2, 1), QTime(8, 0)));
    range.choose(choice, true);
    QCOMPARE(range.selected(), choice);
    QCOMPARE(range.from(), from.startOfDay());
    QCOMPARE(range.to(), now);
    QCOMPARE(range.fromText(), formatJalaliDate(from.startOfDay()));
}

void ReportRangeTest::opensOnTheWholeSpan()
{
    ReportRange range(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 31), QTime(9, 0))));
    // The spy has to exist before start() to hear its signal. One signal is expected for the whole
    // opening, although the choice and both ends are set.
    QSignalSpy changes(&range, &ReportRange::changed);
    const QDateTime oldest(QDate(2024, 1, 2), QTime(10, 0));
    const QDateTime newest(QDate(2024, 4, 3), QTime(18, 0));
    range.start(oldest, newest);
    QCOMPARE(range.selected(), int(ReportRange::all));
    QCOMPARE(range.from(), oldest);
    QCOMPARE(range.to(), newest);
    // The texts are in the Jalali calendar with Persian digits: 2 January 2024 is 12 Dey 1402, and
    // 3 April 2024 is 15 Farvardin 1403.
    QCOMPARE(range.fromText(), QStringLiteral("۱۴۰۲/۱۰/۱۲"));
    QCOMPARE(range.toText(), QStringLiteral("۱۴۰۳/۰۱/۱۵"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(range.choices(),
        (QStringList { QStringLiteral("همه"), QStringLiteral("هفته گذشته"), QStringLiteral("ماه گذشته"),
            QStringLiteral("بازه مشخص") }));
}

// Picking either day marks the range as picked and leaves the other end alone. The span given to
// start() must outlive this, since choosing "all" brings it back.
void ReportRangeTest::pickedDaysAndBackToAll()
{
    ReportRange range(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 31), QTime(9, 0))));
    const QDateTime oldest(QDate(2024, 1, 2), QTime(10, 0));
    const QDateTime newest(QDate(2024, 4, 3), QTime(18, 0));
    range.start(oldest, newest);
    // A start later than the end is taken as it is.
    range.setStart(JalaliDate { 1403, 2, 10 });
    QCOMPARE(range.selected(), int(ReportRange::picked));
    QCOMPARE(range.from(), QDate(2024, 4, 29).startOfDay());
    QCOMPARE(range.to(), newest);
    range.setEnd(JalaliDate { 1403, 1, 1 });
    QCOMPARE(range.to(), QDate(2024, 3, 20).startOfDay());
    // A day that is not in the calendar changes nothing.
    range.setEnd(JalaliDate { 1403, 7, 31 });
    QCOMPARE(range.to(), QDate(2024, 3, 20).startOfDay());
    // Tapping "picked" keeps the two days.
    range.choose(ReportRange::picked, true);
    QCOMPARE(range.from(), QDate(2024, 4, 29).startOfDay());
    range.choose(ReportRange::all, true);
    QCOMPARE(range.selected(), int(ReportRange::all));
    QCOMPARE(range.from(), oldest);
    QCOMPARE(range.to(), newest);
}

void ReportRangeTest::tappingTheMarkedChipAgainMovesToNow()
{
    // The test keeps its own pointer to the clock so that it can move the time after the range has
    // been made.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2024, 3, 3), QTime(9, 0)));
    ReportRange range(clock);
    range.start(QDateTime(QDate(2024, 1, 2), QTime(10, 0)), QDateTime(QDate(2024, 2, 2), QTime(10, 0)));
    range.choose(ReportRange::lastWeek, true);
    // Two days pass between the taps. The week is worked out anew from 5 March, so it starts on 27
    // February, with 29 February counted on the way.
    clock->set(QDateTime(QDate(2024, 3, 5), QTime(7, 45)));
    // A marked chip reports itself off when tapped again: it stays marked.
    range.choose(ReportRange::lastWeek, false);
    QCOMPARE(range.selected(), int(ReportRange::lastWeek));
    QCOMPARE(range.from(), QDate(2024, 2, 27).startOfDay());
    QCOMPARE(range.to(), clock->now());
}

// Invalid dates must not reach the texts or the range, so both ends fall back to the clock's time.
void ReportRangeTest::entriesWithoutADate()
{
    const QDateTime now(QDate(2024, 3, 3), QTime(9, 0));
    ReportRange range(std::make_shared<FixedClock>(now));
    // No entry had a date: the whole span stands at now.
    range.start(QDateTime(), QDateTime());
    QCOMPARE(range.from(), now);
    QCOMPARE(range.to(), now);
    QCOMPARE(range.fromText(), formatJalaliDate(now));
}

QTEST_GUILESS_MAIN(ReportRangeTest)
#include "ReportRangeTest.moc"
