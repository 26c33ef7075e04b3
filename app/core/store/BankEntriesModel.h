#pragma once

#include "core/store/UserSelectionModel.h"

#include <QtQml/qqmlregistration.h>

// The loaded transactions of one bank account.
class BankEntriesModel : public UserSelectionModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString accountId READ accountId WRITE setAccountId NOTIFY accountIdChanged)

public:
    // Reads the registry's signed-in user.
    BankEntriesModel();
    explicit BankEntriesModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~BankEntriesModel() override;

    [[nodiscard]] QString accountId() const { return selectedId(); }
    void setAccountId(const QString &id);

Q_SIGNALS:
    void accountIdChanged();
};
