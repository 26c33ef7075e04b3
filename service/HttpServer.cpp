/*
 * Opens the listening socket, takes in connections on one event loop and builds the replies the
 * transport sends by itself. bind() turns the configured limits into a connection cap and a worker
 * pool, so the limits have to be set before it. run() then queues the first accept and drives the
 * loop. Each accepted socket goes through admit(), which either closes it or hands it to a
 * Connection. The setters and both loops share the one transport::Server behind m_impl.
 */
#include "HttpServer.h"

#include "ClientAddress.h"
#include "transport/Connection.h"
#include "transport/Server.h"

#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <thread>

using namespace transport;

namespace {

// Pause before accepting again when out of file descriptors and no
// connection is left to close.
constexpr auto acceptRetry = std::chrono::milliseconds(100);
// File descriptors kept for the database, attachments and the like.
constexpr std::size_t reservedDescriptors = 128;

const char *reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

// The soft file-descriptor limit, raised to the hard one.
std::size_t raiseDescriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    // Raising the soft limit up to the hard one needs no privilege. If it fails, the old soft
    // limit is what gets returned.
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<std::size_t>::max()
                                           : static_cast<std::size_t>(limit.rlim_cur);
}

} // namespace

namespace transport {

Server::Server()
{
    dispatcher.reserveReply = [this](std::size_t bytes) { return replies.reserve(bytes); };
}

Server::~Server()
{
    // The workers go first (they are declared last): what they run
    // finishes, what waits is dropped.
    io.stop();
}

// Keeps one accept pending: the handler starts the next one itself, at once or after the pause. An
// aborted accept starts none, which ends the chain.
void Server::accept()
{
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted)
            return;
        if (ec) {
            // Most likely out of file descriptors: an idle or stalled
            // connection gives its own up, or the ones that end on their
            // own are awaited.
            if (connections.makeRoom())
                return accept();
            // Without the pause, an accept that keeps failing would complete again immediately and
            // spin the loop.
            acceptPause.expires_after(acceptRetry);
            acceptPause.async_wait([this](beast::error_code waitError) {
                if (!waitError)
                    accept();
            });
            return;
        }
        admit(std::move(socket));
        accept();
    });
}

void Server::admit(tcp::socket socket)
{
    // A peer that is already gone yields an unspecified address here instead of an exception.
    beast::error_code ignored;
    std::string address = clientKey(socket.remote_endpoint(ignored).address().to_string(ignored));
    // The address's own limit comes first: when it cannot be met, no other connection is closed
    // for a socket that is turned away anyway.
    if (!connections.makeRoomAt(address, limits.connectionsPerAddress)
        || (connections.open >= connections.cap && !connections.makeRoom())) {
        socket.close(ignored);
        return;
    }
    // This temporary pointer ends with the statement, so the connection lives on only through
    // references taken during start().
    std::make_shared<Connection>(std::move(socket), *this, std::move(address))->start();
}

// The status line uses the argument, so a status changed by fillRefusal has no effect.
std::string Server::refusal(int status, bool keepOpen) const
{
    httplib::Response response;
    response.status = status;
    if (fillRefusal)
        fillRefusal(response);
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    // These two headers are written below from the real body size and keepOpen; a second copy
    // could contradict them.
    for (const auto &[name, value] : response.headers) {
        if (!beast::iequals(name, "Content-Length") && !beast::iequals(name, "Connection"))
            text += name + ": " + value + "\r\n";
    }
    text += "Content-Length: " + std::to_string(response.body.size())
        + (keepOpen ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    return text + response.body;
}

} // namespace transport

HttpServer::HttpServer()
    : m_impl(std::make_unique<transport::Server>())
{
}

// Defined here because unique_ptr needs the complete Server type to delete it.
HttpServer::~HttpServer() = default;

httplib::Server &HttpServer::routes()
{
    return m_impl->dispatcher;
}

void HttpServer::setMaxBodyBytes(std::size_t bytes)
{
    m_impl->maxBodyBytes = bytes;
    m_impl->dispatcher.set_payload_max_length(bytes);
}

void HttpServer::setLimits(const Limits &limits)
{
    m_impl->limits = limits;
}

void HttpServer::setClassifier(Classifier classify)
{
    m_impl->classify = std::move(classify);
}

void HttpServer::setHashingRefused(std::function<void(const std::string &address)> refused)
{
    m_impl->hashingRefused = std::move(refused);
}

// hardware_concurrency() may return 0 when unknown; the floor of 8 covers that too.
unsigned HttpServer::workerCount()
{
    return std::max(8U, std::thread::hardware_concurrency());
}

void HttpServer::setRefusalReply(std::function<void(httplib::Response &)> fill)
{
    m_impl->fillRefusal = std::move(fill);
}

int HttpServer::bind(const std::string &host, int port, std::string *error)
{
    const std::size_t descriptors = raiseDescriptorLimit();
    // With no configured cap, a limit of 1024 descriptors leaves 896 connections, while a small
    // one of 200 is split in half, giving 100.
    m_impl->connections.cap = m_impl->limits.connections > 0 ? m_impl->limits.connections
        : descriptors > 2 * reservedDescriptors              ? descriptors - reservedDescriptors
                                                             : descriptors / 2;
    beast::error_code ec;
    tcp::resolver resolver(m_impl->io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, ec);
    if (ec || found.empty()) {
        *error = "cannot resolve " + host + ": " + ec.message();
        return -1;
    }
    // Only the first resolved address is listened on, even if the host has several.
    const tcp::endpoint endpoint = found.begin()->endpoint();
    auto &acceptor = m_impl->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the previous ones succeeded, so ec still holds the first failure at
    // the end.
    if (!ec)
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        *error = ec.message();
        // close() overwrites ec, so the message is copied first. The closed acceptor makes a later
        // run() return false.
        acceptor.close(ec);
        return -1;
    }
    const unsigned workers = workerCount();
    m_impl->workers.emplace(FairWorkers::Limits { workers, workers / 2, workers / 2, 1,
        m_impl->limits.hashingCalls, m_impl->limits.hashingWaitingPerAddress, m_impl->limits.hashingWait });
    return acceptor.local_endpoint().port();
}

bool HttpServer::run()
{
    if (!m_impl->acceptor.is_open())
        return false;
    // The accept must be queued first, since io.run() returns at once when it has no work.
    m_impl->accept();
    m_impl->io.run();
    return true;
}

void HttpServer::stop()
{
    m_impl->io.stop();
}
