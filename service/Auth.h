#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <string>

// Passwords, session tokens, verification codes and the limits on guessing
// them. Nothing secret is kept in clear: passwords as salted PBKDF2, tokens
// and codes as SHA-256.
namespace Auth {

// "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>" with a fresh random salt.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &stored);
// Checks a password against a stored hash that matches nothing, so that a
// phone without an account costs the same hashing as a wrong password.
void verifyAgainstNothing(const QString &password);

// A new bearer token: 256 random bits, URL-safe base64.
QString newToken();
QString sha256Hex(const QString &text);

// Seconds since the epoch. NILAR_SERVICE_CLOCK_FILE, read at start, may name
// a file holding seconds to add, so tests can step past cool-downs and
// lifetimes without waiting.
qint64 now();

// A session stays valid while it is used: this long after its last use.
constexpr qint64 tokenLifetimeSeconds = 90LL * 24 * 3600;
// Sessions kept per user; a new sign-in drops the least recently used.
constexpr int tokensPerUser = 20;

// The token of an "Authorization" value: exactly "Bearer " and the token.
std::optional<QString> bearerToken(const std::string &header);

struct Session {
    QString userId;
    QString tokenHash;
    qint64 lastUsed = 0;
};

// The session a bearer header names, when its token is known and alive.
std::optional<Session> sessionForAuthorization(const QSqlDatabase &db, const std::string &header);
// Records a use of the session, so it lives on; only once in a while, as
// it writes.
bool sessionNeedsTouch(const Session &session);
void touchSession(const QSqlDatabase &db, const QString &tokenHash);

// Stores a new token for the user and returns it; drops expired sessions and
// the user's oldest beyond the limit.
QString issueToken(const QSqlDatabase &db, const QString &userId);

// A sign-up no one verified within this is dropped (purgeUnverified), and
// the phone may be signed up again with new details, so that a phone signed
// up by someone else is not lost and made-up phones do not pile up.
constexpr qint64 pendingSignUpSeconds = 24LL * 3600;
void purgeUnverified(const QSqlDatabase &db);

// The stored form of a verification code for one user.
QString codeHash(const QString &userId, const QString &code);

// Allowances per phone number, whether or not it has an account, so that
// the replies tell no registered phone apart.
enum class Limit {
    CodeSend, // verification codes sent (sign-up and resend): also a cool-down
    CodeGuess, // wrong codes, across resends
    Login, // failed logins
};
// Refuses (429) when the phone's allowance is used up, else counts one use.
void spendAllowance(const QSqlDatabase &db, const QString &phone, Limit limit);
// Forgets the uses (after a correct code or password).
void resetAllowance(const QSqlDatabase &db, const QString &phone, Limit limit);

} // namespace Auth
