#include "HttpServer.h"

#include "ClientAddress.h"
#include "FairWorkers.h"
#include "ReplyRoom.h"
#include "RequestStream.h"

// Before Asio, whose coroutine support uses std::exchange unincluded.
#include <utility>

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <list>
#include <malloc.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unordered_map>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Request line and headers together; more is refused with 431.
constexpr std::uint32_t maxHeaderBytes = 64 * 1024;
// One header line with its line break, as httplib reads it again; a longer
// one is refused with 431 as well.
constexpr std::size_t maxHeaderLineBytes = 8 * 1024;
// From a request's first byte until its last: a client that trickles bytes
// is cut off here, however steadily it sends.
constexpr auto requestDeadline = std::chrono::seconds(20);
// After a refusal the client may still be sending; its bytes are read and
// dropped for this long, so that the refusal is not lost to a reset.
constexpr auto lingerTime = std::chrono::seconds(5);
// Then the connection is closed, and the client opens another.
constexpr std::size_t maxRequestsPerConnection = 1000;
// A socket's send buffer; the kernel doubles it for its own bookkeeping.
constexpr int sendBufferBytes = 1024 * 1024;
// Pause before accepting again when out of file descriptors and no
// connection is left to close.
constexpr auto acceptRetry = std::chrono::milliseconds(100);
// File descriptors kept for the database, attachments and the like.
constexpr std::size_t reservedDescriptors = 128;
// What a request holds beside its body at most, in practice: its read
// buffer and its head as parsed.
constexpr std::size_t requestOverheadBytes = 512 * 1024;
// A client whose reply's socket has taken nothing for this long reads
// nothing, as far as making room for a reply being built goes.
constexpr auto nonReaderTime = std::chrono::seconds(1);
// Once requests held this much, the memory they freed is handed back to
// the system when most of it has gone.
constexpr std::size_t trimAfterBytes = 8 * 1024 * 1024;

// A body kept up to a limit, in blocks as it arrives: what it holds is what
// has come, rounded up to a block, never what it declares. Past the limit,
// the bytes are still parsed (the framing must be followed to its end) but
// dropped, and the body is marked as too large.
struct CappedBody {
    // A body's largest block; a smaller first one for a body of unknown
    // length, so that a small chunked body holds little.
    static constexpr std::size_t blockBytes = 256 * 1024;
    static constexpr std::size_t firstBlockBytes = 4 * 1024;

    struct value_type {
        RequestStream::Body blocks;
        std::size_t size = 0;
        std::size_t held = 0; // the blocks' capacity
        std::size_t limit = 0;
        boost::optional<std::uint64_t> declared;
        bool overflowed = false;
    };

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields> &, value_type &body)
            : m_body(body)
        {
        }

        void init(const boost::optional<std::uint64_t> &length, beast::error_code &ec)
        {
            ec = {};
            m_body.declared = length;
            if (length && *length > m_body.limit)
                m_body.overflowed = true;
        }

        template <class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence &buffers, beast::error_code &ec)
        {
            ec = {};
            const std::size_t size = asio::buffer_size(buffers);
            if (!m_body.overflowed && size > m_body.limit - m_body.size)
                overflow(m_body);
            if (m_body.overflowed)
                return size;
            for (const auto buffer : beast::buffers_range_ref(buffers))
                append(static_cast<const char *>(buffer.data()), buffer.size());
            return size;
        }

        void finish(beast::error_code &ec) { ec = {}; }

    private:
        void append(const char *data, std::size_t size)
        {
            while (size > 0) {
                auto &blocks = m_body.blocks;
                if (blocks.empty() || blocks.back().size() == blocks.back().capacity()) {
                    // The rest of a declared length, or else twice what came
                    // so far, at most a block.
                    const std::size_t next = m_body.declared
                        ? static_cast<std::size_t>(*m_body.declared) - m_body.size
                        : std::max(firstBlockBytes, m_body.size);
                    blocks.emplace_back().reserve(std::min(next, blockBytes));
                    m_body.held += blocks.back().capacity();
                }
                std::string &block = blocks.back();
                const std::size_t n = std::min(size, block.capacity() - block.size());
                block.append(data, n);
                m_body.size += n;
                data += n;
                size -= n;
            }
        }

        value_type &m_body;
    };

    // Drops what was kept once the body is known to be too large, or is
    // not wanted any more.
    static void overflow(value_type &body)
    {
        body.overflowed = true;
        RequestStream::Body().swap(body.blocks);
        body.held = 0;
    }
};

using Parser = http::request_parser<CappedBody>;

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

