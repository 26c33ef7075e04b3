#pragma once

#include <QByteArray>

// One client socket on 127.0.0.1, written and read by hand: for requests no
// well-behaved client sends, and for timing the service without a client
// library's own costs. TCP_NODELAY is set, and each call sends in one write.
// Another loopback source address (127.0.0.2) makes it another client to a
// service that counts its clients by address.
class RawHttpClient {
public:
    explicit RawHttpClient(int port, const char *sourceAddress = nullptr);
    ~RawHttpClient();
    RawHttpClient(const RawHttpClient &) = delete;
    RawHttpClient &operator=(const RawHttpClient &) = delete;

    [[nodiscard]] bool connected() const { return m_connected; }
    [[nodiscard]] int descriptor() const { return m_fd; }

    bool send(const QByteArray &bytes);
    // Sends the request, says no more will come, and reads until the
    // service closes (or `waitMillis` passes with nothing new).
    QByteArray exchange(const QByteArray &request, int waitMillis = 15000);
    // Reads one whole reply (its head and a Content-Length body); empty
    // when the connection ends first.
    QByteArray readReply();

    [[nodiscard]] bool readable(int waitMillis) const;
    // True once the service has closed its end.
    bool closedByPeer();

private:
    int m_fd;
    bool m_connected = false;
    QByteArray m_pending;
};
