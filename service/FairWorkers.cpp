#include "FairWorkers.h"

#include <algorithm>

FairWorkers::FairWorkers(Limits limits)
    : m_limits(limits)
{
    m_limits.workers = std::max(1U, m_limits.workers);
    m_limits.perAddress = std::max(1U, m_limits.perAddress);
    m_limits.writes = std::max(1U, m_limits.writes);
    m_limits.writesPerAddress = std::max(1U, m_limits.writesPerAddress);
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

void FairWorkers::post(const std::string &address, bool writes, std::move_only_function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        Client &client = m_clients[address];
        if (client.waiting.empty())
            m_turns.push_back(address);
        client.waiting.push_back({ std::move(job), writes });
    }
    m_wake.notify_one();
}

bool FairWorkers::mayRun(const Client &client) const
{
    const Job &next = client.waiting.front();
    return client.running < m_limits.perAddress
        && (!next.writes || (client.writing < m_limits.writesPerAddress && m_writing < m_limits.writes));
}

bool FairWorkers::take(Taken &taken)
{
    for (std::size_t tried = 0, turns = m_turns.size(); tried < turns; ++tried) {
        std::string address = std::move(m_turns.front());
        m_turns.pop_front();
        Client &client = m_clients[address];
        if (!mayRun(client)) {
            m_turns.push_back(std::move(address));
            continue;
        }
        taken.job = std::move(client.waiting.front());
        client.waiting.pop_front();
        ++client.running;
        if (taken.job.writes) {
            ++client.writing;
            ++m_writing;
        }
        if (!client.waiting.empty())
            m_turns.push_back(address);
        taken.address = std::move(address);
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
        lock.unlock();
        taken.job.run();
        taken.job.run = nullptr; // what it holds goes before the books are settled
        lock.lock();
        const auto client = m_clients.find(taken.address);
        --client->second.running;
        if (taken.job.writes) {
            --client->second.writing;
            --m_writing;
        }
        if (client->second.running == 0 && client->second.waiting.empty())
            m_clients.erase(client);
        // What this one held back may run now, on another worker too.
        if (!m_turns.empty())
            m_wake.notify_one();
    }
}