// Header values go back into a request head that httplib reads again; a
// line break inside one (a folded header) must not start a line there.
std::string oneLine(beast::string_view value)
{
    std::string text(value.data(), value.size());
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// A request's framing is trusted only in its plainest form: no body, one
// Content-Length, or one Transfer-Encoding that is exactly "chunked".
// Anything else could be read differently by another hop, so is refused.
bool plainFraming(const http::request_header<> &header)
{
    const auto lengths = header.count(http::field::content_length);
    const auto codings = header.count(http::field::transfer_encoding);
    if (lengths > 1 || codings > 1 || (lengths == 1 && codings == 1))
        return false;
    if (lengths == 1) {
        const auto value = header[http::field::content_length];
        return !value.empty()
            && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    if (codings == 1) {
        auto value = header[http::field::transfer_encoding];
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        return beast::iequals(value, "chunked");
    }
    return true;
}

bool headerLineTooLong(const http::request_header<> &header)
{
    return std::any_of(header.begin(), header.end(), [](const auto &field) {
        // "Name: value" and the line break
        return field.name_string().size() + field.value().size() + 4 > maxHeaderLineBytes;
    });
}

bool expectsContinue(const http::request_header<> &header)
{
    return header.version() >= 11 && beast::iequals(header[http::field::expect], "100-continue");
}

// httplib's server used only to route a complete request and encode its
// reply, with the same behaviour it had when it owned the sockets.
class Dispatcher : public httplib::Server {
public:
    Dispatcher()
    {
        set_keep_alive_max_count(maxRequestsPerConnection);
        // Called once the reply's headers, its length among them, are set
        // and before they are written: the body is moved out, so that
        // httplib writes the head alone and the body leaves as it is.
        set_post_routing_handler([](const httplib::Request &request, httplib::Response &response) {
            if (current && request.method != "HEAD")
                current->keepReplyBody(std::move(response.body));
        });
    }

    struct Outcome {
        std::string head;
        std::string body;
        bool close = false;
        std::size_t leased = 0; // room granted while it was built (ReplyRoom)

        [[nodiscard]] std::size_t size() const { return head.size() + body.size(); }
    };

    // Where a handler's ask for room for a large reply goes: the room
    // granted, or none.
    std::function<std::optional<std::size_t>(std::size_t)> reserveReply;

    Outcome dispatch(std::string head, RequestStream::Body body, RequestStream::Peer peer, bool last)
    {
        RequestStream stream(std::move(head), std::move(body), std::move(peer));
        // Requests are dispatched on the workers, each whole on its thread.
        current = &stream;
        std::size_t leased = 0;
        const ReplyRoom::Asker ask = [this, &leased](std::size_t bytes) {
            const auto granted = reserveReply(bytes);
            leased += granted.value_or(0);
            return granted.has_value();
        };
        ReplyRoom::setAsker(&ask);
        const auto done = qScopeGuard([] {
            current = nullptr;
            ReplyRoom::setAsker(nullptr);
        });
        bool closed = false;
        // httplib 0.11 leaves a GET's body unread; the party-entries call
        // sends its parameters as a JSON body on a GET.
        const auto readGetBody = [&stream](httplib::Request &request) {
            if (request.method == "GET")
                request.body = stream.takeBody();
        };
        const bool ok = process_request(stream, last, closed, readGetBody);
        return { stream.takeReply(), stream.takeReplyBody(), !ok || closed || last, leased };
    }

private:
    static thread_local RequestStream *current;
};

thread_local RequestStream *Dispatcher::current = nullptr;

class Connection;
using ConnectionList = std::list<std::weak_ptr<Connection>>;

} // namespace

class HttpServer::Impl {
public:
    asio::io_context io { 1 };
    tcp::acceptor acceptor { io };
    asio::steady_timer acceptPause { io };
    Dispatcher dispatcher;
    std::function<void(httplib::Response &)> fillRefusal;
    Classifier classify;
    std::function<void(const std::string &)> hashingRefused;
    std::size_t maxBodyBytes = 10 * 1024 * 1024;
    Limits limits;

    // The event loop's own bookkeeping of the open connections.
    std::size_t connectionCap = 0;
    std::size_t open = 0;
    std::unordered_map<std::string, std::size_t> perAddress;
    // Waiting for a request, the longest waiting first.
    ConnectionList idle;
    // Part-way through a request.
    ConnectionList reading;
    // Replies waiting for their clients, the least recently read first.
    ConnectionList writing;
    // With the room granted to replies being built; workers add to it.
    std::atomic<std::size_t> unsentBytes = 0;
    // What requests hold, from their first byte until their call is done:
    // their read buffers, parsed heads and bodies; in all and per client
    // address.
    std::size_t requestBytes = 0;
    std::unordered_map<std::string, std::size_t> requestPerAddress;
    // The most they held since memory was last handed back to the system,
    // and the wait before it is, so that the connections closed meanwhile
    // let theirs go first.
    std::size_t requestPeak = 0;
    asio::steady_timer trimWait { io };
    bool trimPending = false;
    // Where lingering connections read what they drop: one for all, as the
    // event loop reads into it one connection at a time.
    std::array<char, 16 * 1024> scratch {};
    // Half the workers for one client or for writing, one write at a time
    // per client (see FairWorkers); made once the limits are known.
    std::optional<FairWorkers> workers;

    ~Impl()
    {
        // The workers go first (they are declared last): what they run
        // finishes, what waits is dropped.
        io.stop();
    }

    void accept();
    void admit(tcp::socket socket);
    // Closes the connection that has waited longest for a request, or when
    // none waits, the one part-way through a request that has sent least
    // for the time it took: a client that trickles a request, or stalls in
    // it, gives way to a newcomer. False when there is neither.
    bool makeRoom();
    // Makes room for `bytes` of the connection's reply within the budget,
    // closing the connections whose clients read least recently; false when
    // the connection itself had to go.
    bool hold(Connection &connection, std::size_t bytes);
    // From a worker: counts `bytes` for a reply about to be built, when
    // they fit the budget, once the replies whose clients have read nothing
    // for a while have gone if need be; the room counted, or none. A reply
    // larger than the whole budget counts the whole budget: it is built
    // when nothing else is on its way, rather than never.
    std::optional<std::size_t> reserveReply(std::size_t bytes);
    // Closes the replies whose clients have read nothing lately, those that
    // read least recently first, until `bytes` more fit the budget.
    void dropNonReaders(std::size_t bytes);
    // Counts what the connection's request holds now, `bytes` in all. When
    // that is more than before and passes the budget or the address's
    // share of it, the requests part-way that have sent least for their
    // time are cut until it fits (among the address's own when its share is
    // passed), the connection's own among them unless its request is
    // `complete`. False, counting nothing, when it had to go itself.
    bool holdRequest(Connection &connection, std::size_t bytes, bool complete);
    void releaseRequest(const std::string &address, std::size_t bytes);
    // The whole reply to a request refused here; the connection closes
    // after it unless `keepOpen`.
    [[nodiscard]] std::string refusal(int status, bool keepOpen = false) const;
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, HttpServer::Impl &server, std::string address)
        : m_socket(std::move(socket))
        , m_timer(m_socket.get_executor())
        , m_server(server)
        , m_address(std::move(address))
        , m_onChunk([this](std::uint64_t size, beast::string_view, beast::error_code &ec) {
            // A chunk declared larger than the room left is refused now,
            // not once the client has sent it.
            auto &body = m_parser->get().body();
            if (!body.overflowed && size > body.limit - body.size) {
                CappedBody::overflow(body);
                ec = http::error::body_limit;
            }
        })
    {
        ++m_server.open;
        ++m_server.perAddress[m_address];
    }

    void start()
    {
        beast::error_code ignored;
        m_socket.set_option(tcp::no_delay(true), ignored);
        // Room for a large reply (a profile of a thousand entries) at once,
        // so that the worker's first send takes it whole.
        m_socket.set_option(asio::socket_base::send_buffer_size(sendBufferBytes), ignored);
        m_peer.remoteIp = m_socket.remote_endpoint(ignored).address().to_string(ignored);
        m_peer.remotePort = m_socket.remote_endpoint(ignored).port();
        m_peer.localIp = m_socket.local_endpoint(ignored).address().to_string(ignored);
        m_peer.localPort = m_socket.local_endpoint(ignored).port();
        awaitRequest();
    }

    // Closes the connection from outside (to make room); only while it
    // waits for a request, reads one, or waits for its client to read,
    // never while a worker uses the socket. What is pending on it ends
    // with an error; its deadline goes too, so that nothing keeps the
    // connection (and the reply it holds) alive after that.
    void close()
    {
        const bool writing = m_writingAt.has_value();
        release();
        // Its request's body goes now; its read, which ends with an
        // error, puts nothing more into it.
        if (m_parser)
            CappedBody::overflow(m_parser->get().body());
        if (writing)
            abort();
        m_timer.cancel();
        beast::error_code ignored;
        m_socket.close(ignored);
    }

    // Turns its request away as busy, to make room for others' within the
    // budget: what it holds is let go now, and the client is told once the
    // read under way ends.
    void cut()
    {
        leaveReading();
        releaseRequest();
        if (m_parser)
            CappedBody::overflow(m_parser->get().body());
        m_cut = true;
        beast::error_code ignored;
        m_socket.cancel(ignored);
    }

    void setHeld(std::size_t bytes, ConnectionList::iterator at)
    {
        m_held = bytes;
        m_writingAt = at;
        m_lastRead = std::chrono::steady_clock::now();
    }
    void markRead()
    {
        if (m_writingAt)
            m_server.writing.splice(m_server.writing.end(), m_server.writing, *m_writingAt);
        m_lastRead = std::chrono::steady_clock::now();
    }
    [[nodiscard]] std::chrono::steady_clock::time_point lastRead() const { return m_lastRead; }

    [[nodiscard]] const std::string &address() const { return m_address; }
    [[nodiscard]] std::size_t requestHeld() const { return m_requestHeld; }
    void setRequestHeld(std::size_t bytes) { m_requestHeld = bytes; }

    // The bytes of the request that came lately, each counting less the
    // longer ago it came (e-fold each second). A client that sent much at
    // once and then stalls soon counts less than one sending now, however
    // slowly: holding its place takes sending all along.
    [[nodiscard]] double progress(std::chrono::steady_clock::time_point now) const
    {
        const std::chrono::duration<double> since = now - m_lastArrival;
        return m_recent * std::exp(-since.count());
    }

private:
    // Takes the connection off the server's books, once.
    void release()
    {
        leaveIdle();
        leaveReading();
        leaveWriting();
        releaseRequest();
        if (m_released)
            return;
        m_released = true;
        --m_server.open;
        const auto count = m_server.perAddress.find(m_address);
        if (count != m_server.perAddress.end() && --count->second == 0)
            m_server.perAddress.erase(count);
    }

    // A read of the request is done, the parser having taken `parsed` bytes.
    void arrived(std::size_t parsed)
    {
        m_received += parsed;
        const auto now = std::chrono::steady_clock::now();
        const std::size_t arrived = m_received + m_buffer.size();
        m_recent = progress(now) + static_cast<double>(arrived - std::min(arrived, m_arrived));
        m_arrived = arrived;
        m_lastArrival = now;
    }

    // The most the read buffer may grow to before the request is counted
    // again: the room it has, or else twice what it holds (at least a step
    // more), as Beast grows it; more is not let in.
    std::size_t allowBuffer()
    {
        constexpr std::size_t step = 512;
        const std::size_t size = m_buffer.size();
        const std::size_t room
            = m_buffer.capacity() - size >= step ? m_buffer.capacity() : std::max(2 * size, size + step);
        m_buffer.max_size(room);
        return room;
    }

    // Counts what the request holds now: the most its read buffer may
    // grow to, its head as parsed, and the blocks of its body. False when
    // it must give way itself.
    bool countRequest()
    {
        // All of it here, if not all parsed yet: a small request's body
        // comes with its head.
        const auto rest = m_parser->is_header_done() ? m_parser->content_length_remaining() : boost::none;
        const bool done = m_parser->is_done() || (rest && *rest <= m_buffer.size());
        std::size_t bytes = allowBuffer() + m_parser->get().body().held;
        if (m_parser->is_header_done()) {
            // Each field is kept apart, with its own bookkeeping.
            constexpr std::size_t perField = 64;
            for (const auto &field : m_parser->get())
                bytes += field.name_string().size() + field.value().size() + perField;
        }
        return m_server.holdRequest(*this, bytes, done);
    }

    void releaseRequest() { m_server.releaseRequest(m_address, std::exchange(m_requestHeld, 0)); }

    void leaveReading()
    {
        if (m_readingAt)
            m_server.reading.erase(*std::exchange(m_readingAt, std::nullopt));
    }

    void leaveIdle()
    {
        if (m_idleAt)
            m_server.idle.erase(*std::exchange(m_idleAt, std::nullopt));
    }

    void leaveWriting()
    {
        if (m_writingAt)
            m_server.writing.erase(*std::exchange(m_writingAt, std::nullopt));
        m_server.unsentBytes -= std::exchange(m_held, 0);
    }

    // A reply its client does not read cannot end gracefully: the close is
    // made a reset, so the kernel drops what it still holds for the client
    // at once instead of offering it for minutes.
    void abort()
    {
        beast::error_code ignored;
        m_socket.set_option(asio::socket_base::linger(true, 0), ignored);
    }

    // Closes the socket when the deadline passes (with a reset when
    // `abortive`); whatever is pending on it then ends with an error, and
    // the connection goes.
    void armDeadline(std::chrono::steady_clock::duration duration, bool abortive = false)
    {
        m_timer.expires_after(duration);
        m_timer.async_wait([self = shared_from_this(), abortive](beast::error_code ec) {
            if (ec || self->m_timer.expiry() > std::chrono::steady_clock::now())
                return;
            if (abortive)
                self->abort();
            beast::error_code ignored;
            self->m_socket.close(ignored);
        });
    }

    void finish()
    {
        release();
        m_timer.cancel();
        beast::error_code ignored;
        m_socket.close(ignored);
    }

    void awaitRequest()
    {
        m_parser.emplace();
        m_cut = false;
        m_parser->header_limit(maxHeaderBytes);
        // The body caps itself (CappedBody). Beast 1.74 reads a limit of
        // `none` as zero, hence the largest number instead.
        m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        m_parser->get().body().limit = m_server.maxBodyBytes;
        m_parser->on_chunk_header(m_onChunk);
        if (m_buffer.size() > 0) {
            // The next request came along with the last one.
            return beginRequest();
        }
        // Nor a buffer.
        m_buffer.shrink_to_fit();
        // Waiting costs nothing but the socket, which gives way first when
        // descriptors run short; the request's deadline starts with its
        // first byte.
        armDeadline(m_server.limits.keepAlive);
        m_idleAt = m_server.idle.insert(m_server.idle.end(), weak_from_this());
        m_socket.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            self->leaveIdle();
            if (ec)
                return self->finish();
            self->beginRequest();
        });
    }

    void beginRequest()
    {
        armDeadline(requestDeadline);
        m_received = 0;
        // What came along with the last request counts as come now.
        m_lastArrival = std::chrono::steady_clock::now();
        m_recent = static_cast<double>(m_buffer.size());
        m_arrived = m_buffer.size();
        m_readingAt = m_server.reading.insert(m_server.reading.end(), weak_from_this());
        // Its first read, before anything is counted, takes a step at most.
        m_buffer.max_size(std::max<std::size_t>(m_buffer.capacity(), 512));
        readHeader();
    }

    // Piece by piece, so that what has come of the request is known: Beast
    // reads until the parser has taken something, and a head that does not
    // fit the buffer's allowance comes back as an overflow to count.
    void readHeader()
    {
        http::async_read_some(m_socket, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t read) {
                if (self->m_cut)
                    return self->refuse(503);
                self->arrived(read);
                if (ec == http::error::buffer_overflow)
                    ec = {};
                if (!ec && !self->countRequest())
                    return self->refuse(503);
                if (ec || self->m_parser->is_header_done())
                    return self->onHeader(ec);
                self->readHeader();
            });
    }

    void onHeader(beast::error_code ec)
    {
        if (ec == http::error::header_limit)
            return refuse(431);
        if (ec)
            return failedRead(ec);
        const auto &header = m_parser->get();
        if (headerLineTooLong(header))
            return refuse(431);
        if (!plainFraming(header))
            return refuse(400);
        const auto length = m_parser->content_length();
        if (length && *length > m_server.maxBodyBytes)
            return refuse(413);
        if (expectsContinue(header)) {
            static const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(m_socket, asio::buffer(goOn),
                [self = shared_from_this()](beast::error_code writeError, std::size_t) {
                    if (writeError)
                        return self->finish();
                    self->readBody();
                });
            return;
        }
        readBody();
    }

    void readBody()
    {
        if (m_parser->is_done())
            return dispatch();
        http::async_read_some(m_socket, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t read) {
                if (self->m_cut)
                    return self->refuse(503);
                self->arrived(read);
                if (self->m_parser->get().body().overflowed)
                    return self->refuse(413);
                if (ec == http::error::buffer_overflow)
                    ec = {}; // a chunk's line past the allowance, as for a head
                if (ec)
                    return self->failedRead(ec);
                if (!self->countRequest())
                    return self->refuse(503);
                self->readBody();
            });
    }

    // A connection that ends between requests, or runs out of time, just
    // closes; a malformed request is told so.
    void failedRead(beast::error_code ec)
    {
        const bool gone = ec == http::error::end_of_stream || ec == asio::error::eof
            || ec == asio::error::operation_aborted || ec == asio::error::connection_reset
            || ec == asio::error::bad_descriptor || ec == http::error::partial_message;
        if (gone)
            return finish();
        refuse(400);
    }

    void dispatch()
    {
        leaveReading();
        // No deadline while the handler runs. Pushed out rather than
        // cancelled: a wait that already expired must not close the socket
        // under the worker that is writing to it.
        m_timer.expires_at(std::chrono::steady_clock::time_point::max());
        auto &request = m_parser->get();
        std::string head;
        head.reserve(1024);
        const auto method = request.method_string();
        const auto target = request.target();
        head.append(method.data(), method.size()).append(" ").append(target.data(), target.size());
        head.append(request.version() == 10 ? " HTTP/1.0\r\n" : " HTTP/1.1\r\n");
        for (const auto &field : request) {
            const auto name = field.name();
            // The framing was settled here; httplib gets the plain length.
            if (name == http::field::content_length || name == http::field::transfer_encoding
                || (name == http::field::expect && expectsContinue(request)))
                continue;
            const auto fieldName = field.name_string();
            head.append(fieldName.data(), fieldName.size())
                .append(": ")
                .append(oneLine(field.value()))
                .append("\r\n");
        }
        RequestStream::Body body = std::move(request.body().blocks);
        head.append("Content-Length: ").append(std::to_string(request.body().size)).append("\r\n\r\n");
        const bool last = ++m_served >= maxRequestsPerConnection;
        auto lane = request.method() == http::verb::get || request.method() == http::verb::head
            ? FairWorkers::Lane::Read
            : FairWorkers::Lane::Write;
        std::string client = "address " + m_address;
        if (m_server.classify) {
            const auto authorization = request.count(http::field::authorization) == 1
                ? request[http::field::authorization]
                : beast::string_view();
            const auto queueing = m_server.classify({ method.data(), method.size() },
                { target.data(), target.size() }, { authorization.data(), authorization.size() });
            if (!queueing.user.empty())
                client = "user " + queueing.user;
            if (queueing.hashesPassword)
                lane = FairWorkers::Lane::Hashing;
        }
        const bool keepOpen = !last && request.keep_alive();
        std::move_only_function<void()> refuse;
        if (lane == FairWorkers::Lane::Hashing) {
            refuse = [self = shared_from_this(), keepOpen] {
                asio::post(
                    self->m_socket.get_executor(), [self, keepOpen] { self->refuseHashing(keepOpen); });
            };
        }
        const bool posted = m_server.workers->post(
            client, lane,
            [self = shared_from_this(), head = std::move(head), body = std::move(body), last]() mutable {
                auto outcome = self->m_server.dispatcher.dispatch(
                    std::move(head), std::move(body), self->m_peer, last);
                const std::size_t sent = self->sendNow(outcome);
                asio::post(
                    self->m_socket.get_executor(), [self, outcome = std::move(outcome), sent]() mutable {
                        self->reply(std::move(outcome), sent);
                    });
            },
            std::move(refuse));
        // No place for its address to wait for a place to hash a password
        // in: turned away at once rather than kept waiting.
        if (!posted)
            refuseHashing(keepOpen);
    }

    // A request that hashes a password turned away as busy, at once or
    // after waiting its longest for a place.
    void refuseHashing(bool keepOpen)
    {
        if (m_server.hashingRefused)
            m_server.hashingRefused(m_peer.remoteIp);
        reply({ m_server.refusal(503, keepOpen), {}, !keepOpen }, 0);
    }

    // On the worker, while nothing else uses the socket: sends what the
    // socket takes at once (a small reply whole), sparing the client a
    // hand-over to the event loop. Returns the bytes sent.
    std::size_t sendNow(const Dispatcher::Outcome &reply)
    {
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const std::size_t inHead = std::min(sent, reply.head.size());
            iovec parts[2] = { { const_cast<char *>(reply.head.data()) + inHead, reply.head.size() - inHead },
                { const_cast<char *>(reply.body.data()) + (sent - inHead),
                    reply.body.size() - (sent - inHead) } };
            msghdr message {};
            message.msg_iov = parts;
            message.msg_iovlen = 2;
            const ssize_t n = ::sendmsg(m_socket.native_handle(), &message, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                sent += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break; // full, or failed: the event loop sends the rest or sees the error
        }
        return sent;
    }

    void reply(Dispatcher::Outcome outcome, std::size_t sent)
    {
        // The handler is done with the request; what is kept of its reply
        // is counted in place of the room it was built in.
        releaseRequest();
        m_server.unsentBytes -= outcome.leased;
        m_close = outcome.close;
        if (sent < outcome.size()) {
            // What the socket has taken is let go once it is most of the
            // reply (the rest is copied on its own); until then the reply
            // is kept whole. Either way what is kept is what counts.
            if (sent >= outcome.size() / 2) {
                const Dispatcher::Outcome &whole = outcome;
                std::string rest;
                rest.reserve(whole.size() - sent);
                const std::size_t inHead = std::min(sent, whole.head.size());
                rest.append(whole.head, inHead).append(whole.body, sent - inHead);
                m_reply = std::move(rest);
                m_written = 0;
            } else {
                m_reply = std::move(outcome.head);
                m_replyBody = std::move(outcome.body);
                m_written = sent;
            }
            if (!m_server.hold(*this, m_reply.size() + m_replyBody.size()))
                return;
        }
        writeRest();
    }

    [[nodiscard]] std::size_t unsentSize() const { return m_reply.size() + m_replyBody.size() - m_written; }

    // What of the reply (head, then body) the socket has not taken yet.
    [[nodiscard]] std::array<asio::const_buffer, 2> unsent() const
    {
        const std::size_t inHead = std::min(m_written, m_reply.size());
        return { asio::buffer(m_reply) + inHead, asio::buffer(m_replyBody) + (m_written - inHead) };
    }

    // The rest of the reply, as the client reads it: each piece it takes
    // gives it the keep-alive time again for the next.
    void writeRest()
    {
        if (unsentSize() == 0)
            return replied();
        armDeadline(m_server.limits.keepAlive, true);
        m_socket.async_write_some(
            unsent(), [self = shared_from_this()](beast::error_code ec, std::size_t written) {
                if (ec)
                    return self->finish();
                self->m_written += written;
                self->markRead();
                self->writeRest();
            });
    }

    void replied()
    {
        leaveWriting();
        std::string().swap(m_reply);
        std::string().swap(m_replyBody);
        m_written = 0;
        if (m_close)
            return linger();
        awaitRequest();
    }

    void refuse(int status)
    {
        leaveReading();
        // Whatever came of the body is dropped: only the refusal follows.
        if (m_parser)
            CappedBody::overflow(m_parser->get().body());
        releaseRequest();
        // No read is under way: what is read from now on is dropped.
        m_buffer.clear();
        m_buffer.shrink_to_fit();
        m_reply = m_server.refusal(status);
        armDeadline(lingerTime);
        asio::async_write(
            m_socket, asio::buffer(m_reply), [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec)
                    return self->finish();
                self->linger();
            });
    }

    // Closes gracefully: no more is sent, and what the client still sends
    // is read and dropped until it closes too or the deadline passes.
    void linger()
    {
        beast::error_code ignored;
        m_socket.shutdown(tcp::socket::shutdown_send, ignored);
        armDeadline(lingerTime);
        drain();
    }

    void drain()
    {
        m_socket.async_read_some(
            asio::buffer(m_server.scratch), [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec)
                    return self->finish();
                self->drain();
            });
    }

    tcp::socket m_socket;
    asio::steady_timer m_timer;
    HttpServer::Impl &m_server;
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
    bool m_released = false;
    std::size_t m_served = 0;
};

