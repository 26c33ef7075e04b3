/*
 * Compares the app's text formatting and Jalali date conversion with literal expected texts. Most
 * checks are tables: a data function fills the rows, and the test of the same name fetches a row
 * and compares the results. Two loops instead walk long runs of days, one checking the conversions
 * against each other, the other against Qt's own calendar. The last check calls the same
 * formatting from QML. The tests share no state, so they can run in any order.
 */
#include "core/format/JalaliDate.h"
#include "core/format/PersianFormat.h"

#include <QCalendar>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The mark is invisible in an editor, so the time tests check it apart from the readable part of
// the text.
const QChar rightToLeftMark { 0x200F };

// Gives a local date-time, since no zone is passed. The noon default keeps a bare date away from
// both ends of the day.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}
} // namespace

// Qt Test pairs the slots by name: for a slot with a _data partner it runs the partner first and
// then the slot once per row. Renaming one of a pair means renaming the other.
class FormatTest : public QObject {
    Q_OBJECT

private slots:
    // One input is sent through both conversions. Persian and Arabic-Indic digits look alike but
    // are different characters: in the first row the Arabic-Indic three becomes an ASCII 3 one way
    // and stays as it is the other way, while the ASCII 4 becomes Persian.
    void convertsDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        QTest::addColumn<QString>("persian");
        QTest::newRow("persian, arabic-indic and ascii mixed") << u"۱۲٣4"_s << u"1234"_s << u"۱۲٣۴"_s;
        QTest::newRow("fraction") << u"12.5"_s << u"12.5"_s << u"۱۲.۵"_s;
        QTest::newRow("separators and letters stay") << u"-1,2 ab ۹"_s << u"-1,2 ab 9"_s << u"-۱,۲ ab ۹"_s;
        QTest::newRow("every digit") << u"0123456789"_s << u"0123456789"_s << u"۰۱۲۳۴۵۶۷۸۹"_s;
        // The expected Persian text equals the input here, because toPersianDigits changes ASCII
        // digits and leaves Arabic-Indic ones alone.
        QTest::newRow("every arabic-indic digit") << u"٠١٢٣٤٥٦٧٨٩"_s << u"0123456789"_s << u"٠١٢٣٤٥٦٧٨٩"_s;
    }

    void convertsDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, ascii);
        QFETCH(QString, persian);
        QCOMPARE(toEnglishDigits(text), ascii);
        QCOMPARE(toPersianDigits(text), persian);
    }

    // Groups of three are counted from the right over the digits alone. If the sign counted as a
    // digit, -123 would come out with a separator straight after the minus.
    void formatsAmounts_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"۰"_s;
        QTest::newRow("5 is not padded") << qint64(5) << u"۵"_s;
        QTest::newRow("999") << qint64(999) << u"۹۹۹"_s;
        QTest::newRow("1000") << qint64(1000) << u"۱,۰۰۰"_s;
        QTest::newRow("1234567") << qint64(1234567) << u"۱,۲۳۴,۵۶۷"_s;
        QTest::newRow("-50") << qint64(-50) << u"-۵۰"_s;
        QTest::newRow("-123 has no separator after the sign") << qint64(-123) << u"-۱۲۳"_s;
        QTest::newRow("-1234") << qint64(-1234) << u"-۱,۲۳۴"_s;
        QTest::newRow("-123456") << qint64(-123456) << u"-۱۲۳,۴۵۶"_s;
        // Nineteen digits are more than a double can hold exactly, so a detour through floating
        // point would change the last ones.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << u"۹,۲۲۳,۳۷۲,۰۳۶,۸۵۴,۷۷۵,۸۰۷"_s;
    }

    void formatsAmounts()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(formatAmount(value), text);
    }

    // Amounts are given in rial and a toman is ten of them, so the toman text is the integer
    // quotient: 125 gives 12, and 5 gives 0.
    void formatsBookAmounts_data()
    {
        QTest::addColumn<BookCurrency>("currency");
        QTest::addColumn<qint64>("rial");
        QTest::addColumn<QString>("text");
        QTest::newRow("toman drops the remainder") << BookCurrency::toman << qint64(125) << u"۱۲"_s;
        QTest::newRow("rial") << BookCurrency::rial << qint64(1000) << u"۱,۰۰۰"_s;
        QTest::newRow("toman below ten") << BookCurrency::toman << qint64(5) << u"۰"_s;
        QTest::newRow("toman grouped") << BookCurrency::toman << qint64(12345670) << u"۱,۲۳۴,۵۶۷"_s;
        QTest::newRow("negative keeps its sign in front")
            << BookCurrency::rial << qint64(-123456) << u"-۱۲۳,۴۵۶"_s;
        // -15 divided by ten is -1.5. Truncation gives -1, where rounding down would give -2.
        QTest::newRow("negative toman truncates toward zero")
            << BookCurrency::toman << qint64(-15) << u"-۱"_s;
    }

    void formatsBookAmounts()
    {
        QFETCH(BookCurrency, currency);
        QFETCH(qint64, rial);
        QFETCH(QString, text);
        QCOMPARE(formatBookAmount(currency, rial), text);
    }

    // This grouping works on text rather than on a number, so it must cope with half-typed input
    // such as a lone sign or a trailing point. Separators already there are dropped before new
    // ones go in: "1,2345" is taken as 12345 and becomes "12,345". The digits keep the script they
    // were typed in.
    void groupsNumberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("fraction unchanged") << u"1234.5678"_s << u"1,234.5678"_s;
        QTest::newRow("old separators ignored") << u"1,2345"_s << u"12,345"_s;
        QTest::newRow("typed persian digits") << u"۱۲۳۴۵۶۷"_s << u"۱,۲۳۴,۵۶۷"_s;
        QTest::newRow("sign in front") << u"-1234"_s << u"-1,234"_s;
        QTest::newRow("sign with three digits") << u"-123"_s << u"-123"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("sign alone") << u"-"_s << u"-"_s;
        QTest::newRow("point first") << u".5"_s << u".5"_s;
        QTest::newRow("trailing point kept") << u"1234."_s << u"1,234."_s;
    }

    void groupsNumberTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, grouped);
        QCOMPARE(groupNumberText(text), grouped);
    }

    // Doubles are shown with the digits a person would expect: no ".0" on whole values, no
    // exponent, and a fraction left ungrouped.
    void groupsRealNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 2.5 << u"۲.۵"_s;
        QTest::newRow("whole real has no .0") << 12.0 << u"۱۲"_s;
        QTest::newRow("grouped with fraction") << 1234567.25 << u"۱,۲۳۴,۵۶۷.۲۵"_s;
        // Sums of decimals carry binary noise that is never shown.
        QTest::newRow("a sum of decimals") << 0.1 + 0.2 << u"۰.۳"_s;
        // In binary this product is slightly more than 3.3, and printing it at full precision
        // would show a tail of zeros ending in a stray digit.
        QTest::newRow("a product of decimals") << 1.1 * 3 << u"۳.۳"_s;
        // The value has seventeen digits, so a format limited to fifteen significant ones would
        // switch to an exponent here.
        QTest::newRow("beyond fifteen digits, whole") << 1e16 << u"۱۰,۰۰۰,۰۰۰,۰۰۰,۰۰۰,۰۰۰"_s;
    }

    void groupsRealNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatGroupedNumber(value), text);
    }

    // Card numbers are cut into fours from the right after old dashes are removed, so a short
    // group lands in front: 123456 becomes 12-3456. An empty text stays empty.
    void groupsCardNumbers_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("sixteen digits") << u"6037991234567890"_s << u"6037-9912-3456-7890"_s;
        QTest::newRow("already grouped is regrouped") << u"60-3799123456-7890"_s << u"6037-9912-3456-7890"_s;
        QTest::newRow("six digits") << u"123456"_s << u"12-3456"_s;
        QTest::newRow("persian digits untouched") << u"۱۲۳۴۵"_s << u"۱-۲۳۴۵"_s;
        // A card number that has been through a floating point value can end in ".0". Had the zero
        // been kept as a digit, each group would shift by one.
        QTest::newRow("part after a point dropped") << u"12345678.0"_s << u"1234-5678"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void groupsCardNumbers()
    {
        QFETCH(QString, card);
        QFETCH(QString, grouped);
        QCOMPARE(groupCardNumber(card), grouped);
    }

    // The rows sit on the days where a conversion is most easily off by one: both sides of the new
    // year, the change from 31-day to 30-day months, and the Gregorian leap day.
    void formatsShortJalaliDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("jalali");
        QTest::newRow("first day of a cycle-opening year") << QDate(2024, 3, 20) << u"۱۴۰۳/۰۱/۰۱"_s;
        QTest::newRow("second day") << QDate(2024, 3, 21) << u"۱۴۰۳/۰۱/۰۲"_s;
        // The Jalali year does not open on one fixed Gregorian day: 1402 began on March 21, and
        // 1403 on March 20.
        QTest::newRow("new year 1402") << QDate(2023, 3, 21) << u"۱۴۰۲/۰۱/۰۱"_s;
        QTest::newRow("last 31-day month day") << QDate(2023, 9, 22) << u"۱۴۰۲/۰۶/۳۱"_s;
        QTest::newRow("first of Mehr") << QDate(2023, 9, 23) << u"۱۴۰۲/۰۷/۰۱"_s;
        QTest::newRow("Gregorian leap day") << QDate(2024, 2, 29) << u"۱۴۰۲/۱۲/۱۰"_s;
        QTest::newRow("Esfand 30 of a leap year") << QDate(2025, 3, 20) << u"۱۴۰۳/۱۲/۳۰"_s;
        QTest::newRow("Esfand 29 of a common year") << QDate(2024, 3, 19) << u"۱۴۰۲/۱۲/۲۹"_s;
    }

    void formatsShortJalaliDates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, jalali);
        // One minute before midnight the date must still be that of the same day.
        QCOMPARE(formatJalaliDate(QDateTime(date, QTime(23, 59))), jalali);
        // This variant takes plain Gregorian numbers and answers in ASCII digits, so the expected
        // Persian text is converted back before comparing.
        QCOMPARE(gregorianToJalaliText(date.year(), date.month(), date.day()), toEnglishDigits(jalali));
    }

    // The seven rows cover the seven weekdays, which checks the shift between Qt's week, opening
    // on Monday, and the Jalali one, opening on Saturday. Unlike the short form, the day has no
    // leading zero.
    void formatsLongJalaliDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("Wednesday, first of Farvardin")
            << QDate(2024, 3, 20) << u"چهار شنبه, ۱ فروردین ۱۴۰۳"_s;
        QTest::newRow("Saturday opens the week") << QDate(2024, 3, 23) << u"شنبه, ۴ فروردین ۱۴۰۳"_s;
        QTest::newRow("Sunday") << QDate(2024, 3, 24) << u"یک شنبه, ۵ فروردین ۱۴۰۳"_s;
        QTest::newRow("Friday") << QDate(2024, 3, 22) << u"جمعه, ۳ فروردین ۱۴۰۳"_s;
        QTest::newRow("Thursday, Esfand 30") << QDate(2025, 3, 20) << u"پنج شنبه, ۳۰ اسفند ۱۴۰۳"_s;
        QTest::newRow("Monday in Mehr") << QDate(2023, 10, 16) << u"دو شنبه, ۲۴ مهر ۱۴۰۲"_s;
        QTest::newRow("Tuesday in Dey") << QDate(2024, 12, 31) << u"سه شنبه, ۱۱ دی ۱۴۰۳"_s;
    }

    void formatsLongJalaliDates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(formatJalaliLongDate(QDateTime(date, QTime(0, 0))), text);
    }

    // Months 1 to 6 have 31 days, 7 to 11 have 30, and month 12 has 29, or 30 in a leap year. A
    // month outside the year gives 0, so a loop over its days does not run.
    void knowsMonthLengths_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("Farvardin") << 1402 << 1 << 31;
        QTest::newRow("Mehr") << 1402 << 7 << 30;
        QTest::newRow("Esfand of leap 1403") << 1403 << 12 << 30;
        QTest::newRow("Esfand of common 1402") << 1402 << 12 << 29;
        // Leap years are mostly four years apart, which would make 1407 one after 1403. The gap
        // here is five years, so a plain every-fourth-year rule fails on this row and the next.
        QTest::newRow("Esfand of 1407, the year before a five-year gap") << 1407 << 12 << 29;
        QTest::newRow("Esfand of leap 1408") << 1408 << 12 << 30;
        QTest::newRow("no month 13") << 1403 << 13 << 0;
    }

    void knowsMonthLengths()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(JalaliDate::daysInMonth(year, month), days);
    }

    // A date that does not exist must give a null QDate and must not roll over: 1402/12/30 is not
    // to become the first day of 1403.
    void convertsJalaliToGregorian_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("gregorian");
        QTest::newRow("1403/01/01") << 1403 << 1 << 1 << QDate(2024, 3, 20);
        QTest::newRow("last day of leap 1403") << 1403 << 12 << 30 << QDate(2025, 3, 20);
        QTest::newRow("first day of 1404") << 1404 << 1 << 1 << QDate(2025, 3, 21);
        QTest::newRow("last day of common 1404") << 1404 << 12 << 29 << QDate(2026, 3, 20);
        QTest::newRow("no Esfand 30 in 1402") << 1402 << 12 << 30 << QDate();
        QTest::newRow("no day 0") << 1402 << 1 << 0 << QDate();
        QTest::newRow("no month 13") << 1402 << 13 << 1 << QDate();
    }

    void convertsJalaliToGregorian()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, gregorian);
        // The extra parentheses keep the commas of the braced value from being read by the
        // preprocessor as further macro arguments.
        QCOMPARE((JalaliDate { year, month, day }.toGregorian()), gregorian);
    }

    // Every day of 1391..1450: the reverse conversion walks the Gregorian
    // calendar without gaps, the forward one gives the day back, and the short
    // and long dates name the same day.
    void sweepsEveryDay()
    {
        // Starts on the day before the range, the last of 1390, so that the first day of 1391 goes
        // through the same next-day check as the others.
        QDate previous = JalaliDate { 1390, 12, 29 }.toGregorian();
        int days = 0;
        for (int year = 1391; year <= 1450; ++year) {
            for (int month = 1; month <= 12; ++month) {
                // The month lengths drive the walk, so a length that is too short shows up as a
                // gap at the following month's first day.
                for (int day = 1; day <= JalaliDate::daysInMonth(year, month); ++day) {
                    const JalaliDate jalali { year, month, day };
                    const QDate gregorian = jalali.toGregorian();
                    QCOMPARE(gregorian, previous.addDays(1));
                    QCOMPARE(JalaliDate::fromGregorian(gregorian), jalali);
                    const QDateTime moment(gregorian, QTime(8, 30));
                    // The short date is built here independently, in ASCII with month and day
                    // padded to two digits, and is then turned into Persian digits.
                    const QString shortText = QStringLiteral("%1/%2/%3")
                                                  .arg(year)
                                                  .arg(month, 2, 10, QLatin1Char('0'))
                                                  .arg(day, 2, 10, QLatin1Char('0'));
                    QCOMPARE(formatJalaliDate(moment), toPersianDigits(shortText));
                    // The weekday is left out of the comparison, but the comma before the day is
                    // kept. Without it an expected day 1 would also match a text for day 11 or 21.
                    const QString longTail = u", "_s + toPersianDigits(QString::number(day)) + u' '
                        + JalaliDate::monthName(month) + u' ' + toPersianDigits(QString::number(year));
                    QVERIFY(formatJalaliLongDate(moment).endsWith(longTail));
                    previous = gregorian;
                    ++days;
                }
            }
        }
        // 60 years hold 60 x 365 days and one more for each leap year.
        QCOMPARE(previous, QDate(2072, 3, 19));
        // daysTo does not count the starting day, hence the one added. The sum is 21915, which is
        // 60 x 365 and 15 leap days.
        QCOMPARE(days, int(QDate(2012, 3, 20).daysTo(QDate(2072, 3, 19)) + 1));
    }

    // Where the platform's Jalali calendar is still right it must agree with
    // ours; from 1436 on it drifts, which is why it is not used.
    void agreesWithThePlatformBefore1436()
    {
        const QCalendar platform(QCalendar::System::Jalali);
        // The end is exclusive: the last day compared is the last one of 1435.
        for (QDate date = JalaliDate { 1391, 1, 1 }.toGregorian();
             date < JalaliDate { 1436, 1, 1 }.toGregorian(); date = date.addDays(1)) {
            const QCalendar::YearMonthDay parts = platform.partsFromDate(date);
            QCOMPARE(JalaliDate::fromGregorian(date), (JalaliDate { parts.year, parts.month, parts.day }));
        }
    }

    // The lists' time has two-digit parts; the forms' time row has none
    // of the leading zeros.
    void formatsTimeMinuteFirst_data()
    {
        QTest::addColumn<bool>("form");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // In the string the minute stands before the hour. Laid out right to left, the hour then
        // appears on the left, as in 09 : 07.
        QTest::newRow("09:07") << false << QTime(9, 7) << u"۰۷ : ۰۹"_s;
        QTest::newRow("14:05") << false << QTime(14, 5) << u"۰۵ : ۱۴"_s;
        QTest::newRow("midnight") << false << QTime(0, 0) << u"۰۰ : ۰۰"_s;
        // Seconds are cut off, not rounded, or this time would move on to midnight.
        QTest::newRow("23:59") << false << QTime(23, 59, 59) << u"۵۹ : ۲۳"_s;
        QTest::newRow("form 09:05") << true << QTime(9, 5) << u"۵ : ۹"_s;
        QTest::newRow("form 17:22") << true << QTime(17, 22) << u"۲۲ : ۱۷"_s;
        QTest::newRow("form midnight") << true << QTime(0, 0) << u"۰ : ۰"_s;
    }

    void formatsTimeMinuteFirst()
    {
        QFETCH(bool, form);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        // This local variable hides the helper function of the same name within the test.
        const QDateTime at(QDate(2024, 3, 20), time);
        const QString formatted = form ? formatFormTime(at) : formatTime(at);
        // The mark is required first and then cut off as exactly one character, which leaves the
        // readable text to compare.
        QVERIFY(formatted.startsWith(rightToLeftMark));
        QCOMPARE(formatted.mid(1), text);
    }

    // Digits and ":" alone carry no direction, so a text element taking the
    // direction from its content would lay the time out left to right and
    // show the minute first: every time text, the lists' and the forms',
    // runs right to left.
    void timeTextRunsRightToLeft()
    {
        // The counter-check: digits and a colon without the mark do not count as right to left, so
        // the two results below owe their direction to the mark.
        QVERIFY(!toPersianDigits(u"07 : 09"_s).isRightToLeft());
        QVERIFY(formatTime(at(2024, 3, 20, 9, 7)).isRightToLeft());
        QVERIFY(formatFormTime(at(2024, 3, 20, 17, 22)).isRightToLeft());
    }

    void formatterIsReachableFromQml()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // JavaScript counts months from 0, so month 2 is March and the date is 2024-03-20. The
        // currency is passed as a plain number: 125 comes back as 12, which shows that 1 selects
        // toman.
        component.setData(R"(
            import QtQml
            import Nilar
            QtObject {
                property string amount: Format.formatAmount(1234567)
                property string book: Format.formatBookAmount(1, 125)
                property int esfand: Format.jalaliDaysInMonth(1403, 12)
                property string longDate: Format.formatJalaliLongDate(new Date(2024, 2, 20, 12, 0))
            })",
            QUrl());
        // Declared after the engine, so the object is destroyed before the engine it runs in.
        std::unique_ptr<QObject> object(component.create());
        // create() gives null when the text does not load, for example when the import fails; the
        // component's error then becomes the failure message.
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("amount").toString(), u"۱,۲۳۴,۵۶۷"_s);
        QCOMPARE(object->property("book").toString(), u"۱۲"_s);
        QCOMPARE(object->property("esfand").toInt(), 30);
        QCOMPARE(object->property("longDate").toString(), u"چهار شنبه, ۱ فروردین ۱۴۰۳"_s);
    }
};

// No window is needed: the QML part imports QtQml without any visual items, so a core application
// is enough.
QTEST_GUILESS_MAIN(FormatTest)
#include "FormatTest.moc"
