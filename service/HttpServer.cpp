#include "HttpServer.h"

#include "BufferedSocketStream.h"

#include <chrono>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int idleStepMillis = 100;

// Waits for the next request while the server runs, up to the keep-alive time.
bool waitForRequest(
    const BufferedSocketStream &stream, const std::atomic<socket_t> &serverSocket, time_t keepAliveSec)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(keepAliveSec);
    while (serverSocket != INVALID_SOCKET) {
        if (stream.waitForData(idleStepMillis))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    return false;
}

} // namespace

bool HttpServer::process_and_close_socket(socket_t sock)
{
    BufferedSocketStream stream(
        sock, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_, write_timeout_usec_);
    bool ok = false;
    size_t remaining = keep_alive_max_count_;
    while (remaining > 0 && waitForRequest(stream, svr_sock_, keep_alive_timeout_sec_)) {
        bool closed = false;
        const auto readGetBody = [&](httplib::Request &request) {
            // A body-less POST (the logout) may come without Content-Length,
            // which httplib would refuse.
            if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding"))
                request.set_header("Content-Length", "0");
            if (request.method != "GET")
                return;
            const auto length = request.get_header_value<uint64_t>("Content-Length");
            if (length > payload_max_length_) {
                request.set_header(oversizeHeader, "1");
                closed = !stream.skip(length) || closed;
                return;
            }
            if (length > 0 && !stream.readExactly(request.body, length))
                closed = true;
        };
        ok = process_request(stream, remaining == 1, closed, readGetBody);
        if (!ok || closed)
            break;
        --remaining;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}
