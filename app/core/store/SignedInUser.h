#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"
#include "core/records/Book.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "core/records/UserProfile.h"
#include "core/records/Warehouse.h"
#include "core/records/WarehouseIO.h"
#include "core/store/StoreListModel.h"
#include "core/store/UserHandle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;
class UserDataController;

// The signed-in user as the screens see it: a read-only face over the one
// UserProfile that the store changes (the same object, never a copy), and
// invokables that send the store its events. Only the store changes the
// user. After every state of the store this face reads the few values below
// again, and its lists (books, the active book's parties and entries, bank
// accounts, commodities) follow the rows the state says it touched; a new
// user (sign-in, reload, sign-out) starts the lists over.
//
// One for the process: the registry holds it across sign-ins and QML gets
// the registry's instance.
class SignedInUser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY userReplaced)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool hasActiveBook READ hasActiveBook NOTIFY activeBookChanged)
    Q_PROPERTY(QString activeBookId READ activeBookId NOTIFY activeBookChanged)
    Q_PROPERTY(QString activeBookName READ activeBookName NOTIFY activeBookChanged)
    Q_PROPERTY(QString activeBookCurrency READ activeBookCurrency NOTIFY activeBookChanged)
    Q_PROPERTY(
        Enums::BookCurrency activeBookCurrencyKind READ activeBookCurrencyKind NOTIFY activeBookChanged)
    Q_PROPERTY(qint64 activeBookDebtSum READ activeBookDebtSum NOTIFY activeBookChanged)
    Q_PROPERTY(qint64 activeBookClaimSum READ activeBookClaimSum NOTIFY activeBookChanged)
    Q_PROPERTY(qint64 activeBookBalance READ activeBookBalance NOTIFY activeBookChanged)
    Q_PROPERTY(Enums::BookStatus activeBookStatus READ activeBookStatus NOTIFY activeBookChanged)
    Q_PROPERTY(qint64 bankBalanceTotal READ bankBalanceTotal NOTIFY bankTotalsChanged)
    Q_PROPERTY(qint64 bankBalanceTotalToman READ bankBalanceTotalToman NOTIFY bankTotalsChanged)
    Q_PROPERTY(qint64 smsCredit READ smsCredit NOTIFY smsCreditChanged)
    Q_PROPERTY(double stockValue READ stockValue NOTIFY stockValueChanged)
    Q_PROPERTY(StoreListModel *books READ books CONSTANT)
    Q_PROPERTY(StoreListModel *parties READ parties CONSTANT)
    Q_PROPERTY(StoreListModel *entries READ entries CONSTANT)
    Q_PROPERTY(StoreListModel *bankAccounts READ bankAccounts CONSTANT)
    Q_PROPERTY(StoreListModel *commodities READ commodities CONSTANT)

