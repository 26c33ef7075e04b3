#pragma once

#include <QtGlobal>

// How many notification SMS the signed-in user may still send in this
// session. Set from the service's "smsCredit" by the user fetch, login and
// code verification; never stored on the device.
[[nodiscard]] qint64 sessionSmsCredit();
void setSessionSmsCredit(qint64 credit);
