#pragma once

#include "RequestStream.h"
#include "transport/Asio.h"
#include "transport/Budgets.h"
#include "transport/CappedBody.h"
#include "transport/Dispatcher.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace transport {

class Server;

// One client connection on the event loop: it waits for a request, reads
// it whole within its limits, hands it to a worker, and sends the reply as
// its client reads it. What it holds is counted in the server's budgets.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, Server &server, std::string address);

    void start();

    // Closes the connection from outside (to make room); only while it
    // waits for a request, reads one, or waits for its client to read,
    // never while a worker uses the socket. What is pending on it ends
    // with an error; its deadline goes too, so that nothing keeps the
    // connection (and the reply it holds) alive after that.
    void close();

    // Turns its request away as busy, to make room for others' within the
    // budget: what it holds is let go now, and the client is told once the
    // read under way ends.
    void cut();

    // What closing it now would cost its client, as a rank then a measure
    // within it, the least first (see ConnectionBudget::makeRoomAt); none
    // when it may not be shed: a reply on its way, a signed-in user's call
    // under way or arriving, one already leaving.
    [[nodiscard]] std::optional<std::pair<int, double>> sheddingCost(
        std::chrono::steady_clock::time_point now) const;
    // Its call is under way on a worker or waits for one.
    [[nodiscard]] bool busy() const { return m_dispatched; }
    // Closes the connection once its call is answered.
    void leaveOnceAnswered() { m_leaving = true; }

    void setHeld(std::size_t bytes, ConnectionList::iterator at);
    void markRead();
    // Looks at how much of its reply the client has taken (what the
    // client's side acknowledged, not what the socket accepted): a client
    // that reads is marked as read now. Each `window`, false when the client
    // took less than `floorBytes` in it.
    bool keepsReading(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::duration window,
        std::size_t floorBytes);
    [[nodiscard]] std::chrono::steady_clock::time_point lastRead() const { return m_lastRead; }

    [[nodiscard]] const std::string &address() const { return m_address; }
    [[nodiscard]] std::size_t requestHeld() const { return m_requestHeld; }
    // Who the request's bytes are counted for (RequestBudget).
    [[nodiscard]] const std::string &chargedTo() const { return m_chargedTo; }
    void setChargedTo(std::string client) { m_chargedTo = std::move(client); }
    void setRequestHeld(std::size_t bytes) { m_requestHeld = bytes; }

    // The bytes of the request that came lately, each counting less the
    // longer ago it came (e-fold each second). A client that sent much at
    // once and then stalls soon counts less than one sending now, however
    // slowly: holding its place takes sending all along.
    [[nodiscard]] double progress(std::chrono::steady_clock::time_point now) const;

private:
    // Takes the connection off the server's books, once.
    void release();
    // A read of the request is done, the parser having taken `parsed` bytes.
    void arrived(std::size_t parsed);
    // The most the read buffer may grow to before the request is counted
    // again: the room it has, or else twice what it holds (at least a step
    // more), as Beast grows it; more is not let in.
    std::size_t allowBuffer();
    // Counts what the request holds now: the most its read buffer may
    // grow to, its head as parsed, and the blocks of its body. False when
    // it must give way itself.
    bool countRequest();
    void releaseRequest();
    void leaveReading();
    void leaveIdle();
    void leaveWriting();
    // A reply its client does not read cannot end gracefully: the close is
    // made a reset, so the kernel drops what it still holds for the client
    // at once instead of offering it for minutes.
    void abort();
    // Closes the socket when the deadline passes (with a reset when
    // `abortive`); whatever is pending on it then ends with an error, and
    // the connection goes.
    void armDeadline(std::chrono::steady_clock::duration duration, bool abortive = false);
    void finish();
    void awaitRequest();
    void beginRequest();
    // Piece by piece, so that what has come of the request is known: Beast
    // reads until the parser has taken something, and a head that does not
    // fit the buffer's allowance comes back as an overflow to count.
    void readHeader();
    void onHeader(beast::error_code ec);
    void readBody();
    // A connection that ends between requests, or runs out of time, just
    // closes; a malformed request is told so.
    void failedRead(beast::error_code ec);
    void dispatch();
    // A request that hashes a password turned away as busy, at once or
    // after waiting its longest for a place.
    void refuseHashing(bool keepOpen);
    // On the worker, while nothing else uses the socket: sends what the
    // socket takes at once (a small reply whole), sparing the client a
    // hand-over to the event loop. Returns the bytes sent.
    std::size_t sendNow(const Dispatcher::Outcome &reply);
    void reply(Dispatcher::Outcome outcome, std::size_t sent);
    [[nodiscard]] std::size_t unsentSize() const { return m_reply.size() + m_replyBody.size() - m_written; }
    // What of the reply (head, then body) the socket has not taken yet.
    [[nodiscard]] std::array<asio::const_buffer, 2> unsent() const;
    // The rest of the reply, as the client reads it. How long it may take
    // is the replies' budget's to judge (ReplyBudget), from what the client
    // takes, not from how soon the socket has room again: a socket with a
    // large buffer has room only once a third of it has gone, which takes a
    // slow link many seconds.
    void writeRest();
    // What of the reply the client's side has acknowledged.
    [[nodiscard]] std::size_t replyTaken();
    void replied();
    void refuse(int status);
    // Closes gracefully: no more is sent, and what the client still sends
    // is read and dropped until it closes too or the deadline passes.
    void linger();
    void drain();

    tcp::socket m_socket;
    asio::steady_timer m_timer;
    Server &m_server;
    std::string m_address; // its client's key
    std::function<void(std::uint64_t, beast::string_view, beast::error_code &)> m_onChunk;
    RequestStream::Peer m_peer;
    beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    std::string m_reply; // a reply's head, or a refusal whole
    std::string m_replyBody;
    std::size_t m_written = 0; // of m_reply, then of m_replyBody
    bool m_close = false; // after this reply
    std::size_t m_held = 0; // of the server's unsent bytes
    std::size_t m_requestHeld = 0; // of the server's request bytes
    std::string m_chargedTo; // its address, or its user once complete
    bool m_cut = false; // its request, to make room for others'
    std::optional<ConnectionList::iterator> m_idleAt;
    std::optional<ConnectionList::iterator> m_readingAt;
    std::size_t m_received = 0; // of the request, taken by the parser
    // Of the request, taken by the parser or waiting in the buffer for the
    // rest of its line; for progress().
    std::size_t m_arrived = 0;
    double m_recent = 0;
    std::chrono::steady_clock::time_point m_lastArrival;
    std::optional<ConnectionList::iterator> m_writingAt;
    std::chrono::steady_clock::time_point m_lastRead; // by its client, of its reply
    // Of the reply on its way: what the socket accepted, and what the client
    // had taken when last looked at and at the start of the window.
    std::size_t m_replyAccepted = 0;
    std::size_t m_replyTaken = 0;
    std::size_t m_windowTaken = 0;
    std::chrono::steady_clock::time_point m_windowStart;
    bool m_released = false;
    std::optional<ConnectionList::iterator> m_addressAt;
    std::chrono::steady_clock::time_point m_idleSince;
    bool m_dispatched = false; // its call is on the workers
    std::size_t m_answered = 0; // calls
    bool m_session = false; // its last call had a valid session
    bool m_leaving = false; // once its call is answered
    bool m_draining = false; // only closing
    std::size_t m_served = 0;
};

} // namespace transport
