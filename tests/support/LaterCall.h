#pragma once

#include "ScriptedServer.h"
#include "core/network/ApiHttpClient.h"

#include <QCoro/QCoroTask>

// Sends one more call through `client` and waits for its reply, whatever it
// says: the scripted server answers it without noting it down, the reference
// service with a 404. A test sends it after the calls under test, through
// the client they went through; by the time it is back, their replies are
// in and the states they bring have come, so that a check that nothing more
// happened can follow it.
inline void waitForALaterCall(ApiHttpClient &client)
{
    static_cast<void>(QCoro::waitFor(client.get(QString::fromLatin1(ScriptedServer::unrecordedPath))));
}
