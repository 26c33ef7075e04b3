#pragma once

#include "core/format/JalaliDate.h"
#include "core/ui/Clock.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The three wheels of the date sheet: year, month and day, and the date they
// show. The day wheel holds exactly the days of the chosen month; when the
// month or year changes to a shorter month the day is kept where it fits and
// otherwise becomes the month's last day. Years run from 1391 to the last
// year the sheet was started with.
class JalaliDateWheels : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QStringList years READ years NOTIFY yearsChanged)
    Q_PROPERTY(QStringList months READ months CONSTANT)
    Q_PROPERTY(QStringList days READ days NOTIFY daysChanged)
    Q_PROPERTY(int yearIndex READ yearIndex NOTIFY selectedChanged)
    Q_PROPERTY(int monthIndex READ monthIndex NOTIFY selectedChanged)
    Q_PROPERTY(int dayIndex READ dayIndex NOTIFY selectedChanged)
    Q_PROPERTY(JalaliDate selected READ selected NOTIFY selectedChanged)

public:
    static constexpr int firstYear = 1391;

    explicit JalaliDateWheels(QObject *parent = nullptr);
    JalaliDateWheels(std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    // Today's Jalali date by the clock.
    [[nodiscard]] JalaliDate today() const;

    // Starts on `initial` with years up to `lastYear`; a date outside the
    // years or the calendar is brought inside.
    Q_INVOKABLE void start(const JalaliDate &initial, int lastYear);
    // Starts on today, the current year being the last.
    Q_INVOKABLE void startOnToday();

    Q_INVOKABLE void turnYear(int index);
    Q_INVOKABLE void turnMonth(int index);
    Q_INVOKABLE void turnDay(int index);
    // The "انتخاب امروز" button.
    Q_INVOKABLE void chooseToday();

    [[nodiscard]] QStringList years() const { return m_years; }
    [[nodiscard]] static QStringList months();
    [[nodiscard]] QStringList days() const { return m_days; }
    [[nodiscard]] int yearIndex() const { return m_selected.year - firstYear; }
    [[nodiscard]] int monthIndex() const { return m_selected.month - 1; }
    [[nodiscard]] int dayIndex() const { return m_selected.day - 1; }
    [[nodiscard]] JalaliDate selected() const { return m_selected; }
    [[nodiscard]] int lastYear() const { return m_lastYear; }

Q_SIGNALS:
    void yearsChanged();
    void daysChanged();
    void selectedChanged();

private:
    void select(int year, int month, int day);

    std::shared_ptr<Clock> m_clock;
    int m_lastYear = firstYear;
    QStringList m_years;
    QStringList m_days;
    JalaliDate m_selected { firstYear, 1, 1 };
};
