#pragma once

#include "core/records/Enums.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Persian digits, grouped amounts, Jalali dates and times: every number and
// date the user sees is written by these, never by a screen on its own.

enum class DigitTarget { ascii, persian };

// To ASCII: Persian and Arabic-Indic digits become ASCII digits. To Persian:
// ASCII digits become Persian digits. Everything else stays as it is.
QString convertDigits(const QString &text, DigitTarget target);
QString toEnglishDigits(const QString &text);
QString toPersianDigits(const QString &text);

// The numbers from `from` to `to` in Persian digits, each padded with
// zeros to at least `width` digits: the labels of the picker wheels.
QStringList persianNumberTexts(int from, int to, int width = 1);

// The grouped text of a number already written out (typed text included): a
// leading "-" stays in front, the integer part loses its "," and is split
// into groups of three characters from the right joined by ",", and any part
// from the first "." on is kept unchanged. Digits are not converted.
QString groupNumberText(const QString &text);

// The grouped text of a whole number in Persian digits: 1234567 gives
// "۱,۲۳۴,۵۶۷", -1234 gives "-۱,۲۳۴", 5 gives "۵".
QString formatAmount(qint64 value);

// A Rial amount in the book's currency (Toman: divided by 10, truncated toward
// zero), grouped, in Persian digits. A negative amount keeps its sign in front.
QString formatBookAmount(BookCurrency currency, qint64 rialAmount);

// The grouped text of a real number such as a stock or a quantity: its
// shortest decimal text without a trailing ".0" (12.5 gives "۱۲.۵", 12.0
// gives "۱۲"), grouped, in Persian digits.
QString formatGroupedNumber(double value);

// Jalali "year/MM/DD" in ASCII digits (month and day two digits).
QString gregorianToJalaliText(int gregorianYear, int gregorianMonth, int gregorianDay);
// The same for t's own calendar day, in Persian digits.
QString formatJalaliDate(const QDateTime &dateTime);
// Week-day name, ", ", day, month name and year, Persian digits, no padding:
// "چهار شنبه, ۱ فروردین ۱۴۰۳".
QString formatJalaliLongDate(const QDateTime &dateTime);

// The two-digit minute, " : " and the two-digit hour in that logical order,
// in Persian digits, led by a right-to-left mark: the text has no letter of
// its own, and the mark makes any text element lay it out right to left so
// the hour shows on the left, also where the element would otherwise take
// the direction from the text.
QString formatTime(const QDateTime &dateTime);
// The forms' time row: the minute, " : " and the hour, each without a
// leading zero, in Persian digits and led by the same mark, so that every
// form shows the hour on the left as the lists do.
QString formatFormTime(const QDateTime &dateTime);

// The part before the first ".", without "-", in groups of four from the
// right joined by "-". Digits are not converted.
QString groupCardNumber(const QString &text);
