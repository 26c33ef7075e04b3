/*
 * Declares the repository that joins the remote auth calls to the stored preferences. Its methods
 * are coroutines taking their arguments by value, so the texts outlive the caller's own.
 */
#pragma once

#include "core/session/AuthRepository.h"

#include <memory>

class AuthRemoteDataSource;
class PreferencesStore;

class AuthRepositoryImpl : public AuthRepository {
public:
    AuthRepositoryImpl(
        std::shared_ptr<AuthRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<Result<UserProfile>> login(QString phoneNumber, QString password) override;
    QCoro::Task<Result<QString>> signUp(QString name, QString phoneNumber, QString password) override;
    QCoro::Task<Result<UserProfile>> verifyCode(QString phoneNumber, QString code) override;
    QCoro::Task<Result<QString>> resendCode(QString phoneNumber) override;

private:
    /* Shared ownership lets a running call hold its own reference. */
    std::shared_ptr<AuthRemoteDataSource> m_source;
    std::shared_ptr<PreferencesStore> m_preferences;
};
