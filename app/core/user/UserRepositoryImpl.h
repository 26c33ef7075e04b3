/*
 * Joins the remote user calls with the local preferences: fetchUser copies the fetched values into
 * them, while the other two calls leave them untouched and only translate the service's outcome.
 */
#pragma once

#include "core/user/UserRepository.h"

#include <memory>

class PreferencesStore;
class UserRemoteDataSource;

class UserRepositoryImpl : public UserRepository {
public:
    UserRepositoryImpl(
        std::shared_ptr<UserRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<UserFetchResult> fetchUser() override;
    QCoro::Task<Result<UserProfile>> updateProfile(
        QString name, QString cardNumber, QString cardHolder) override;
    QCoro::Task<Result<QString>> logout() override;

private:
    std::shared_ptr<UserRemoteDataSource> m_source;
    std::shared_ptr<PreferencesStore> m_preferences;
};
