#include "core/session/StartupController.h"

#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/SystemConnectionProbe.h"

QString StartupUserResult::message() const
{
    if (result)
        return {};
    return result.error().message.value_or(ApiTexts::unknownError);
}

StartupController::StartupController(QObject *parent)
    : StartupController(locate<UserRepository>(), locate<PreferencesStore>(),
        std::make_shared<SystemConnectionProbe>(), parent)
{
}

StartupController::StartupController(std::shared_ptr<UserRepository> repository,
    std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ConnectionProbe> probe, QObject *parent)
    : ControllerBase(parent)
    , m_repository(std::move(repository))
    , m_preferences(std::move(preferences))
    , m_probe(std::move(probe))
{
    on<CheckSession>(&StartupController::onCheckSession);
}

StartupController::~StartupController() = default;

void StartupController::present(const StartupState &state)
{
    setBusy(std::holds_alternative<StartupChecking>(state));
    if (std::holds_alternative<StartupSignedOut>(state)) {
        Q_EMIT signedOut();
    } else if (const auto *fetched = std::get_if<StartupUserResult>(&state)) {
        if (fetched->ok())
            Q_EMIT userFetched(*fetched->result);
        else
            Q_EMIT userFetchFailed(fetched->message());
    } else if (std::holds_alternative<StartupNoInternet>(state)) {
        Q_EMIT noInternet();
    } else if (std::holds_alternative<StartupVpnSuspected>(state)) {
        Q_EMIT vpnSuspected();
    }
}

QCoro::Task<> StartupController::onCheckSession(CheckSession)
{
    if (m_preferences->readToken().isEmpty()) {
        emitState(StartupSignedOut {});
        co_return;
    }
    emitState(StartupChecking {});
    const auto guard = alive();
    auto repository = m_repository;
    auto probe = m_probe;

    UserFetchResult fetched = co_await repository->fetchUser();
    if (!guard)
        co_return;
    if (fetched) {
        emitState(StartupUserResult { std::move(fetched) });
        co_return;
    }
    // The internet check comes first: with no network at all the fetch
    // also ends with the 503 hint, and the user should hear about the
    // connection, not about a VPN.
    const bool online = co_await probe->hasInternet();
    if (!guard)
        co_return;
    if (!online) {
        emitState(StartupNoInternet {});
        co_return;
    }
    if (fetched.error().code == 503 || probe->isVpnActive()) {
        emitState(StartupVpnSuspected {});
        co_return;
    }
    emitState(StartupUserResult { std::move(fetched) });
}
