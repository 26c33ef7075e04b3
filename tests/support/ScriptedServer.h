#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QWaitCondition>

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

// A small HTTP server on a free loopback port that answers each path with a
// scripted reply and remembers what it was sent: for the client's own
// behaviour (error rule, headers, bodies) over a real socket.
class ScriptedServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body = "{}";
        QByteArray contentType = "application/json";
        QByteArray location = {}; // sent as the Location header when set
        bool chunked = false; // sent in chunks, with no length ahead
    };

    // One part of a multipart body, in the order it was sent.
    struct Part {
        QByteArray name;
        QByteArray fileName; // empty for a text field
        QByteArray contentType;
        QByteArray content;
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        QList<Part> parts;

        // The content of the multipart field `name`, or "<missing>".
        [[nodiscard]] QByteArray part(const QByteArray &name) const
        {
            for (const auto &p : parts) {
                if (p.name == name)
                    return p.content;
            }
            return "<missing>";
        }
    };

    ScriptedServer();
    ~ScriptedServer();

    [[nodiscard]] int port() const { return m_port; }
    // http://127.0.0.1:PORT/ac/
    [[nodiscard]] QString baseAddress() const;

    // A path the server answers (200, "{}") without noting the request down:
    // the later call a test sends to know that earlier ones are over.
    static constexpr const char *unrecordedPath = "later-call";

    // `path` without the "/ac/" prefix, e.g. "users/login".
    void script(const QByteArray &path, Reply reply);
    [[nodiscard]] QList<Request> requests() const;
    [[nodiscard]] Request lastRequest() const;
    // Replies to `path` wait (the request is already recorded) until it is
    // released: a call kept under way while other calls finish.
    void hold(const QByteArray &path);
    void release(const QByteArray &path);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable QMutex m_mutex;
    QHash<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
    QSet<QByteArray> m_held;
    QWaitCondition m_released;
};
