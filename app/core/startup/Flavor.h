#pragma once

// The distribution flavour: set once by the start-up, read by the sign-up.
enum class Flavor { direct };

void setAppFlavor(Flavor flavor);
[[nodiscard]] Flavor appFlavor();
