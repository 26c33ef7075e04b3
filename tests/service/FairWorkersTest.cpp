// The worker pool's turns without a socket: jobs that block until released
// show which run side by side and which are held back.
#include "FairWorkers.h"

#include <QTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

namespace {

// Jobs that say they started, then wait until the board is opened.
class Board {
public:
    std::move_only_function<void()> job(std::string name)
    {
        return [this, name = std::move(name)] {
            std::unique_lock lock(m_mutex);
            m_started.insert(name);
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open; });
            m_finished.insert(name);
            m_changed.notify_all();
        };
    }

    bool awaitStarted(const std::string &name)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_started.contains(name); });
    }

    bool started(const std::string &name)
    {
        const std::lock_guard lock(m_mutex);
        return m_started.contains(name);
    }

    bool awaitFinished(std::size_t count)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_finished.size() == count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_started;
    std::set<std::string> m_finished;
    bool m_open = false;
};

using Lane = FairWorkers::Lane;

} // namespace

class FairWorkersTest : public QObject {
    Q_OBJECT

private slots:
    void aReadFindsAWorkerBesideWritesAndHashing();
    void aReadGoesAheadOfItsClientsHeldBackWrite();
};

// Writers and password hashing each keep to their share of the workers,
// so a read always finds one free; a hash with no place left is refused.
void FairWorkersTest::aReadFindsAWorkerBesideWritesAndHashing()
{
    Board board;
    {
        FairWorkers workers({ .workers = 8,
            .perClient = 4,
            .writes = 4,
            .writesPerClient = 1,
            .hashing = 2,
            .hashingPlaces = 4 });
        for (int i = 0; i < 5; ++i) {
            const std::string client = "writer " + std::to_string(i);
            QVERIFY(workers.post(client, Lane::Write, board.job(client)));
        }
        for (int i = 0; i < 4; ++i)
            QVERIFY(workers.post("address", Lane::Hashing, board.job("hash " + std::to_string(i))));
        QVERIFY(!workers.post("another address", Lane::Hashing, board.job("hash refused")));

        QVERIFY(workers.post("reader", Lane::Read, board.job("read")));
        QVERIFY(board.awaitStarted("read"));
        // A writer's own read runs beside its write.
        QVERIFY(workers.post("writer 0", Lane::Read, board.job("writer's read")));
        QVERIFY(board.awaitStarted("writer's read"));
        QVERIFY(board.awaitStarted("hash 1"));
        QVERIFY(!board.started("writer 4"));
        QVERIFY(!board.started("hash 2") && !board.started("hash 3"));
        // The ones held back run once the others are done.
        QVERIFY(board.awaitFinished(5 + 4 + 2));
    }
    QVERIFY(!board.started("hash refused"));
}

// A client's second write waits for its first; its read does not.
void FairWorkersTest::aReadGoesAheadOfItsClientsHeldBackWrite()
{
    Board board;
    FairWorkers workers({ .workers = 4,
        .perClient = 2,
        .writes = 2,
        .writesPerClient = 1,
        .hashing = 1,
        .hashingPlaces = 2 });
    QVERIFY(workers.post("user", Lane::Write, board.job("first write")));
    QVERIFY(board.awaitStarted("first write"));
    QVERIFY(workers.post("user", Lane::Write, board.job("second write")));
    QVERIFY(workers.post("user", Lane::Read, board.job("read")));
    QVERIFY(board.awaitStarted("read"));
    QVERIFY(!board.started("second write"));
    QVERIFY(board.awaitFinished(3));
}

QTEST_GUILESS_MAIN(FairWorkersTest)
#include "FairWorkersTest.moc"
