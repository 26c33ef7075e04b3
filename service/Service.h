#pragma once

#include "AttachmentStore.h"
#include "Database.h"
#include "HttpServer.h"
#include "Purge.h"
#include "Throttle.h"

#include <QString>
#include <memory>

// The whole service: storage, attachments and the HTTP server with every
// call bound. The program around it only reads options and runs it.
class Service {
public:
    struct Options {
        QString databasePath;
        QString dataDirectory;
        QString host = QStringLiteral("127.0.0.1");
        int port = 0; // 0: a free port chosen by the system
        HttpServer::Limits transport;
        Throttle::Settings throttle;
        // What a background purge's write transaction may take, and how
        // much of the WAL it may fill while a read holds it.
        Purger::Limits purge;
    };

    explicit Service(Options options);
    ~Service();
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    // Opens the database and binds the port; returns the bound port, or -1
    // with `error` set.
    int start(QString *error);
    // Serves until stop() (blocks the calling thread).
    bool run();
    void stop();

    // Requests larger than this are refused whole.
    static constexpr size_t maxBodyBytes = 10 * 1024 * 1024;

private:
    Options m_options;
    Database m_database;
    AttachmentStore m_attachments;
    Throttle m_throttle;
    HttpServer m_server;
    Purger m_purger;
};
