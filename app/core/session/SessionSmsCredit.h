#pragma once

#include <QtGlobal>

// The number of notification SMS the user may still send in this session.
// Not a preference: it lives as long as the process and is set again by every
// user fetch and sign-in.
qint64 sessionSmsCredit();
void setSessionSmsCredit(qint64 credit);
