#pragma once

#include <QSqlDatabase>
#include <QString>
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
// at most `batchRows` rows per transaction, until the queue is empty, then
// waits for the next delete.
class Purger {
public:
    Purger(const Database &database, const AttachmentStore &attachments, int batchRows);
    ~Purger();
    Purger(const Purger &) = delete;
    Purger &operator=(const Purger &) = delete;

    // Starts the thread, which first finishes what the queue holds.
    void start();
    void stop();

private:
    void run();
    // One batch of the first queued record; false when the queue is empty.
    bool purgeSome();

    const Database &m_database;
    const AttachmentStore &m_attachments;
    int m_batchRows;
    bool m_stopping = false; // under the wake signal's mutex
    std::thread m_thread;
};
