#pragma once

#include "core/network/ApiError.h"
#include "core/records/UserProfile.h"

#include <QCoro/QCoroTask>

// The session calls. Login and code verification also store the new session
// and rebuild the registry, so that the next call carries the new token.
class AuthRemoteDataSource {
public:
    virtual ~AuthRemoteDataSource() = default;
    virtual QCoro::Task<Remote<UserProfile>> postLogin(QString phoneNumber, QString password) = 0;
    virtual QCoro::Task<Remote<void>> postSignUp(QString name, QString phoneNumber, QString password) = 0;
    virtual QCoro::Task<Remote<UserProfile>> postVerifyCode(QString phoneNumber, QString code) = 0;
    virtual QCoro::Task<Remote<void>> postResendCode(QString phoneNumber) = 0;
};
