#pragma once

#include "core/session/AuthRemoteDataSource.h"

#include <memory>

class ApiHttpClient;
class LocalDatabase;
class PreferencesStore;
class SignedInUser;
struct HttpReply;

class AuthRemoteDataSourceImpl : public AuthRemoteDataSource {
public:
    AuthRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client, std::shared_ptr<LocalDatabase> database,
        std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<SignedInUser> signedInUser);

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
    std::shared_ptr<LocalDatabase> m_database;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<SignedInUser> m_signedInUser;
};
