/*
 * Posts the four session calls and maps a failed reply through applyErrorRule(). Sign-up and
 * resend look only at whether the call succeeded. Login and code verification pass their reply to
 * storeSession(), which saves the token, phone number, name and card fields in that order,
 * restarts the session and only then reads the user. The order matters, because the rebuilt
 * registry makes its client from the token stored at that moment.
 */
#include "core/session/AuthRemoteDataSourceImpl.h"

#include "core/network/ApiHttpClient.h"
#include "core/network/ErrorRule.h"
#include "core/preferences/PreferencesStore.h"
#include "core/records/JsonObjectReader.h"
#include "core/startup/Flavor.h"

namespace {
using namespace Qt::StringLiterals;

QString gateWayOf(Flavor flavor)
{
    // There is no default case, so a compiler can warn when Flavor gains a value that is not
    // listed. Such a value would still get the text below.
    switch (flavor) {
    case Flavor::direct:
        break;
    }
    return QStringLiteral("Direct");
}
} // namespace

AuthRemoteDataSourceImpl::AuthRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client,
    std::shared_ptr<PreferencesStore> preferences, SessionRestart restartSession)
    : m_client(std::move(client))
    , m_preferences(std::move(preferences))
    , m_restartSession(std::move(restartSession))
{
}

QCoro::Task<Remote<UserProfile>> AuthRemoteDataSourceImpl::postLogin(QString phoneNumber, QString password)
{
    QString path = u"users/login"_s;
    // Built before the next statement, which moves phoneNumber away; the body keeps its own copy.
    QJsonObject body { { u"phoneNumber"_s, phoneNumber }, { u"password"_s, password } };
    co_return co_await postSignIn(std::move(path), std::move(body), std::move(phoneNumber), true);
}

QCoro::Task<Remote<void>> AuthRemoteDataSourceImpl::postSignUp(
    QString name, QString phoneNumber, QString password)
{
    QString path = u"users/signup"_s;
    QJsonObject body { { u"name"_s, name }, { u"phoneNumber"_s, phoneNumber }, { u"password"_s, password },
        { u"gateWay"_s, gateWayOf(appFlavor()) } };
    co_return co_await postIgnoringReply(std::move(path), std::move(body));
}

QCoro::Task<Remote<UserProfile>> AuthRemoteDataSourceImpl::postVerifyCode(QString phoneNumber, QString code)
{
    QString path = u"users/verifyCode"_s;
    QJsonObject body { { u"phoneNumber"_s, phoneNumber }, { u"verifyCode"_s, code } };
    // Differs from a login in the path, the body and the last argument, which reaches
    // saveUserName() unchanged.
    co_return co_await postSignIn(std::move(path), std::move(body), std::move(phoneNumber), false);
}

QCoro::Task<Remote<void>> AuthRemoteDataSourceImpl::postResendCode(QString phoneNumber)
{
    QString path = u"users/resendCode"_s;
    QJsonObject body { { u"phoneNumber"_s, phoneNumber } };
    co_return co_await postIgnoringReply(std::move(path), std::move(body));
}

QCoro::Task<Remote<void>> AuthRemoteDataSourceImpl::postIgnoringReply(QString path, QJsonObject body)
{
    // The copy in the coroutine frame keeps the client alive during the wait, and no member is
    // read after it.
    auto client = m_client;
    const HttpResult reply = co_await client->post(std::move(path), std::move(body));
    if (!reply)
        co_return std::unexpected(applyErrorRule(reply.error()));
    co_return {};
}

QCoro::Task<Remote<UserProfile>> AuthRemoteDataSourceImpl::postSignIn(
    QString path, QJsonObject body, QString phoneNumber, bool waitForName)
{
    auto client = m_client;
    const HttpResult reply = co_await client->post(std::move(path), std::move(body));
    if (!reply)
        co_return std::unexpected(applyErrorRule(reply.error()));
    // The result is const, so the reply is copied once here and then moved on.
    HttpReply received = *reply;
    co_return co_await storeSession(std::move(received), std::move(phoneNumber), waitForName);
}

// Each value is stored as soon as it is read: when a later one is missing,
// what came before stays stored (the token above all, so the next start
// checks it) and the call fails as unreadable.
QCoro::Task<Remote<UserProfile>> AuthRemoteDataSourceImpl::storeSession(
    HttpReply reply, QString phoneNumber, bool waitForName)
{
    // Held in the frame: the registry replaces all of them below, while this
    // call still needs them.
    auto preferences = m_preferences;
    const SessionRestart restartSession = m_restartSession;

    // A reply that is not a JSON object gives an empty one, so it fails at the token check below
    // with nothing stored.
    const QJsonObject object = reply.json.toObject();
    const QJsonValue token = object.value("token"_L1);
    if (!token.isString())
        co_return std::unexpected(unreadableReply());
    QString tokenText = token.toString();
    // Awaited, so the save has finished before the later steps and the restart that depends on it.
    co_await preferences->saveToken(std::move(tokenText));
    // The number is the one sent with the request, not a field of the reply.
    preferences->savePhoneNumber(phoneNumber);

    const QJsonValue name = object.value("name"_L1);
    if (!name.isString())
        co_return std::unexpected(unreadableReply());
    preferences->saveUserName(name.toString(), waitForName);

    JsonObjectReader reader(reply.json);
    // ok() is asked after each card field rather than once at the end, so a readable card holder
    // is stored even when the card number then fails.
    const QString cardHolder = reader.optionalText("cardHolder"_L1, QString());
    if (!reader.ok())
        co_return std::unexpected(unreadableReply());
    preferences->saveCardHolder(cardHolder);
    const QString cardNumber = reader.optionalText("cardNumber"_L1, QString());
    if (!reader.ok())
        co_return std::unexpected(unreadableReply());
    preferences->saveCardNumber(cardNumber);

    // A missing restart function counts as a failure, and the || keeps it from being called. What
    // was saved above stays stored in either case.
    if (!restartSession || !co_await restartSession())
        co_return std::unexpected(unreadableReply());

    // The SMS credit comes with the user record to whoever holds the user.
    auto user = UserProfile::fromJson(reply.json);
    // By now the session is stored and restarted, so a user record that cannot be read fails the
    // call without undoing the sign-in.
    if (!user)
        co_return std::unexpected(unreadableReply());
    co_return std::move(*user);
}
