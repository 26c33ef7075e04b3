#pragma once

#include "core/records/BookTransaction.h"
#include "core/store/StoreListModel.h"

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// The active book's entries of one party, newest first: a filter over the
// signed-in user's list of the active book's entries, so it follows the
// rows the store touched like that list does.
class PartyEntriesModel : public QSortFilterProxyModel, public RecordSource<BookTransaction> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString partyId READ partyId WRITE setPartyId NOTIFY partyIdChanged)

public:
    // Over the registry's signed-in user.
    explicit PartyEntriesModel(QObject *parent = nullptr);
    explicit PartyEntriesModel(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~PartyEntriesModel() override;

    [[nodiscard]] QString partyId() const { return m_partyId; }
    void setPartyId(const QString &id);

    [[nodiscard]] std::shared_ptr<BookTransaction> recordAt(int row) const override;
    [[nodiscard]] QList<std::shared_ptr<BookTransaction>> records() const override;

Q_SIGNALS:
    void partyIdChanged();

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    std::shared_ptr<SignedInUser> m_user;
    RecordListModel<BookTransaction> *m_source;
    QString m_partyId;
};
