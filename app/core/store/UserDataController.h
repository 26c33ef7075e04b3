#pragma once

#include "core/controller/Controller.h"
#include "core/store/PartyIndex.h"
#include "core/store/UserDataStates.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class PreferencesStore;

// The one place where the signed-in user's in-memory data changes after the
// service accepted a change. It keeps no copy of its own: each event carries
// the object to change (the user, a book, a party), the handler changes it in
// place and emits a state carrying it. Book and party sums, statuses, bank
// balances and stock follow the sign rules; a change costs about one list
// insertion or removal, never a recomputation of every sum.
class UserDataController : public Controller<UserDataController, UserDataEvent, UserDataState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Obtained from the registry")

public:
    explicit UserDataController(std::shared_ptr<PreferencesStore> preferences, QObject *parent = nullptr);
    ~UserDataController() override;

private:
    QCoro::Task<> onBookTransactionAdded(ApplyBookTransactionAdded event);
    QCoro::Task<> onBookTransactionEdited(ApplyBookTransactionEdited event);
    QCoro::Task<> onBookTransactionDeleted(ApplyBookTransactionDeleted event);
    QCoro::Task<> onAppendBookTransactions(AppendBookTransactions event);
    QCoro::Task<> onSelectAccountParty(SelectAccountParty event);
    QCoro::Task<> onReplaceAccountParties(ReplaceAccountParties event);
    QCoro::Task<> onAccountPartyEdited(ApplyAccountPartyEdited event);
    QCoro::Task<> onAccountPartyDeleted(ApplyAccountPartyDeleted event);
    QCoro::Task<> onBookAdded(ApplyBookAdded event);
    QCoro::Task<> onBookEdited(ApplyBookEdited event);
    QCoro::Task<> onBookDeleted(ApplyBookDeleted event);
    QCoro::Task<> onSwitchActiveBook(SwitchActiveBook event);

    std::shared_ptr<PreferencesStore> m_preferences;
    // Books hold up to tens of thousands of parties; every change finds one.
    PartyIndex m_parties;
};
