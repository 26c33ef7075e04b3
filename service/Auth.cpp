#include "Auth.h"

#include "ApiException.h"
#include "Database.h"
#include "RandomIds.h"
#include "SqlTransaction.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QPasswordDigestor>
#include <QRegularExpression>

namespace Auth {

namespace {

constexpr int passwordIterations = 100000;
constexpr int keyLength = 32;
// A session's last use is written at most this often.
constexpr qint64 touchIntervalSeconds = 24 * 3600;

// Equal length and content, without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, keyLength);
}

struct Allowance {
    const char *kind;
    int uses; // per window
    qint64 windowSeconds;
    qint64 coolDownSeconds; // between two uses
    const char *refusal;
};

// Four digits fall to about 5000 guesses on average: ten wrong codes an hour
// make that months. The app offers a resend after 90 seconds, inside the
// cool-down of a code.
Allowance allowance(Limit limit)
{
    switch (limit) {
    case Limit::CodeSend:
        return { "code-send", 5, 3600, 60, "کد تایید به تازگی ارسال شده، کمی بعد دوباره درخواست کنید" };
    case Limit::CodeGuess:
        return { "code-guess", 10, 3600, 0, "تعداد تلاش ها بیش از حد مجاز است، کمی بعد دوباره تلاش کنید" };
    case Limit::Login:
        return { "login", 10, 900, 0, "تعداد تلاش ها بیش از حد مجاز است، کمی بعد دوباره تلاش کنید" };
    }
    return { "", 0, 0, 0, "" };
}

// Rows whose windows are long over are dropped as new ones come, so
// made-up phone numbers do not pile up.
constexpr qint64 allowanceKeptSeconds = 2 * 3600;

QString clockFile()
{
    static const QString path = qEnvironmentVariable("NILAR_SERVICE_CLOCK_FILE");
    return path;
}

} // namespace

QString hashPassword(const QString &password)
{
    const QByteArray salt = RandomIds::bytes(16);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(passwordIterations)
        .arg(QString::fromLatin1(salt.toHex()),
            QString::fromLatin1(derive(password, salt, passwordIterations).toHex()));
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    return sameBytes(derive(password, salt, iterations), expected);
}

void verifyAgainstNothing(const QString &password)
{
    // Made once: hashing it on every call would double the cost of an
    // unknown phone.
    static const QString nothing = hashPassword(newToken());
    verifyPassword(password, nothing);
}

QString newToken()
{
    return QString::fromLatin1(
        RandomIds::bytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

qint64 now()
{
    const qint64 real = QDateTime::currentSecsSinceEpoch();
    if (clockFile().isEmpty())
        return real;
    QFile file(clockFile());
    if (!file.open(QIODevice::ReadOnly))
        return real;
    return real + file.readAll().trimmed().toLongLong();
}

std::optional<QString> bearerToken(const std::string &header)
{
    // What newToken makes, and nothing around it.
    static const QRegularExpression form(QStringLiteral("^Bearer ([A-Za-z0-9_-]{16,128})$"));
    const QRegularExpressionMatch match = form.match(QString::fromStdString(header));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<Session> sessionForAuthorization(const QSqlDatabase &db, const std::string &header)
{
    const auto token = bearerToken(header);
    if (!token)
        return std::nullopt;
    const QString tokenHash = sha256Hex(*token);
    // Kept prepared: every call with a session asks, the event loop first
    // (to queue it by its user), then the handler.
    SqlStatement found(db,
        "SELECT t.user_id, t.last_used FROM tokens t JOIN users u ON u.id = t.user_id "
        "WHERE t.token_hash = ? AND u.verified = 1 AND t.last_used > ?");
    if (!found.bind(tokenHash).bind(now() - tokenLifetimeSeconds).next())
        return std::nullopt;
    return Session { found.string(0), tokenHash, found.integer(1) };
}

bool sessionNeedsTouch(const Session &session)
{
    return now() - session.lastUsed >= touchIntervalSeconds;
}

void touchSession(const QSqlDatabase &db, const QString &tokenHash)
{
    // Outside the call's transaction and only to extend a lifetime, so a
    // failure here is not the call's failure; nor does a reading call wait
    // for the write lock for it: a later call touches the session instead.
    try {
        SqlTransaction tx(db, SqlTransaction::Mode::WriteIfFree);
        QSqlQuery touch(db);
        touch.prepare(QStringLiteral("UPDATE tokens SET last_used = ? WHERE token_hash = ?"));
        touch.addBindValue(now());
        touch.addBindValue(tokenHash);
        touch.exec();
        tx.commit();
    } catch (const ApiException &) {
    }
}

QString issueToken(const QSqlDatabase &db, const QString &userId)
{
    const qint64 moment = now();
    runSql(db, QStringLiteral("DELETE FROM tokens WHERE last_used <= ?"), { moment - tokenLifetimeSeconds });
    const QString token = newToken();
    runSql(db, QStringLiteral("INSERT INTO tokens (token_hash, user_id, last_used) VALUES (?, ?, ?)"),
        { sha256Hex(token), userId, moment });
    runSql(db,
        QStringLiteral("DELETE FROM tokens WHERE user_id = ? AND token_hash NOT IN (SELECT token_hash FROM "
                       "tokens WHERE user_id = ? ORDER BY last_used DESC, rowid DESC LIMIT ?)"),
        { userId, userId, tokensPerUser });
    return token;
}

void purgeUnverified(const QSqlDatabase &db)
{
    SqlStatement(db, "DELETE FROM users WHERE verified = 0 AND signed_up_at <= ?")
        .bind(now() - pendingSignUpSeconds)
        .run();
}

QString codeHash(const QString &userId, const QString &code)
{
    return sha256Hex(userId + QLatin1Char(':') + code);
}

void spendAllowance(const QSqlDatabase &db, const QString &phone, Limit limit)
{
    const Allowance a = allowance(limit);
    const QString kind = QString::fromLatin1(a.kind);
    const qint64 moment = now();
    runSql(db, QStringLiteral("DELETE FROM auth_allowances WHERE last_at < ?"),
        { moment - allowanceKeptSeconds });
    QSqlQuery used = runSql(db,
        QStringLiteral(
            "SELECT window_start, uses, last_at FROM auth_allowances WHERE phone = ? AND kind = ?"),
        { phone, kind });
    if (used.next() && moment - used.value(0).toLongLong() < a.windowSeconds) {
        if (used.value(1).toInt() >= a.uses || moment - used.value(2).toLongLong() < a.coolDownSeconds)
            throw ApiException(429, QString::fromUtf8(a.refusal));
        runSql(db,
            QStringLiteral(
                "UPDATE auth_allowances SET uses = uses + 1, last_at = ? WHERE phone = ? AND kind = ?"),
            { moment, phone, kind });
        return;
    }
    runSql(db,
        QStringLiteral("INSERT OR REPLACE INTO auth_allowances (phone, kind, window_start, uses, last_at) "
                       "VALUES (?, ?, ?, 1, ?)"),
        { phone, kind, moment, moment });
}

void resetAllowance(const QSqlDatabase &db, const QString &phone, Limit limit)
{
    runSql(db, QStringLiteral("DELETE FROM auth_allowances WHERE phone = ? AND kind = ?"),
        { phone, QString::fromLatin1(allowance(limit).kind) });
}

} // namespace Auth
