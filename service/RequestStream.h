#pragma once

#include <deque>
#include <httplib.h>
#include <string>

// One request, already read whole and framed by the transport, as httplib
// reads it: its head (request line and headers), then exactly its body.
// The body comes in the blocks it was received in, and each block is let go
// as soon as httplib has read it: what httplib makes of a large body (the
// parts of a form) takes the place of the bytes instead of doubling them.
// What httplib writes back is gathered here, so the reply can leave the
// socket in one write; a reply's body handed over with keepReplyBody is
// kept as it is, not copied after the head (a long book's is tens of
// megabytes).
class RequestStream : public httplib::Stream {
public:
    struct Peer {
        std::string remoteIp;
        int remotePort = 0;
        std::string localIp;
        int localPort = 0;
    };

    using Body = std::deque<std::string>;

    RequestStream(std::string head, Body body, Peer peer);

    bool is_readable() const override;
    bool is_writable() const override { return true; }
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return INVALID_SOCKET; }

    // Hands the body over whole, when httplib would not read it (a GET).
    // Nothing of it may have been read yet.
    std::string takeBody();
    // Everything written so far: the reply's head, and with it its body
    // unless that was handed over.
    std::string takeReply() { return std::move(m_reply); }
    // Takes the reply's body in place of httplib writing it.
    void keepReplyBody(std::string body) { m_replyBody = std::move(body); }
    std::string takeReplyBody() { return std::move(m_replyBody); }

private:
    std::string m_head;
    Body m_body;
    size_t m_offset = 0; // into the head, then into the body's first block
    bool m_bodyTouched = false; // read from, or taken
    Peer m_peer;
    std::string m_reply;
    std::string m_replyBody;
};
