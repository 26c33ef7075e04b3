#include "SqlTransaction.h"

#include "ApiException.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

namespace {

// How long a writer waits for its turn, as long as SQLite would wait for
// its lock.
constexpr auto longestWriteWait = std::chrono::seconds(15);

[[noreturn]] void refuseBusy()
{
    throw ApiException(503, QStringLiteral("سرور مشغول است، دوباره تلاش کنید"));
}

// The database's one write lock, taken in the order the writers came.
// SQLite's own wait polls at growing intervals, so a writer that has waited
// long keeps losing to those that come just as the lock is let go; here
// each waits its turn instead. A writer that gives up waiting leaves its
// turn to the next.
class WriteTurns {
public:
    bool take(bool wait)
    {
        std::unique_lock lock(m_mutex);
        if (!wait && m_serving != m_next)
            return false;
        const std::uint64_t ticket = m_next++;
        if (m_turn.wait_for(lock, longestWriteWait, [&] { return m_serving == ticket; }))
            return true;
        m_abandoned.insert(ticket);
        return false;
    }

    void give()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_serving;
            while (m_abandoned.erase(m_serving) > 0)
                ++m_serving;
        }
        m_turn.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_turn;
    std::uint64_t m_next = 0;
    std::uint64_t m_serving = 0;
    std::set<std::uint64_t> m_abandoned;
};

WriteTurns &writeTurns()
{
    static WriteTurns turns;
    return turns;
}

} // namespace

SqlTransaction::SqlTransaction(QSqlDatabase db, Mode mode)
    : m_db(std::move(db))
{
    if (mode != Mode::Read) {
        if (!writeTurns().take(mode == Mode::Write))
            refuseBusy();
        m_turn = true;
    }
    QSqlQuery begin(m_db);
    if (!begin.exec(mode == Mode::Read ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"))) {
        qWarning() << "cannot begin a transaction:" << begin.lastError().text();
        end();
        refuseBusy();
    }
    m_open = true;
}

SqlTransaction::~SqlTransaction()
{
    if (m_open) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        m_open = false;
    }
    end();
}

void SqlTransaction::commit()
{
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        qWarning() << "cannot commit:" << commit.lastError().text();
        throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
    }
    m_open = false;
    end();
}

void SqlTransaction::commitThenRead()
{
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        qWarning() << "cannot commit:" << commit.lastError().text();
        throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
    }
    m_open = false;
    // The read's snapshot is taken by its first read, while no other
    // writer may have committed yet.
    QSqlQuery read(m_db);
    m_open = read.exec(QStringLiteral("BEGIN"));
    if (m_open)
        read.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    end();
}

void SqlTransaction::end()
{
    if (m_turn) {
        m_turn = false;
        writeTurns().give();
    }
}
