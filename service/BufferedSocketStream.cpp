/*
 * Serves reads from one buffer that is refilled by recv only once it is drained, while writes go
 * straight to send. The waiting functions count leftover buffered bytes as ready before they ask
 * the kernel, since poll cannot see bytes already taken off the socket. readExactly and skip loop
 * over read, so they share that buffer and its timeout.
 */
#include "BufferedSocketStream.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// The numeric flags keep getnameinfo from looking names up. On failure ip and port keep the
// caller's values.
void describe(const sockaddr_storage &address, socklen_t length, std::string &ip, int &port)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof host, service,
            sizeof service, NI_NUMERICHOST | NI_NUMERICSERV)
        == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

} // namespace

BufferedSocketStream::BufferedSocketStream(
    socket_t sock, time_t readSec, time_t readUsec, time_t writeSec, time_t writeUsec)
    : m_sock(sock)
    , m_readSec(readSec)
    , m_readUsec(readUsec)
    , m_writeSec(writeSec)
    , m_writeUsec(writeUsec)
    , m_buffer(16 * 1024)
{
}

bool BufferedSocketStream::poll(short events, time_t sec, time_t usec) const
{
    pollfd fd { m_sock, events, 0 };
    const auto timeout = static_cast<int>(sec * 1000 + usec / 1000);
    int result = 0;
    do {
        result = ::poll(&fd, 1, timeout);
    } while (result < 0 && errno == EINTR);
    // A hang-up or an error counts as ready too, so the recv or send that follows reports it.
    return result > 0 && (fd.revents & (events | POLLHUP | POLLERR)) != 0;
}

bool BufferedSocketStream::is_readable() const
{
    return m_offset < m_size || poll(POLLIN, m_readSec, m_readUsec);
}

bool BufferedSocketStream::is_writable() const
{
    return poll(POLLOUT, m_writeSec, m_writeUsec);
}

bool BufferedSocketStream::waitForData(int millis) const
{
    // 1500 ms is split into 1 s and 500000 µs, which poll joins back to 1500.
    return m_offset < m_size || poll(POLLIN, millis / 1000, (millis % 1000) * 1000);
}

ssize_t BufferedSocketStream::read(char *ptr, size_t size)
{
    if (m_offset < m_size) {
        // May return less than asked rather than wait for more: with 100 bytes left, a request for
        // 4096 gets 100.
        const size_t n = std::min(size, m_size - m_offset);
        std::memcpy(ptr, m_buffer.data() + m_offset, n);
        m_offset += n;
        return static_cast<ssize_t>(n);
    }
    if (!poll(POLLIN, m_readSec, m_readUsec))
        return -1;
    ssize_t n = 0;
    do {
        n = ::recv(m_sock, m_buffer.data(), m_buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    // 0 is the peer's end of stream, negative an error; the buffer still counts as drained.
    if (n <= 0)
        return n;
    m_size = static_cast<size_t>(n);
    // What the caller has no room for stays between m_offset and m_size for the next read.
    m_offset = std::min(size, m_size);
    std::memcpy(ptr, m_buffer.data(), m_offset);
    return static_cast<ssize_t>(m_offset);
}

ssize_t BufferedSocketStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t n = 0;
    do {
        // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
        // SIGPIPE, which by default ends the process.
        n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

bool BufferedSocketStream::readExactly(std::string &out, size_t size)
{
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(out.data() + done, size - done);
        // After a failure out still has its full size, but only the first done bytes were
        // received.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool BufferedSocketStream::skip(size_t size)
{
    char scratch[4096];
    while (size > 0) {
        const ssize_t n = read(scratch, std::min(size, sizeof scratch));
        if (n <= 0)
            return false;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void BufferedSocketStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (getpeername(m_sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        describe(address, length, ip, port);
}

void BufferedSocketStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (getsockname(m_sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        describe(address, length, ip, port);
}
