#pragma once

#include "core/store/UserSelectionModel.h"

#include <QtQml/qqmlregistration.h>

// The active book's entries of one party, newest first.
class PartyEntriesModel : public UserSelectionModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString partyId READ partyId WRITE setPartyId NOTIFY partyIdChanged)

public:
    // Reads the registry's signed-in user.
    PartyEntriesModel();
    explicit PartyEntriesModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~PartyEntriesModel() override;

    [[nodiscard]] QString partyId() const { return selectedId(); }
    void setPartyId(const QString &id);

Q_SIGNALS:
    void partyIdChanged();
};
