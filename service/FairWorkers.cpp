/*
 * Worker threads take queued jobs client by client and book what each one has running. post() puts
 * a job in its client's queue for the lane and wakes a worker. In work() a worker first drops the
 * hashing jobs that waited too long, then asks take() for the next job, runs it with the mutex let
 * go, and books its end. The queues, turns, deadlines and counts are shared and touched only under
 * m_mutex. A client stands in m_turns once while it has anything queued, and not otherwise.
 */
#include "FairWorkers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Kept per thread, so a running job reaches its own worker's flags without the mutex: work() sets
// the first around the job, and reads and clears the second after it.
thread_local bool runningHashing = false;
thread_local bool failedHashing = false;

// Clients whose failures count for next to nothing are forgotten once this
// many are known.
constexpr std::size_t failuresPrunedAbove = 4096;

} // namespace

FairWorkers::FairWorkers(Limits limits)
    : m_limits(limits)
{
    // A limit of zero would leave its jobs waiting forever, so each is at least one. This comes
    // before the threads start, as they read the limits.
    m_limits.workers = std::max(1U, m_limits.workers);
    m_limits.perClient = std::max(1U, m_limits.perClient);
    m_limits.writes = std::max(1U, m_limits.writes);
    m_limits.writesPerClient = std::max(1U, m_limits.writesPerClient);
    m_limits.hashing = std::max(1U, m_limits.hashing);
    m_limits.hashingWaitingPerClient = std::max(1U, m_limits.hashingWaitingPerClient);
    m_threads.reserve(m_limits.workers);
    for (unsigned i = 0; i < m_limits.workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

FairWorkers::~FairWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so that a worker between its check and its wait cannot miss it. The
        // lock is let go before the join, since workers need it to finish.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_threads.clear(); // joins
}

bool FairWorkers::holdsHashingPlace()
{
    return runningHashing;
}

void FairWorkers::hashingFailed()
{
    // Only marks the job; work() counts the failure once it ends, so several calls in one job
    // count as one.
    if (runningHashing)
        failedHashing = true;
}

double FairWorkers::failures(const std::string &client, Clock::time_point now) const
{
    const auto found = m_failures.find(client);
    if (found == m_failures.end())
        return 0;
    const double seconds = std::chrono::duration<double>(now - found->second.at).count();
    const double halfLife = std::chrono::duration<double>(m_limits.failureHalfLife).count();
    // Weight halves with each half-life: at 60 s, a weight of 2 is 1 after a minute and 0.5 after
    // two. The floor keeps a zero half-life from dividing by zero.
    return found->second.weight * std::exp2(-seconds / std::max(halfLife, 1e-3));
}

void FairWorkers::addFailure(const std::string &client)
{
    const Clock::time_point now = Clock::now();
    // Bounds the memory that many failing clients can take: faded entries go first, and if too
    // many are still fresh, all go.
    if (m_failures.size() > failuresPrunedAbove) {
        std::erase_if(m_failures, [&](const auto &entry) { return failures(entry.first, now) < 0.05; });
        if (m_failures.size() > failuresPrunedAbove)
            m_failures.clear();
    }
    // The old weight is brought up to now before one is added, so a single number and time stand
    // for the whole past: one failure 60 s ago and one now make 1.5.
    const double weight = failures(client, now) + 1;
    m_failures[client] = { weight, now };
}

bool FairWorkers::post(const std::string &client, Lane lane, std::move_only_function<void()> job,
    std::move_only_function<void()> refuse)
{
    {
        const std::lock_guard lock(m_mutex);
        Client &queued = m_clients[client];
        auto &queue = queued.queues[std::size_t(lane)];
        if (lane == Lane::Hashing && queue.size() >= m_limits.hashingWaitingPerClient) {
            if (queued.running == 0 && queued.idle())
                m_clients.erase(client);
            return false;
        }
        // Asked before the push, while an empty set of queues still tells that the client has no
        // turn yet.
        if (queued.idle())
            m_turns.push_back(client);
        const std::uint64_t order = m_arrivals++;
        queue.push_back({ std::move(job), std::move(refuse), lane, order });
        // Every deadline is the same wait after its arrival and is added under the lock, so the
        // front one is due first.
        if (lane == Lane::Hashing)
            m_hashingDeadlines.push_back({ Clock::now() + m_limits.hashingWait, order, client });
    }
    m_wake.notify_one();
    return true;
}

std::deque<FairWorkers::Job> *FairWorkers::runnable(Client &client) const
{
    if (client.running >= m_limits.perClient)
        return nullptr;
    std::deque<Job> &reads = client.queues[std::size_t(Lane::Read)];
    std::deque<Job> &writes = client.queues[std::size_t(Lane::Write)];
    const bool writeHeld = client.writing >= m_limits.writesPerClient || m_writing >= m_limits.writes;
    // The older of the two fronts goes first, unless the write is held: with write 5 and read 7
    // waiting, the write runs, but read 7 does if this client is already writing. Hashing jobs are
    // left to takeHashing().
    if (!writes.empty() && !writeHeld && (reads.empty() || writes.front().order < reads.front().order))
        return &writes;
    return reads.empty() ? nullptr : &reads;
}

void FairWorkers::start(Taken &taken, std::string key, Client &client, std::deque<Job> &queue)
{
    taken.job = std::move(queue.front());
    queue.pop_front();
    ++client.running;
    if (taken.job.lane == Lane::Write) {
        ++client.writing;
        ++m_writing;
    } else if (taken.job.lane == Lane::Hashing) {
        ++client.hashing;
        ++m_hashing;
    }
    // The caller has taken the client out of m_turns; with more waiting it rejoins at the back,
    // behind the others.
    if (!client.idle())
        m_turns.push_back(key);
    taken.client = std::move(key);
}

bool FairWorkers::takeHashing(Taken &taken)
{
    if (m_hashing >= m_limits.hashing)
        return false;
    const Clock::time_point now = Clock::now();
    auto chosen = m_turns.end();
    unsigned fewest = 0;
    double least = 0;
    for (auto turn = m_turns.begin(); turn != m_turns.end(); ++turn) {
        const Client &client = m_clients.at(*turn);
        if (client.queues[std::size_t(Lane::Hashing)].empty() || client.running >= m_limits.perClient)
            continue;
        // Whole failures: what is left of one long ago is no failure, or
        // it would keep its client behind every client that never failed.
        const double failed = m_failures.empty() ? 0 : std::round(failures(*turn, now));
        // Strict comparisons leave a tie with the client earlier in turn. With a 60 s half-life,
        // one failure weighs 0.71 after 30 s and rounds to 1; past 60 s it rounds to 0.
        if (chosen == m_turns.end() || client.hashing < fewest
            || (client.hashing == fewest && failed < least)) {
            chosen = turn;
            fewest = client.hashing;
            least = failed;
        }
    }
    if (chosen == m_turns.end())
        return false;
    std::string key = std::move(*chosen);
    m_turns.erase(chosen);
    Client &client = m_clients.at(key);
    start(taken, std::move(key), client, client.queues[std::size_t(Lane::Hashing)]);
    return true;
}

bool FairWorkers::take(Taken &taken)
{
    if (takeHashing(taken))
        return true;
    // Clients that cannot run now go to the back, so the count is fixed beforehand: each is tried
    // at most once, and a round that finds nothing leaves the order as it was.
    for (std::size_t tried = 0, turns = m_turns.size(); tried < turns; ++tried) {
        std::string key = std::move(m_turns.front());
        m_turns.pop_front();
        Client &client = m_clients.at(key);
        std::deque<Job> *queue = runnable(client);
        if (!queue) {
            m_turns.push_back(std::move(key));
            continue;
        }
        start(taken, std::move(key), client, *queue);
        return true;
    }
    return false;
}

void FairWorkers::settle(const std::string &key, Client &client)
{
    // The client reference is dead after the erase, so callers settle last.
    if (client.running == 0 && client.idle())
        m_clients.erase(key);
}

void FairWorkers::expire(std::vector<Job> &expired)
{
    const Clock::time_point now = Clock::now();
    while (!m_hashingDeadlines.empty()) {
        const HashingDeadline &first = m_hashingDeadlines.front();
        const auto found = m_clients.find(first.client);
        auto *queue = found == m_clients.end() ? nullptr : &found->second.queues[std::size_t(Lane::Hashing)];
        // A client's requests leave its queue in the order they came, so
        // the first still waiting, if any, is at its queue's front.
        if (queue && !queue->empty() && queue->front().order == first.order) {
            if (first.due > now)
                return;
            expired.push_back(std::move(queue->front()));
            queue->pop_front();
            if (found->second.idle())
                std::erase(m_turns, first.client);
            settle(first.client, found->second);
        }
        m_hashingDeadlines.pop_front();
    }
}

void FairWorkers::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        Taken taken;
        std::vector<Job> expired;
        for (;;) {
            if (m_stopping)
                return;
            expire(expired);
            // Expired jobs come first: with any at hand no job is taken, so none is left behind by
            // the continue below.
            if (!expired.empty() || take(taken))
                break;
            if (m_hashingDeadlines.empty()) {
                m_wake.wait(lock);
            } else {
                // A copy: the deadline itself may go while the lock is let go.
                const Clock::time_point due = m_hashingDeadlines.front().due;
                m_wake.wait_until(lock, due);
            }
        }
        if (!expired.empty()) {
            // Told outside the lock; what the refusal frees lets others on.
            lock.unlock();
            for (Job &job : expired) {
                job.run = nullptr;
                if (job.refuse)
                    job.refuse();
            }
            expired.clear();
            lock.lock();
            continue;
        }
        // Another may be runnable too (a write let go lets a read and a
        // write run): an idle worker looks.
        if (!m_turns.empty())
            m_wake.notify_one();
        lock.unlock();
        runningHashing = taken.job.lane == Lane::Hashing;
        // Must not throw: an exception leaving a thread's function ends the process.
        taken.job.run();
        runningHashing = false;
        const bool failed = std::exchange(failedHashing, false);
        taken.job.run = nullptr; // what it holds goes before the books are settled
        taken.job.refuse = nullptr;
        lock.lock();
        // Still there, since settle() keeps a client while its running count is above zero.
        Client &client = m_clients.at(taken.client);
        --client.running;
        if (taken.job.lane == Lane::Write) {
            --client.writing;
            --m_writing;
        } else if (taken.job.lane == Lane::Hashing) {
            --client.hashing;
            --m_hashing;
            if (failed)
                addFailure(taken.client);
        }
        settle(taken.client, client);
        // What this one held back may run now, on another worker too.
        if (!m_turns.empty())
            m_wake.notify_one();
    }
}
