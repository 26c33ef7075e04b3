#include "Router.h"

#include "ApiException.h"
#include "Auth.h"
#include "Call.h"
#include "Database.h"
#include "FairWorkers.h"
#include "HttpServer.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <memory>
#include <utility>

namespace {

const std::string basePath = "/ac/";

QString fallbackMessage(int status)
{
    switch (status) {
    case 404:
        return QStringLiteral("آدرس درخواست شده وجود ندارد");
    case 413:
        return QStringLiteral("حجم درخواست بیش از حد مجاز است");
    case 431:
        return QStringLiteral("حجم سرآیندهای درخواست بیش از حد مجاز است");
    case 400:
        return QStringLiteral("درخواست معتبر نیست");
    case 503:
        return QStringLiteral("سرور مشغول است، دوباره تلاش کنید");
    default:
        return status >= 500 ? QStringLiteral("خطای داخلی سرور") : QStringLiteral("درخواست پذیرفته نشد");
    }
}

} // namespace

Router::Router(HttpServer &server, const Database &database, AttachmentStore &attachments, Throttle &throttle)
    : m_transport(server)
    , m_server(server.routes())
    , m_database(database)
    , m_attachments(attachments)
    , m_throttle(throttle)
{
}

void Router::replyJson(httplib::Response &response, int status, const QJsonValue &body)
{
    const QJsonDocument document
        = body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    response.status = status;
    response.set_content(
        document.toJson(QJsonDocument::Compact).toStdString(), "application/json; charset=utf-8");
}

void Router::replyJsonText(httplib::Response &response, std::string body)
{
    response.status = 200;
    // This httplib's set_content takes the body by reference and copies it:
    // for a user's whole book that is tens of megabytes more to allocate,
    // touch and copy. The body is moved in instead, headers set as it would.
    response.body = std::move(body);
    const auto [first, last] = response.headers.equal_range("Content-Type");
    response.headers.erase(first, last);
    response.set_header("Content-Type", "application/json; charset=utf-8");
}

void Router::replyMessage(httplib::Response &response, int status, const QString &message)
{
    replyJson(response, status, QJsonObject { { QStringLiteral("message"), message } });
}

httplib::Server::Handler Router::wrap(RawHandler handler) const
{
    // The router only binds the calls; what they need must outlive it.
    return [&database = m_database, &attachments = m_attachments, &throttle = m_throttle,
               handler = std::move(handler)](const httplib::Request &request, httplib::Response &response) {
        std::optional<Call> call;
        try {
            call.emplace(request, database, attachments, throttle);
            handler(*call, response);
            call->finish(true);
        } catch (const ApiException &refusal) {
            if (call) {
                if (refusal.status() == 503)
                    call->turnedAwayAsBusy();
                call->finish(false);
            }
            replyMessage(response, refusal.status(), refusal.message());
        } catch (const std::exception &error) {
            qWarning() << "call failed:" << request.method.c_str() << request.path.c_str() << error.what();
            if (call)
                call->finish(false);
            replyMessage(response, 500, fallbackMessage(500));
        }
    };
}

Router::RawHandler Router::jsonReply(JsonHandler handler)
{
    return [handler = std::move(handler)](
               Call &call, httplib::Response &response) { replyJson(response, 200, handler(call)); };
}

void Router::get(const std::string &path, JsonHandler handler)
{
    m_server.Get(basePath + path, wrap(jsonReply(std::move(handler))));
}

void Router::post(const std::string &path, JsonHandler handler, Work work)
{
    if (work == Work::HashesPassword) {
        m_hashingPaths.insert(basePath + path);
        // Password hashing passes one gate, the place the transport gives
        // it before the call runs; a call that reached it without one (a
        // path the queueing read otherwise than the routing) is turned away
        // rather than hashing outside it. One refused (a wrong password, an
        // unknown phone, past an allowance) puts its client's next turns
        // behind those of clients that sign in.
        handler = [handler = std::move(handler)](Call &call) {
            if (!FairWorkers::holdsHashingPlace())
                throw ApiException(503, fallbackMessage(503));
            try {
                return handler(call);
            } catch (const ApiException &refusal) {
                if (refusal.status() != 503)
                    FairWorkers::hashingFailed();
                throw;
            }
        };
    }
    m_server.Post(basePath + path, wrap(jsonReply(std::move(handler))));
}

