#pragma once

#include <QString>

// The key of a bank's picture, from the bank name exactly as the notice
// gave it; any other name, the empty one included, gives "markazi".
[[nodiscard]] QString bankLogoKey(const QString &bankName);

// Where the picture of that bank is loaded from.
[[nodiscard]] QString bankLogoSource(const QString &bankName);
