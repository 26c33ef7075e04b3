#include "transport/Connection.h"

#include "transport/Server.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>

namespace transport {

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
// A socket's send buffer; the kernel doubles it for its own bookkeeping.
constexpr int sendBufferBytes = 1024 * 1024;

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

} // namespace

Connection::Connection(tcp::socket socket, Server &server, std::string address)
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
    ++m_server.connections.open;
    m_chargedTo = m_address;
}

void Connection::start()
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
    auto &own = m_server.connections.perAddress[m_address].connections;
    m_addressAt = own.insert(own.end(), weak_from_this());
    awaitRequest();
}

void Connection::close()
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

void Connection::cut()
{
    leaveReading();
    releaseRequest();
    if (m_parser)
        CappedBody::overflow(m_parser->get().body());
    m_cut = true;
    beast::error_code ignored;
    m_socket.cancel(ignored);
}

std::optional<std::pair<int, double>> Connection::sheddingCost(
    std::chrono::steady_clock::time_point now) const
{
    if (m_released || m_leaving)
        return std::nullopt;
    if (m_draining)
        return std::pair { 0, 0.0 };
    // What it does now, what it costs to cut the least first: waiting for a
    // request (the longest first), sending one (the one that sent least
    // lately), or with its call under way.
    int doing = 0;
    double measure = 0;
    if (m_idleAt) {
        const std::chrono::duration<double> idle = now - m_idleSince;
        measure = -idle.count();
    } else if (m_readingAt) {
        doing = 1;
        measure = progress(now);
    } else if (m_dispatched) {
        doing = 2;
    } else {
        return std::nullopt;
    }
    // A signed-in user's (its last call had a valid session) only when it
    // waits; before that, one that has made calls without a session
    // (logins and the like, one after another) goes before one that has
    // made none yet: a flood's connections give way to each other, not to
    // a newcomer's first call.
    if (m_session)
        return doing == 0 ? std::optional(std::pair { 7, measure }) : std::nullopt;
    return std::pair { (m_answered > 0 ? 1 : 4) + doing, measure };
}

void Connection::setHeld(std::size_t bytes, ConnectionList::iterator at)
{
    m_held = bytes;
    m_writingAt = at;
    m_lastRead = std::chrono::steady_clock::now();
    m_windowStart = m_lastRead;
    m_replyTaken = 0;
    m_replyTaken = m_windowTaken = replyTaken();
}
bool Connection::keepsReading(std::chrono::steady_clock::time_point now,
    std::chrono::steady_clock::duration window, std::size_t floorBytes)
{
    if (const std::size_t taken = replyTaken(); taken > m_replyTaken) {
        m_replyTaken = taken;
        markRead();
    }
    if (now - m_windowStart < window)
        return true;
    const bool enough = m_replyTaken - m_windowTaken >= std::max<std::size_t>(floorBytes, 1);
    m_windowStart = now;
    m_windowTaken = m_replyTaken;
    return enough;
}

std::size_t Connection::replyTaken()
{
    // Bytes in the socket not yet acknowledged; earlier replies' among them
    // when the client asked again before it had read them.
    int queued = 0;
    if (::ioctl(m_socket.native_handle(), SIOCOUTQ, &queued) != 0 || queued < 0)
        return m_replyTaken;
    return m_replyAccepted - std::min(m_replyAccepted, static_cast<std::size_t>(queued));
}

void Connection::markRead()
{
    if (m_writingAt)
        m_server.replies.writing.splice(
            m_server.replies.writing.end(), m_server.replies.writing, *m_writingAt);
    m_lastRead = std::chrono::steady_clock::now();
}

double Connection::progress(std::chrono::steady_clock::time_point now) const
{
    const std::chrono::duration<double> since = now - m_lastArrival;
    return m_recent * std::exp(-since.count());
}

void Connection::release()
{
    leaveIdle();
    leaveReading();
    leaveWriting();
    releaseRequest();
    if (m_released)
        return;
    m_released = true;
    --m_server.connections.open;
    const auto own = m_server.connections.perAddress.find(m_address);
    if (own == m_server.connections.perAddress.end() || !m_addressAt)
        return;
    own->second.connections.erase(*m_addressAt);
    if (m_leaving)
        --own->second.leaving;
    if (own->second.connections.empty())
        m_server.connections.perAddress.erase(own);
}

void Connection::arrived(std::size_t parsed)
{
    m_received += parsed;
    const auto now = std::chrono::steady_clock::now();
    const std::size_t arrived = m_received + m_buffer.size();
    m_recent = progress(now) + static_cast<double>(arrived - std::min(arrived, m_arrived));
    m_arrived = arrived;
    m_lastArrival = now;
}

std::size_t Connection::allowBuffer()
{
    constexpr std::size_t step = 512;
    const std::size_t size = m_buffer.size();
    const std::size_t room
        = m_buffer.capacity() - size >= step ? m_buffer.capacity() : std::max(2 * size, size + step);
    m_buffer.max_size(room);
    return room;
}

bool Connection::countRequest()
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
    return m_server.requests.hold(*this, bytes, done);
}

void Connection::releaseRequest()
{
    m_server.requests.release(m_chargedTo, std::exchange(m_requestHeld, 0));
    m_chargedTo = m_address;
}

void Connection::leaveReading()
{
    if (m_readingAt)
        m_server.connections.reading.erase(*std::exchange(m_readingAt, std::nullopt));
}

void Connection::leaveIdle()
{
    if (m_idleAt)
        m_server.connections.idle.erase(*std::exchange(m_idleAt, std::nullopt));
}

