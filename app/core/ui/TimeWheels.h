/*
 * Declares the state behind the time sheet's two wheels, a single time from which both wheel
 * positions are read. Both lists start at 0, so an index is the hour or minute itself, with no
 * offset.
 */
#pragma once

#include "core/ui/Clock.h"
#include "core/ui/TimeValue.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The two wheels of the time sheet, hour and minute, and the time they show.
class TimeWheels : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QStringList hours READ hours CONSTANT)
    Q_PROPERTY(QStringList minutes READ minutes CONSTANT)
    Q_PROPERTY(int hourIndex READ hourIndex NOTIFY selectedChanged)
    Q_PROPERTY(int minuteIndex READ minuteIndex NOTIFY selectedChanged)
    Q_PROPERTY(TimeValue selected READ selected NOTIFY selectedChanged)

public:
    explicit TimeWheels(QObject *parent = nullptr);
    // The clock must not be null, since now() uses it without a check.
    TimeWheels(std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    // The clock's hour and minute.
    [[nodiscard]] TimeValue now() const;

    Q_INVOKABLE void start(const TimeValue &initial);
    // Turning one wheel keeps the value of the other.
    Q_INVOKABLE void turnHour(int index);
    Q_INVOKABLE void turnMinute(int index);
    // The "انتخاب اکنون" button.
    Q_INVOKABLE void chooseNow();

    [[nodiscard]] static QStringList hours();
    [[nodiscard]] static QStringList minutes();
    [[nodiscard]] int hourIndex() const { return m_selected.hour; }
    [[nodiscard]] int minuteIndex() const { return m_selected.minute; }
    [[nodiscard]] TimeValue selected() const { return m_selected; }

Q_SIGNALS:
    // One signal serves both indices and the selected time, so a turn of either wheel refreshes
    // all three.
    void selectedChanged();

private:
    void select(int hour, int minute);

    std::shared_ptr<Clock> m_clock;
    // Begins at 00:00 and is written only by select(), so it stays within 23:59.
    TimeValue m_selected;
};
