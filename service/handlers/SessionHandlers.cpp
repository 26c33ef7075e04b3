#include "ApiException.h"
#include "Auth.h"
#include "Call.h"
#include "ConsoleOutput.h"
#include "Database.h"
#include "RandomIds.h"
#include "RecordJson.h"
#include "Router.h"
#include "SqlTransaction.h"
#include "Throttle.h"
#include "handlers/Handlers.h"

#include <QRegularExpression>

namespace {

// Notification SMS a new account may send before support raises it.
constexpr int startingSmsCredit = 10;
// Wrong codes accepted before the code must be sent again; across resends
// the per-phone allowance of Auth::Limit::CodeGuess holds.
constexpr int codeAttempts = 5;
// The longest texts the profile and sign-up forms let through.
constexpr qsizetype nameLength = 33;
constexpr qsizetype cardNumberLength = 16;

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

// A new code for the user, within the phone's allowance; printed once the
// call has committed, since no SMS gateway is attached.
void sendNewCode(Call &call, const QString &userId, const QString &phone)
{
    Auth::spendAllowance(call.db(), phone, Auth::Limit::CodeSend);
    const QString code = RandomIds::verificationCode();
    runSql(call.db(), QStringLiteral("UPDATE users SET code_hash = ?, code_attempts = 0 WHERE id = ?"),
        { Auth::codeHash(userId, code), userId });
    call.afterCommit(
        [phone, code] { ConsoleOutput::line(QStringLiteral("NILAR_VERIFY_CODE %1 %2").arg(phone, code)); });
}

struct StoredUser {
    QString id;
    QString passwordHash;
    bool verified = false;
    qint64 signedUpAt = 0;
};

std::optional<StoredUser> userOfPhone(const QSqlDatabase &db, const QString &phone)
{
    QSqlQuery user = runSql(db,
        QStringLiteral("SELECT id, password_hash, verified, signed_up_at FROM users WHERE phone = ?"),
        { phone });
    if (!user.next())
        return std::nullopt;
    return StoredUser { user.value(0).toString(), user.value(1).toString(), user.value(2).toInt() != 0,
        user.value(3).toLongLong() };
}

const QString phoneTaken = QStringLiteral("این شماره همراه قبلا ثبت شده است");

// A sign-up on a phone that has an account already. Checking the password
// is a guess at it, so the phone's login allowance pays for it first; no
// new password is hashed. A pending sign-up keeps its details: whoever
// signs up again on it only gets a new code sent to the phone, and only with
// the same password.
void signUpAgain(Call &call, const StoredUser &before, const QString &phone, const QString &password)
{
    // The call holds its place to hash in from before it ran: one turned
    // away for want of a place tried nothing, and spent nothing.
    {
        SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
        Auth::spendAllowance(call.db(), phone, Auth::Limit::Login);
        tx.commit();
    }
    if (before.verified)
        throw ApiException(409, phoneTaken);
    if (!Auth::verifyPassword(password, before.passwordHash))
        throw ApiException(409, phoneTaken);

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Auth::purgeUnverified(call.db());
    const auto existing = userOfPhone(call.db(), phone);
    // Changed meanwhile: verified, or gone and made again by someone else.
    if (!existing || existing->verified || existing->passwordHash != before.passwordHash)
        throw ApiException(409, phoneTaken);
    sendNewCode(call, existing->id, phone);
    tx.commit();
}

QJsonValue signUp(Call &call)
{
    call.spendSessionlessCall();
    const QString name = call.fields().requiredTypedText(
        QStringLiteral("name"), nameLength, QStringLiteral("نام و نام خانوادگی را وارد کنید"));
    const QString phone = phoneNumber(call);
    const QString password = call.fields().text(QStringLiteral("password"));
    if (password.trimmed().size() < 6)
        throw ApiException(400, QStringLiteral("طول رمزعبور حداقل باید ۶ کاراکتر باشد"));

    std::optional<StoredUser> before;
    {
        SqlTransaction tx(call.db(), SqlTransaction::Mode::Read);
        before = userOfPhone(call.db(), phone);
        tx.commit();
    }
    // A sign-up left unverified too long is as good as none: it goes below.
    if (before && !before->verified && Auth::now() - before->signedUpAt >= Auth::pendingSignUpSeconds)
        before.reset();
    if (before) {
        signUpAgain(call, *before, phone, password);
        return message(QStringLiteral("ثبت نام با موفقیت انجام شد"));
    }

    // A new account: the address's allowance (the call holds its place to
    // hash in, so a sign-up turned away for want of one spent none), and
    // the slow hashing before the write lock is taken.
    call.throttle().spendSignUp(call.clientAddress());
    const QString passwordHash = Auth::hashPassword(password);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Auth::purgeUnverified(call.db());
    if (userOfPhone(call.db(), phone))
        throw ApiException(409, phoneTaken); // made meanwhile
    const QString userId = RandomIds::newId();
    runSql(call.db(),
        QStringLiteral("INSERT INTO users (id, phone, name, password_hash, sms_credit, warehouse_id, "
                       "signed_up_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { userId, phone, name, passwordHash, startingSmsCredit, RandomIds::newId(), Auth::now() });
    sendNewCode(call, userId, phone);
    tx.commit();
    return message(QStringLiteral("ثبت نام با موفقیت انجام شد"));
}

QJsonValue verifyCode(Call &call)
{
    call.spendSessionlessCall();
    const QString phone = phoneNumber(call);
    const QString code = call.fields().text(QStringLiteral("verifyCode")).trimmed();
    const QString stale = QStringLiteral("کد تایید معتبر نیست، کد جدید درخواست کنید");

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Auth::purgeUnverified(call.db());
    // Every try counts, right or wrong, until one is right; the counts stay
    // even though the call is refused.
    Auth::spendAllowance(call.db(), phone, Auth::Limit::CodeGuess);
    QSqlQuery user = runSql(call.db(),
        QStringLiteral("SELECT id, code_hash, code_attempts FROM users WHERE phone = ? AND verified = 0"),
        { phone });
    if (!user.next() || user.value(1).isNull() || user.value(2).toInt() >= codeAttempts) {
        tx.commit();
        throw ApiException(400, stale);
    }
    const QString userId = user.value(0).toString();
    if (Auth::codeHash(userId, code) != user.value(1).toString()) {
        runSql(call.db(), QStringLiteral("UPDATE users SET code_attempts = code_attempts + 1 WHERE id = ?"),
            { userId });
        tx.commit();
        throw ApiException(400, QStringLiteral("کد تایید اشتباه است"));
    }
    Auth::resetAllowance(call.db(), phone, Auth::Limit::CodeGuess);
    runSql(call.db(),
        QStringLiteral("UPDATE users SET verified = 1, code_hash = NULL, code_attempts = 0 WHERE id = ?"),
        { userId });
    const QString token = Auth::issueToken(call.db(), userId);
    QJsonObject reply = RecordJson::signIn(call.db(), userId, token);
    tx.commit();
    return reply;
}

// The same reply whether the phone is unknown, pending or confirmed, and the
// same allowance for all: only a pending sign-up is sent a code.
QJsonValue resendCode(Call &call)
{
    call.spendSessionlessCall();
    const QString phone = phoneNumber(call);
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Auth::purgeUnverified(call.db());
    const auto user = userOfPhone(call.db(), phone);
    if (user && !user->verified)
        sendNewCode(call, user->id, phone);
    else
        Auth::spendAllowance(call.db(), phone, Auth::Limit::CodeSend);
    tx.commit();
    return message(QStringLiteral("کد با موفقیت ارسال شد"));
}

QJsonValue login(Call &call)
{
    call.spendSessionlessCall();
    const QString phone = phoneNumber(call);
    const QString password = call.fields().text(QStringLiteral("password"));

    // The try is counted before the slow check, so tries sent side by side
    // are all counted; the call holds its place to hash in from before it
    // ran, so a login turned away as busy costs the phone nothing. An
    // unknown phone costs the same hashing and gets the same reply as a
    // wrong password.
    std::optional<StoredUser> user;
    {
        SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
        Auth::spendAllowance(call.db(), phone, Auth::Limit::Login);
        user = userOfPhone(call.db(), phone);
        tx.commit();
    }
    bool matches = false;
    if (user)
        matches = Auth::verifyPassword(password, user->passwordHash);
    else
        Auth::verifyAgainstNothing(password);
    if (!matches)
        throw ApiException(401, QStringLiteral("شماره همراه یا رمزعبور اشتباه است"));

    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    Auth::resetAllowance(call.db(), phone, Auth::Limit::Login);
    if (!user->verified) {
        tx.commit();
        throw ApiException(403, QStringLiteral("شماره همراه هنوز تایید نشده است"));
    }
    const QString token = Auth::issueToken(call.db(), user->id);
    QJsonObject reply = RecordJson::signIn(call.db(), user->id, token);
    tx.commit();
    return reply;
}

QJsonValue logout(Call &call)
{
    SqlTransaction tx(call.db(), SqlTransaction::Mode::Write);
    call.requireUser();
    const auto token = Auth::bearerToken(call.request().get_header_value("Authorization"));
    runSql(call.db(), QStringLiteral("DELETE FROM tokens WHERE token_hash = ?"), { Auth::sha256Hex(*token) });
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
    const QString name
        = fields.requiredTypedText(QStringLiteral("name"), nameLength, QStringLiteral("نام را وارد کنید"));
    // The app sends the card's ASCII digits alone: anything else, even a
    // blank or a mark that draws nothing, is refused rather than dropped.
    const auto cardNumber = fields.optionalText(QStringLiteral("cardNumber"));
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{0,%1}").arg(cardNumberLength)));
    if (cardNumber && !digits.match(*cardNumber).hasMatch())
        RequestFields::invalid(QStringLiteral("cardNumber"));
    const auto cardHolder = fields.optionalTypedText(QStringLiteral("cardHolder"), nameLength);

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
    router.post("users/login", login, Router::Work::HashesPassword);
    router.post("users/signup", signUp, Router::Work::HashesPassword);
    router.post("users/verifyCode", verifyCode);
    router.post("users/resendCode", resendCode);
    router.post("users/logout", logout);
    router.patch("user", updateProfile);
}

} // namespace Handlers
