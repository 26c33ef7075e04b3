#pragma once

#include "core/records/UserProfile.h"
#include "core/store/StoreListModel.h"

#include <QString>
#include <functional>

// How each kind of the user's records reads as list rows. A record's own
// id is the role `<kind>Id` (QML names no property `id`); every other role
// is named after its field, the same in every model that shows it.
namespace StoreRows {

// `active`: whether the book is the one `activeBookId` names.
RecordRoles<Book> bookRoles(std::function<QString()> activeBookId);
RecordRoles<AccountParty> partyRoles();
// `entry` is the whole record; `income` and `invoice` say its direction and
// whether it has goods lines.
RecordRoles<BookTransaction> entryRoles();
RecordRoles<BankAccount> bankAccountRoles();
RecordRoles<Commodity> commodityRoles();

} // namespace StoreRows