public:
    // Not default-constructible, so that QML takes the registry's instance
    // from create() rather than making one of its own.
    explicit SignedInUser(QObject *parent);
    ~SignedInUser() override;

    // The registry's instance, registered here when it has none yet.
    static std::shared_ptr<SignedInUser> registered();
    static SignedInUser *create(QQmlEngine *engine, QJSEngine *);

    // The store whose states this follows; the registry makes a new one at
    // every sign-in.
    void followStore(std::shared_ptr<UserDataController> store);

    // The user as the store last left it; none when signed out.
    [[nodiscard]] std::shared_ptr<const UserProfile> user() const { return m_user; }
    // A new user (sign-in, reload) or none (sign-out): the lists start over.
    void setUser(UserHandle user);
    // The user a sign-in or the start's user fetch accepted: its books,
    // accounts and warehouse are the objects the sign-in read, shared, not
    // copied.
    void signIn(const UserProfile &user);

    // What a controller sends the store after the service accepted a
    // change, in its present(); the store applies it to this user. Records
    // come as values: a book or party the user already holds is found again
    // by id, so the store keeps changing the objects it shares.
    // An entry created with (true) or without a notification SMS.
    void applyTransactionAdded(const BookTransaction &transaction, bool notificationSmsSent = false);
    void applyTransactionEdited(const BookTransaction &oldTransaction, const BookTransaction &transaction);
    void applyTransactionDeleted(const BookTransaction &transaction);
    void selectParty(const AccountParty &party);
    void applyPartyEdited(const AccountParty &party);
    void applyPartyDeleted(const AccountParty &party);
    void applyBookAdded(const Book &book);
    void applyBookEdited(const Book &book);
    void applyBookDeleted(const Book &book);
    // The book switcher's choice, sent by its controller.
    void switchActiveBook(const Book &book);
    void applyBankAccountAdded(const BankAccount &account);
    void applyBankAccountEdited(const BankAccount &account);
    void applyBankAccountDeleted(const BankAccount &account);
    // `account` is found again among the user's accounts by its id.
    void applyBankTransactionAdded(const BankTransaction &transaction, const BankAccount &account);
    void applyBankTransactionDeleted(const BankTransaction &transaction);
    void applyCommodityAdded(const Commodity &commodity);
    void applyCommodityEdited(const Commodity &commodity);
    void applyCommodityDeleted(const Commodity &commodity);
    void applyWarehouseIOAdded(const WarehouseIO &movement);
    void applyWarehouseIODeleted(const WarehouseIO &movement);
    // The movements a commodity's page fetched, kept on the commodity.
    void applyWarehouseIOListLoaded(const QString &commodityId, const QList<WarehouseIO> &movements);
    void applyProfileUpdated(const UserProfile &record);
    // Fetches everything again; `userDataReloaded` follows a success.
    void reloadUserData();
    // Ends the session, once the profile's controller logged out;
    // `signedOut` follows.
    void signOut();
    void checkFirstRun();
    void markDashboardTutorialSeen();
    // Page requests change no data: screens send them themselves.
    Q_INVOKABLE void requestMenuTutorial();
    Q_INVOKABLE void requestMainPage();
    Q_INVOKABLE void requestNewBookPage();
    // Entries a page loaded from the service, merged into the active book.
    void appendTransactions(QList<std::shared_ptr<BookTransaction>> transactions);
    // The parties page's loaded list, as the active book's parties.
    void replaceParties(QList<std::shared_ptr<AccountParty>> parties);

    // How many notification SMS may still be sent in this session: the
    // user record's, as the sign-in or the reload read it and the store
    // lowered it for each SMS sent; 0 when signed out. Never stored.
    [[nodiscard]] qint64 smsCredit() const { return m_shown.smsCredit; }

    [[nodiscard]] bool signedIn() const { return m_user != nullptr; }
    [[nodiscard]] QString name() const { return m_shown.name; }
    [[nodiscard]] bool hasActiveBook() const { return m_shown.book.present; }
    [[nodiscard]] QString activeBookId() const { return m_shown.book.id; }
    [[nodiscard]] QString activeBookName() const { return m_shown.book.name; }
    [[nodiscard]] QString activeBookCurrency() const { return m_shown.book.currency; }
    [[nodiscard]] BookCurrency activeBookCurrencyKind() const { return m_shown.book.currencyKind; }
    [[nodiscard]] qint64 activeBookDebtSum() const { return m_shown.book.debtSum; }
    [[nodiscard]] qint64 activeBookClaimSum() const { return m_shown.book.claimSum; }
    [[nodiscard]] qint64 activeBookBalance() const { return m_shown.book.balance; }
    [[nodiscard]] BookStatus activeBookStatus() const { return m_shown.book.status; }
    [[nodiscard]] qint64 bankBalanceTotal() const { return m_shown.bankTotal; }
    [[nodiscard]] qint64 bankBalanceTotalToman() const { return m_shown.bankTotalToman; }
    [[nodiscard]] double stockValue() const { return m_shown.stockValue; }

    [[nodiscard]] StoreListModel *books() const { return m_books; }
    [[nodiscard]] StoreListModel *parties() const { return m_parties; }
    [[nodiscard]] StoreListModel *entries() const { return m_entries; }
    [[nodiscard]] StoreListModel *bankAccounts() const { return m_bankAccounts; }
    [[nodiscard]] StoreListModel *commodities() const { return m_commodities; }

Q_SIGNALS:
    void userReplaced();
    // After every state of the store, once this user's lists are in step;
    // lists of one selection (a party's entries, …) follow it.
    void storeApplied();
    void nameChanged();
    void activeBookChanged();
    void bankTotalsChanged();
    void smsCreditChanged();
    void stockValueChanged();

    // The store's one-off outcomes that move the home screen, each after
    // the lists are in step and before `storeApplied`.
    void bookAddedApplied(const QString &bookName);
    // The active book was switched, edited or deleted.
    void activeBookApplied();
    // A reload succeeded; the user was replaced by the fetched one.
    void userDataReloaded();
    // A reload failed, for the reason given; the user stays as it was.
    void userDataReloadFailed(const QString &message);
    void signedOut();
    void firstRunWithoutBook();
    void menuTutorialRequested();
    void mainPageRequested();
    void newBookPageRequested();

private:
    struct ActiveBook {
        bool present = false;
        QString id;
        QString name;
        QString currency;
        BookCurrency currencyKind = BookCurrency::rial;
        qint64 debtSum = 0;
        qint64 claimSum = 0;
        qint64 balance = 0;
        BookStatus status = BookStatus::clear;
        friend bool operator==(const ActiveBook &, const ActiveBook &) = default;
    };
    struct Shown {
        QString name;
        ActiveBook book;
        qint64 bankTotal = 0;
        qint64 bankTotalToman = 0;
        qint64 smsCredit = 0;
        double stockValue = 0;
    };

    // The store's events and states stay out of this header, which most
    // screens include: these two are defined and used in the source alone.
    // Sends an event to the store; nothing without a user or a store.
    template <typename Event>
    void send(Event event);
    [[nodiscard]] std::shared_ptr<Book> heldBook(const Book &book) const;
    [[nodiscard]] std::shared_ptr<BankAccount> heldAccount(const QString &id) const;
    [[nodiscard]] std::shared_ptr<Warehouse> warehouse() const;
    // The home's typed signal for a state, if it has one.
    template <typename State>
    void announce(const State &state);

    void onStoreState();
    // The lists follow the rows a state of the store touched.
    void follow(const TouchedRows &rows);
    // Reads the values shown again, notifying those that changed.
    void reread();
    // Every list reads the user whole.
    void resetLists();

    UserHandle m_user;
    std::shared_ptr<UserDataController> m_store;
    QMetaObject::Connection m_storeConnection;
    Shown m_shown;
    RecordListModel<Book> *m_books;
    RecordListModel<AccountParty> *m_parties;
    RecordListModel<BookTransaction> *m_entries;
    RecordListModel<BankAccount> *m_bankAccounts;
    RecordListModel<Commodity> *m_commodities;
};
