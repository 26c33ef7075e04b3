#pragma once

#include "core/store/StoreListModel.h"
#include "core/store/StoreRows.h"

#include <memory>

class SignedInUser;

// A list of one selected record of the signed-in user (a party's entries, an
// account's transactions, a commodity's movements). The selection is an id,
// looked up again at every rebuild, so a record the store replaced or a
// whole new user is read, never an old object. It follows every state of the
// store row by row; a new selection or a new user starts it over.
class UserSelectionModel : public StoreListModel {
    Q_OBJECT

public:
    using Read = StoreRows::Rows (*)(const UserProfile &, const QString &);

    UserSelectionModel(
        QList<QByteArray> roles, Read read, std::shared_ptr<SignedInUser> user, QObject *parent);
    ~UserSelectionModel() override;

protected:
    [[nodiscard]] QString selectedId() const { return m_selectedId; }
    // False when the id is the one already selected.
    bool select(const QString &id);

private:
    void reread(bool reset);

    Read m_read;
    std::shared_ptr<SignedInUser> m_user;
    QString m_selectedId;
};
