#pragma once

#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QCoro/QCoroTask>
#include <expected>

// The user fetch fails with the whole ApiError: the session check needs its
// code, not only its message.
namespace UserTexts {
inline const QString loggedOut = QStringLiteral("خروج از حساب با موفقیت انجام شد");
} // namespace UserTexts

using UserFetchResult = std::expected<UserProfile, ApiError>;

class UserRepository {
public:
    virtual ~UserRepository() = default;
    // Fetches the user, makes one book active and stores the user's values in
    // the preferences; sets the session's SMS credit.
    virtual QCoro::Task<UserFetchResult> fetchUser() = 0;
    // The user's name, card number and card holder as the service stored
    // them; nothing else of the reply is meant to be used.
    virtual QCoro::Task<Result<UserProfile>> updateProfile(
        QString name, QString cardNumber, QString cardHolder)
        = 0;
    // Ends the session at the service; the success text to show.
    virtual QCoro::Task<Result<QString>> logout() = 0;
};
