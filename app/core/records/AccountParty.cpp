#include "core/records/AccountParty.h"

#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

void AccountParty::recomputeBalance()
{
    balance = sumsDifference(debtSum, claimSum);
    status = statusOfSums<AccountPartyStatus>(debtSum, claimSum);
    debtSumToman = tomanOf(debtSum);
    claimSumToman = tomanOf(claimSum);
    balanceToman = tomanOf(balance);
}

std::optional<AccountParty> AccountParty::fromJson(const QJsonValue &json)
{
    using namespace Qt::StringLiterals;
    JsonObjectReader reader(json);
    AccountParty party;
    party.name = reader.requiredText("name"_L1);
    party.id = reader.requiredText("id"_L1);
    party.phoneNumber = reader.optionalText("phoneNumber"_L1, {});
    party.debtSum = reader.optionalInteger("debtSum"_L1, 0);
    party.claimSum = reader.optionalInteger("claimSum"_L1, 0);
    party.updatedAt = reader.requiredDateText("updatedAt"_L1).value_or(QDateTime::currentDateTime());
    reader.requiredText("book"_L1);
    if (!reader.ok() || !sumsDifferenceFits(party.debtSum, party.claimSum))
        return std::nullopt;
    party.recomputeBalance();
    return party;
}
