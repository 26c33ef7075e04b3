/*
 * Sends every request, whatever its method or path, through one handler that notes it down, looks
 * up the reply scripted for its path and waits while that path is held. The handler runs on the
 * server's threads while the test calls the public methods from its own, so `m_mutex` guards the
 * replies, the requests and the held paths. The constructor returns with the server already
 * listening, and the destructor lets held calls go before it stops the server.
 */
#include "ScriptedServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

ScriptedServer::ScriptedServer()
    : m_server(std::make_unique<httplib::Server>())
{
    auto handle = [this](const httplib::Request &req, httplib::Response &res, const QByteArray &body,
                      const QList<Part> &parts) {
        Request seen;
        seen.method = QByteArray::fromStdString(req.method);
        seen.path = QByteArray::fromStdString(req.path);
        // A header sent twice keeps one value, since insert replaces the one before.
        for (const auto &[key, value] : req.headers)
            seen.headers.insert(QByteArray::fromStdString(key).toLower(), QByteArray::fromStdString(value));
        QByteArray query;
        // Put together again from the decoded parameters, so it is not the text as sent: escapes
        // are gone and the names are in sorted order, `b=2&a=1` reading `a=1&b=2`.
        for (const auto &[key, value] : req.params)
            query += (query.isEmpty() ? "" : "&") + QByteArray::fromStdString(key) + '='
                + QByteArray::fromStdString(value);
        seen.query = query;
        seen.body = body.isEmpty() ? QByteArray::fromStdString(req.body) : body;
        seen.parts = parts;
        Reply reply;
        // "/ac/users/login" becomes "users/login", the form `script()` and `hold()` take; a path
        // outside /ac/ keeps its leading slash.
        const QByteArray key = seen.path.startsWith("/ac/") ? seen.path.mid(4) : seen.path;
        // Answered without the lock, so it is neither recorded nor held back.
        if (key == unrecordedPath) {
            reply = Reply {};
        } else {
            QMutexLocker lock(&m_mutex);
            m_requests.append(seen);
            // Chosen before the wait: a `script()` call made while the path is held changes later
            // requests, not this one.
            reply = m_replies.value(key, Reply { 404, R"({"message":"not scripted"})", "application/json" });
            // The wait gives up the mutex, so the test can still script, read and release. The
            // loop is needed because releasing any path wakes every waiter, and each must look at
            // its own again.
            while (m_held.contains(key))
                m_released.wait(&m_mutex);
        }
        res.status = reply.status;
        if (reply.chunked) {
            // The body is copied into the lambda, which runs after this handler has returned and
            // `reply` is gone. A body of 10000 bytes goes out as 4096, 4096 and 1808; an empty one
            // is done at the first call.
            res.set_chunked_content_provider(
                reply.contentType.toStdString(), [body = reply.body](size_t offset, httplib::DataSink &sink) {
                    constexpr size_t chunk = 4096;
                    const size_t size = std::min(chunk, size_t(body.size()) - offset);
                    if (size > 0)
                        sink.write(body.constData() + offset, size);
                    if (offset + size == size_t(body.size()))
                        sink.done();
                    return true;
                });
        } else {
            res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
        }
        if (!reply.location.isEmpty())
            res.set_header("Location", reply.location.toStdString());
    };
    auto withBody = [handle](const httplib::Request &req, httplib::Response &res,
                        const httplib::ContentReader &reader) {
        QByteArray body;
        QList<Part> parts;
        // A multipart body fills `parts` and leaves `body` empty; any other does the reverse.
        if (req.is_multipart_form_data()) {
            reader(
                [&parts](const httplib::MultipartFormData &header) {
                    parts.append(Part { QByteArray::fromStdString(header.name),
                        QByteArray::fromStdString(header.filename),
                        QByteArray::fromStdString(header.content_type), {} });
                    return true;
                },
                [&parts](const char *data, size_t length) {
                    // The content of one part may come in several pieces; each belongs to the part
                    // whose header came last.
                    parts.last().content.append(data, qsizetype(length));
                    return true;
                });
        } else {
            reader([&body](const char *data, size_t length) {
                body.append(data, qsizetype(length));
                return true;
            });
        }
        handle(req, res, body, parts);
    };
    const char *any = R"(/.*)";
    m_server->Get(
        any, [handle](const httplib::Request &req, httplib::Response &res) { handle(req, res, {}, {}); });
    m_server->Post(any, withBody);
    m_server->Patch(any, withBody);
    m_server->Delete(any, withBody);
    // One request per connection, so stopping never waits out a keep-alive.
    m_server->set_keep_alive_max_count(1);
    // Binding here, before the thread starts, makes the port known at once; the listening call
    // blocks and so needs a thread of its own.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop() that comes before the listening loop has started is lost and
    // the destructor would wait for ever: return only once it runs.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer()
{
    {
        // Handlers still waiting on a held path would keep the join below from ending. The lock is
        // dropped before stopping, as they need it to leave their wait.
        QMutexLocker lock(&m_mutex);
        m_held.clear();
        m_released.wakeAll();
    }
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString ScriptedServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/ac/").arg(m_port);
}

void ScriptedServer::script(const QByteArray &path, Reply reply)
{
    QMutexLocker lock(&m_mutex);
    m_replies.insert(path, std::move(reply));
}

QList<ScriptedServer::Request> ScriptedServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

ScriptedServer::Request ScriptedServer::lastRequest() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.isEmpty() ? Request {} : m_requests.constLast();
}

void ScriptedServer::hold(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    m_held.insert(path);
}

void ScriptedServer::release(const QByteArray &path)
{
    QMutexLocker lock(&m_mutex);
    // Held paths are a set, so one release undoes any number of holds.
    m_held.remove(path);
    m_released.wakeAll();
}
