/*
 * Runs one bank-SMS page as a cycle of events and states: the page's calls send events, the
 * handlers bound in the constructor answer with states, and present writes those into the lists
 * and models. A granted permission sends a load, which reads three boxes, parses them, keeps the
 * chosen senders, marks recorded messages and ends up in m_base. With no senders stored the load
 * stops at the senders sheet, and submitting that sheet loads again. Search and sort both start
 * from m_base and fill m_search and m_sorted, among which followShownList chooses.
 */
#include "banking/sms/BankSmsController.h"

#include "banking/sms/BankSmsListQuery.h"
#include "banking/sms/BankSmsParser.h"
#include "banking/sms/LocalDatabase.h"
#include "core/format/WholeNumber.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The first copy of `sms` in `messages`; a const list is searched without
// detaching it.
template <typename Messages>
auto findSame(Messages &messages, const BankSms &sms)
{
    return std::ranges::find_if(messages, [&sms](const BankSms &s) { return BankSmsIdentity {}(s, sms); });
}

// Replaces the first copy of `sms` in `messages` by its recorded copy.
void markIn(QList<BankSms> &messages, const BankSms &sms)
{
    const auto found = findSame(messages, sms);
    // A list without the message is left alone. The list's own copy is the one marked, so its
    // other fields keep the values they have there.
    if (found != messages.end())
        *found = markSmsRegistered(*found);
}

// Keeps the order of `parsed` and compares senders as exact text. With no senders it would keep
// nothing, which is why a load asks for senders before it gets here.
QList<BankSms> keptOfSenders(const QList<BankSms> &parsed, const QStringList &senders)
{
    QList<BankSms> kept;
    std::ranges::copy_if(parsed, std::back_inserter(kept),
        [&senders](const BankSms &s) { return senders.contains(s.sender); });
    return kept;
}

QString noInbox()
{
    return u"no SMS inbox"_s;
}

// The parse of a load, as a call its handler awaits.
QCoro::Task<QList<BankSms>> parseInBackground(QList<InboxSms> read)
{
    // The list is taken by value, so the coroutine owns it while the parse runs.
    co_return co_await parseBankSmsInBackground(std::move(read));
}

} // namespace

// Marks each message a stored link names: for each link in stored order, the
// first message with its id. A link whose message is gone marks nothing.
std::expected<void, QString> BankSmsController::markRecorded(QList<BankSms> &messages) const
{
    // Without a database the recorded messages cannot be told apart, so this is an error that
    // fails the load rather than an unmarked list.
    if (!m_database)
        return std::unexpected(u"no local database"_s);
    const auto records = m_database->readAll();
    if (!records)
        return std::unexpected(records.error());
    for (const RegisterdSMS &record : *records) {
        // A link stored for a message without an inbox id has no id to look up here.
        if (!record.smsId)
            continue;
        if (const qsizetype at = indexOfSmsId(messages, *record.smsId); at >= 0)
            messages[at] = markSmsRegistered(messages.at(at));
    }
    return {};
}

// The database is looked up only when registered; otherwise null is passed on, which markRecorded
// and onRegisterBankSms both check for.
BankSmsController::BankSmsController(QObject *parent)
    : BankSmsController(locate<PreferencesStore>(),
        ServiceLocator::instance().isRegistered<LocalDatabase>() ? locate<LocalDatabase>() : nullptr,
        SignedInUser::registered(), parent)
{
}

