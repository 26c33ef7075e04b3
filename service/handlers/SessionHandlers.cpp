#include "ApiException.h"
#include "Auth.h"
#include "Call.h"
#include "ConsoleOutput.h"
#include "Database.h"
#include "RandomIds.h"
#include "RecordJson.h"
#include "Router.h"
#include "SqlTransaction.h"
#include "handlers/Handlers.h"

#include <QRegularExpression>

namespace {

// Notification SMS a new account may send before support raises it.
constexpr int startingSmsCredit = 10;
// Wrong codes accepted before the code must be sent again: four digits
// would otherwise fall to trying them all.
constexpr int codeAttempts = 5;

QJsonObject message(const QString &text)
{
    return { { QStringLiteral("message"), text } };
}

QString phoneNumber(Call &call)
{
    static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
    const QString phone = call.fields().text(QStringLiteral("phoneNumber")).trimmed();
    if (!elevenDigits.match(phone).hasMatch())
        throw ApiException(400, QStringLiteral("یک شماره همراه معتبر وارد کنید"));
    return phone;
}

// A new code for the user; printed once the call has committed, since no
// SMS gateway is attached.
void sendNewCode(Call &call, const QString &userId, const QString &phone)
{
    const QString code = RandomIds::verificationCode();
    runSql(call.db(), QStringLiteral("UPDATE users SET code_hash = ?, code_attempts = 0 WHERE id = ?"),
        { Auth::codeHash(userId, code), userId });
    call.afterCommit(
        [phone, code] { ConsoleOutput::line(QStringLiteral("NILAR_VERIFY_CODE %1 %2").arg(phone, code)); });
}

QJsonValue signUp(Call &call)
{
    const QString name = call.fields().text(QStringLiteral("name"));
    if (name.trimmed().isEmpty())
        throw ApiException(400, QStringLiteral("نام و نام خانوادگی را وارد کنید"));
    const QString phone = phoneNumber(call);
    const QString password = call.fields().text(QStringLiteral("password"));
    if (password.trimmed().size() < 6)
        throw ApiException(400, QStringLiteral("طول رمزعبور حداقل باید ۶ کاراکتر باشد"));
    // The slow hash runs before the write lock is taken.
    const QString passwordHash = Auth::hashPassword(password);

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    QSqlQuery existing
        = runSql(call.db(), QStringLiteral("SELECT id, verified FROM users WHERE phone = ?"), { phone });
    QString userId;
    if (existing.next()) {
        if (existing.value(1).toInt() != 0)
            throw ApiException(409, QStringLiteral("این شماره همراه قبلا ثبت شده است"));
        // An unconfirmed sign-up may be made again, with new details.
        userId = existing.value(0).toString();
        runSql(call.db(), QStringLiteral("UPDATE users SET name = ?, password_hash = ? WHERE id = ?"),
            { name, passwordHash, userId });
    } else {
        userId = RandomIds::newId();
        runSql(call.db(),
            QStringLiteral("INSERT INTO users (id, phone, name, password_hash, sms_credit, warehouse_id) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            { userId, phone, name, passwordHash, startingSmsCredit, RandomIds::newId() });
    }
    sendNewCode(call, userId, phone);
    tx.commit();
    return message(QStringLiteral("ثبت نام با موفقیت انجام شد"));
}

QJsonValue verifyCode(Call &call)
{
    const QString phone = phoneNumber(call);
    const QString code = call.fields().text(QStringLiteral("verifyCode")).trimmed();

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    QSqlQuery user = runSql(call.db(),
        QStringLiteral("SELECT id, code_hash, code_attempts FROM users WHERE phone = ? AND verified = 0"),
        { phone });
    if (!user.next() || user.value(1).isNull())
        throw ApiException(400, QStringLiteral("کد تایید معتبر نیست، کد جدید درخواست کنید"));
    const QString userId = user.value(0).toString();
    if (user.value(2).toInt() >= codeAttempts)
        throw ApiException(400, QStringLiteral("کد تایید معتبر نیست، کد جدید درخواست کنید"));
    if (Auth::codeHash(userId, code) != user.value(1).toString()) {
        // The failed attempt is counted even though the call is refused.
        runSql(call.db(), QStringLiteral("UPDATE users SET code_attempts = code_attempts + 1 WHERE id = ?"),
            { userId });
        tx.commit();
        throw ApiException(400, QStringLiteral("کد تایید اشتباه است"));
    }
    runSql(call.db(),
        QStringLiteral("UPDATE users SET verified = 1, code_hash = NULL, code_attempts = 0 WHERE id = ?"),
        { userId });
    const QString token = Auth::issueToken(call.db(), userId);
    QJsonObject reply = RecordJson::signIn(call.db(), userId, token);
    tx.commit();
    return reply;
}

QJsonValue resendCode(Call &call)
{
    const QString phone = phoneNumber(call);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    QSqlQuery user
        = runSql(call.db(), QStringLiteral("SELECT id, verified FROM users WHERE phone = ?"), { phone });
    if (!user.next())
        throw ApiException(404, QStringLiteral("کاربری با این شماره همراه ثبت نام نکرده است"));
    if (user.value(1).toInt() != 0)
        throw ApiException(400, QStringLiteral("این شماره همراه قبلا تایید شده است"));
    sendNewCode(call, user.value(0).toString(), phone);
    tx.commit();
    return message(QStringLiteral("کد با موفقیت ارسال شد"));
}

QJsonValue login(Call &call)
{
    const QString phone = call.fields().text(QStringLiteral("phoneNumber")).trimmed();
    const QString password = call.fields().text(QStringLiteral("password"));
    const QString refused = QStringLiteral("شماره همراه یا رمزعبور اشتباه است");

    QString userId;
    QString passwordHash;
    bool verified = false;
    {
        SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
        QSqlQuery user = runSql(call.db(),
            QStringLiteral("SELECT id, password_hash, verified FROM users WHERE phone = ?"), { phone });
        if (user.next()) {
            userId = user.value(0).toString();
            passwordHash = user.value(1).toString();
            verified = user.value(2).toInt() != 0;
        }
        tx.commit();
    }
    // An unknown phone costs the same hashing time as a wrong password.
    if (userId.isEmpty()) {
        Auth::verifyPassword(password, Auth::hashPassword(QString()));
        throw ApiException(401, refused);
    }
    if (!Auth::verifyPassword(password, passwordHash))
        throw ApiException(401, refused);
    if (!verified)
        throw ApiException(403, QStringLiteral("شماره همراه هنوز تایید نشده است"));

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString token = Auth::issueToken(call.db(), userId);
    QJsonObject reply = RecordJson::signIn(call.db(), userId, token);
    tx.commit();
    return reply;
}

QJsonValue logout(Call &call)
{
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    call.requireUser();
    const std::string header = call.request().get_header_value("Authorization");
    const QString token = QString::fromStdString(header.substr(std::string("Bearer ").size())).trimmed();
    runSql(call.db(), QStringLiteral("DELETE FROM tokens WHERE token_hash = ?"), { Auth::sha256Hex(token) });
    tx.commit();
    return message(QStringLiteral("خروج از حساب با موفقیت انجام شد"));
}

void fetchUser(Call &call, httplib::Response &response)
{
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
    const QString userId = call.requireUser();
    std::string reply = RecordJson::userText(call.db(), userId);
    tx.commit();
    Router::replyJsonText(response, std::move(reply));
}

QJsonValue updateProfile(Call &call)
{
    const RequestFields &fields = call.fields();
    const QString name = fields.text(QStringLiteral("name"));
    if (name.trimmed().isEmpty())
        throw ApiException(400, QStringLiteral("نام را وارد کنید"));
    const auto cardNumber = fields.optionalText(QStringLiteral("cardNumber"));
    const auto cardHolder = fields.optionalText(QStringLiteral("cardHolder"));

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    const QString userId = call.requireUser();
    const auto nullable = [](const std::optional<QString> &text) {
        return text && !text->isEmpty() ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
    };
    runSql(call.db(),
        QStringLiteral("UPDATE users SET name = ?, card_number = ?, card_holder = ? WHERE id = ?"),
        { name, nullable(cardNumber), nullable(cardHolder), userId });
    QJsonObject reply = RecordJson::userProfile(call.db(), userId);
    tx.commit();
    return reply;
}

} // namespace

namespace Handlers {

void registerSession(Router &router)
{
    router.getRaw("users", fetchUser);
    router.post("users/login", login);
    router.post("users/signup", signUp);
    router.post("users/verifyCode", verifyCode);
    router.post("users/resendCode", resendCode);
    router.post("users/logout", logout);
    router.patch("user", updateProfile);
}

} // namespace Handlers
