#pragma once

#include <httplib.h>

// httplib's server, but a GET request's body is read too: the party-entries
// call sends its parameters as a JSON body on a GET, which httplib 0.11
// would leave unread in the connection.
class HttpServer : public httplib::Server {
public:
    // Request header set on a GET whose body exceeded the size limit.
    static constexpr const char *oversizeHeader = "X-Nilar-Body-Too-Large";

private:
    bool process_and_close_socket(socket_t sock) override;
};
