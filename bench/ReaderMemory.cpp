// What the app holds once a 100,000-entry profile is read, above what it held
// before the fetch: the resident size after the reply's bytes arrived, were
// read into the records and let go, less the resident size before. The
// reply is the reference service's own, for a book seeded at that size.
#include "SeededService.h"
#include "core/network/FreedMemory.h"
#include "core/records/FastJson.h"
#include "core/records/UserProfile.h"
#include "core/startup/LocalTimeZone.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int entryCount = 100'000;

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
    // Kept in a file meanwhile: what the fetch for it held is not counted.
    QTemporaryFile kept;
    if (!kept.open()
        || kept.write(SeededService::seededUserReplies({ { entryCount, 10'000 } }).at(entryCount)) <= 0
        || !kept.seek(0)) {
        std::fprintf(stderr, "the reply could not be kept\n");
        return 1;
    }
    returnFreedMemory();
    const double before = residentMiB();
    std::optional<UserProfile> user;
    double replyMiB = 0;
    {
        // As the app reads it: into a buffer with the parser's padding, read
        // through simdjson, whose buffers go with it.
        QByteArray reply;
        reply.reserve(kept.size() + FastJsonDocument::padding);
        reply.append(kept.readAll());
        replyMiB = double(reply.size()) / (1 << 20);
        user = UserProfile::fromReply(std::move(reply));
    }
    returnFreedMemory();
    const double after = residentMiB();
    if (!user || user->books.constFirst()->transactions.size() != entryCount) {
        std::fprintf(stderr, "the reply was not read whole\n");
        return 1;
    }
    std::printf("reply %.1f MiB; resident before %.1f MiB, after %.1f MiB: +%.1f MiB held for %d entries\n",
        replyMiB, before, after, after - before, entryCount);
    return 0;
}
