#pragma once

#include "core/format/JalaliDate.h"
#include "core/ui/TimeValue.h"

#include <QTest>

// How a failed comparison of picked values prints them.
inline char *toString(const JalaliDate &date)
{
    return QTest::toString(QStringLiteral("%1/%2/%3").arg(date.year).arg(date.month).arg(date.day));
}

inline char *toString(const TimeValue &time)
{
    return QTest::toString(QStringLiteral("%1:%2").arg(time.hour).arg(time.minute));
}
