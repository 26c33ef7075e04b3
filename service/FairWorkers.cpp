#include "FairWorkers.h"

#include <algorithm>

FairWorkers::FairWorkers(Limits limits)
    : m_limits(limits)
{
    m_limits.workers = std::max(1U, m_limits.workers);
    m_limits.perClient = std::max(1U, m_limits.perClient);
    m_limits.writes = std::max(1U, m_limits.writes);
    m_limits.writesPerClient = std::max(1U, m_limits.writesPerClient);
    m_limits.hashing = std::max(1U, m_limits.hashing);
    m_limits.hashingPlaces = std::max(m_limits.hashing, m_limits.hashingPlaces);
    m_threads.reserve(m_limits.workers);
    for (unsigned i = 0; i < m_limits.workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

FairWorkers::~FairWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_threads.clear(); // joins
}

bool FairWorkers::post(const std::string &client, Lane lane, std::move_only_function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (lane == Lane::Hashing) {
            if (m_hashingPlaces >= m_limits.hashingPlaces)
                return false;
            ++m_hashingPlaces;
        }
        Client &queued = m_clients[client];
        if (queued.idle())
            m_turns.push_back(client);
        queued.queues[std::size_t(lane)].push_back({ std::move(job), lane, m_arrivals++ });
    }
    m_wake.notify_one();
    return true;
}

std::deque<FairWorkers::Job> *FairWorkers::runnable(Client &client) const
{
    if (client.running >= m_limits.perClient)
        return nullptr;
    std::deque<Job> *oldest = nullptr;
    for (std::size_t lane = 0; lane < client.queues.size(); ++lane) {
        std::deque<Job> &queue = client.queues[lane];
        if (queue.empty() || (oldest && oldest->front().order < queue.front().order))
            continue;
        const bool held = (Lane(lane) == Lane::Write
                              && (client.writing >= m_limits.writesPerClient || m_writing >= m_limits.writes))
            || (Lane(lane) == Lane::Hashing && m_hashing >= m_limits.hashing);
        if (!held)
            oldest = &queue;
    }
    return oldest;
}

bool FairWorkers::take(Taken &taken)
{
    for (std::size_t tried = 0, turns = m_turns.size(); tried < turns; ++tried) {
        std::string key = std::move(m_turns.front());
        m_turns.pop_front();
        Client &client = m_clients[key];
        std::deque<Job> *queue = runnable(client);
        if (!queue) {
            m_turns.push_back(std::move(key));
            continue;
        }
        taken.job = std::move(queue->front());
        queue->pop_front();
        ++client.running;
        if (taken.job.lane == Lane::Write) {
            ++client.writing;
            ++m_writing;
        } else if (taken.job.lane == Lane::Hashing) {
            ++m_hashing;
        }
        if (!client.idle())
            m_turns.push_back(key);
        taken.client = std::move(key);
        return true;
    }
    return false;
}

void FairWorkers::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        Taken taken;
        m_wake.wait(lock, [&] { return m_stopping || take(taken); });
        if (m_stopping)
            return;
        // Another may be runnable too (a write let go lets a read and a
        // write run): an idle worker looks.
        if (!m_turns.empty())
            m_wake.notify_one();
        lock.unlock();
        taken.job.run();
        taken.job.run = nullptr; // what it holds goes before the books are settled
        lock.lock();
        const auto client = m_clients.find(taken.client);
        --client->second.running;
        if (taken.job.lane == Lane::Write) {
            --client->second.writing;
            --m_writing;
        } else if (taken.job.lane == Lane::Hashing) {
            --m_hashing;
            --m_hashingPlaces;
        }
        if (client->second.running == 0 && client->second.idle())
            m_clients.erase(client);
        // What this one held back may run now, on another worker too.
        if (!m_turns.empty())
            m_wake.notify_one();
    }
}
