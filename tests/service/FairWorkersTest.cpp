// The worker pool's turns without a socket: jobs that block until released
// show which run side by side and which are held back.
#include "FairWorkers.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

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
            m_changed.wait(lock, [this, &name] { return m_open || m_released.contains(name); });
            m_finished.insert(name);
            m_changed.notify_all();
        };
    }

    bool awaitStarted(const std::string &name) { return awaitIn(m_started, name); }
    bool started(const std::string &name) { return holds(m_started, name); }

    // Lets one job finish, and waits until it has.
    bool release(const std::string &name)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released.insert(name);
        }
        m_changed.notify_all();
        return awaitIn(m_finished, name);
    }

    // A job that says it was refused, in place of one that ran.
    std::move_only_function<void()> refusal(std::string name)
    {
        return [this, name = std::move(name)] {
            const std::lock_guard lock(m_mutex);
            m_refused.insert(name);
            m_changed.notify_all();
        };
    }

    bool awaitRefused(const std::string &name) { return awaitIn(m_refused, name); }
    bool refused(const std::string &name) { return holds(m_refused, name); }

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
    bool awaitIn(const std::set<std::string> &names, const std::string &name)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return names.contains(name); });
    }

    bool holds(const std::set<std::string> &names, const std::string &name)
    {
        const std::lock_guard lock(m_mutex);
        return names.contains(name);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_started;
    std::set<std::string> m_finished;
    std::set<std::string> m_released;
    std::set<std::string> m_refused;
    bool m_open = false;
};

using Lane = FairWorkers::Lane;

// The limits the service sets on a machine of eight workers or fewer.
constexpr FairWorkers::Limits eightWorkers { .workers = 8,
    .perClient = 4,
    .writes = 4,
    .writesPerClient = 1,
    .hashing = 2,
    .hashingWaitingPerClient = 2 };

} // namespace

class FairWorkersTest : public QObject {
    Q_OBJECT

private slots:
    void aReadFindsAWorkerBesideWritesAndHashing();
    void aReadGoesAheadOfItsClientsHeldBackWrite();
    void aFreedHashingPlaceGoesToAClientRunningNone();
    void aHashingRequestWaitsItsLongestThenIsRefused();
    void aClientWhoseHashingFailedWaitsBehindOthers();
    void aClientWhoseHashingFailedIsServedUnderAFloodThatNeverFails();
};

// Writers and password hashing each keep to their share of the workers,
// so a read always finds one free; an address's hash beyond its waiting
// places is refused, and another address's is not.
void FairWorkersTest::aReadFindsAWorkerBesideWritesAndHashing()
{
    Board board;
    {
        FairWorkers workers(eightWorkers);
        for (int i = 0; i < 5; ++i) {
            const std::string client = "writer " + std::to_string(i);
            QVERIFY(workers.post(client, Lane::Write, board.job(client)));
        }
        for (int i = 0; i < 2; ++i) {
            const std::string name = "hash " + std::to_string(i);
            QVERIFY(workers.post("address", Lane::Hashing, board.job(name)));
            QVERIFY(board.awaitStarted(name));
        }
        for (int i = 2; i < 4; ++i)
            QVERIFY(workers.post("address", Lane::Hashing, board.job("hash " + std::to_string(i))));
        QVERIFY(!workers.post("address", Lane::Hashing, board.job("hash refused")));
        QVERIFY(workers.post("another address", Lane::Hashing, board.job("another's hash")));

        QVERIFY(workers.post("reader", Lane::Read, board.job("read")));
        QVERIFY(board.awaitStarted("read"));
        // A writer's own read runs beside its write.
        QVERIFY(workers.post("writer 0", Lane::Read, board.job("writer's read")));
        QVERIFY(board.awaitStarted("writer's read"));
        QVERIFY(!board.started("writer 4"));
        QVERIFY(!board.started("hash 2") && !board.started("hash 3") && !board.started("another's hash"));
        // The ones held back run once the others are done.
        QVERIFY(board.awaitFinished(5 + 5 + 2));
    }
    QVERIFY(!board.started("hash refused"));
}

// One address holds every place to hash in and has more waiting; another
// address's request, come last, has the next place set free, and the first
// address's waiting ones the places after it.
void FairWorkersTest::aFreedHashingPlaceGoesToAClientRunningNone()
{
    Board board;
    FairWorkers workers(eightWorkers);
    for (const std::string name : { "flood 0", "flood 1" }) {
        QVERIFY(workers.post("flood", Lane::Hashing, board.job(name)));
        QVERIFY(board.awaitStarted(name));
    }
    QVERIFY(workers.post("flood", Lane::Hashing, board.job("flood 2")));
    QVERIFY(workers.post("flood", Lane::Hashing, board.job("flood 3")));
    QVERIFY(workers.post("user", Lane::Hashing, board.job("user")));
    QVERIFY(!board.started("user"));

    QVERIFY(board.release("flood 0"));
    QVERIFY(board.awaitStarted("user"));
    QVERIFY(!board.started("flood 2"));
    QVERIFY(board.release("flood 1"));
    QVERIFY(board.awaitStarted("flood 2"));
    QVERIFY(!board.started("flood 3"));
    QVERIFY(board.awaitFinished(5));
}

