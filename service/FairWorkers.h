#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// The worker threads requests run on, shared fairly among client
// addresses: each address's requests wait behind its own, never behind
// everyone's, and a free worker takes the next request of the addresses in
// turn. An address runs at most half the workers at once, and at most one
// request that writes, so that however much it sends, other clients find a
// worker free. Requests that write run on at most half the workers in all:
// they wait for the database's one write lock in turn, and a reader must not
// find every worker waiting for it.
class FairWorkers {
public:
    struct Limits {
        unsigned workers = 8;
        unsigned perAddress = 4; // requests running for one address
        unsigned writes = 4; // requests that write, running in all
        unsigned writesPerAddress = 1;
    };

    explicit FairWorkers(Limits limits);
    // Drops what still waits; lets what runs finish.
    ~FairWorkers();
    FairWorkers(const FairWorkers &) = delete;
    FairWorkers &operator=(const FairWorkers &) = delete;

    // Safe from any thread.
    void post(const std::string &address, bool writes, std::move_only_function<void()> job);

private:
    struct Job {
        std::move_only_function<void()> run;
        bool writes = false;
    };
    struct Client {
        std::deque<Job> waiting;
        unsigned running = 0;
        unsigned writing = 0;
    };
    struct Taken {
        std::string address;
        Job job;
    };

    void work();
    // The next request a free worker may run, the addresses taken in turn;
    // false when none may run now. Called with the mutex held.
    bool take(Taken &taken);
    [[nodiscard]] bool mayRun(const Client &client) const;

    Limits m_limits;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::unordered_map<std::string, Client> m_clients;
    // Addresses with requests waiting, in the order they get their turn.
    std::deque<std::string> m_turns;
    unsigned m_writing = 0;
    bool m_stopping = false;
    std::vector<std::jthread> m_threads;
};
