#pragma once

#include <cstddef>
#include <functional>
#include <httplib.h>
#include <memory>
#include <string>

// The service's HTTP/1.1 transport. One event-loop thread accepts the
// connections and reads each request whole, so a client that sends slowly
// or not at all costs a socket and a buffer, never a thread: the request's
// framing is checked (one Content-Length, or a chunked body, never both),
// its headers and body are size-limited, and the whole request must arrive
// within one deadline. A complete request then goes to a fixed pool of
// worker threads, where httplib's routing runs the handler; each thread
// keeps its own database connection, so handlers run side by side. The
// reply leaves in a single write on a TCP_NODELAY socket.
class HttpServer {
public:
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Where the calls are bound. Only its routing and its encoding of
    // replies are used; it never listens itself.
    httplib::Server &routes();

    // Bodies larger than this are refused (413), chunked or not.
    void setMaxBodyBytes(std::size_t bytes);
    // Fills in the reply to a request the transport refuses on its own
    // (malformed framing, oversize headers or body); its status is set.
    void setRefusalReply(std::function<void(httplib::Response &)> fill);

    // Binds the address; port 0 picks a free one. Returns the bound port,
    // or -1 with `error` set.
    int bind(const std::string &host, int port, std::string *error);
    // Serves until stop() (blocks the calling thread).
    bool run();
    // Safe from any thread.
    void stop();

    class Impl; // the event loop, its connections and the workers

private:
    std::unique_ptr<Impl> m_impl;
};