// The soft file-descriptor limit, raised to the hard one.
std::size_t raiseDescriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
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

void HttpServer::Impl::accept()
{
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted)
            return;
        if (ec) {
            // Most likely out of file descriptors: an idle or stalled
            // connection gives its own up, or the ones that end on their
            // own are awaited.
            if (makeRoom())
                return accept();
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

void HttpServer::Impl::admit(tcp::socket socket)
{
    beast::error_code ignored;
    std::string address = clientKey(socket.remote_endpoint(ignored).address().to_string(ignored));
    const auto count = perAddress.find(address);
    if ((count != perAddress.end() && count->second >= limits.connectionsPerAddress)
        || (open >= connectionCap && !makeRoom())) {
        socket.close(ignored);
        return;
    }
    std::make_shared<Connection>(std::move(socket), *this, std::move(address))->start();
}

bool HttpServer::Impl::makeRoom()
{
    while (!idle.empty()) {
        const auto longest = idle.front().lock();
        if (!longest) {
            idle.pop_front();
            continue;
        }
        longest->close();
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    std::shared_ptr<Connection> slowest;
    double least = std::numeric_limits<double>::infinity();
    for (const auto &weak : reading) {
        const auto connection = weak.lock();
        if (connection && connection->progress(now) < least) {
            least = connection->progress(now);
            slowest = connection;
        }
    }
    if (!slowest)
        return false;
    slowest->close();
    return true;
}

bool HttpServer::Impl::hold(Connection &connection, std::size_t bytes)
{
    connection.setHeld(bytes, writing.insert(writing.end(), connection.weak_from_this()));
    unsentBytes += bytes;
    while (unsentBytes > limits.unsentReplyBytes && !writing.empty()) {
        const auto slowest = writing.front().lock();
        if (!slowest) {
            writing.pop_front();
            continue;
        }
        slowest->close();
        if (slowest.get() == &connection)
            return false;
    }
    return true;
}

std::optional<std::size_t> HttpServer::Impl::reserveReply(std::size_t bytes)
{
    bytes = std::min(bytes, limits.unsentReplyBytes);
    for (bool dropped = false;; dropped = true) {
        std::size_t held = unsentBytes.load();
        while (held + bytes <= limits.unsentReplyBytes) {
            if (unsentBytes.compare_exchange_weak(held, held + bytes))
                return bytes;
        }
        if (dropped)
            return std::nullopt;
        // The event loop owns the connections: it lets the non-readers go,
        // and this worker waits for that.
        auto done = std::make_shared<std::promise<void>>();
        auto dropping = done->get_future();
        asio::post(io, [this, bytes, done] {
            dropNonReaders(bytes);
            done->set_value();
        });
        if (dropping.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
            return std::nullopt;
    }
}

void HttpServer::Impl::dropNonReaders(std::size_t bytes)
{
    const auto lately = std::chrono::steady_clock::now() - nonReaderTime;
    for (auto at = writing.begin(); at != writing.end() && unsentBytes + bytes > limits.unsentReplyBytes;) {
        const auto connection = (at++)->lock();
        // The least recently read come first: past the first that read
        // lately, all did.
        if (connection && connection->lastRead() > lately)
            break;
        if (connection)
            connection->close();
    }
}

bool HttpServer::Impl::holdRequest(Connection &connection, std::size_t bytes, bool complete)
{
    const std::size_t before = connection.requestHeld();
    if (bytes <= before) {
        releaseRequest(connection.address(), before - bytes);
        connection.setRequestHeld(bytes);
        return true;
    }
    const std::size_t more = bytes - before;
    const std::string &address = connection.address();
    // One request of the largest size fits an address's share whatever the
    // budget.
    const std::size_t share = std::max(limits.requestBodyBytes / 4, maxBodyBytes + requestOverheadBytes);
    const auto now = std::chrono::steady_clock::now();
    for (;;) {
        const auto held = requestPerAddress.find(address);
        const std::size_t ofAddress = held == requestPerAddress.end() ? 0 : held->second;
        const bool overShare = more > share - std::min(share, ofAddress);
        const bool overAll = more > limits.requestBodyBytes - std::min(limits.requestBodyBytes, requestBytes);
        if (!overShare && !overAll)
            break;
        std::shared_ptr<Connection> slowest;
        double least = std::numeric_limits<double>::infinity();
        for (const auto &weak : reading) {
            const auto other = weak.lock();
            const bool self = other.get() == &connection;
            if (!other || (self ? complete : other->requestHeld() == 0)
                || (overShare && other->address() != address))
                continue;
            if (const double progress = other->progress(now); progress < least) {
                least = progress;
                slowest = other;
            }
        }
        if (!slowest || slowest.get() == &connection)
            return false;
        slowest->cut();
    }
    requestBytes += more;
    requestPerAddress[address] += more;
    requestPeak = std::max(requestPeak, requestBytes);
    connection.setRequestHeld(bytes);
    return true;
}

void HttpServer::Impl::releaseRequest(const std::string &address, std::size_t bytes)
{
    if (bytes == 0)
        return;
    requestBytes -= bytes;
    const auto held = requestPerAddress.find(address);
    if (held != requestPerAddress.end() && (held->second -= bytes) == 0)
        requestPerAddress.erase(held);
    // Many small buffers freed all over the heap stay with the process
    // unless handed back; once most of what requests held has gone, it is,
    // a moment later.
    if (requestPeak >= trimAfterBytes && requestBytes <= requestPeak / 4 && !trimPending) {
        trimPending = true;
        trimWait.expires_after(std::chrono::seconds(1));
        trimWait.async_wait([this](beast::error_code ec) {
            trimPending = false;
            if (ec)
                return;
            requestPeak = requestBytes;
            malloc_trim(0);
        });
    }
}

std::string HttpServer::Impl::refusal(int status, bool keepOpen) const
{
    httplib::Response response;
    response.status = status;
    if (fillRefusal)
        fillRefusal(response);
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    for (const auto &[name, value] : response.headers) {
        if (!beast::iequals(name, "Content-Length") && !beast::iequals(name, "Connection"))
            text += name + ": " + value + "\r\n";
    }
    text += "Content-Length: " + std::to_string(response.body.size())
        + (keepOpen ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    return text + response.body;
}

HttpServer::HttpServer()
    : m_impl(std::make_unique<Impl>())
{
    m_impl->dispatcher.reserveReply
        = [impl = m_impl.get()](std::size_t bytes) { return impl->reserveReply(bytes); };
}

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
    m_impl->connectionCap = m_impl->limits.connections > 0 ? m_impl->limits.connections
        : descriptors > 2 * reservedDescriptors            ? descriptors - reservedDescriptors
                                                           : descriptors / 2;
    beast::error_code ec;
    tcp::resolver resolver(m_impl->io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, ec);
    if (ec || found.empty()) {
        *error = "cannot resolve " + host + ": " + ec.message();
        return -1;
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    auto &acceptor = m_impl->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        *error = ec.message();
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
    m_impl->accept();
    m_impl->io.run();
    return true;
}

void HttpServer::stop()
{
    m_impl->io.stop();
}
