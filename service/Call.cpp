/*
 * Ties a request to the database connection of the thread that builds the call, and queues work
 * that must wait for the outcome. Handlers register undo and follow-up steps as they go, and
 * finish runs one of the two lists.
 */
#include "Call.h"

#include "ApiException.h"
#include "Auth.h"
#include "Database.h"

#include <utility>

Call::Call(const httplib::Request &request, const Database &database, AttachmentStore &attachments,
    Throttle &throttle)
    : m_request(request)
    , m_db(database.connection())
    , m_attachments(attachments)
    , m_throttle(throttle)
{
}

void Call::spendSessionlessCall()
{
    m_sessionlessCall = m_throttle.spendCall(clientAddress());
}

void Call::turnedAwayAsBusy()
{
    // Emptied as it is given back, so a second call cannot return the same use twice.
    if (m_sessionlessCall)
        m_throttle.giveBack(*std::exchange(m_sessionlessCall, std::nullopt));
}

const RequestFields &Call::fields()
{
    if (!m_fields)
        m_fields = RequestFields::fromRequest(m_request);
    return *m_fields;
}

QString Call::queryId() const
{
    const QString id = QString::fromStdString(m_request.get_param_value("id")).trimmed();
    if (id.isEmpty())
        throw ApiException(400, QStringLiteral("شناسه ارسال نشده است"));
    return id;
}

QString Call::requireUser()
{
    // Two headers could each be read as the one that counts.
    const auto session = m_request.get_header_value_count("Authorization") == 1
        ? Auth::sessionForAuthorization(m_db, m_request.get_header_value("Authorization"))
        : std::nullopt;
    if (!session)
        throw ApiException(401, QStringLiteral("نشست شما معتبر نیست، دوباره وارد حساب کاربری شوید"));
    // Waits for the commit because touchSession opens a transaction of its own on this same
    // connection.
    if (Auth::sessionNeedsTouch(*session))
        afterCommit([db = m_db, tokenHash = session->tokenHash] { Auth::touchSession(db, tokenHash); });
    return session->userId;
}

void Call::finish(bool succeeded)
{
    // Steps run in the order they were added.
    for (const auto &step : succeeded ? m_finish : m_undo)
        step();
    m_finish.clear();
    m_undo.clear();
}
