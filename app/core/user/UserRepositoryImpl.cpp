#include "core/user/UserRepositoryImpl.h"

#include "core/preferences/PreferencesStore.h"
#include "core/session/ActiveBookChoice.h"
#include "core/user/UserRemoteDataSource.h"

UserRepositoryImpl::UserRepositoryImpl(
    std::shared_ptr<UserRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences)
    : m_source(std::move(source))
    , m_preferences(std::move(preferences))
{
}

QCoro::Task<UserFetchResult> UserRepositoryImpl::fetchUser()
{
    auto source = m_source;
    auto preferences = m_preferences;
    // The source hands the memory of a long book's reply back as it reads it.
    Remote<UserProfile> remote = co_await source->getUser();
    if (!remote) {
        // A failure the error rule could not read still reaches the user.
        const auto &error = remote.error().apiError;
        co_return std::unexpected(error ? *error : ApiError { ApiTexts::unknownError, 400 });
    }
    UserProfile user = std::move(*remote);
    // The credit comes with the user record to whoever holds the user.
    chooseActiveBook(user, *preferences);
    preferences->savePhoneNumber(user.phoneNumber);
    preferences->saveUserName(user.name);
    preferences->saveCardHolder(user.cardHolder.value_or(QString()));
    preferences->saveCardNumber(user.cardNumber.value_or(QString()));
    co_return user;
}

QCoro::Task<Result<UserProfile>> UserRepositoryImpl::updateProfile(
    QString name, QString cardNumber, QString cardHolder)
{
    auto source = m_source;
    co_return toResult(
        co_await source->patchUser(std::move(name), std::move(cardNumber), std::move(cardHolder)));
}

QCoro::Task<Result<QString>> UserRepositoryImpl::logout()
{
    auto source = m_source;
    co_return toTextResult(co_await source->postLogout(), UserTexts::loggedOut);
}