std::string Router::handedValue(std::string_view value)
{
    // httplib percent-decodes every header's value but Location's.
    return httplib::detail::decode_url(std::string(value), false);
}

std::string Router::routedPath(std::string_view target)
{
    // As httplib reads its request line: the target's first part that is
    // not empty once split at '?' and trimmed, then percent-decoded (%XX
    // and %uXXXX) without turning '+' into a space.
    std::string path;
    bool first = true;
    httplib::detail::split(
        target.data(), target.data() + target.size(), '?', [&](const char *b, const char *e) {
            if (std::exchange(first, false))
                path = httplib::detail::decode_url(std::string(b, e), false);
        });
    return path;
}

void Router::patch(const std::string &path, JsonHandler handler)
{
    m_server.Patch(basePath + path, wrap(jsonReply(std::move(handler))));
}

void Router::del(const std::string &path, JsonHandler handler)
{
    m_server.Delete(basePath + path, wrap(jsonReply(std::move(handler))));
}

void Router::getRaw(const std::string &pattern, RawHandler handler)
{
    m_server.Get(basePath + pattern, wrap(std::move(handler)));
}

void Router::postRaw(const std::string &path, RawHandler handler)
{
    m_server.Post(basePath + path, wrap(std::move(handler)));
}

void Router::patchRaw(const std::string &path, RawHandler handler)
{
    m_server.Patch(basePath + path, wrap(std::move(handler)));
}

void Router::installFallbacks()
{
    const httplib::Server::HandlerWithResponse errorHandler
        = [](const httplib::Request &, httplib::Response &response) {
              if (!response.body.empty())
                  return httplib::Server::HandlerResponse::Unhandled;
              replyMessage(response, response.status, fallbackMessage(response.status));
              return httplib::Server::HandlerResponse::Handled;
          };
    m_server.set_error_handler(errorHandler);
    m_server.set_exception_handler(
        [](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
            replyMessage(response, 500, fallbackMessage(500));
        });
    m_transport.setRefusalReply([](httplib::Response &response) {
        replyMessage(response, response.status, fallbackMessage(response.status));
    });
}

void Router::installQueueing()
{
    // A connection of its own on the event loop's thread, which reads the
    // session and never waits for a lock: a busy database makes the call
    // wait by its address, as one without a session would.
    auto sessions = std::make_shared<Database>(m_database.path());
    // A login or sign-up turned away before it ran costs its address one
    // of its calls without a session, as the call itself would have.
    m_transport.setHashingRefused(
        [&throttle = m_throttle](const std::string &address) { throttle.spendRefusedCall(address); });
    m_transport.setClassifier(
        [sessions, hashing = m_hashingPaths, opened = false](std::string_view method, std::string_view target,
            std::string_view authorization) mutable -> HttpServer::Queueing {
            HttpServer::Queueing queueing;
            // By the route that will serve it and the session its handler will
            // read, however its path and its session are spelled.
            queueing.hashesPassword = method == "POST" && hashing.contains(routedPath(target));
            if (authorization.empty())
                return queueing;
            try {
                const QSqlDatabase db = sessions->connection();
                if (!opened) {
                    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 0"));
                    QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = 1"));
                    opened = true;
                }
                if (const auto session = Auth::sessionForAuthorization(db, handedValue(authorization)))
                    queueing.user = session->userId.toStdString();
            } catch (const std::exception &) {
                // by address
            }
            return queueing;
        });
}