// A request that waits for a place longer than the longest wait is told so
// in place of running; once a place is free, the next one runs.
void FairWorkersTest::aHashingRequestWaitsItsLongestThenIsRefused()
{
    Board board;
    FairWorkers::Limits limits = eightWorkers;
    limits.hashing = 1;
    limits.hashingWaitingPerClient = 1;
    limits.hashingWait = std::chrono::milliseconds(50);
    FairWorkers workers(limits);
    QVERIFY(workers.post("flood", Lane::Hashing, board.job("flood")));
    QVERIFY(board.awaitStarted("flood"));
    QVERIFY(workers.post("user", Lane::Hashing, board.job("late"), board.refusal("late")));
    QVERIFY(board.awaitRefused("late"));
    QVERIFY(!board.started("late"));
    // Its place to wait in is free again.
    QVERIFY(workers.post("user", Lane::Hashing, board.job("user"), board.refusal("user")));
    QVERIFY(board.release("flood"));
    QVERIFY(board.awaitStarted("user"));
    QVERIFY(board.awaitFinished(2));
    QVERIFY(!board.refused("user"));
}

// Among clients running none, one whose hashing failed lately (a guesser)
// has the next place after one whose hashing did not, though it came first.
void FairWorkersTest::aClientWhoseHashingFailedWaitsBehindOthers()
{
    Board board;
    FairWorkers::Limits limits = eightWorkers;
    limits.hashing = 1;
    FairWorkers workers(limits);
    QVERIFY(workers.post("guesser", Lane::Hashing, [job = board.job("guess 0")]() mutable {
        job();
        FairWorkers::hashingFailed();
    }));
    QVERIFY(board.release("guess 0"));
    QVERIFY(workers.post("holder", Lane::Hashing, board.job("held")));
    QVERIFY(board.awaitStarted("held"));
    QVERIFY(workers.post("guesser", Lane::Hashing, board.job("guess 1")));
    QVERIFY(workers.post("user", Lane::Hashing, board.job("user")));

    QVERIFY(board.release("held"));
    QVERIFY(board.awaitStarted("user"));
    QVERIFY(!board.started("guess 1"));
    QVERIFY(board.awaitFinished(4));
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
        .hashingWaitingPerClient = 1 });
    QVERIFY(workers.post("user", Lane::Write, board.job("first write")));
    QVERIFY(board.awaitStarted("first write"));
    QVERIFY(workers.post("user", Lane::Write, board.job("second write")));
    QVERIFY(workers.post("user", Lane::Read, board.job("read")));
    QVERIFY(board.awaitStarted("read"));
    QVERIFY(!board.started("second write"));
    QVERIFY(board.awaitFinished(3));
}

// A flood of hashing that never fails (logins with a right password, from
// more clients than there are places) always has a client running none
// that never failed: a user who mistyped once, a while ago (two half-lives
// of a failure here), still gets a place before the longest wait, not a
// refusal.
void FairWorkersTest::aClientWhoseHashingFailedIsServedUnderAFloodThatNeverFails()
{
    Board board;
    FairWorkers::Limits limits = eightWorkers;
    limits.hashing = 1;
    limits.hashingWait = std::chrono::milliseconds(1000);
    limits.failureHalfLife = std::chrono::milliseconds(100);
    // Before the workers, which the flood's last requests may outlast.
    std::atomic<bool> userDone = false;
    std::atomic<int> flooded = 0;
    std::function<void(std::string)> flood;
    std::optional<FairWorkers> workers(limits);
    QVERIFY(workers->post("user", Lane::Hashing, [job = board.job("typo")]() mutable {
        job();
        FairWorkers::hashingFailed();
    }));
    QVERIFY(board.release("typo"));

    // Each flood request, as it runs, sends the next of its client, until
    // the user's request is done or 5000 have run.
    flood = [&](const std::string &client) {
        if (userDone || ++flooded > 5000)
            return;
        workers->post(client, Lane::Hashing, [&, client] {
            flood(client);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    };
    flood("flood a");
    flood("flood b");
    QElapsedTimer sinceTypo;
    sinceTypo.start();
    QTRY_VERIFY(sinceTypo.elapsed() >= 200 && flooded >= 100);
    QVERIFY(workers->post(
        "user", Lane::Hashing,
        [&, job = board.job("login")]() mutable {
            job();
            userDone = true;
        },
        [&, refused = board.refusal("login")]() mutable {
            refused();
            userDone = true;
        }));
    QTRY_VERIFY_WITH_TIMEOUT(board.started("login") || board.refused("login"), 10000);
    QVERIFY(!board.refused("login"));
    QVERIFY(board.release("login"));
    workers.reset();
}

QTEST_GUILESS_MAIN(FairWorkersTest)
#include "FairWorkersTest.moc"
