/*
 * Reads one bank account from JSON through a template shared by both parsers, leaving its
 * transactions empty.
 */
#include "core/records/BankAccount.h"

#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<BankAccount> readBankAccount(Reader reader)
{
    using namespace Qt::StringLiterals;
    BankAccount account;
    account.id = reader.requiredText("id"_L1);
    account.name = reader.requiredText("name"_L1);
    account.description = reader.optionalText("description"_L1, {});
    // Required, unlike the description: a record without a balance is refused instead of passing
    // as zero.
    account.balance = reader.requiredInteger("balance"_L1);
    if (!reader.ok())
        return std::nullopt;
    // Computed only here, so code that later changes the balance must renew this copy too.
    account.balanceToman = tomanOf(account.balance);
    return account;
}

} // namespace

std::optional<BankAccount> BankAccount::fromJson(const QJsonValue &json)
{
    return readBankAccount(JsonObjectReader(json));
}

std::optional<BankAccount> BankAccount::fromJson(const FastJsonValue &json)
{
    return readBankAccount(FastObjectReader(json));
}
