#include "Purge.h"

#include "ApiException.h"
#include "AttachmentStore.h"
#include "Database.h"
#include "Ledger.h"
#include "SqlTransaction.h"

#include <QDebug>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// How long the purger rests after a batch failed (the write lock was too
// busy), before it tries again.
constexpr auto retryPause = std::chrono::seconds(1);

// The WAL's length from which the purger copies it into the database
// file: about SQLite's own default of 1000 pages.
constexpr qint64 checkpointBytes = qint64(4) << 20;

// How often the purger looks again whether a read still holds the WAL.
constexpr auto readerPause = std::chrono::milliseconds(50);

struct WakeSignal {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t deletes = 0;
};

WakeSignal &wakeSignal()
{
    static WakeSignal signal;
    return signal;
}

const char *kindName(Purge::Kind kind)
{
    switch (kind) {
    case Purge::Kind::Book:
        return "book";
    case Purge::Kind::Party:
        return "party";
    case Purge::Kind::Bank:
        return "bank";
    case Purge::Kind::Commodity:
        return "commodity";
    }
    return "";
}

using Clock = std::chrono::steady_clock;

// Rows one statement of a batch removes at most: the batch's time is looked
// at between statements.
constexpr qint64 stepRows = 64;

// One batch: the rows and the time it may still take, and the photo files
// of the rows it removes.
class Batch {
public:
    Batch(const QSqlDatabase &db, const AttachmentStore &attachments, qint64 rows, Clock::duration time)
        : m_db(db)
        , m_attachments(attachments)
        , m_left(rows)
        , m_end(Clock::now() + time)
    {
    }

    [[nodiscard]] const QSqlDatabase &db() const { return m_db; }
    [[nodiscard]] bool full() const { return m_left <= 0 || Clock::now() >= m_end; }
    // Rows the next statement may remove; never below 0, which SQLite
    // reads in a LIMIT as none at all.
    [[nodiscard]] qint64 step() const { return std::clamp<qint64>(m_left, 0, stepRows); }
    void spend(qint64 rows) { m_left -= rows; }

    // Runs a DELETE bound to `id` and a number of rows, step by step, until
    // it removes fewer than asked or the batch is full; true when it has
    // removed all it picks.
    bool remove(std::string_view sql, const QString &id)
    {
        while (!full()) {
            const qint64 asked = step();
            SqlStatement statement(m_db, sql);
            statement.bind(id).bind(asked).run();
            spend(statement.changes());
            if (statement.changes() < asked)
                return true;
        }
        return false;
    }

    void forgetPhoto(AttachmentStore::Folder folder, const QString &id, const QString &extension)
    {
        SqlStatement(m_db, "DELETE FROM attachments WHERE id = ?").bind(id).run();
        m_files.push_back(m_attachments.filePath(folder, id, extension));
    }

    void removeFiles() const
    {
        for (const QString &path : m_files)
            QFile::remove(path);
    }

private:
    QSqlDatabase m_db;
    const AttachmentStore &m_attachments;
    qint64 m_left;
    Clock::time_point m_end;
    std::vector<QString> m_files;
};

// The entries whose `column` is `id`, each with its goods lines, bank
// transaction and photo; true once none is left.
bool purgeEntries(Batch &batch, std::string_view column, const QString &id)
{
    struct Doomed {
        QString id;
        QString imageId;
        QString imageType;
    };
    const std::string select = std::string("SELECT id, image_id, image_type FROM entries WHERE ")
        + std::string(column) + " = ? LIMIT ?";
    while (!batch.full()) {
        std::vector<Doomed> doomed;
        {
            SqlStatement rows(batch.db(), select);
            rows.bind(id).bind(batch.step());
            while (rows.next())
                doomed.push_back(
                    { rows.string(0), rows.isNull(1) ? QString() : rows.string(1), rows.string(2) });
        }
        if (doomed.empty())
            return true;
        for (const Doomed &entry : doomed) {
            // A large invoice's lines may take several batches.
            if (!batch.remove("DELETE FROM movements WHERE rowid IN "
                              "(SELECT rowid FROM movements WHERE entry_id = ? LIMIT ?)",
                    entry.id))
                return false;
            {
                SqlStatement photos(batch.db(),
                    "SELECT image_id, image_type FROM bank_transactions "
                    "WHERE entry_id = ? AND image_id IS NOT NULL");
                photos.bind(entry.id);
                while (photos.next())
                    batch.forgetPhoto(
                        AttachmentStore::Folder::Transaction, photos.string(0), photos.string(1));
            }
            if (!entry.imageId.isEmpty())
                batch.forgetPhoto(AttachmentStore::Folder::Transaction, entry.imageId, entry.imageType);
            // Its bank transaction goes with it.
            SqlStatement(batch.db(), "DELETE FROM entries WHERE id = ?").bind(entry.id).run();
            batch.spend(2);
            if (batch.full())
                return false;
        }
    }
    return false;
}