BankSmsController::BankSmsController(std::shared_ptr<PreferencesStore> preferences,
    std::shared_ptr<LocalDatabase> database, std::shared_ptr<SignedInUser> signedInUser, QObject *parent)
    : ControllerBase(parent)
    , m_preferences(std::move(preferences))
    , m_database(std::move(database))
    , m_signedInUser(std::move(signedInUser))
    , m_shown(new BankSmsListModel(this))
    , m_senders(new BankSmsListModel(this))
{
    // Starting values for the sort sheet until a first sort replaces them: both kinds shown,
    // newest first.
    m_sort.showDeposits = true;
    m_sort.showWithdrawals = true;
    m_sort.label = bankSmsSortLabel(BankSmsListSortType::newest);
    on<BankSmsPageOpened>(&BankSmsController::onOpenBankSms);
    on<ReadSmsRequested>(&BankSmsController::onReadSmsRequested);
    on<BankSmsLoadRequested>(&BankSmsController::onLoadBankSms);
    on<SmsSendersSubmitted>(&BankSmsController::onSaveSmsSenders);
    on<BankSmsRegisterRequested>(&BankSmsController::onRegisterBankSms);
    on<BankSmsSearchChanged>(&BankSmsController::onSearchBankSms);
    on<BankSmsSortFilterChanged>(&BankSmsController::onSortFilterBankSms);
}

BankSmsController::~BankSmsController() = default;

void BankSmsController::tickSender(int row, bool ticked)
{
    // Works on a copy and hands the whole list back through show, the way this class fills its
    // models. The row comes from the page, so it is checked first.
    QList<BankSms> rows = m_senders->messages();
    if (row < 0 || row >= rows.size())
        return;
    rows[row].selected = ticked;
    m_senders->show(rows);
}

bool BankSmsController::submitSenders()
{
    QList<BankSms> ticked;
    std::ranges::copy_if(m_senders->messages(), std::back_inserter(ticked), &BankSms::selected);
    // The false return tells the caller that no event was sent, so neither the stored senders nor
    // the list changes.
    if (ticked.isEmpty()) {
        Q_EMIT infoMessage(BankSmsTexts::noSenderChosen);
        return false;
    }
    add(SmsSendersSubmitted { ticked });
    return true;
}

void BankSmsController::tapMessage(int row)
{
    // The row is looked up in the list on display, not in m_base: after a sort, row 0 is the first
    // message of the sorted list.
    const QList<BankSms> &shown = m_shown->messages();
    if (row < 0 || row >= shown.size())
        return;
    const BankSms &sms = shown.at(row);
    if (sms.registered)
        Q_EMIT infoMessage(BankSmsTexts::alreadyRecorded);
    else
        Q_EMIT partyChooserRequested(sms, sms.direction == BankSmsIOType::income);
}

void BankSmsController::registerSms(const BankSms &sms, const BookTransaction &entry)
{
    // The caller's copy may date from before the message was marked, so m_base is asked as well. A
    // message m_base does not hold is judged by its own flag alone.
    const auto known = findSame(std::as_const(m_base), sms);
    if (sms.registered || (known != m_base.cend() && known->registered))
        return;
    add(BankSmsRegisterRequested { sms, entry });
}

QVariant BankSmsController::prefilledAmount(const BankSms &sms)
{
    const auto amount = parseWholeNumber(sms.amount);
    // An amount that cannot be read gives an invalid QVariant, which QML sees as undefined, so it
    // stays distinct from an amount of 0.
    return amount ? QVariant(*amount) : QVariant();
}

BookTransActionType BankSmsController::entryDirection(const BankSms &sms)
{
    return sms.direction == BankSmsIOType::income ? BookTransActionType::income
                                                  : BookTransActionType::outcome;
}

AccountParty BankSmsController::partyOf(const QString &partyId) const
{
    // A missing service, user or active book ends in a default party, and null entries among the
    // parties are skipped. The result is a copy, so changing it leaves the book as it was.
    const auto user = m_signedInUser ? m_signedInUser->user() : nullptr;
    if (!user || !user->activeBook)
        return {};
    const auto &parties = user->activeBook->parties;
    const auto found
        = std::ranges::find_if(parties, [&partyId](const auto &p) { return p && p->id == partyId; });
    return found != parties.cend() ? **found : AccountParty {};
}

