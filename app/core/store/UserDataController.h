#pragma once

#include "core/controller/Controller.h"
#include "core/store/PartyIndex.h"
#include "core/store/UserDataEvents.h"
#include "core/store/UserDataStates.h"

#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class PreferencesStore;
class UserRepository;

// What the reload fetches with: the user repository, and the active book's
// party and entry fetches of the ledger's repositories, bound by the
// composition root (the core knows no feature). An unset fetch counts as a
// failed one.
struct UserDataSources {
    using PartiesFetch = std::function<QCoro::Task<Result<QList<std::shared_ptr<AccountParty>>>>()>;
    using EntriesFetch = std::function<QCoro::Task<Result<QList<std::shared_ptr<BookTransaction>>>>()>;

    std::shared_ptr<UserRepository> users;
    PartiesFetch fetchBookParties;
    EntriesFetch fetchBookTransactions;
};

// The one place where the signed-in user's in-memory data changes after the
// service accepted a change. It keeps no copy of its own: each event carries
// the object to change (the user, a book, a party), the handler changes it in
// place and emits a state carrying it. Book and party sums, statuses, bank
// balances and stock follow the sign rules; a change costs about one list
// insertion or removal, never a recomputation of every sum. Each change is
// applied whole here, also the steps a holder of the user might finish (a
// new or switched active book, a loaded party list, the bank total of a
// bank transaction, the SMS credit), and its state names the rows of the
// user's lists it touched, so that lists follow by those rows alone.
class UserDataController : public ControllerBase,
                           public Controller<UserDataController, UserDataEvent, UserDataState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Obtained from the registry")

public:
    // Takes the preferences from the registry; reloads fail.
    UserDataController();
    // Without sources: every event but the reload.
    explicit UserDataController(std::shared_ptr<PreferencesStore> preferences, QObject *parent = nullptr);
    UserDataController(
        std::shared_ptr<PreferencesStore> preferences, UserDataSources sources, QObject *parent = nullptr);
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
    QCoro::Task<> onBankAccountAdded(ApplyBankAccountAdded event);
    QCoro::Task<> onBankAccountEdited(ApplyBankAccountEdited event);
    QCoro::Task<> onBankAccountDeleted(ApplyBankAccountDeleted event);
    QCoro::Task<> onBankTransactionAdded(ApplyBankTransactionAdded event);
    QCoro::Task<> onBankTransactionDeleted(ApplyBankTransactionDeleted event);
    QCoro::Task<> onCommodityAdded(ApplyCommodityAdded event);
    QCoro::Task<> onCommodityEdited(ApplyCommodityEdited event);
    QCoro::Task<> onCommodityDeleted(ApplyCommodityDeleted event);
    QCoro::Task<> onWarehouseIOAdded(ApplyWarehouseIOAdded event);
    QCoro::Task<> onWarehouseIODeleted(ApplyWarehouseIODeleted event);
    QCoro::Task<> onWarehouseIOListLoaded(ApplyWarehouseIOListLoaded event);
    QCoro::Task<> onReloadUserData(ReloadUserData event);
    QCoro::Task<> onSignOut(SignOut event);
    QCoro::Task<> onProfileUpdated(ApplyProfileUpdated event);
    QCoro::Task<> onCheckFirstRun(CheckFirstRun event);
    QCoro::Task<> onMarkDashboardTutorialSeen(MarkDashboardTutorialSeen event);
    QCoro::Task<> onRequestMenuTutorial(RequestMenuTutorial event);
    QCoro::Task<> onRequestMainPage(RequestMainPage event);
    QCoro::Task<> onRequestNewBookPage(RequestNewBookPage event);

    // `book` (one of the user's, or none) becomes the active book.
    static void makeActive(UserProfile &user, std::shared_ptr<Book> book, TouchedRows &rows);

    std::shared_ptr<PreferencesStore> m_preferences;
    UserDataSources m_sources;
    // Books hold up to tens of thousands of parties; every change finds one.
    PartyIndex m_parties;
};
