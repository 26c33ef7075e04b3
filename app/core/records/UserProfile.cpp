#include "core/records/UserProfile.h"

#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<UserProfile> readUserProfile(Reader reader)
{
    using namespace Qt::StringLiterals;
    UserProfile user;
    user.books = reader.template sharedList<Book>("bookList"_L1);
    user.bankAccounts = reader.template sharedList<BankAccount>("bankList"_L1);
    reader.requiredText("id"_L1);
    user.name = reader.requiredText("name"_L1);
    user.smsCredit = reader.optionalInteger("smsCredit"_L1, 0);
    user.cardNumber = reader.optionalText("cardNumber"_L1);
    user.cardHolder = reader.optionalText("cardHolder"_L1);
    user.phoneNumber = reader.requiredText("phoneNumber"_L1);
    const std::optional<Warehouse> warehouse = Warehouse::fromJson(reader.requiredObject("wareHouse"_L1));
    if (!reader.ok() || !warehouse)
        return std::nullopt;
    user.warehouse = std::make_shared<Warehouse>(*warehouse);
    for (const auto &account : std::as_const(user.bankAccounts)) {
        // Balances whose total cannot be held make the reply unreadable.
        if (__builtin_add_overflow(user.bankBalanceTotal, account->balance, &user.bankBalanceTotal))
            return std::nullopt;
    }
    user.bankBalanceTotalToman = tomanOf(user.bankBalanceTotal);
    return user;
}

} // namespace

std::optional<UserProfile> UserProfile::fromJson(const QJsonValue &json)
{
    return readUserProfile(JsonObjectReader(json));
}

std::optional<UserProfile> UserProfile::fromJson(const FastJsonValue &json)
{
    return readUserProfile(FastObjectReader(json));
}

std::optional<UserProfile> UserProfile::fromReply(QByteArray reply)
{
    if (const auto document = FastJsonDocument::parse(reply)) {
        // The parsed document holds all it needs of the bytes: they go
        // before the records are made, and the two are never held at once.
        reply = QByteArray();
        return fromJson(document->root());
    }
    return fromJson(QJsonDocument::fromJson(reply).object());
}
