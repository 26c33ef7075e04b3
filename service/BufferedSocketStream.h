#pragma once

#include <httplib.h>
#include <string>
#include <vector>

// One client connection as httplib reads and writes it, with a read buffer
// that lives as long as the connection (so bytes of a following request
// are never lost between two requests).
class BufferedSocketStream : public httplib::Stream {
public:
    BufferedSocketStream(socket_t sock, time_t readSec, time_t readUsec, time_t writeSec, time_t writeUsec);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_sock; }

    // Waits up to `millis` for the next request's first byte.
    [[nodiscard]] bool waitForData(int millis) const;
    // Reads exactly `size` bytes into `out`, or fails.
    bool readExactly(std::string &out, size_t size);
    // Reads and drops `size` bytes.
    bool skip(size_t size);

private:
    bool poll(short events, time_t sec, time_t usec) const;

    socket_t m_sock;
    time_t m_readSec;
    time_t m_readUsec;
    time_t m_writeSec;
    time_t m_writeUsec;
    std::vector<char> m_buffer;
    size_t m_offset = 0;
    size_t m_size = 0;
};
