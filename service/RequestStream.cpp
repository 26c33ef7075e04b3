#include "RequestStream.h"

#include <algorithm>
#include <cstring>

RequestStream::RequestStream(std::string head, std::string body, Peer peer)
    : m_head(std::move(head))
    , m_body(std::move(body))
    , m_peer(std::move(peer))
{
}

bool RequestStream::is_readable() const
{
    return m_offset < m_head.size() + m_body.size();
}

ssize_t RequestStream::read(char *ptr, size_t size)
{
    const std::string &part = m_offset < m_head.size() ? m_head : m_body;
    const size_t start = m_offset < m_head.size() ? m_offset : m_offset - m_head.size();
    const size_t n = std::min(size, part.size() - start);
    std::memcpy(ptr, part.data() + start, n);
    m_offset += n;
    return static_cast<ssize_t>(n);
}

ssize_t RequestStream::write(const char *ptr, size_t size)
{
    m_reply.append(ptr, size);
    return static_cast<ssize_t>(size);
}

std::string RequestStream::takeBody()
{
    if (m_offset != m_head.size())
        return {};
    m_offset += m_body.size();
    return std::move(m_body);
}

void RequestStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    ip = m_peer.remoteIp;
    port = m_peer.remotePort;
}

void RequestStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    ip = m_peer.localIp;
    port = m_peer.localPort;
}
