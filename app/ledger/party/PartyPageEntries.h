#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "ledger/transactions/TransactionsController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class SignedInUser;

// What the party page's list area says, and the party as the store holds
// it, kept in step with the store and with the page's
// TransactionsController. The page's entry list itself is the controller's
// model over the store's entries of the party: a load from the service goes
// into the store, and an entry the store added, edited or deleted brings
// back the party as the store now holds it (its sums changed with the
// entry).
class PartyPageEntries : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString partyId READ partyId WRITE setPartyId NOTIFY partyIdChanged)
    Q_PROPERTY(TransactionsController *transactions READ transactions WRITE setTransactions NOTIFY
            transactionsChanged)
    // What the list area shows, by the entry controller's latest state.
    Q_PROPERTY(ListMode mode READ mode NOTIFY modeChanged)
    // The text over an empty list, and whether the searching picture goes
    // with it.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY modeChanged)
    Q_PROPERTY(bool emptyPicture READ emptyPicture NOTIFY modeChanged)

public:
    enum class ListMode { entries, loading, loadFailed };
    Q_ENUM(ListMode)

    explicit PartyPageEntries(QObject *parent = nullptr);
    PartyPageEntries(std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);
    ~PartyPageEntries() override;

    [[nodiscard]] QString partyId() const { return m_partyId; }
    void setPartyId(const QString &id);
    [[nodiscard]] TransactionsController *transactions() const { return m_transactions; }
    void setTransactions(TransactionsController *transactions);
    [[nodiscard]] ListMode mode() const { return m_mode; }
    [[nodiscard]] QString emptyText() const { return m_emptyText; }
    [[nodiscard]] bool emptyPicture() const { return m_emptyPicture; }

    // Whether the store holds entries of the party, which the list shows;
    // false when the page must load them.
    Q_INVOKABLE bool takeFromStore() const;
    // The newest and the oldest date of the shown entries; invalid when
    // none has a date.
    Q_INVOKABLE QDateTime newestDate() const;
    Q_INVOKABLE QDateTime oldestDate() const;
    Q_INVOKABLE bool isEmpty() const;

Q_SIGNALS:
    void partyIdChanged();
    void transactionsChanged();
    void modeChanged();
    // The party as the store now holds it.
    void storedPartyChanged(const AccountParty &party);

private:
    void followTransactions();
    void followStore();
    void setMode(ListMode mode, const QString &emptyText, bool emptyPicture);

    std::shared_ptr<SignedInUser> m_user;
    QString m_partyId;
    QPointer<TransactionsController> m_transactions;
    QMetaObject::Connection m_transactionsConnection;
    ListMode m_mode = ListMode::entries;
    QString m_emptyText;
    bool m_emptyPicture = false;
};
