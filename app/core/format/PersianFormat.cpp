/*
 * Turns numbers, dates and times into display text, mostly by chaining small steps: write in ASCII
 * digits, group, then convert the digits. Jalali days come from JalaliDate. The two Jalali date
 * texts and the list time go through a cache that each function keeps per thread, so they need no
 * lock.
 */
#include "core/format/PersianFormat.h"

#include "core/format/JalaliDate.h"
#include "core/records/Money.h"

#include <QHash>
#include <QLocale>

namespace {

constexpr char16_t asciiZero = u'0';
constexpr char16_t persianZero = u'\u06F0';
constexpr char16_t arabicIndicZero = u'\u0660';
constexpr QChar rightToLeftMark { 0x200F };

// Splits a run of characters into groups of `size` from the right.
QString groupFromRight(const QString &text, qsizetype size, QChar separator)
{
    QString grouped;
    grouped.reserve(text.size() + text.size() / size);
    const qsizetype head = text.size() % size;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The first group takes the characters left over: seven characters in threes give head 1
        // and separators before indexes 1 and 4, as in 1,234,567. With six, head is 0, and i > 0
        // is what prevents a leading separator.
        if (i > 0 && (i - head) % size == 0)
            grouped.append(separator);
        grouped.append(text.at(i));
    }
    return grouped;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Dates and times recur across thousands of entries: each distinct text is
// made once per thread and then shared (QString is implicitly shared), so a
// long list pays neither the formatting nor a copy of the text per entry.
template <typename Make>
QString remembered(QHash<qint64, QString> &texts, qint64 key, Make make)
{
    // make runs only when the key is new, so the key alone must determine the text. Each caller
    // needs a map of its own, as two formats of one day share a key.
    if (const auto found = texts.constFind(key); found != texts.cend())
        return *found;
    // A bound keeps a long-running thread from collecting every day it met.
    if (texts.size() >= 4096)
        texts.clear();
    return *texts.insert(key, make());
}

} // namespace

QString convertDigits(const QString &text, DigitTarget target)
{
    QString converted = text;
    // The non-const loop writes into converted, which detaches from the caller's text at that
    // point. Each digit is mapped by its offset from the zero of its script, so the length and all
    // positions stay the same.
    for (QChar &c : converted) {
        const char16_t code = c.unicode();
        if (target == DigitTarget::ascii) {
            if (code >= persianZero && code <= persianZero + 9)
                c = QChar(asciiZero + (code - persianZero));
            else if (code >= arabicIndicZero && code <= arabicIndicZero + 9)
                c = QChar(asciiZero + (code - arabicIndicZero));
        } else if (code >= asciiZero && code <= asciiZero + 9) {
            c = QChar(persianZero + (code - asciiZero));
        }
    }
    return converted;
}

QString toEnglishDigits(const QString &text)
{
    return convertDigits(text, DigitTarget::ascii);
}

QString toPersianDigits(const QString &text)
{
    return convertDigits(text, DigitTarget::persian);
}

QString groupNumberText(const QString &text)
{
    // Grouping the sign with the digits would give "-,123".
    const bool negative = text.startsWith(QLatin1Char('-'));
    // "-1234.5" is taken apart into the sign, "1234" and ".5", and comes back as "-1,234.5".
    QString integerPart = negative ? text.mid(1) : text;
    QString fraction;
    if (const qsizetype point = integerPart.indexOf(QLatin1Char('.')); point >= 0) {
        fraction = integerPart.mid(point);
        integerPart.truncate(point);
    }
    // Old separators would count as characters of a group, so they go first; text that is already
    // grouped can thus be passed in again.
    integerPart.remove(QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + groupFromRight(integerPart, 3, QLatin1Char(','))
        + fraction;
}

QString formatAmount(qint64 value)
{
    return toPersianDigits(groupNumberText(QString::number(value)));
}

QString formatBookAmount(BookCurrency currency, qint64 rialAmount)
{
    // An amount of 12345 Rial is shown as "۱,۲۳۴" in a Toman book and as "۱۲,۳۴۵" otherwise.
    return formatAmount(currency == BookCurrency::toman ? tomanOf(rialAmount) : rialAmount);
}

QString formatGroupedNumber(double value)
{
    // A sum or product of decimals carries binary noise in its last digits
    // (0.1 + 0.2 is 0.30000000000000004); fifteen significant digits are all
    // a double holds faithfully, so the value is cut to them first.
    const double faithful = QString::number(value, 'g', 15).toDouble();
    // The 'f' format keeps exponents out: "1e+15" would be grouped by characters into "1e,+15".
    return toPersianDigits(groupNumberText(QString::number(faithful, 'f', QLocale::FloatingPointShortest)));
}

QString gregorianToJalaliText(int gregorianYear, int gregorianMonth, int gregorianDay)
{
    // 2024, 3, 20 gives "1403/01/01". A Gregorian month outside 1 to 12 gives "0/00/00", since
    // fromGregorian then returns an empty JalaliDate.
    const JalaliDate date = JalaliDate::fromGregorian(gregorianYear, gregorianMonth, gregorianDay);
    return QString::number(date.year) + QLatin1Char('/') + twoDigits(date.month) + QLatin1Char('/')
        + twoDigits(date.day);
}

QString formatJalaliDate(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    thread_local QHash<qint64, QString> texts;
    // The Julian day is the whole key, so entries of one day share a text whatever their time.
    // Capturing date by reference is enough because make runs before remembered returns.
    return remembered(texts, date.toJulianDay(),
        [&date] { return toPersianDigits(gregorianToJalaliText(date.year(), date.month(), date.day())); });
}

QString formatJalaliLongDate(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    thread_local QHash<qint64, QString> texts;
    return remembered(texts, date.toJulianDay(), [&date] {
        const JalaliDate jalali = JalaliDate::fromGregorian(date);
        return JalaliDate::weekDayName(date) + QStringLiteral(", ")
            + toPersianDigits(QString::number(jalali.day)) + QLatin1Char(' ')
            + JalaliDate::monthName(jalali.month) + QLatin1Char(' ')
            + toPersianDigits(QString::number(jalali.year));
    });
}

QString formatTime(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    thread_local QHash<qint64, QString> texts;
    // The key is the minute of the day, 845 for 14:05, with the text "۰۵ : ۱۴" after the mark. A
    // day has 1440 such keys, so valid times never reach the bound that empties the map.
    return remembered(texts, time.hour() * 60 + time.minute(), [&time] {
        return rightToLeftMark
            + toPersianDigits(twoDigits(time.minute()) + QStringLiteral(" : ") + twoDigits(time.hour()));
    });
}

QString formatFormTime(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    return rightToLeftMark
        + toPersianDigits(
            QString::number(time.minute()) + QStringLiteral(" : ") + QString::number(time.hour()));
}

QString groupCardNumber(const QString &text)
{
    // A text without "." is taken whole. Existing dashes are removed before regrouping, so
    // "1234-56789" becomes "1-2345-6789".
    QString digits = text.section(QLatin1Char('.'), 0, 0);
    digits.remove(QLatin1Char('-'));
    return groupFromRight(digits, 4, QLatin1Char('-'));
}

QStringList persianNumberTexts(int from, int to, int width)
{
    QStringList texts;
    // Both ends are included, and from above to gives an empty list. From 8 to 10 with width 2
    // gives "۰۸", "۰۹", "۱۰".
    for (int n = from; n <= to; ++n)
        texts.append(toPersianDigits(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'))));
    return texts;
}
