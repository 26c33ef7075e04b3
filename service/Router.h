#pragma once

#include <QJsonValue>
#include <functional>
#include <httplib.h>
#include <set>
#include <string>
#include <string_view>

class AttachmentStore;
class Call;
class Database;
class HttpServer;
class Throttle;

// Binds the calls to their paths under "/ac/" and gives every one the same
// frame: a Call, the JSON reply, and a refusal turned into
// {"message": "…"} with its status after the call's writes were undone.
class Router {
public:
    using JsonHandler = std::function<QJsonValue(Call &)>;
    // A handler that fills the reply itself (image files).
    using RawHandler = std::function<void(Call &, httplib::Response &)>;

    // A call that hashes a password waits apart (HttpServer::Queueing).
    enum class Work { Plain, HashesPassword };

    Router(HttpServer &server, const Database &database, AttachmentStore &attachments, Throttle &throttle);

    void get(const std::string &path, JsonHandler handler);
    void post(const std::string &path, JsonHandler handler, Work work = Work::Plain);
    void patch(const std::string &path, JsonHandler handler);
    void del(const std::string &path, JsonHandler handler);
    // `pattern` is a regular expression below "/ac/".
    void getRaw(const std::string &pattern, RawHandler handler);
    void postRaw(const std::string &path, RawHandler handler);
    void patchRaw(const std::string &path, RawHandler handler);

    // Unknown paths, oversize requests and anything else httplib or the
    // transport refuses get a JSON message too.
    void installFallbacks();
    // Tells the transport how each request waits for a worker: a valid
    // session's by its user, others by address, password hashing apart.
    void installQueueing();

    // The path a request's target is routed by, and a header's value as the
    // calls read it (httplib's reading of each).
    static std::string routedPath(std::string_view target);
    static std::string handedValue(std::string_view value);

    static void replyJson(httplib::Response &response, int status, const QJsonValue &body);
    // A reply already written as JSON text.
    static void replyJsonText(httplib::Response &response, std::string body);
    static void replyMessage(httplib::Response &response, int status, const QString &message);

private:
    httplib::Server::Handler wrap(RawHandler handler) const;
    static RawHandler jsonReply(JsonHandler handler);

    HttpServer &m_transport;
    httplib::Server &m_server;
    const Database &m_database;
    AttachmentStore &m_attachments;
    Throttle &m_throttle;
    std::set<std::string, std::less<>> m_hashingPaths;
};
