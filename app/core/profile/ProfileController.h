#pragma once

#include "core/controller/Controller.h"
#include "core/profile/ProfileEvents.h"
#include "core/profile/ProfileStates.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;
class UserRepository;

// The profile page's controller: edits the user's name and card, and logs
// out. It also shows the signed-in user as the page reads it: the values
// follow the store after each of its states.
class ProfileController : public ControllerBase,
                          public Controller<ProfileController, ProfileEvent, ProfileState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    // In Persian digits.
    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY userChanged)
    // Grouped by four, in Persian digits; empty without a card.
    Q_PROPERTY(QString cardNumber READ cardNumber NOTIFY userChanged)
    Q_PROPERTY(int smsCredit READ smsCredit NOTIFY userChanged)
    // The gauge runs to 500, or to the credit when that is more.
    Q_PROPERTY(int smsGaugeMaximum READ smsGaugeMaximum NOTIFY userChanged)
    Q_PROPERTY(QString smsGaugeText READ smsGaugeText NOTIFY userChanged)

public:
    // QML's: the repository and the signed-in user from the registry.
    explicit ProfileController(QObject *parent = nullptr);
    ProfileController(
        std::shared_ptr<UserRepository> users, std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);

    Q_INVOKABLE void submitEdit(const QString &name, const QString &cardNumber, const QString &cardHolder)
    {
        add(ProfileEditSubmitted { name, cardNumber, cardHolder });
    }
    Q_INVOKABLE void logout() { add(LogoutRequested {}); }

    [[nodiscard]] QString userName() const;
    [[nodiscard]] QString phoneNumber() const;
    [[nodiscard]] QString cardNumber() const;
    [[nodiscard]] int smsCredit() const;
    [[nodiscard]] int smsGaugeMaximum() const;
    [[nodiscard]] QString smsGaugeText() const;
    // The signed-in user, none when signed out: what the edit sheet starts from.
    [[nodiscard]] std::shared_ptr<const UserProfile> user() const;

Q_SIGNALS:
    void userChanged();
    // Outcomes of the edit.
    void profileEdited(const UserProfile &record);
    void editFailed(const QString &message);
    void nameMissing(const QString &message);
    // Outcomes of the logout: the text to show, or why it failed.
    void loggedOut(const QString &message);
    void logoutFailed(const QString &message);

private:
    Presented present(const ProfileState &state) override;

    QCoro::Task<> onEditSubmitted(ProfileEditSubmitted event);
    QCoro::Task<> onLogoutRequested(LogoutRequested event);

    std::shared_ptr<UserRepository> m_users;
    std::shared_ptr<SignedInUser> m_user;
};
