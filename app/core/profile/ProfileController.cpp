/*
 * Turns the profile page's edit and logout events into repository calls, and their results into
 * signals for QML. The results come back as states through present(), which hands a successful
 * edit to the shared SignedInUser and ends the session after a successful logout. No displayed
 * value is cached here: the getters read m_user afresh, and userChanged tells QML when to read
 * them again.
 */
#include "core/profile/ProfileController.h"

#include "core/format/PersianFormat.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/user/UserRepository.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int smsGaugeFloor = 500;
} // namespace

ProfileController::ProfileController(QObject *parent)
    : ProfileController(locate<UserRepository>(), SignedInUser::registered(), parent)
{
}

ProfileController::ProfileController(
    std::shared_ptr<UserRepository> users, std::shared_ptr<SignedInUser> user, QObject *parent)
    : ControllerBase(parent)
    , m_users(std::move(users))
    , m_user(std::move(user))
{
    on<ProfileEditSubmitted>(&ProfileController::onEditSubmitted);
    on<LogoutRequested>(&ProfileController::onLogoutRequested);
    // Both signals of the store lead to the one notifier the properties share, so any change there
    // refreshes them all.
    connect(m_user.get(), &SignedInUser::storeApplied, this, &ProfileController::userChanged);
    connect(m_user.get(), &SignedInUser::userReplaced, this, &ProfileController::userChanged);
}

std::shared_ptr<const UserProfile> ProfileController::user() const
{
    return m_user->user();
}

QString ProfileController::userName() const
{
    const auto user = m_user->user();
    return user ? user->name : QString();
}

QString ProfileController::phoneNumber() const
{
    const auto user = m_user->user();
    return user ? toPersianDigits(user->phoneNumber) : QString();
}

QString ProfileController::cardNumber() const
{
    const auto user = m_user->user();
    // Nobody signed in and a user without a card give the same empty text.
    return user && user->cardNumber ? toPersianDigits(groupCardNumber(*user->cardNumber)) : QString();
}

int ProfileController::smsCredit() const
{
    // A count of messages: far within an int.
    return int(std::clamp<qint64>(m_user->smsCredit(), 0, std::numeric_limits<int>::max()));
}

int ProfileController::smsGaugeMaximum() const
{
    // A credit of 120 gives a maximum of 500, a credit of 800 gives 800, so the value never passes
    // the gauge's end.
    return std::max(smsGaugeFloor, smsCredit());
}

QString ProfileController::smsGaugeText() const
{
    return toPersianDigits(QString::number(smsCredit()));
}

Presented ProfileController::present(const ProfileState &state)
{
    return visitState(
        state, [](const ProfileInitial &) {}, [](const ProfileLoading &) {},
        [this](const ProfileNameMissing &s) { Q_EMIT nameMissing(s.message); },
        [this](const ProfileEditResult &s) {
            // The store gets the record before profileEdited goes out; a failed edit leaves it
            // untouched.
            if (s.result)
                m_user->applyProfileUpdated(*s.result);
            emitOutcome(s.result, &ProfileController::profileEdited, &ProfileController::editFailed);
        },
        [this](const LogoutResult &s) {
            // The message first, then the session ends: ending it takes the
            // page that shows the message away.
            emitOutcome(s.result, &ProfileController::loggedOut, &ProfileController::logoutFailed);
            // A failed logout keeps the session.
            if (s.result)
                m_user->signOut();
        });
}

QCoro::Task<> ProfileController::onEditSubmitted(ProfileEditSubmitted event)
{
    // A name of spaces alone counts as blank. Any other name is sent as typed, outer spaces
    // included.
    if (event.name.trimmed().isEmpty()) {
        emitState(ProfileNameMissing { ProfileTexts::nameMissing });
        co_return;
    }
    // The edit form holds the card number in Persian digits, while the request carries English
    // ones: ۱۲۳۴ goes out as 1234.
    co_await callRepository<ProfileEditResult>(m_users, &UserRepository::updateProfile, event.name,
        toEnglishDigits(event.cardNumber), event.cardHolder);
}

QCoro::Task<> ProfileController::onLogoutRequested(LogoutRequested)
{
    return callRepository<LogoutResult>(m_users, &UserRepository::logout);
}
