#pragma once

#include "core/format/JalaliDate.h"
#include "core/records/Enums.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The formatting helpers for QML, so screens write numbers, dates and times
// exactly as the C++ side does.
class Format : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Format(QObject *parent = nullptr);

    Q_INVOKABLE static QString toPersianDigits(const QString &text);
    Q_INVOKABLE static QString toEnglishDigits(const QString &text);
    Q_INVOKABLE static QString groupNumberText(const QString &text);
    Q_INVOKABLE static QString formatAmount(qint64 value);
    Q_INVOKABLE static QString formatBookAmount(Enums::BookCurrency currency, qint64 rialAmount);
    Q_INVOKABLE static QString formatGroupedNumber(double value);
    // The empty text for no date (an entry whose date could not be read).
    Q_INVOKABLE static QString formatJalaliDate(const QDateTime &dateTime);
    Q_INVOKABLE static QString formatJalaliLongDate(const QDateTime &dateTime);
    Q_INVOKABLE static QString formatTime(const QDateTime &dateTime);
    Q_INVOKABLE static QString groupCardNumber(const QString &text);
    // A user's text inside a sentence or a row of ours, and a quantity with
    // its unit (core/format/UserText.h).
    Q_INVOKABLE static QString isolated(const QString &text);
    Q_INVOKABLE static QString quantityWithUnit(const QString &quantity, const QString &unit);

    // For the date sheets: a Jalali month's length.
    Q_INVOKABLE static int jalaliDaysInMonth(int year, int month);
};
