#pragma once

#include "core/store/SignedInUser.h"

#include <QString>

// The stock the store holds of the signed-in user's commodity `name`; -1
// when there is no such commodity.
inline double storeStock(const QString &name)
{
    const auto user = SignedInUser::registered()->user();
    if (!user || !user->warehouse)
        return -1;
    for (const auto &commodity : std::as_const(user->warehouse->commodities)) {
        if (commodity->name == name)
            return commodity->amount;
    }
    return -1;
}
