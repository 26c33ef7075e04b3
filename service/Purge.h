#pragma once

#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <thread>

class AttachmentStore;
class Database;

// A book, a party, a bank account or a commodity is deleted in two steps,
// so that no delete holds the database's write lock for longer than a
// small change whatever the record holds. The delete call marks the record
// gone in its own short transaction: every read passes it by from then on,
// and its figures leave the sums, balances and stock at once (Ledger). Its
// rows then go in the background, a batch per short write transaction that
// takes its turn among the other writers, with the photos of the rows that
// go. The marked records wait in a queue in the database, so a purge cut
// short by a stop goes on when the service starts again.
namespace Purge {

enum class Kind { Book, Party, Bank, Commodity };

// Queues a record, marked gone in the same transaction, for its rows to go.
void enqueue(const QSqlDatabase &db, Kind kind, const QString &id);

// Tells the purger that a delete was committed.
void wake();

} // namespace Purge

// The background purge: one thread that removes the queued records' rows,
// a batch per write transaction, until the queue is empty, then waits for
// the next delete. A batch ends once it has held the write lock for its
// time, or removed its most rows, whichever comes first, so a costly row
// (an invoice of thousands of lines) makes a batch fewer rows, not a
// longer wait for the writers behind it; the purger then rests as long,
// so that it holds the lock at most half the time. After each batch it copies
// the WAL into the database file itself, outside the write lock; when a
// read held open keeps the WAL from being copied past a bound, it waits for
// the read to end before it writes more.
class Purger {
public:
    struct Limits {
        int batchRows = 10000;
        std::chrono::milliseconds batchTime { 20 };
        qint64 walBytes = qint64(32) << 20;
    };

    Purger(const Database &database, const AttachmentStore &attachments, Limits limits);
    ~Purger();
    Purger(const Purger &) = delete;
    Purger &operator=(const Purger &) = delete;

    // Starts the thread, which first finishes what the queue holds.
    void start();
    void stop();

private:
    void run();
    // One batch of the first queued record, and how long it held the write
    // lock; false when the queue is empty.
    bool purgeSome(std::chrono::steady_clock::duration &held);
    // Checkpoints the WAL, and waits while a read holds more of it than the
    // bound; false when the purger is stopping.
    bool keepWalBounded();

    const Database &m_database;
    const AttachmentStore &m_attachments;
    Limits m_limits;
    bool m_stopping = false; // under the wake signal's mutex
    std::thread m_thread;
};
