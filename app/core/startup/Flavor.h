#pragma once

#include "core/records/Enums.h"

// The distribution flavour: set once by the start-up, read by the sign-up.
void setAppFlavor(Flavor flavor);
[[nodiscard]] Flavor appFlavor();
