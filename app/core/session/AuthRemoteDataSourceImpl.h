#pragma once

#include "core/session/AuthRemoteDataSource.h"

#include <functional>
#include <memory>

class ApiHttpClient;
class PreferencesStore;
struct HttpReply;

// Runs once a sign-in has stored the new session: closes what the old
// session held open and rebuilds every service for the new token. False
// when that failed. Given by the composition root, which knows the services.
using SessionRestart = std::function<QCoro::Task<bool>()>;

class AuthRemoteDataSourceImpl : public AuthRemoteDataSource {
public:
    AuthRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client,
        std::shared_ptr<PreferencesStore> preferences, SessionRestart restartSession);

    QCoro::Task<Remote<UserProfile>> postLogin(QString phoneNumber, QString password) override;
    QCoro::Task<Remote<void>> postSignUp(QString name, QString phoneNumber, QString password) override;
    QCoro::Task<Remote<UserProfile>> postVerifyCode(QString phoneNumber, QString code) override;
    QCoro::Task<Remote<void>> postResendCode(QString phoneNumber) override;

private:
    QCoro::Task<Remote<UserProfile>> postSignIn(
        QString path, QJsonObject body, QString phoneNumber, bool waitForName);
    QCoro::Task<Remote<UserProfile>> storeSession(HttpReply reply, QString phoneNumber, bool waitForName);
    QCoro::Task<Remote<void>> postIgnoringReply(QString path, QJsonObject body);

    std::shared_ptr<ApiHttpClient> m_client;
    std::shared_ptr<PreferencesStore> m_preferences;
    SessionRestart m_restartSession;
};
