#include "Auth.h"

#include "Database.h"
#include "RandomIds.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

namespace Auth {

namespace {

constexpr int passwordIterations = 100000;
constexpr int keyLength = 32;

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

QString newToken()
{
    return QString::fromLatin1(
        RandomIds::bytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QString> userForAuthorization(const QSqlDatabase &db, const std::string &header)
{
    static const std::string prefix = "Bearer ";
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const QString token = QString::fromStdString(header.substr(prefix.size())).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    const QVariant user = sqlScalar(db,
        QStringLiteral("SELECT t.user_id FROM tokens t JOIN users u ON u.id = "
                       "t.user_id WHERE t.token_hash = ? AND u.verified = 1"),
        { sha256Hex(token) });
    if (!user.isValid())
        return std::nullopt;
    return user.toString();
}

QString issueToken(const QSqlDatabase &db, const QString &userId)
{
    const QString token = newToken();
    runSql(db, QStringLiteral("INSERT INTO tokens (token_hash, user_id) VALUES (?, ?)"),
        { sha256Hex(token), userId });
    return token;
}

QString codeHash(const QString &userId, const QString &code)
{
    return sha256Hex(userId + QLatin1Char(':') + code);
}

} // namespace Auth
