#include "transport/Budgets.h"

#include "transport/Connection.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <malloc.h>

namespace transport {

namespace {

// What a request holds beside its body at most, in practice: its read
// buffer and its head as parsed.
constexpr std::size_t requestOverheadBytes = 512 * 1024;
// A client whose reply's socket has taken nothing for this long reads
// nothing, as far as making room for a reply being built goes.
constexpr auto nonReaderTime = std::chrono::seconds(1);
// Once requests held this much, the memory they freed is handed back to
// the system when most of it has gone.
constexpr std::size_t trimAfterBytes = 8 * 1024 * 1024;

} // namespace

bool ConnectionBudget::makeRoom()
{
    while (!idle.empty()) {
        const auto longest = idle.front().lock();
        if (!longest) {
            idle.pop_front();
            continue;
        }
        longest->close();
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    std::shared_ptr<Connection> slowest;
    double least = std::numeric_limits<double>::infinity();
    for (const auto &weak : reading) {
        const auto connection = weak.lock();
        if (connection && connection->progress(now) < least) {
            least = connection->progress(now);
            slowest = connection;
        }
    }
    if (!slowest)
        return false;
    slowest->close();
    return true;
}

ReplyBudget::ReplyBudget(asio::io_context &io, const HttpServer::Limits &limits)
    : m_io(io)
    , m_limits(limits)
{
}

bool ReplyBudget::hold(Connection &connection, std::size_t bytes)
{
    connection.setHeld(bytes, writing.insert(writing.end(), connection.weak_from_this()));
    unsentBytes += bytes;
    while (unsentBytes > m_limits.unsentReplyBytes && !writing.empty()) {
        const auto slowest = writing.front().lock();
        if (!slowest) {
            writing.pop_front();
            continue;
        }
        slowest->close();
        if (slowest.get() == &connection)
            return false;
    }
    return true;
}

std::optional<std::size_t> ReplyBudget::reserve(std::size_t bytes)
{
    bytes = std::min(bytes, m_limits.unsentReplyBytes);
    for (bool dropped = false;; dropped = true) {
        std::size_t held = unsentBytes.load();
        while (held + bytes <= m_limits.unsentReplyBytes) {
            if (unsentBytes.compare_exchange_weak(held, held + bytes))
                return bytes;
        }
        if (dropped)
            return std::nullopt;
        // The event loop owns the connections: it lets the non-readers go,
        // and this worker waits for that.
        auto done = std::make_shared<std::promise<void>>();
        auto dropping = done->get_future();
        asio::post(m_io, [this, bytes, done] {
            dropNonReaders(bytes);
            done->set_value();
        });
        if (dropping.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
            return std::nullopt;
    }
}

void ReplyBudget::dropNonReaders(std::size_t bytes)
{
    const auto lately = std::chrono::steady_clock::now() - nonReaderTime;
    for (auto at = writing.begin(); at != writing.end() && unsentBytes + bytes > m_limits.unsentReplyBytes;) {
        const auto connection = (at++)->lock();
        // The least recently read come first: past the first that read
        // lately, all did.
        if (connection && connection->lastRead() > lately)
            break;
        if (connection)
            connection->close();
    }
}

RequestBudget::RequestBudget(asio::io_context &io, const HttpServer::Limits &limits,
    const std::size_t &maxBodyBytes, const ConnectionList &reading)
    : m_limits(limits)
    , m_maxBodyBytes(maxBodyBytes)
    , m_reading(reading)
    , m_trimWait(io)
{
}

bool RequestBudget::hold(Connection &connection, std::size_t bytes, bool complete)
{
    const std::size_t before = connection.requestHeld();
    if (bytes <= before) {
        release(connection.address(), before - bytes);
        connection.setRequestHeld(bytes);
        return true;
    }
    const std::size_t more = bytes - before;
    const std::string &address = connection.address();
    // One request of the largest size fits an address's share whatever the
    // budget.
    const std::size_t share = std::max(m_limits.requestBodyBytes / 4, m_maxBodyBytes + requestOverheadBytes);
    const auto now = std::chrono::steady_clock::now();
    for (;;) {
        const auto held = m_perAddress.find(address);
        const std::size_t ofAddress = held == m_perAddress.end() ? 0 : held->second;
        const bool overShare = more > share - std::min(share, ofAddress);
        const bool overAll = more > m_limits.requestBodyBytes - std::min(m_limits.requestBodyBytes, m_bytes);
        if (!overShare && !overAll)
            break;
        std::shared_ptr<Connection> slowest;
        double least = std::numeric_limits<double>::infinity();
        for (const auto &weak : m_reading) {
            const auto other = weak.lock();
            const bool self = other.get() == &connection;
            if (!other || (self ? complete : other->requestHeld() == 0)
                || (overShare && other->address() != address))
                continue;
            if (const double progress = other->progress(now); progress < least) {
                least = progress;
                slowest = other;
            }
        }
        if (!slowest || slowest.get() == &connection)
            return false;
        slowest->cut();
    }
    m_bytes += more;
    m_perAddress[address] += more;
    m_peak = std::max(m_peak, m_bytes);
    connection.setRequestHeld(bytes);
    return true;
}

void RequestBudget::release(const std::string &address, std::size_t bytes)
{
    if (bytes == 0)
        return;
    m_bytes -= bytes;
    const auto held = m_perAddress.find(address);
    if (held != m_perAddress.end() && (held->second -= bytes) == 0)
        m_perAddress.erase(held);
    // Many small buffers freed all over the heap stay with the process
    // unless handed back; once most of what requests held has gone, it is,
    // a moment later.
    if (m_peak >= trimAfterBytes && m_bytes <= m_peak / 4 && !m_trimPending) {
        m_trimPending = true;
        m_trimWait.expires_after(std::chrono::seconds(1));
        m_trimWait.async_wait([this](beast::error_code ec) {
            m_trimPending = false;
            if (ec)
                return;
            m_peak = m_bytes;
            malloc_trim(0);
        });
    }
}

} // namespace transport
