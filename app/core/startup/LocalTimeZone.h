#pragma once

// Names the system's own zone file in TZ when TZ is unset, before any thread
// starts. While TZ is unset glibc checks /etc/localtime again on every local
// time conversion (one stat each); named once, the file is read once and
// every conversion gives the same result as before. A TZ already set is kept.
void pinLocalTimeZone();