// Properties first, signals last: the page may send its next event from a
// signal handler.
Presented BankSmsController::present(const BankSmsState &state)
{
    return visitState(
        state,
        [this](const BankSmsInitial &) {
            showLayout(false);
            setSortApplied(false);
        },
        [this](const BankSmsLoading &) {
            showLayout(false);
            setSortApplied(false);
        },
        [this](const BankSmsLoadFailed &s) {
            // The reason goes to the debug log only; the page returns to its intro.
            qDebug() << "bank SMS load failed:" << s.reason;
            showLayout(false);
            setSortApplied(false);
        },
        [this](const SmsPrivacyNoteDue &) {
            showLayout(false);
            setSortApplied(false);
            Q_EMIT privacyNoteDue();
        },
        [this](const SmsPermissionDenied &) {
            showLayout(false);
            setSortApplied(false);
            Q_EMIT infoMessage(BankSmsTexts::permissionNeeded);
        },
        [this](const SmsPermissionBlocked &) {
            showLayout(false);
            setSortApplied(false);
            presentBlocked();
        },
        [this](const SmsReadingUnavailable &) {
            showLayout(false);
            setSortApplied(false);
            Q_EMIT infoMessage(BankSmsTexts::readingUnavailable);
        },
        [this](const SmsPermissionGranted &) {
            showLayout(true);
            setSortApplied(false);
            followShownList();
            // Comes after the layout is set, because the load's own first state, BankSmsLoading,
            // brings the intro back until the load has ended.
            load();
        },
        [this](const SmsSendersNeeded &s) {
            showLayout(false);
            setSortApplied(false);
            // The rows are filled before the signal, so a sheet opened by it finds them in place.
            // Ten messages from two senders make two rows.
            m_senders->show(oneMessagePerSender(s.messages));
            Q_EMIT sendersSheetRequested();
        },
        [this](const BankSmsLoaded &s) {
            m_base = s.messages;
            showLayout(true);
            // Must come before followShownList, which reads the flag: left set, it would let an
            // earlier sorted list hide the one just loaded.
            setSortApplied(false);
            followShownList();
        },
        [this](const BankSmsRegistered &s) { presentRegistered(s.sms); },
        [this](const BankSmsSearchResult &s) {
            // A search without hits stores an empty list here, and followShownList then falls
            // through to m_base.
            m_search = s.messages;
            showLayout(true);
            setSortApplied(false);
            followShownList();
        },
        [this](const BankSmsSorted &s) { presentSorted(s); });
}

void BankSmsController::showLayout(bool list)
{
    assign(m_listShown, list, &BankSmsController::listShownChanged);
}

void BankSmsController::setSortApplied(bool applied)
{
    // Many states clear the flag again, and this check keeps them from signalling when nothing
    // changed. m_sort is left alone, so the sort sheet can still preselect the last choice.
    if (m_sortApplied == applied)
        return;
    m_sortApplied = applied;
    Q_EMIT sortChanged();
}

// The sorted list while a sort is applied and found something, else the
// last search's result when it found something, else the loaded list.
void BankSmsController::followShownList()
{
    if (m_sortApplied && !m_sorted.isEmpty())
        m_shown->show(m_sorted);
    else if (!m_search.isEmpty())
        m_shown->show(m_search);
    else
        m_shown->show(m_base);
}

void BankSmsController::presentSorted(const BankSmsSorted &sorted)
{
    // A sort that kept nothing leaves the previous sorted list in place.
    if (!sorted.messages.isEmpty())
        m_sorted = sorted.messages;
    // Compared before m_sort and m_sortApplied are overwritten; afterwards the two sides would be
    // equal and no change would be seen.
    const bool changed = !m_sortApplied || m_sort.sort != sorted.sort || m_sort.label != sorted.label
        || m_sort.showDeposits != sorted.showDeposits || m_sort.showWithdrawals != sorted.showWithdrawals
        || m_sort.noFilter != sorted.noFilter;
    // The message list is left empty here because the sorted messages are kept in m_sorted.
    m_sort = BankSmsSorted { {}, sorted.showDeposits, sorted.showWithdrawals, sorted.label, sorted.sort,
        sorted.noFilter };
    m_sortApplied = true;
    showLayout(true);
    if (changed)
        Q_EMIT sortChanged();
    followShownList();
}

