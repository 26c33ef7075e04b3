#include "core/startup/LocalTimeZone.h"

#include <QtGlobal>

#include <ctime>

void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The leading colon is glibc's form for a zone file; Qt's own zone lookup
    // reads ":/etc/localtime" as "the system's zone", as it does an unset TZ.
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
