#pragma once

#include "core/records/UserProfile.h"
#include "core/store/StoreListModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

// How each of the user's lists reads as model rows: the role names of a kind
// of record and its rows, read afresh from the store's records.
namespace StoreRows {

using Rows = QList<StoreListModel::Row>;

QList<QByteArray> bookRoles();
Rows books(const UserProfile &user);

QList<QByteArray> partyRoles();
Rows activeBookParties(const UserProfile &user);

QList<QByteArray> entryRoles();
// The active book's entries of one party, in the book's order (newest first).
Rows partyEntries(const UserProfile &user, const QString &partyId);

QList<QByteArray> bankAccountRoles();
Rows bankAccounts(const UserProfile &user);

QList<QByteArray> bankEntryRoles();
// The loaded transactions of one account; none until its page loaded them.
Rows bankEntries(const UserProfile &user, const QString &accountId);

QList<QByteArray> commodityRoles();
Rows commodities(const UserProfile &user);

QList<QByteArray> movementRoles();
// The loaded movements of one commodity; none until its page loaded them.
Rows movements(const UserProfile &user, const QString &commodityId);

} // namespace StoreRows