// A party's entries, notes and tallies, then the party; true once it is gone.
bool purgeParty(Batch &batch, const QString &id)
{
    if (!purgeEntries(batch, "party_id", id)
        || !batch.remove(
            "DELETE FROM notes WHERE rowid IN (SELECT rowid FROM notes WHERE party_id = ? LIMIT ?)", id)
        || !batch.remove("DELETE FROM bank_tallies WHERE (owner_id, bank_id) IN "
                         "(SELECT owner_id, bank_id FROM bank_tallies WHERE owner_id = ?1 LIMIT ?2)",
            id)
        || !batch.remove("DELETE FROM stock_tallies WHERE (owner_id, commodity_id) IN "
                         "(SELECT owner_id, commodity_id FROM stock_tallies WHERE owner_id = ?1 LIMIT ?2)",
            id)
        || batch.full())
        return false;
    SqlStatement(batch.db(), "DELETE FROM parties WHERE id = ?").bind(id).run();
    batch.spend(1);
    return true;
}

bool purgeBook(Batch &batch, const QString &id)
{
    if (!purgeEntries(batch, "book_id", id))
        return false;
    while (!batch.full()) {
        QString party;
        {
            SqlStatement row(batch.db(), "SELECT id FROM parties WHERE book_id = ? LIMIT 1");
            if (!row.bind(id).next())
                break;
            party = row.string(0);
        }
        if (!purgeParty(batch, party))
            return false;
    }
    if (batch.full())
        return false;
    SqlStatement(batch.db(), "DELETE FROM books WHERE id = ?").bind(id).run();
    return true;
}

// A bank account's transactions with their photos (the entries they were
// made for stay, without a bank), then what the tallies kept for it.
bool purgeBank(Batch &batch, const QString &id)
{
    bool transactionsGone = false;
    while (!transactionsGone && !batch.full()) {
        std::vector<qint64> doomed;
        const qint64 asked = batch.step();
        {
            SqlStatement rows(batch.db(),
                "SELECT rowid, image_id, image_type FROM bank_transactions WHERE bank_id = ? LIMIT ?");
            rows.bind(id).bind(asked);
            while (rows.next()) {
                doomed.push_back(rows.integer(0));
                if (!rows.isNull(1))
                    batch.forgetPhoto(AttachmentStore::Folder::Transaction, rows.string(1), rows.string(2));
            }
        }
        for (const qint64 row : doomed)
            SqlStatement(batch.db(), "DELETE FROM bank_transactions WHERE rowid = ?").bind(row).run();
        batch.spend(qint64(doomed.size()));
        transactionsGone = qint64(doomed.size()) < asked;
    }
    if (!transactionsGone
        || !batch.remove("DELETE FROM bank_tallies WHERE (owner_id, bank_id) IN "
                         "(SELECT owner_id, bank_id FROM bank_tallies WHERE bank_id = ?1 LIMIT ?2)",
            id)
        || batch.full())
        return false;
    SqlStatement(batch.db(), "DELETE FROM banks WHERE id = ?").bind(id).run();
    return true;
}

// A commodity's own stock movements (found through their own index, past
// the invoice lines that name it); the row stays for those lines. Its
// stock, no longer shown, stays the sum of what is left.
bool purgeCommodity(Batch &batch, const QString &id)
{
    double quantity = 0;
    double moved = 0;
    bool done = false;
    while (!done && !batch.full()) {
        std::vector<qint64> doomed;
        const qint64 asked = batch.step();
        {
            SqlStatement rows(batch.db(),
                "SELECT rowid, CASE io_type WHEN 'in' THEN amount ELSE -amount END, amount FROM movements "
                "WHERE commodity_id = ? AND entry_id IS NULL LIMIT ?");
            rows.bind(id).bind(asked);
            while (rows.next()) {
                doomed.push_back(rows.integer(0));
                quantity += rows.real(1);
                moved += rows.real(2);
            }
        }
        for (const qint64 row : doomed)
            SqlStatement(batch.db(), "DELETE FROM movements WHERE rowid = ?").bind(row).run();
        batch.spend(qint64(doomed.size()));
        done = qint64(doomed.size()) < asked;
    }
    Ledger::countOwnMovements(batch.db(), id, quantity, moved, Ledger::Sign::Remove);
    return done;
}

} // namespace

