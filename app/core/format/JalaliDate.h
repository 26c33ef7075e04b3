#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A day of the Jalali calendar, and the one calendar rule of the app. Every
// Jalali figure shown or picked (short and long dates, month lengths, the
// date sheets' conversion back to Gregorian) comes from here, so they always
// agree. The rule is the 33-year arithmetic of gregorianToJalaliText and its
// exact inverse; the platform's Jalali calendar drifts a day from 1436 on and
// is not used.
struct JalaliDate {
    Q_GADGET
    QML_VALUE_TYPE(jalaliDate)
    Q_PROPERTY(int year MEMBER year)
    Q_PROPERTY(int month MEMBER month)
    Q_PROPERTY(int day MEMBER day)

public:
    int year = 0;
    int month = 0; // 1 = فروردین
    int day = 0;

    // The Jalali day of a Gregorian day (month 1 to 12), by the integer
    // arithmetic that gregorianToJalaliText writes.
    static JalaliDate fromGregorian(int gregorianYear, int gregorianMonth, int gregorianDay);
    static JalaliDate fromGregorian(QDate date);

    // The Gregorian day of this Jalali day; an invalid QDate when this is not
    // a day of the calendar. Exact inverse of fromGregorian for Jalali years
    // from 980 on.
    [[nodiscard]] Q_INVOKABLE QDate toGregorian() const;
    [[nodiscard]] Q_INVOKABLE bool isValid() const;

    // 8 leap years in each 33: Esfand then has 30 days instead of 29.
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    // "فروردین" ... "اسفند"; empty outside 1 to 12.
    static QString monthName(int month);
    // "شنبه" ... "جمعه" for the week day of a Gregorian day.
    static QString weekDayName(QDate date);

    friend bool operator==(const JalaliDate &, const JalaliDate &) = default;
};
