#pragma once

#include "HttpServer.h"
#include "transport/Asio.h"

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace transport {

class Connection;
using ConnectionList = std::list<std::weak_ptr<Connection>>;

// The open connections, per client address and in all, as the event loop
// keeps them.
struct ConnectionBudget {
    std::size_t cap = 0;
    std::size_t open = 0;
    std::unordered_map<std::string, std::size_t> perAddress;
    // Waiting for a request, the longest waiting first.
    ConnectionList idle;
    // Part-way through a request.
    ConnectionList reading;

    // Closes the connection that has waited longest for a request, or when
    // none waits, the one part-way through a request that has sent least
    // for the time it took: a client that trickles a request, or stalls in
    // it, gives way to a newcomer. False when there is neither.
    bool makeRoom();
};

// The replies kept for slow readers, with the room granted to replies being
// built, within one budget.
class ReplyBudget {
public:
    ReplyBudget(asio::io_context &io, const HttpServer::Limits &limits);

    // Replies waiting for their clients, the least recently read first.
    ConnectionList writing;
    // With the room granted to replies being built; workers add to it.
    std::atomic<std::size_t> unsentBytes = 0;

    // Makes room for `bytes` of the connection's reply within the budget,
    // closing the connections whose clients read least recently; false when
    // the connection itself had to go.
    bool hold(Connection &connection, std::size_t bytes);
    // From a worker: counts `bytes` for a reply about to be built, when
    // they fit the budget, once the replies whose clients have read nothing
    // for a while have gone if need be; the room counted, or none. A reply
    // larger than the whole budget counts the whole budget: it is built
    // when nothing else is on its way, rather than never.
    std::optional<std::size_t> reserve(std::size_t bytes);

private:
    // Closes the replies whose clients have read nothing lately, those that
    // read least recently first, until `bytes` more fit the budget.
    void dropNonReaders(std::size_t bytes);

    asio::io_context &m_io;
    const HttpServer::Limits &m_limits;
};

// What requests hold, from their first byte until their call is done:
// their read buffers, parsed heads and bodies; in all and per client
// address.
class RequestBudget {
public:
    RequestBudget(asio::io_context &io, const HttpServer::Limits &limits, const std::size_t &maxBodyBytes,
        const ConnectionList &reading);

    // Counts what the connection's request holds now, `bytes` in all. When
    // that is more than before and passes the budget or the address's
    // share of it, the requests part-way that have sent least for their
    // time are cut until it fits (among the address's own when its share is
    // passed), the connection's own among them unless its request is
    // `complete`. False, counting nothing, when it had to go itself.
    bool hold(Connection &connection, std::size_t bytes, bool complete);
    void release(const std::string &address, std::size_t bytes);

private:
    const HttpServer::Limits &m_limits;
    const std::size_t &m_maxBodyBytes;
    const ConnectionList &m_reading;
    std::size_t m_bytes = 0;
    std::unordered_map<std::string, std::size_t> m_perAddress;
    // The most they held since memory was last handed back to the system,
    // and the wait before it is, so that the connections closed meanwhile
    // let theirs go first.
    std::size_t m_peak = 0;
    asio::steady_timer m_trimWait;
    bool m_trimPending = false;
};

} // namespace transport
