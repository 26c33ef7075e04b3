/*
 * Builds the tables that turn a stored record into named values for a list row, one table per
 * record kind. An entry pairs a role name with a reader that takes the record by reference and
 * hands back a QVariant. Apart from `active`, the readers capture nothing and depend on the record
 * alone, so a row shows new values only once it is read again after the record changes.
 */
#include "core/store/StoreRows.h"

namespace StoreRows {

// The function is copied into the `active` reader and called on every read of that role, so it
// must not be empty, and whatever it refers to must outlive the table.
RecordRoles<Book> bookRoles(std::function<QString()> activeBookId)
{
    // `active` can change while the book itself does not: when the id goes from "a" to "b", row
    // "a" turns false and row "b" true, so both rows need a change notice, as `makeActive`
    // records.
    return {
        { "bookId", [](const Book &b) { return QVariant(b.id); } },
        { "name", [](const Book &b) { return QVariant(b.name); } },
        { "description", [](const Book &b) { return QVariant(b.description); } },
        { "currency", [](const Book &b) { return QVariant(b.currency); } },
        { "bookCurrency", [](const Book &b) { return QVariant::fromValue(b.bookCurrency); } },
        { "debtSum", [](const Book &b) { return QVariant(b.debtSum); } },
        { "claimSum", [](const Book &b) { return QVariant(b.claimSum); } },
        { "balance", [](const Book &b) { return QVariant(b.balance); } },
        { "status", [](const Book &b) { return QVariant::fromValue(b.status); } },
        { "active", [activeBookId](const Book &b) { return QVariant(b.id == activeBookId()); } },
    };
}

RecordRoles<AccountParty> partyRoles()
{
    // The Toman figures are read as stored and not converted here, so code that moves a Rial sum
    // must refresh its Toman copy too.
    return {
        { "partyId", [](const AccountParty &p) { return QVariant(p.id); } },
        { "name", [](const AccountParty &p) { return QVariant(p.name); } },
        { "phoneNumber", [](const AccountParty &p) { return QVariant(p.phoneNumber); } },
        { "debtSum", [](const AccountParty &p) { return QVariant(p.debtSum); } },
        { "claimSum", [](const AccountParty &p) { return QVariant(p.claimSum); } },
        { "balance", [](const AccountParty &p) { return QVariant(p.balance); } },
        { "debtSumToman", [](const AccountParty &p) { return QVariant(p.debtSumToman); } },
        { "claimSumToman", [](const AccountParty &p) { return QVariant(p.claimSumToman); } },
        { "balanceToman", [](const AccountParty &p) { return QVariant(p.balanceToman); } },
        { "status", [](const AccountParty &p) { return QVariant::fromValue(p.status); } },
        { "updatedAt", [](const AccountParty &p) { return QVariant(p.updatedAt); } },
    };
}

RecordRoles<BookTransaction> entryRoles()
{
    // `entry` copies the record into the variant, so a later change does not reach a value already
    // read. A missing description reads as an empty string, and a direction other than income
    // gives false.
    return {
        { "entry", [](const BookTransaction &e) { return QVariant::fromValue(e); } },
        { "entryId", [](const BookTransaction &e) { return QVariant(e.id); } },
        { "cost", [](const BookTransaction &e) { return QVariant(e.cost); } },
        { "description",
            [](const BookTransaction &e) { return QVariant(e.description.value_or(QString())); } },
        { "income",
            [](const BookTransaction &e) { return QVariant(e.ioType == BookTransActionType::income); } },
        { "invoice", [](const BookTransaction &e) { return QVariant(e.hasCommodities()); } },
    };
}

RecordRoles<BankAccount> bankAccountRoles()
{
    // `balanceToman` is a stored copy too; the bank transaction handlers recompute it from
    // `balance` before they note the row.
    return {
        { "accountId", [](const BankAccount &a) { return QVariant(a.id); } },
        { "name", [](const BankAccount &a) { return QVariant(a.name); } },
        { "description", [](const BankAccount &a) { return QVariant(a.description); } },
        { "balance", [](const BankAccount &a) { return QVariant(a.balance); } },
        { "balanceToman", [](const BankAccount &a) { return QVariant(a.balanceToman); } },
    };
}

RecordRoles<Commodity> commodityRoles()
{
    // The buy price and the image fields go through the record's own accessors, which supply the
    // variant, so how an unset value reads is decided in `Commodity`.
    return {
        { "commodityId", [](const Commodity &c) { return QVariant(c.id); } },
        { "name", [](const Commodity &c) { return QVariant(c.name); } },
        { "unit", [](const Commodity &c) { return QVariant(c.unit); } },
        { "description", [](const Commodity &c) { return QVariant(c.description); } },
        { "amount", [](const Commodity &c) { return QVariant(c.amount); } },
        { "buyPrice", [](const Commodity &c) { return c.buyPriceValue(); } },
        { "sellPrice", [](const Commodity &c) { return QVariant(c.sellPrice); } },
        { "buyPriceRial", [](const Commodity &c) { return QVariant(c.buyPriceRial); } },
        { "sellPriceRial", [](const Commodity &c) { return QVariant(c.sellPriceRial); } },
        { "imageId", [](const Commodity &c) { return c.imageIdValue(); } },
        { "imageType", [](const Commodity &c) { return c.imageTypeValue(); } },
    };
}

} // namespace StoreRows
