/*
 * Feeds one request to httplib from memory and gathers what it writes back in a string. Reads
 * drain the head, then the body blocks, with one offset marking the place in both. takeBody
 * instead moves the body out, once the head is read and before any body byte is.
 */
#include "RequestStream.h"

#include <algorithm>
#include <cstring>

RequestStream::RequestStream(std::string head, Body body, Peer peer)
    : m_head(std::move(head))
    , m_body(std::move(body))
    , m_peer(std::move(peer))
{
}

bool RequestStream::is_readable() const
{
    return m_offset < m_head.size() || !m_body.empty();
}

ssize_t RequestStream::read(char *ptr, size_t size)
{
    // A read ends with the head or a block, so it may return less than asked.
    if (m_offset < m_head.size()) {
        const size_t n = std::min(size, m_head.size() - m_offset);
        std::memcpy(ptr, m_head.data() + m_offset, n);
        m_offset += n;
        return static_cast<ssize_t>(n);
    }
    // Empty blocks are never kept, so the first one has bytes left.
    if (m_body.empty())
        return 0;
    m_bodyTouched = true;
    const std::string &block = m_body.front();
    // The offset runs on past the head: with a 200-byte head, 230 is byte 30 of the front block.
    const size_t start = m_offset - m_head.size();
    const size_t n = std::min(size, block.size() - start);
    std::memcpy(ptr, block.data() + start, n);
    m_offset += n;
    if (start + n == block.size()) {
        m_body.pop_front();
        m_offset = m_head.size();
    }
    return static_cast<ssize_t>(n);
}

ssize_t RequestStream::write(const char *ptr, size_t size)
{
    m_reply.append(ptr, size);
    return static_cast<ssize_t>(size);
}

std::string RequestStream::takeBody()
{
    // Dropping a finished block sets the offset back to the head's size, so only the flag tells
    // that body bytes are gone.
    if (m_offset != m_head.size() || m_bodyTouched)
        return {};
    m_bodyTouched = true;
    std::string whole;
    if (m_body.size() == 1) {
        whole = std::move(m_body.front());
    } else {
        size_t size = 0;
        for (const std::string &block : m_body)
            size += block.size();
        whole.reserve(size);
        for (const std::string &block : m_body)
            whole += block;
    }
    m_body.clear();
    return whole;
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
