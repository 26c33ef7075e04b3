#include "Service.h"

#include "Router.h"
#include "handlers/Handlers.h"

Service::Service(Options options)
    : m_options(std::move(options))
    , m_database(m_options.databasePath)
    , m_attachments(m_options.dataDirectory)
{
}

Service::~Service() = default;

int Service::start(QString *error)
{
    if (!m_database.initialise(error) || !m_attachments.prepare(error))
        return -1;

    m_server.set_payload_max_length(maxBodyBytes);
    Router router(m_server, m_database, m_attachments);
    Handlers::registerSession(router);
    Handlers::registerBooks(router);
    Handlers::registerParties(router);
    Handlers::registerEntries(router);
    Handlers::registerGoods(router);
    Handlers::registerBanks(router);
    Handlers::registerAttachments(router);
    router.installFallbacks();

    const std::string host = m_options.host.toStdString();
    if (m_options.port == 0) {
        const int port = m_server.bind_to_any_port(host);
        if (port <= 0)
            *error = QStringLiteral("cannot bind to %1").arg(m_options.host);
        return port > 0 ? port : -1;
    }
    if (!m_server.bind_to_port(host, m_options.port)) {
        *error = QStringLiteral("cannot bind to %1:%2").arg(m_options.host).arg(m_options.port);
        return -1;
    }
    return m_options.port;
}

bool Service::run()
{
    return m_server.listen_after_bind();
}

void Service::stop()
{
    m_server.stop();
}
