#include "core/store/PartyEntriesModel.h"

#include "core/store/SignedInUser.h"

PartyEntriesModel::PartyEntriesModel()
    : PartyEntriesModel(SignedInUser::registered())
{
}

PartyEntriesModel::PartyEntriesModel(std::shared_ptr<SignedInUser> user, QObject *parent)
    : UserSelectionModel(StoreRows::entryRoles(), &StoreRows::partyEntries, std::move(user), parent)
{
}

PartyEntriesModel::~PartyEntriesModel() = default;

void PartyEntriesModel::setPartyId(const QString &id)
{
    if (select(id))
        Q_EMIT partyIdChanged();
}