// The message is marked in every list the page keeps, so that whichever is
// shown now or later offers it as recorded; the shown list stays the one
// the user was looking at.
void BankSmsController::presentRegistered(const BankSms &sms)
{
    // The three lists hold separate values, so a mark set in one does not reach the others.
    markIn(m_base, sms);
    markIn(m_search, sms);
    markIn(m_sorted, sms);
    showLayout(true);
    followShownList();
}

void BankSmsController::presentBlocked()
{
    // Toast and settings are looked up separately, so a platform without the toast still opens the
    // settings.
    if (const auto toast = platformPlugin<NativeToast>()) {
        (*toast)->showToast({
            { u"msg"_s, BankSmsTexts::enablePermission },
            { u"length"_s, u"long"_s },
            { u"gravity"_s, u"center"_s },
            { u"bgcolor"_s, qint64(0xFF092A5A) },
            { u"iosBgcolor"_s, qint64(0xFF092A5A) },
            { u"textcolor"_s, qint64(0xFFFFFFFF) },
            { u"iosTextcolor"_s, qint64(0xFFFFFFFF) },
            { u"fontSize"_s, 16 },
        });
    }
    if (const auto permissions = platformPlugin<RuntimePermissions>())
        (*permissions)->openAppSettings();
}

QCoro::Task<> BankSmsController::onOpenBankSms(BankSmsPageOpened)
{
    // This does not end the handler: with the permission already granted, the note is followed by
    // the granted state, which starts a load.
    if (m_preferences->smsPrivacyNotePending())
        emitState(SmsPrivacyNoteDue {});
    // Without a permission service (a desktop host) the page stays on its intro.
    const auto permissions = platformPlugin<RuntimePermissions>();
    if (!permissions)
        co_return;
    const auto status = co_await awaitCall(
        *permissions, &RuntimePermissions::checkPermissionStatus, int(RuntimePermissions::smsPermission));
    // Checked from the outside in: whether the awaited call came back with an outcome, whether
    // that outcome is a value, then the value itself. Anything but granted emits nothing, since
    // opening the page only checks and does not ask.
    if (status && *status && **status == RuntimePermissions::granted)
        emitState(SmsPermissionGranted {});
}

QCoro::Task<> BankSmsController::onReadSmsRequested(ReadSmsRequested)
{
    // The user asked to read: a device that cannot says so, rather than
    // nothing at all.
    const auto permissions = platformPlugin<RuntimePermissions>();
    if (!permissions) {
        emitState(SmsReadingUnavailable {});
        co_return;
    }
    QList<int> asked;
    asked.append(RuntimePermissions::smsPermission);
    const auto answer
        = co_await awaitCall(*permissions, &RuntimePermissions::requestPermissions, std::move(asked));
    // An empty outer value ends the handler without a state, while a failed call, tested next, is
    // reported to the user.
    if (!answer)
        co_return;
    if (!*answer) {
        emitState(SmsReadingUnavailable {});
        co_return;
    }
    // An answer that leaves out the SMS permission counts as denied. A status outside the three
    // cases changes nothing on the page.
    switch ((*answer)->value(RuntimePermissions::smsPermission, RuntimePermissions::denied)) {
    case RuntimePermissions::denied:
        emitState(SmsPermissionDenied {});
        break;
    case RuntimePermissions::granted:
        emitState(SmsPermissionGranted {});
        break;
    case RuntimePermissions::permanentlyDenied:
        emitState(SmsPermissionBlocked {});
        break;
    default:
        break;
    }
}

