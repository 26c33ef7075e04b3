#pragma once

#include "core/controller/Controller.h"
#include "core/session/StartupEvents.h"
#include "core/session/StartupStates.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class ConnectionProbe;
class PreferencesStore;
class SignedInUser;

// Decides where the app goes after the intro: login without a token, home
// when the token still fetches the user, and otherwise an error or one of
// the two connection dialogs. The fetched user goes to the store's face
// (SignedInUser) before the screen hears of it.
class StartupController : public ControllerBase,
                          public Controller<StartupController, StartupEvent, StartupState> {
    Q_OBJECT
    QML_ELEMENT

public:
    // The real connection probe and the registry's repository and preferences.
    explicit StartupController(QObject *parent = nullptr);
    StartupController(std::shared_ptr<UserRepository> repository,
        std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ConnectionProbe> probe,
        QObject *parent = nullptr);
    ~StartupController() override;

    Q_INVOKABLE void checkSession() { add(CheckSession {}); }

Q_SIGNALS:
    void signedOut();
    void userFetched(const UserProfile &user);
    // The message is never empty: the fallback stands in for none.
    void userFetchFailed(const QString &message);
    void noInternet();
    void vpnSuspected();

private:
    Presented present(const StartupState &state) override;
    QCoro::Task<> onCheckSession(CheckSession);

    std::shared_ptr<UserRepository> m_repository;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<ConnectionProbe> m_probe;
    std::shared_ptr<SignedInUser> m_signedInUser;
};
