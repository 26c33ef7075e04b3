#pragma once

#include "core/records/BookTransaction.h"
#include "core/store/ShownRowsModel.h"
#include "core/store/StoreListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// The active book's entries of one party, newest first: the rows of the
// signed-in user's list of the active book's entries that are the party's,
// in that list's order, so it follows the rows the store touched like that
// list does. A change of the list costs the rows it touched and this
// party's rows, not a walk over the whole book.
class PartyEntriesModel : public OwnRowsModel, public RecordSource<BookTransaction> {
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

    [[nodiscard]] QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

    [[nodiscard]] std::shared_ptr<BookTransaction> recordAt(int row) const override;
    [[nodiscard]] QList<std::shared_ptr<BookTransaction>> records() const override;

Q_SIGNALS:
    void partyIdChanged();

private:
    [[nodiscard]] bool isOfParty(int sourceRow) const;
    // The place among this list's rows of the first source row at or after
    // `sourceRow`.
    [[nodiscard]] int placeOf(int sourceRow) const;
    // The source's rows from `first` on moved by `by`.
    void shift(int first, int by);
    // Finds the party's rows in the whole list again.
    void rebuild() override;
    void sourceRowsInserted(int first, int last) override;
    void sourceRowsAboutToBeRemoved(int first, int last) override;
    void sourceRowsRemoved(int first, int last) override;
    void sourceDataChanged(
        const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;

    std::shared_ptr<SignedInUser> m_user;
    RecordListModel<BookTransaction> *m_source;
    QString m_partyId;
};
