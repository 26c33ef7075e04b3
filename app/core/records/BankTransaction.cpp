/*
 * Reads one bank transaction from JSON, flattening the nested party and its book into plain fields
 * and leaving the nested book entry to BookTransaction. The Toman copy and the date texts are
 * derived last, once the required fields have passed.
 */
#include "core/records/BankTransaction.h"

#include "core/format/PersianFormat.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

std::optional<BankTransaction> BankTransaction::fromJson(const QJsonValue &json)
{
    using namespace Qt::StringLiterals;
    JsonObjectReader reader(json);
    BankTransaction transaction;
    transaction.id = reader.requiredText("id"_L1);
    transaction.cost = reader.requiredInteger("cost"_L1);
    // The party comes as an object holding its book, when there is one.
    if (const std::optional<QJsonValue> party = reader.optionalObject("accountParty"_L1)) {
        // The party has a reader of its own, so its faults do not show in the outer reader's ok()
        // and are checked separately below.
        JsonObjectReader partyReader(*party);
        transaction.accountPartyId = partyReader.optionalText("id"_L1);
        transaction.accountPartyName = partyReader.optionalText("name"_L1);
        if (const std::optional<QJsonValue> book = partyReader.optionalObject("book"_L1))
            transaction.bookName = JsonObjectReader(*book).optionalText("name"_L1);
        if (!partyReader.ok())
            return std::nullopt;
    }
    transaction.bank = reader.requiredText("bank"_L1);
    if (const std::optional<QJsonValue> entry = reader.optionalObject("bookTransaction"_L1)) {
        transaction.bookTransaction = BookTransaction::fromJson(*entry);
        // A transaction without a book entry is fine, but an entry that is present and cannot be
        // read refuses the whole transaction.
        if (!transaction.bookTransaction)
            return std::nullopt;
    }
    transaction.description = reader.optionalText("description"_L1);
    transaction.date = reader.requiredDateText("date"_L1);
    transaction.ioType = directionFromWire<BankTransactionType>(reader.textOrEmpty("ioType"_L1));
    transaction.type = reader.optionalText("type"_L1);
    transaction.imageId = reader.optionalText("imageId"_L1);
    transaction.imageType = reader.optionalText("imageType"_L1);
    if (!reader.ok())
        return std::nullopt;
    transaction.costToman = tomanOf(transaction.cost);
    // A transaction whose date could not be read is kept, and these two texts are then not filled
    // in.
    if (transaction.date) {
        transaction.dateText = formatJalaliDate(*transaction.date);
        transaction.timeText = formatTime(*transaction.date);
    }
    return transaction;
}
