#pragma once

#include "banking/sms/BankSms.h"
#include "banking/sms/BankSmsEvents.h"
#include "banking/sms/BankSmsListModel.h"
#include "banking/sms/BankSmsStates.h"
#include "core/controller/Controller.h"
#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class LocalDatabase;
class PreferencesStore;
class SignedInUser;

namespace BankSmsTexts {
inline const QString permissionNeeded = QStringLiteral("برای ثبت پیامک ها دسترسی به sms ضروری است");
inline const QString enablePermission = QStringLiteral("دسترسی به sms را فعال کنید");
inline const QString readingUnavailable
    = QStringLiteral("خواندن پیامک در این دستگاه امکان‌پذیر نیست");
inline const QString alreadyRecorded = QStringLiteral("قبلا ثبت شده");
inline const QString noSenderChosen = QStringLiteral("شماره ای انتخاب نشده");
} // namespace BankSmsTexts

// The controller of one bank-SMS page. Its handlers keep no list: each list
// comes in an event and leaves in a state. Its face is the page's own state:
// the loaded list, the last search and sort results, and the list shown
// (`messages`), the senders sheet's rows (`senders`), and the last sort and
// switches, which preselect the sort sheet and make the chips.
class BankSmsController : public ControllerBase,
                          public Controller<BankSmsController, BankSmsEvent, BankSmsState> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BankSmsListModel *messages READ messages CONSTANT)
    Q_PROPERTY(BankSmsListModel *senders READ senders CONSTANT)
    // The search row and the list, instead of the intro.
    Q_PROPERTY(bool listShown READ listShown NOTIFY listShownChanged)
    // The chips row follows a sorted list; the rest are the last sort's.
    Q_PROPERTY(bool sortApplied READ sortApplied NOTIFY sortChanged)
    Q_PROPERTY(bool noFilter READ noFilter NOTIFY sortChanged)
    Q_PROPERTY(Enums::BankSmsListSortType sortType READ sortType NOTIFY sortChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortChanged)
    Q_PROPERTY(bool showDeposits READ showDeposits NOTIFY sortChanged)
    Q_PROPERTY(bool showWithdrawals READ showWithdrawals NOTIFY sortChanged)

public:
    explicit BankSmsController(QObject *parent = nullptr);
    BankSmsController(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<LocalDatabase> database,
        std::shared_ptr<SignedInUser> signedInUser, QObject *parent = nullptr);
    ~BankSmsController() override;

    [[nodiscard]] BankSmsListModel *messages() const { return m_shown; }
    [[nodiscard]] BankSmsListModel *senders() const { return m_senders; }
    [[nodiscard]] bool listShown() const { return m_listShown; }
    [[nodiscard]] bool sortApplied() const { return m_sortApplied; }
    [[nodiscard]] bool noFilter() const { return m_sort.noFilter; }
    [[nodiscard]] BankSmsListSortType sortType() const { return m_sort.sort; }
    [[nodiscard]] QString sortLabel() const { return m_sort.label; }
    [[nodiscard]] bool showDeposits() const { return m_sort.showDeposits; }
    [[nodiscard]] bool showWithdrawals() const { return m_sort.showWithdrawals; }
    // The page's lists: the loaded one, the last search's and the last sort's.
    [[nodiscard]] const QList<BankSms> &baseList() const { return m_base; }
    [[nodiscard]] const QList<BankSms> &searchList() const { return m_search; }
    [[nodiscard]] const QList<BankSms> &sortedList() const { return m_sorted; }

    Q_INVOKABLE void open() { add(BankSmsPageOpened {}); }
    Q_INVOKABLE void readSms() { add(ReadSmsRequested {}); }
    Q_INVOKABLE void load() { add(BankSmsLoadRequested {}); }
    Q_INVOKABLE void search(const QString &query) { add(BankSmsSearchChanged { m_base, query }); }
    Q_INVOKABLE void sortFilter(Enums::BankSmsListSortType sort, bool showDeposits, bool showWithdrawals)
    {
        add(BankSmsSortFilterChanged { sort, showDeposits, showWithdrawals, m_base });
    }
    // Ticks or clears a row of the senders sheet.
    Q_INVOKABLE void tickSender(int row, bool ticked);
    // Sends the ticked senders; false, and nothing sent, when none is ticked.
    Q_INVOKABLE bool submitSenders();
    // A card of the shown list was tapped: a recorded message is said to be
    // one, any other asks for the party chooser.
    Q_INVOKABLE void tapMessage(int row);
    // The new-amount form's starting values for a message.
    Q_INVOKABLE static QVariant prefilledAmount(const BankSms &sms);
    Q_INVOKABLE static Enums::BookTransActionType entryDirection(const BankSms &sms);
    // A party of the active book, by id (a default party when none has it).
    Q_INVOKABLE AccountParty partyOf(const QString &partyId) const;
    // An entry was recorded from `sms`: the link is stored, unless the page
    // already knows the message as recorded.
    Q_INVOKABLE void registerSms(const BankSms &sms, const BookTransaction &entry);

Q_SIGNALS:
    void listShownChanged();
    void sortChanged();
    void privacyNoteDue();
    void sendersSheetRequested();
    // An info message for the page's top bar.
    void infoMessage(const QString &message);
    void partyChooserRequested(const BankSms &sms, bool deposit);

private:
    Presented present(const BankSmsState &state) override;
    // The states that show the list layout; any other shows the intro.
    void showLayout(bool list);
    void setSortApplied(bool applied);
    void followShownList();
    void presentSorted(const BankSmsSorted &sorted);
    void presentRegistered(const BankSms &sms);
    void presentBlocked();
    std::expected<void, QString> markRecorded(QList<BankSms> &messages) const;

    QCoro::Task<> onOpenBankSms(BankSmsPageOpened event);
    QCoro::Task<> onReadSmsRequested(ReadSmsRequested event);
    QCoro::Task<> onLoadBankSms(BankSmsLoadRequested event);
    QCoro::Task<> onSaveSmsSenders(SmsSendersSubmitted event);
    QCoro::Task<> onRegisterBankSms(BankSmsRegisterRequested event);
    QCoro::Task<> onSearchBankSms(BankSmsSearchChanged event);
    QCoro::Task<> onSortFilterBankSms(BankSmsSortFilterChanged event);

    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<LocalDatabase> m_database;
    std::shared_ptr<SignedInUser> m_signedInUser;

    BankSmsListModel *m_shown;
    BankSmsListModel *m_senders;
    QList<BankSms> m_base;
    QList<BankSms> m_search;
    QList<BankSms> m_sorted;
    bool m_listShown = false;
    bool m_sortApplied = false;
    BankSmsSorted m_sort;
};
