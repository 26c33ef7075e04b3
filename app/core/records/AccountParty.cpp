/*
 * Reads one party from JSON and derives its balance, status and Toman copies from the two sums.
 * Both overloads of fromJson run the same template, so a field rule changed there holds for either
 * parser.
 */
#include "core/records/AccountParty.h"

#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

void AccountParty::recomputeBalance()
{
    // Sums of 500 and 200 give 300 in either order. As the balance carries no sign, the status is
    // taken from the sums themselves.
    balance = sumsDifference(debtSum, claimSum);
    status = statusOfSums<AccountPartyStatus>(debtSum, claimSum);
    debtSumToman = tomanOf(debtSum);
    claimSumToman = tomanOf(claimSum);
    balanceToman = tomanOf(balance);
}

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<AccountParty> readAccountParty(Reader reader)
{
    using namespace Qt::StringLiterals;
    AccountParty party;
    party.name = reader.requiredText("name"_L1);
    party.id = reader.requiredSharedText("id"_L1);
    party.phoneNumber = reader.optionalText("phoneNumber"_L1, {});
    party.debtSum = reader.optionalInteger("debtSum"_L1, 0);
    party.claimSum = reader.optionalInteger("claimSum"_L1, 0);
    party.updatedAt = reader.requiredDateText("updatedAt"_L1).value_or(QDateTime::currentDateTime());
    // Read only as a check: the text is not stored.
    reader.requiredText("book"_L1);
    // The fit is tested before recomputeBalance() takes the difference of the sums; a pair that
    // fails it refuses the record.
    if (!reader.ok() || !sumsDifferenceFits(party.debtSum, party.claimSum))
        return std::nullopt;
    party.recomputeBalance();
    return party;
}

} // namespace

std::optional<AccountParty> AccountParty::fromJson(const QJsonValue &json)
{
    return readAccountParty(JsonObjectReader(json));
}

std::optional<AccountParty> AccountParty::fromJson(const FastJsonValue &json)
{
    return readAccountParty(FastObjectReader(json));
}
