#pragma once

#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QCoro/QCoroTask>

namespace AuthTexts {
inline const QString signedUp = QStringLiteral("ثبت نام با موفقیت انجام شد");
inline const QString codeResent = QStringLiteral("کد با موفقیت ارسال شد");
} // namespace AuthTexts

class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    // Chooses the active book of the signed-in user.
    virtual QCoro::Task<Result<UserProfile>> login(QString phoneNumber, QString password) = 0;
    // Marks the user as new; succeeds with AuthTexts::signedUp.
    virtual QCoro::Task<Result<QString>> signUp(QString name, QString phoneNumber, QString password) = 0;
    virtual QCoro::Task<Result<UserProfile>> verifyCode(QString phoneNumber, QString code) = 0;
    // Succeeds with AuthTexts::codeResent.
    virtual QCoro::Task<Result<QString>> resendCode(QString phoneNumber) = 0;
};