QCoro::Task<> BankSmsController::onLoadBankSms(BankSmsLoadRequested)
{
    emitState(BankSmsLoading {});
    // Read before the first await, so the whole load works with one choice of senders even if
    // another is saved meanwhile.
    const QStringList senders = m_preferences->readSelectedNumbers();

    const auto inbox = platformPlugin<SmsInbox>();
    if (!inbox) {
        emitState(BankSmsLoadFailed { noInbox() });
        co_return;
    }
    QList<InboxSms> read;
    // Sent, received, then unsent: the order the page calls newest first.
    const std::array boxes { &SmsInbox::getSent, &SmsInbox::getInbox, &SmsInbox::getDraft };
    // The boxes are awaited one after another, which fixes the order: 2 sent, 3 received and 1
    // unsent message take places 0 to 1, 2 to 4 and 5. An error in one box fails the whole load,
    // and what was read before it is dropped.
    for (const auto box : boxes) {
        const auto messages = co_await awaitCall(*inbox, box);
        if (!messages)
            co_return;
        if (!*messages) {
            emitState(BankSmsLoadFailed { messages->error() });
            co_return;
        }
        for (const QVariantMap &map : **messages)
            read.append(InboxSms::fromMap(map));
    }

    auto parsed = co_await awaitCall(&parseInBackground, std::move(read));
    if (!parsed)
        co_return;
    // All parsed messages go to the senders sheet, still unmarked, as they serve there to list the
    // senders. The load that follows the sheet's submission does the filtering and marking.
    if (senders.isEmpty()) {
        emitState(SmsSendersNeeded { std::move(*parsed) });
        co_return;
    }

    QList<BankSms> kept = keptOfSenders(*parsed, senders);
    // Marked before the list is emitted, so a message already recorded never appears as open in
    // the loaded list.
    if (const auto marked = markRecorded(kept); !marked) {
        emitState(BankSmsLoadFailed { marked.error() });
        co_return;
    }
    emitState(BankSmsLoaded { std::move(kept) });
}

QCoro::Task<> BankSmsController::onSaveSmsSenders(SmsSendersSubmitted event)
{
    QStringList senders;
    for (const BankSms &sms : std::as_const(event.messages))
        senders.append(sms.sender);
    // Stored before load is called, because the load reads the senders back from the preferences;
    // the other way round it could find none and ask again.
    m_preferences->writeSelectedNumbers(senders);
    load();
    // Nothing is awaited here, and it is this statement that makes the function a coroutine able
    // to return a Task.
    co_return;
}

QCoro::Task<> BankSmsController::onRegisterBankSms(BankSmsRegisterRequested event)
{
    // Every failure is silent: the message simply stays unmarked. A message
    // already recorded is not linked to a second entry.
    if (!event.transaction || event.sms.registered || !m_database)
        co_return;
    // The id is passed only when the inbox gave one. A message without an id has smsId 0, which
    // would otherwise be stored as if it were the real id 0.
    const auto stored = m_database->insert(
        event.sms.hasSmsId ? std::optional(event.sms.smsId) : std::nullopt, event.transaction->id);
    if (!stored) {
        qDebug() << "bank SMS link not stored:" << stored.error();
        co_return;
    }
    // Emitted only once the link is stored, so the page does not show a mark the database lacks.
    // The copy sent is still unmarked; presentRegistered sets the flag in the lists.
    emitState(BankSmsRegistered { event.sms });
}

QCoro::Task<> BankSmsController::onSearchBankSms(BankSmsSearchChanged event)
{
    // The page's search call puts m_base into the event, so a new query looks through the whole
    // loaded list and not through the previous hits.
    emitState(BankSmsSearchResult { searchBankSms(event.messages, event.query) });
    co_return;
}

QCoro::Task<> BankSmsController::onSortFilterBankSms(BankSmsSortFilterChanged event)
{
    BankSmsSortResult result
        = sortFilterBankSms(event.messages, event.sort, event.showDeposits, event.showWithdrawals);
    // The switches and sort type go back with the result so that presentSorted can update the
    // chips even when the sort kept no message.
    emitState(BankSmsSorted { std::move(result.messages), event.showDeposits, event.showWithdrawals,
        std::move(result.label), event.sort, result.noFilter });
    co_return;
}
