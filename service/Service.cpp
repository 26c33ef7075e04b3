/*
 * Builds the service's parts from one set of options and brings them up in order: storage, limits,
 * calls, background purge, port. A failure in storage or binding comes back from start as -1 with
 * the error text. Once start has given a port, run serves on it until stop.
 */
#include "Service.h"

#include "Auth.h"
#include "Router.h"
#include "handlers/Handlers.h"

Service::Service(Options options)
    : m_options(std::move(options))
    , m_database(m_options.databasePath)
    , m_attachments(m_options.dataDirectory)
    , m_throttle(m_options.throttle)
    , m_purger(m_database, m_attachments, m_options.purge)
{
}

Service::~Service() = default;

int Service::start(QString *error)
{
    if (!m_database.initialise(error) || !m_attachments.prepare(error))
        return -1;
    try {
        Auth::purgeUnverified(m_database.connection());
    } catch (const std::exception &) {
        *error = QStringLiteral("cannot purge the unverified sign-ups");
        return -1;
    }

    m_server.setMaxBodyBytes(maxBodyBytes);
    m_server.setLimits(m_options.transport);
    // The router may go when start returns: the handlers it binds refer to the members passed
    // here, not to the router.
    Router router(m_server, m_database, m_attachments, m_throttle);
    Handlers::registerSession(router);
    Handlers::registerBooks(router);
    Handlers::registerParties(router);
    Handlers::registerEntries(router);
    Handlers::registerGoods(router);
    Handlers::registerBanks(router);
    Handlers::registerAttachments(router);
    router.installFallbacks();
    // Must follow every registration, as it copies the set of password-hashing paths gathered by
    // then; a path added later would not be queued apart.
    router.installQueueing();

    // Deletes cut short by a stop go on.
    m_purger.start();

    std::string reason;
    const int port = m_server.bind(m_options.host.toStdString(), m_options.port, &reason);
    if (port < 0)
        *error = QStringLiteral("cannot bind to %1:%2 (%3)")
                     .arg(m_options.host)
                     .arg(m_options.port)
                     .arg(QString::fromStdString(reason));
    return port;
}

bool Service::run()
{
    return m_server.run();
}

void Service::stop()
{
    m_server.stop();
}
