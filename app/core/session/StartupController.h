#pragma once

#include "core/controller/Controller.h"
#include "core/user/UserRepository.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class ConnectionProbe;
class PreferencesStore;

struct CheckSession { };
using StartupEvent = std::variant<CheckSession>;

struct StartupChecking {
    Q_GADGET
};

// No token is stored: no call was made.
struct StartupSignedOut {
    Q_GADGET
};

struct StartupUserResult {
    Q_GADGET
    Q_PROPERTY(bool ok READ ok)
    Q_PROPERTY(UserProfile user READ user)
    Q_PROPERTY(QString message READ message)

public:
    UserFetchResult result;

    [[nodiscard]] bool ok() const { return result.has_value(); }
    [[nodiscard]] UserProfile user() const { return result.value_or(UserProfile {}); }
    // What the user is shown for a failure: the service's text, or the
    // fallback when the failure carries none.
    [[nodiscard]] QString message() const;
};

struct StartupNoInternet {
    Q_GADGET
};

struct StartupVpnSuspected {
    Q_GADGET
};

using StartupState = std::variant<StartupChecking, StartupSignedOut, StartupUserResult, StartupNoInternet,
    StartupVpnSuspected>;

// Decides where the app goes after the intro: login without a token, home
// when the token still fetches the user, and otherwise an error or one of
// the two connection dialogs.
class StartupController : public Controller<StartupController, StartupEvent, StartupState> {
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

private:
    QCoro::Task<> onCheckSession(CheckSession);

    std::shared_ptr<UserRepository> m_repository;
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<ConnectionProbe> m_probe;
};
