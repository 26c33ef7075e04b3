/*
 * Binds the shared selection model to the bank entry roles and rows of the signed-in user.
 */
#include "core/store/BankEntriesModel.h"

#include "core/store/SignedInUser.h"

BankEntriesModel::BankEntriesModel()
    : BankEntriesModel(SignedInUser::registered())
{
}

BankEntriesModel::BankEntriesModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : UserSelectionModel(StoreRows::bankEntryRoles(), &StoreRows::bankEntries, std::move(user), parent)
{
}

BankEntriesModel::~BankEntriesModel() = default;

void BankEntriesModel::setAccountId(const QString &id)
{
    // The signal goes out only when select() reports true.
    if (select(id))
        Q_EMIT accountIdChanged();
}
