// What the app holds once a 100,000-entry profile is read, above what it held
// before the fetch: the resident size after the reply's bytes arrived, were
// read into the records and let go, less the resident size before.
#include "LargeUserReply.h"
#include "core/network/FreedMemory.h"
#include "core/records/UserProfile.h"
#include "core/startup/LocalTimeZone.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1 << 20)
                             : 0;
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const double before = residentMiB();
    std::optional<UserProfile> user;
    double replyMiB = 0;
    {
        QByteArray reply = LargeUserReply::make();
        replyMiB = double(reply.size()) / (1 << 20);
        // As the app reads it: through simdjson, whose buffers go with it.
        user = UserProfile::fromReply(std::move(reply));
    }
    returnFreedMemory();
    const double after = residentMiB();
    if (!user || user->books.constFirst()->transactions.size() != LargeUserReply::entryCount) {
        std::fprintf(stderr, "the reply was not read whole\n");
        return 1;
    }
    std::printf("reply %.1f MiB; resident before %.1f MiB, after %.1f MiB: +%.1f MiB held for %d entries\n",
        replyMiB, before, after, after - before, LargeUserReply::entryCount);
    return 0;
}