namespace Purge {

void enqueue(const QSqlDatabase &db, Kind kind, const QString &id)
{
    SqlStatement(db, "INSERT OR IGNORE INTO purges (kind, id) VALUES (?, ?)")
        .bind(std::string_view(kindName(kind)))
        .bind(id)
        .run();
}

void wake()
{
    WakeSignal &signal = wakeSignal();
    {
        const std::lock_guard lock(signal.mutex);
        ++signal.deletes;
    }
    signal.changed.notify_all();
}

} // namespace Purge

Purger::Purger(const Database &database, const AttachmentStore &attachments, Limits limits)
    : m_database(database)
    , m_attachments(attachments)
    , m_limits(limits)
{
}

Purger::~Purger()
{
    stop();
}

void Purger::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void Purger::stop()
{
    {
        const std::lock_guard lock(wakeSignal().mutex);
        m_stopping = true;
    }
    wakeSignal().changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void Purger::run()
{
    WakeSignal &signal = wakeSignal();
    for (;;) {
        std::uint64_t seen = 0;
        {
            const std::lock_guard lock(signal.mutex);
            if (m_stopping)
                return;
            seen = signal.deletes;
        }
        bool more = false;
        bool failed = false;
        Clock::duration held {};
        try {
            more = purgeSome(held) && keepWalBounded();
        } catch (const std::exception &error) {
            qWarning() << "purge batch failed, tried again later:" << error.what();
            failed = true;
        }
        if (more) {
            // Rests as long as it held the write lock: the writes that come
            // meanwhile find it free instead of a batch ahead of them.
            std::unique_lock lock(signal.mutex);
            signal.changed.wait_for(lock, held, [this] { return m_stopping; });
            continue;
        }
        std::unique_lock lock(signal.mutex);
        const auto woken = [&] { return m_stopping || signal.deletes != seen; };
        if (failed)
            signal.changed.wait_for(lock, retryPause, woken);
        else
            signal.changed.wait(lock, woken);
    }
}

bool Purger::purgeSome(std::chrono::steady_clock::duration &held)
{
    const QSqlDatabase db = m_database.connection();
    // Its commits leave the WAL as it is: it is copied after the write lock
    // is let go (keepWalBounded), not while the other writers wait.
    Database::checkpointByHand(db);
    SqlTransaction tx(db, SqlTransaction::Mode::Write);
    const Clock::time_point start = Clock::now();
    QString kind;
    QString id;
    {
        SqlStatement next(db, "SELECT kind, id FROM purges ORDER BY rowid LIMIT 1");
        if (!next.next())
            return false;
        kind = next.string(0);
        id = next.string(1);
    }
    Batch batch(db, m_attachments, m_limits.batchRows, m_limits.batchTime);
    bool done = true;
    if (kind == QLatin1String("party"))
        done = purgeParty(batch, id);
    else if (kind == QLatin1String("book"))
        done = purgeBook(batch, id);
    else if (kind == QLatin1String("bank"))
        done = purgeBank(batch, id);
    else if (kind == QLatin1String("commodity"))
        done = purgeCommodity(batch, id);
    if (done)
        SqlStatement(db, "DELETE FROM purges WHERE kind = ? AND id = ?").bind(kind).bind(id).run();
    // Before the commit: a stop between the two leaves no file behind that
    // no row names any more, and the rows that named them are never read.
    batch.removeFiles();
    tx.commit();
    held = Clock::now() - start;
    return true;
}

bool Purger::keepWalBounded()
{
    const QSqlDatabase db = m_database.connection();
    // As often as SQLite would checkpoint of itself: each checkpoint waits
    // for the disk, and so, meanwhile, do the other writers' commits.
    if (Database::walBytes(db) < std::min(checkpointBytes, m_limits.walBytes))
        return true;
    WakeSignal &signal = wakeSignal();
    for (;;) {
        const Database::Checkpoint checkpoint = Database::checkpoint(db);
        if (checkpoint.whole || checkpoint.heldBytes <= m_limits.walBytes)
            return true;
        // A read that began before the latest writes still needs what the
        // WAL held then, and keeps all written since from the file until it
        // ends: more writes would only lengthen that. The purge can wait;
        // the read ends with its call. (Reads that overlap without pause
        // keep the WAL from starting over, but each holds only what was
        // written since it began: that is what is bounded.)
        std::unique_lock lock(signal.mutex);
        if (signal.changed.wait_for(lock, readerPause, [this] { return m_stopping; }))
            return false;
    }
}
