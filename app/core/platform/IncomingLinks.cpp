/*
 * Passes each delivered link straight on to the shared object's listeners, storing none.
 */
#include "core/platform/IncomingLinks.h"

IncomingLinks &IncomingLinks::instance()
{
    static IncomingLinks links;
    return links;
}

void IncomingLinks::deliver(const QUrl &link)
{
    Q_EMIT linkReceived(link);
}
