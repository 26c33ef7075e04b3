#include "core/records/BankAccount.h"

#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

std::optional<BankAccount> BankAccount::fromJson(const QJsonValue &json)
{
    using namespace Qt::StringLiterals;
    JsonObjectReader reader(json);
    BankAccount account;
    account.id = reader.requiredText("id"_L1);
    account.name = reader.requiredText("name"_L1);
    account.description = reader.optionalText("description"_L1, {});
    account.balance = reader.requiredInteger("balance"_L1);
    if (!reader.ok())
        return std::nullopt;
    account.balanceToman = tomanOf(account.balance);
    return account;
}
