#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <httplib.h>
#include <memory>
#include <string>
#include <string_view>

namespace transport {
class Server; // the event loop, its connections and the workers
}

// The service's HTTP/1.1 transport. One event-loop thread accepts the
// connections and reads each request whole, so a client that sends slowly
// or not at all costs a socket and a buffer, never a thread: the request's
// framing is checked (one Content-Length, or a chunked body, never both),
// its headers and body are size-limited, and the whole request must arrive
// within one deadline. A complete request then goes to a fixed pool of
// worker threads, shared fairly among client addresses (FairWorkers),
// where httplib's routing runs the handler; each thread keeps its own
// database connection, so handlers run side by side. The reply leaves in a
// single write on a TCP_NODELAY socket.
//
// What clients may hold is bounded: a connection has at most one reply on
// its way, kept whole until the socket has taken most of it, then only the
// rest; a client that reads less than a small floor of it over the
// keep-alive time (by what its side acknowledged) is reset, and when the
// replies kept for slow readers pass their shared budget (counting all
// they keep), those whose clients read least recently go first. A handler
// may ask for room in that budget for a large reply before it builds it
// (ReplyRoom): the replies whose clients read nothing go to make it, never
// those of clients that read. What requests hold (read buffers, parsed
// heads, bodies) is counted as it arrives, per client address and in all,
// from the first byte until the handler is done (a signed-in user's, once
// complete, per user); past the budget, the requests part-way that have
// sent least lately are turned away as busy. Connections are counted per
// client address and in all; at an address's limit its connection least
// useful to its client makes room for a new one from it; at the
// file-descriptor limit the longest idle connection makes room for a new
// one, or when none is idle, the one part-way through a request that has
// sent least lately.
class HttpServer {
public:
    struct Limits {
        // How long a kept-alive connection may wait for its next request,
        // and over which a client must read a little of its reply.
        std::chrono::seconds keepAlive { 5 };
        // Open connections per client address (see clientKey).
        std::size_t connectionsPerAddress = 64;
        // Open connections in all; 0: what the file-descriptor limit leaves.
        std::size_t connections = 0;
        // Reply bytes kept for slow readers, all together.
        std::size_t unsentReplyBytes = std::size_t(256) * 1024 * 1024;
        // What requests hold from their first byte until their handler is
        // done (read buffers, parsed heads, bodies as they arrive), all
        // together; one address may hold a quarter of it, or one request of
        // the largest size when that is more (see holdRequest).
        std::size_t requestBodyBytes = std::size_t(40) * 1024 * 1024;
        // Requests that hash a password (the one gate they pass, see
        // FairWorkers): the places they run in at once, shared by address;
        // how many an address may have waiting for one (one more is
        // refused, 503, at once); and how long one waits before it is
        // refused (503).
        unsigned hashingCalls = 2;
        unsigned hashingWaitingPerAddress = 2;
        std::chrono::milliseconds hashingWait { 10000 };
    };

    // How a complete request waits for a worker.
    struct Queueing {
        // The user a valid session of the request names: its calls share
        // with that user's, not with its address's. Empty: by address.
        std::string user;
        bool hashesPassword = false;
    };
    // Tells, on the event loop, how a request waits: from its method, its
    // target and its one Authorization value (empty when none, or more
    // than one). Must be quick, and never wait for a lock.
    using Classifier = std::function<Queueing(
        std::string_view method, std::string_view target, std::string_view authorization)>;

    // The threads the handlers run on.
    static unsigned workerCount();

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Where the calls are bound. Only its routing and its encoding of
    // replies are used; it never listens itself.
    httplib::Server &routes();

    // Bodies larger than this are refused (413), chunked or not.
    void setMaxBodyBytes(std::size_t bytes);
    void setLimits(const Limits &limits);
    // Fills in the reply to a request the transport refuses on its own
    // (malformed framing, oversize headers or body); its status is set.
    void setRefusalReply(std::function<void(httplib::Response &)> fill);
    // Without one, every request waits by address, and only GET and HEAD
    // count as reads.
    void setClassifier(Classifier classify);
    // Told, with the client's address, of each request that hashes a
    // password turned away as busy before it ran: a refusal costs its
    // address as the call would have. Called on the event loop.
    void setHashingRefused(std::function<void(const std::string &address)> refused);

    // Raises the process's file-descriptor limit as far as it goes, then
    // binds the address (reusable while old connections linger in
    // TIME-WAIT); port 0 picks a free one. Returns the bound port, or -1
    // with `error` set.
    int bind(const std::string &host, int port, std::string *error);
    // Serves until stop() (blocks the calling thread).
    bool run();
    // Safe from any thread.
    void stop();

private:
    std::unique_ptr<transport::Server> m_impl;
};
