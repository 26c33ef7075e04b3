/*
 * Runs the session check and turns its outcome into signals for the screen. A check without a
 * token ends before any network call; otherwise the user is fetched, and a failure is sorted into
 * no internet, suspected VPN or a plain error. Each outcome is emitted as a state, which present()
 * maps to one signal.
 */
#include "core/session/StartupController.h"

#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/session/SystemConnectionProbe.h"
#include "core/store/SignedInUser.h"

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

// The signed-in user comes from SignedInUser::registered() here too, even when the other three are
// passed in.
StartupController::StartupController(std::shared_ptr<UserRepository> repository,
    std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ConnectionProbe> probe, QObject *parent)
    : ControllerBase(parent)
    , m_repository(std::move(repository))
    , m_preferences(std::move(preferences))
    , m_probe(std::move(probe))
    , m_signedInUser(SignedInUser::registered())
{
    on<CheckSession>(&StartupController::onCheckSession);
}

StartupController::~StartupController() = default;

Presented StartupController::present(const StartupState &state)
{
    return visitState(
        state, [](const StartupChecking &) {}, [this](const StartupSignedOut &) { Q_EMIT signedOut(); },
        [this](const StartupUserResult &s) {
            if (s.ok()) {
                // Signing in goes before the signal, so a slot on userFetched already finds the
                // new user in the store.
                m_signedInUser->signIn(*s.result);
                Q_EMIT userFetched(*s.result);
            } else {
                Q_EMIT userFetchFailed(s.message());
            }
        },
        [this](const StartupNoInternet &) { Q_EMIT noInternet(); },
        [this](const StartupVpnSuspected &) { Q_EMIT vpnSuspected(); });
}

QCoro::Task<> StartupController::onCheckSession(CheckSession)
{
    if (m_preferences->readToken().isEmpty()) {
        emitState(StartupSignedOut {});
        co_return;
    }
    emitState(StartupChecking {});
    auto fetched = co_await awaitCall(m_repository, &UserRepository::fetchUser);
    // An empty outcome ends the check without a further state; a failed fetch is different, a
    // filled outcome that holds an error.
    if (!fetched)
        co_return;
    if (*fetched) {
        emitState(StartupUserResult { std::move(*fetched) });
        co_return;
    }
    // The internet check comes first: with no network at all the fetch
    // also ends with the 503 hint, and the user should hear about the
    // connection, not about a VPN.
    const auto online = co_await awaitCall(m_probe, &ConnectionProbe::hasInternet);
    if (!online)
        co_return;
    if (!*online) {
        emitState(StartupNoInternet {});
        co_return;
    }
    // A 503 is enough by itself, and the interfaces are then not looked at. With code 500, an
    // active "tun0" also leads here, while no such interface leads to the plain error below.
    if (fetched->error().code == 503 || m_probe->isVpnActive()) {
        emitState(StartupVpnSuspected {});
        co_return;
    }
    emitState(StartupUserResult { std::move(*fetched) });
}
