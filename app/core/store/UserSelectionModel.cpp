/*
 * Shows the rows of one selected record: a new user, a store change or a new selection each lead
 * to reread, which looks the id up again.
 */
#include "core/store/UserSelectionModel.h"

#include "core/store/SignedInUser.h"

UserSelectionModel::UserSelectionModel(
    QList<QByteArray> roles, Read read, std::shared_ptr<SignedInUser> user, QObject *parent)
    : StoreListModel(std::move(roles), parent)
    , m_read(read)
    , m_user(std::move(user))
{
    connect(m_user.get(), &SignedInUser::userReplaced, this, [this] { reread(true); });
    connect(m_user.get(), &SignedInUser::storeApplied, this, [this] { reread(false); });
}

UserSelectionModel::~UserSelectionModel() = default;

bool UserSelectionModel::select(const QString &id)
{
    if (id == m_selectedId)
        return false;
    // Must be set before reread, which passes the member to m_read.
    m_selectedId = id;
    reread(true);
    return true;
}

void UserSelectionModel::reread(bool reset)
{
    const UserHandle user = m_user->user();
    // Without a user the list becomes empty, but the selected id is kept.
    StoreRows::Rows rows = user ? m_read(*user, m_selectedId) : StoreRows::Rows {};
    if (reset)
        StoreListModel::reset(std::move(rows));
    else
        update(std::move(rows));
}
