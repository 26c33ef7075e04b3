#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// The worker threads requests run on, shared fairly among clients: each
// client's requests wait behind its own, never behind everyone's, and a free
// worker takes the next request of the clients in turn. A client is a key
// the caller chooses (a signed-in user, or an address for calls without a
// session). A client runs at most half the workers at once, and at most one
// request that writes, so that however much it sends, other clients find a
// worker free; its reads do not wait behind its own writes held back by
// that. Requests that write run on at most half the workers in all: they
// wait for the database's one write lock in turn, and a reader must not
// find every worker waiting for it.
//
// Requests that hash a password run in a few places, at most a quarter of
// the workers; this is the one gate they pass. The places are shared among
// the clients that want one: a place set free goes to the waiting client
// running fewest (first of all one running none), so that under contention
// none holds more than its share; among those, to the one whose hashing
// failed least lately, counted in whole failures (a guesser's wrong
// passwords count against it; a user's one typo half a minute ago no
// longer does, so a flood whose hashing never fails does not keep that
// user behind it), then in turn. A client has at most a few such requests
// waiting: one that finds its client's waiting places taken is not queued,
// and one that waits longer than the longest wait for a place is dropped
// and told so. A flood of them from one client or many keeps every other
// client's turn.
class FairWorkers {
public:
    struct Limits {
        unsigned workers = 8;
        unsigned perClient = 4; // requests running for one client
        unsigned writes = 4; // requests that write, running in all
        unsigned writesPerClient = 1;
        unsigned hashing = 2; // requests that hash a password, running in all
        unsigned hashingWaitingPerClient = 2; // and waiting for a place, per client
        std::chrono::milliseconds hashingWait { 10000 }; // the longest one waits
        // After which a client's failed hashing counts half as much.
        std::chrono::milliseconds failureHalfLife { 60000 };
    };

    enum class Lane { Read, Write, Hashing };

    explicit FairWorkers(Limits limits);
    // Drops what still waits; lets what runs finish.
    ~FairWorkers();
    FairWorkers(const FairWorkers &) = delete;
    FairWorkers &operator=(const FairWorkers &) = delete;

    // Safe from any thread. False, dropping the job, for a request that
    // hashes when its client's waiting places are taken. `refuse` runs
    // (on a worker, in place of the job) when such a request waits too long.
    bool post(const std::string &client, Lane lane, std::move_only_function<void()> job,
        std::move_only_function<void()> refuse = nullptr);

    // True on a worker while it runs a request that holds a place to hash
    // in.
    [[nodiscard]] static bool holdsHashingPlace();
    // Said by a request holding a place to hash in that was refused (a
    // wrong password, an unknown phone): its client's next turns come after
    // those of clients whose hashing did not fail. Nothing elsewhere.
    static void hashingFailed();

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        std::move_only_function<void()> run;
        std::move_only_function<void()> refuse;
        Lane lane = Lane::Read;
        std::uint64_t order = 0; // of arrival
    };
    struct Client {
        // A queue for each lane, so that a request held back by its lane's
        // limit holds back none of the others; otherwise they run in the
        // order they came.
        std::array<std::deque<Job>, 3> queues;
        unsigned running = 0;
        unsigned writing = 0;
        unsigned hashing = 0;

        [[nodiscard]] bool idle() const
        {
            return std::all_of(queues.begin(), queues.end(), [](const auto &queue) { return queue.empty(); });
        }
    };
    struct Taken {
        std::string client;
        Job job;
    };
    // A request waiting for a place to hash in, by when it gives up.
    struct HashingDeadline {
        Clock::time_point due;
        std::uint64_t order = 0;
        std::string client;
    };

    void work();
    // The next request a free worker may run, the clients taken in turn;
    // false when none may run now. Called with the mutex held.
    bool take(Taken &taken);
    // A free place to hash in, for the waiting client that runs fewest,
    // then failed least lately, then in turn; false when none.
    bool takeHashing(Taken &taken);
    void start(Taken &taken, std::string key, Client &client, std::deque<Job> &queue);
    // Moves the requests that waited too long for a place to hash in out of
    // their queues. Called with the mutex held.
    void expire(std::vector<Job> &expired);
    // The client's queue its next read or write comes from, or null.
    [[nodiscard]] std::deque<Job> *runnable(Client &client) const;
    // A client's failed hashing, each failure counting half as much a
    // minute later.
    [[nodiscard]] double failures(const std::string &client, Clock::time_point now) const;
    void addFailure(const std::string &client);
    // Forgets a client with nothing running or waiting.
    void settle(const std::string &key, Client &client);

    Limits m_limits;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unordered_map<std::string, Client> m_clients;
    // Clients with requests waiting, in the order they get their turn.
    std::deque<std::string> m_turns;
    // Requests waiting for a place to hash in, in the order they came, which
    // is the order they give up in.
    std::deque<HashingDeadline> m_hashingDeadlines;
    struct Failures {
        double weight = 0;
        Clock::time_point at;
    };
    // Kept apart from the clients, which are forgotten when idle.
    std::unordered_map<std::string, Failures> m_failures;
    unsigned m_writing = 0;
    unsigned m_hashing = 0; // running
    std::uint64_t m_arrivals = 0;
    bool m_stopping = false;
    std::vector<std::jthread> m_threads;
};
