#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// An hour (0 to 23) and a minute (0 to 59), as the time sheet picks them.
struct TimeValue {
    Q_GADGET
    QML_VALUE_TYPE(timeValue)
    Q_PROPERTY(int hour MEMBER hour)
    Q_PROPERTY(int minute MEMBER minute)

public:
    int hour = 0;
    int minute = 0;

    friend bool operator==(const TimeValue &, const TimeValue &) = default;
};
