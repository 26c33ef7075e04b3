/*
 * Reads the same instants before and after pinLocalTimeZone and requires equal zone ids, wall
 * times and parsed wire dates. TZ belongs to the whole process, so the unset reading has to come
 * first, and each test sets up the state it needs.
 */
#include "core/startup/LocalTimeZone.h"

#include "core/records/WireDate.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

// Local times across a year, clock changes of zones that have them included.
QList<QDateTime> sampleTimes()
{
    QList<QDateTime> times;
    // Steps of seven hours share no factor with 24, so the samples drift through all hours of the
    // day, at half past.
    const QDateTime start(QDate(2021, 1, 1), QTime(0, 30), Qt::UTC);
    for (int hours = 0; hours < 24 * 366; hours += 7)
        times.append(start.addSecs(qint64(hours) * 3600));
    return times;
}

struct Reading {
    QByteArray zoneId;
    QStringList local; // wall time and zone abbreviation
    QList<qint64> fromWire;

    friend bool operator==(const Reading &, const Reading &) = default;
};

Reading readAll()
{
    Reading reading { QTimeZone::systemTimeZoneId(), {}, {} };
    for (const QDateTime &utc : sampleTimes()) {
        const QDateTime local = utc.toLocalTime();
        reading.local.append(local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz t")));
        const auto read = WireDate::read(local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
        // -1 marks a text that could not be read, keeping the lists aligned.
        reading.fromWire.append(read ? read->toMSecsSinceEpoch() : -1);
    }
    return reading;
}

} // namespace

// Pinning the zone must only make conversions cheaper, never different.
class LocalTimeZoneTest : public QObject {
    Q_OBJECT

private slots:
    void pinnedZoneConvertsAsTheUnsetOne()
    {
        // Removing TZ is not enough: tzset makes the C library take up the change.
        qunsetenv("TZ");
        tzset();
        const Reading before = readAll();
        pinLocalTimeZone();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        const Reading after = readAll();
        QCOMPARE(after.zoneId, before.zoneId);
        QCOMPARE(after.local, before.local);
        QCOMPARE(after.fromWire, before.fromWire);
    }

    void keepsAZoneAlreadySet()
    {
        qputenv("TZ", "Asia/Tehran");
        pinLocalTimeZone();
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tehran"));
        qunsetenv("TZ");
    }
};

QTEST_GUILESS_MAIN(LocalTimeZoneTest)
#include "LocalTimeZoneTest.moc"
