#pragma once

#include <QDateTime>

#include <memory>

// Where "now" comes from for the pickers and forms. Tests register a clock of
// their own in the service locator to fix the moment; otherwise the system's.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The registered clock, or the system's when none is registered.
std::shared_ptr<Clock> currentClock();
