/*
 * Sends given bytes unaltered to a port on the loopback address and reads back what comes, one TCP
 * connection per object. For a single request, exchange() ends the sending side and collects the
 * answer. For several on one connection, send() is paired with readReply(), which keeps surplus
 * bytes in m_pending for its next call.
 */
#include "RawHttpClient.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawHttpClient::RawHttpClient(int port, const char *sourceAddress)
    : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
{
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Binding must come before connect(); the port stays 0, so the system picks a free one.
    if (sourceAddress) {
        sockaddr_in source {};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, sourceAddress, &source.sin_addr) != 1
            || ::bind(m_fd, reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0)
            return;
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
}

RawHttpClient::~RawHttpClient()
{
    ::close(m_fd);
}

bool RawHttpClient::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a connection the peer has closed return an error here instead of
        // raising SIGPIPE, which would end the process.
        const ssize_t n
            = ::send(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Nothing can be sent on this connection afterwards. Reading stops when the peer closes or stays
// silent for waitMillis, a limit that starts anew with each chunk.
QByteArray RawHttpClient::exchange(const QByteArray &request, int waitMillis)
{
    send(request);
    ::shutdown(m_fd, SHUT_WR);
    QByteArray received;
    char buffer[16384];
    while (readable(waitMillis)) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    return received;
}

QByteArray RawHttpClient::readReply()
{
    char buffer[65536];
    qsizetype headEnd = -1;
    qsizetype length = -1;
    for (;;) {
        if (headEnd < 0 && (headEnd = m_pending.indexOf("\r\n\r\n")) >= 0) {
            length = 0;
            for (const QByteArray &line : m_pending.left(headEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
        }
        // With the blank line found at 40 and a Content-Length of 5, the reply is 49 bytes; of 60
        // pending, 11 stay.
        if (headEnd >= 0 && m_pending.size() >= headEnd + 4 + length) {
            const QByteArray reply = m_pending.left(headEnd + 4 + length);
            m_pending.remove(0, reply.size());
            return reply;
        }
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        m_pending.append(buffer, n);
    }
}

bool RawHttpClient::readable(int waitMillis) const
{
    pollfd fd { m_fd, POLLIN, 0 };
    return ::poll(&fd, 1, waitMillis) > 0;
}

// Waiting data counts as open and is consumed, so read the replies first.
bool RawHttpClient::closedByPeer()
{
    if (!readable(0))
        return false;
    char buffer[4096];
    return ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
}
