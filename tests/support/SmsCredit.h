#pragma once

#include "core/store/SignedInUser.h"

// Gives the registered signed-in user an SMS credit as a sign-in whose user
// record carried it would: the user is replaced by a copy of itself (sharing
// its books, accounts and warehouse) with that credit.
inline void signInWithSmsCredit(qint64 credit)
{
    const auto holder = SignedInUser::registered();
    auto user = std::make_shared<UserProfile>(holder->user() ? *holder->user() : UserProfile {});
    user->smsCredit = credit;
    holder->setUser(std::move(user));
}
