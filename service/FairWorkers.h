#pragma once

#include <algorithm>
#include <array>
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
// find every worker waiting for it. Requests that hash a password run on a
// quarter of the workers at most, and have a few places in all, running
// and waiting together; one that finds none is not queued at all.
class FairWorkers {
public:
    struct Limits {
        unsigned workers = 8;
        unsigned perClient = 4; // requests running for one client
        unsigned writes = 4; // requests that write, running in all
        unsigned writesPerClient = 1;
        unsigned hashing = 2; // requests that hash a password, running in all
        unsigned hashingPlaces = 4; // and those queued or running
    };

    enum class Lane { Read, Write, Hashing };

    explicit FairWorkers(Limits limits);
    // Drops what still waits; lets what runs finish.
    ~FairWorkers();
    FairWorkers(const FairWorkers &) = delete;
    FairWorkers &operator=(const FairWorkers &) = delete;

    // Safe from any thread. False, dropping the job, for a request that
    // hashes when every place for one is taken.
    bool post(const std::string &client, Lane lane, std::move_only_function<void()> job);

private:
    struct Job {
        std::move_only_function<void()> run;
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

        [[nodiscard]] bool idle() const
        {
            return std::all_of(queues.begin(), queues.end(), [](const auto &queue) { return queue.empty(); });
        }
    };
    struct Taken {
        std::string client;
        Job job;
    };

    void work();
    // The next request a free worker may run, the clients taken in turn;
    // false when none may run now. Called with the mutex held.
    bool take(Taken &taken);
    // The client's queue its next request to run comes from, or null.
    [[nodiscard]] std::deque<Job> *runnable(Client &client) const;

    Limits m_limits;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unordered_map<std::string, Client> m_clients;
    // Clients with requests waiting, in the order they get their turn.
    std::deque<std::string> m_turns;
    unsigned m_writing = 0;
    unsigned m_hashing = 0; // running
    unsigned m_hashingPlaces = 0; // queued or running
    std::uint64_t m_arrivals = 0;
    bool m_stopping = false;
    std::vector<std::jthread> m_threads;
};