void Connection::leaveWriting()
{
    if (m_writingAt)
        m_server.replies.writing.erase(*std::exchange(m_writingAt, std::nullopt));
    m_server.replies.unsentBytes -= std::exchange(m_held, 0);
}

void Connection::abort()
{
    beast::error_code ignored;
    m_socket.set_option(asio::socket_base::linger(true, 0), ignored);
}

void Connection::armDeadline(std::chrono::steady_clock::duration duration, bool abortive)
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

void Connection::finish()
{
    release();
    m_timer.cancel();
    beast::error_code ignored;
    m_socket.close(ignored);
}

void Connection::awaitRequest()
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
    m_idleSince = std::chrono::steady_clock::now();
    m_idleAt = m_server.connections.idle.insert(m_server.connections.idle.end(), weak_from_this());
    m_socket.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
        self->leaveIdle();
        if (ec)
            return self->finish();
        self->beginRequest();
    });
}

void Connection::beginRequest()
{
    armDeadline(requestDeadline);
    m_received = 0;
    // What came along with the last request counts as come now.
    m_lastArrival = std::chrono::steady_clock::now();
    m_recent = static_cast<double>(m_buffer.size());
    m_arrived = m_buffer.size();
    m_readingAt = m_server.connections.reading.insert(m_server.connections.reading.end(), weak_from_this());
    // Its first read, before anything is counted, takes a step at most.
    m_buffer.max_size(std::max<std::size_t>(m_buffer.capacity(), 512));
    readHeader();
}

void Connection::readHeader()
{
    http::async_read_some(
        m_socket, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code ec, std::size_t read) {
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

void Connection::onHeader(beast::error_code ec)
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

void Connection::readBody()
{
    if (m_parser->is_done())
        return dispatch();
    http::async_read_some(
        m_socket, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code ec, std::size_t read) {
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

void Connection::failedRead(beast::error_code ec)
{
    const bool gone = ec == http::error::end_of_stream || ec == asio::error::eof
        || ec == asio::error::operation_aborted || ec == asio::error::connection_reset
        || ec == asio::error::bad_descriptor || ec == http::error::partial_message;
    if (gone)
        return finish();
    refuse(400);
}

void Connection::dispatch()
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
    m_session = client.starts_with("user ");
    // A signed-in user's request waits behind that user's calls, so it is
    // counted as the user's from now on; past the user's share it is turned
    // away as busy, rather than leaving no room for others'.
    if (m_session && !m_server.requests.chargeTo(*this, client))
        return refuse(503);
    m_dispatched = true;
    const bool keepOpen = !last && request.keep_alive();
    std::move_only_function<void()> refuse;
    if (lane == FairWorkers::Lane::Hashing) {
        refuse = [self = shared_from_this(), keepOpen] {
            asio::post(self->m_socket.get_executor(), [self, keepOpen] { self->refuseHashing(keepOpen); });
        };
    }
    const bool posted = m_server.workers->post(
        client, lane,
        [self = shared_from_this(), head = std::move(head), body = std::move(body), last]() mutable {
            auto outcome
                = self->m_server.dispatcher.dispatch(std::move(head), std::move(body), self->m_peer, last);
            const std::size_t sent = self->sendNow(outcome);
            asio::post(self->m_socket.get_executor(), [self, outcome = std::move(outcome), sent]() mutable {
                self->reply(std::move(outcome), sent);
            });
        },
        std::move(refuse));
    // No place for its address to wait for a place to hash a password in:
    // turned away at once rather than kept waiting.
    if (!posted)
        refuseHashing(keepOpen);
}

void Connection::refuseHashing(bool keepOpen)
{
    if (m_server.hashingRefused)
        m_server.hashingRefused(m_peer.remoteIp);
    reply({ m_server.refusal(503, keepOpen), {}, !keepOpen }, 0);
}

std::size_t Connection::sendNow(const Dispatcher::Outcome &reply)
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

void Connection::reply(Dispatcher::Outcome outcome, std::size_t sent)
{
    // The handler is done with the request; what is kept of its reply
    // is counted in place of the room it was built in.
    releaseRequest();
    m_server.replies.unsentBytes -= outcome.leased;
    m_dispatched = false;
    ++m_answered;
    // Shed to make room for another of its address's connections.
    m_close = outcome.close || m_leaving;
    m_replyAccepted = sent;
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
        if (!m_server.replies.hold(*this, m_reply.size() + m_replyBody.size()))
            return;
    }
    writeRest();
}

std::array<asio::const_buffer, 2> Connection::unsent() const
{
    const std::size_t inHead = std::min(m_written, m_reply.size());
    return { asio::buffer(m_reply) + inHead, asio::buffer(m_replyBody) + (m_written - inHead) };
}

void Connection::writeRest()
{
    if (unsentSize() == 0)
        return replied();
    m_socket.async_write_some(
        unsent(), [self = shared_from_this()](beast::error_code ec, std::size_t written) {
            if (ec)
                return self->finish();
            self->m_written += written;
            self->m_replyAccepted += written;
            self->markRead();
            self->writeRest();
        });
}

void Connection::replied()
{
    leaveWriting();
    std::string().swap(m_reply);
    std::string().swap(m_replyBody);
    m_written = 0;
    if (m_close)
        return linger();
    awaitRequest();
}

void Connection::refuse(int status)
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

void Connection::linger()
{
    m_draining = true;
    beast::error_code ignored;
    m_socket.shutdown(tcp::socket::shutdown_send, ignored);
    armDeadline(lingerTime);
    drain();
}

void Connection::drain()
{
    m_socket.async_read_some(
        asio::buffer(m_server.scratch), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec)
                return self->finish();
            self->drain();
        });
}

} // namespace transport
