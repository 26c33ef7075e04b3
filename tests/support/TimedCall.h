#pragma once

#include "RawHttpClient.h"

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <utility>

// The status of one call on the client's connection, sent whole and its
// whole reply read, and how long that took in milliseconds; status 0 when
// no reply came within a minute.
inline std::pair<int, double> timedCall(RawHttpClient &client, const QByteArray &call)
{
    QElapsedTimer timer;
    timer.start();
    if (!client.send(call) || !client.readable(60000))
        return { 0, 0 };
    const QByteArray reply = client.readReply();
    return { reply.mid(9, 3).toInt(), double(timer.nsecsElapsed()) / 1e6 };
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
