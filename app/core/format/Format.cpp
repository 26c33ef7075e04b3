/*
 * Hands calls from QML on to the free functions of PersianFormat and UserText and to JalaliDate,
 * and holds no state. The three date and time methods first turn an invalid QDateTime into an
 * empty text.
 */
#include "core/format/Format.h"

#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"

Format::Format(QObject *parent)
    : QObject(parent)
{
}

QString Format::toPersianDigits(const QString &text)
{
    // The leading :: picks the free function; without it the name would find this static member
    // again and the call would never end.
    return ::toPersianDigits(text);
}

QString Format::toEnglishDigits(const QString &text)
{
    return ::toEnglishDigits(text);
}

QString Format::groupNumberText(const QString &text)
{
    return ::groupNumberText(text);
}

QString Format::formatAmount(qint64 value)
{
    return ::formatAmount(value);
}

QString Format::formatBookAmount(Enums::BookCurrency currency, qint64 rialAmount)
{
    return ::formatBookAmount(currency, rialAmount);
}

QString Format::formatGroupedNumber(double value)
{
    return ::formatGroupedNumber(value);
}

QString Format::formatJalaliDate(const QDateTime &dateTime)
{
    // A null date has month 0, which fromGregorian answers with an all-zero day, so the text would
    // read "۰/۰۰/۰۰".
    return dateTime.isValid() ? ::formatJalaliDate(dateTime) : QString();
}

QString Format::formatJalaliLongDate(const QDateTime &dateTime)
{
    return dateTime.isValid() ? ::formatJalaliLongDate(dateTime) : QString();
}

QString Format::formatTime(const QDateTime &dateTime)
{
    return dateTime.isValid() ? ::formatTime(dateTime) : QString();
}

QString Format::groupCardNumber(const QString &text)
{
    return ::groupCardNumber(text);
}

QString Format::isolated(const QString &text)
{
    return isolatedUserText(text);
}

QString Format::quantityWithUnit(const QString &quantity, const QString &unit)
{
    return ::quantityWithUnit(quantity, unit);
}

int Format::jalaliDaysInMonth(int year, int month)
{
    return JalaliDate::daysInMonth(year, month);
}
