#pragma once

#include "RequestFields.h"
#include "Throttle.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <httplib.h>
#include <optional>
#include <vector>

class AttachmentStore;
class Database;

// One request as a handler sees it: its body, its "id" query, the signed-in
// user, the client's address and allowances, this thread's database
// connection, and the side effects outside the
// database (image files) to undo when the call fails or to finish once its
// transaction is committed.
class Call {
public:
    Call(const httplib::Request &request, const Database &database, AttachmentStore &attachments,
        Throttle &throttle);

    [[nodiscard]] const httplib::Request &request() const { return m_request; }
    [[nodiscard]] QSqlDatabase db() const { return m_db; }
    [[nodiscard]] AttachmentStore &attachments() const { return m_attachments; }
    [[nodiscard]] Throttle &throttle() const { return m_throttle; }
    // The client's address as the transport saw it.
    [[nodiscard]] const std::string &clientAddress() const { return m_request.remote_addr; }

    // Counts the call against its address's calls without a session
    // (refused, 429, past them).
    void spendSessionlessCall();
    // The call was turned away as busy (503): it did nothing, so what it
    // counted against its address goes back.
    void turnedAwayAsBusy();

    // The body's keys, read on first use; a malformed body is refused then.
    const RequestFields &fields();
    // The query's "id", which the calls that name a record require.
    [[nodiscard]] QString queryId() const;
    // The user of the bearer token; refuses the call (401) without one.
    // Call it inside the call's transaction.
    QString requireUser();

    void onFailure(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }
    void afterCommit(std::function<void()> step) { m_finish.push_back(std::move(step)); }
    // The call's write is committed though the call goes on (reading its
    // reply back): a failure from here on must not undo the files the stored
    // records now name.
    void committed() { m_undo.clear(); }
    void finish(bool succeeded);

private:
    const httplib::Request &m_request;
    QSqlDatabase m_db;
    AttachmentStore &m_attachments;
    Throttle &m_throttle;
    std::optional<RequestFields> m_fields;
    std::optional<Throttle::CallUse> m_sessionlessCall;
    std::vector<std::function<void()>> m_undo;
    std::vector<std::function<void()>> m_finish;
};
