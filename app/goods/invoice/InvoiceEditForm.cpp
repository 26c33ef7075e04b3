/*
 * Fills the invoice form from a stored entry and turns the edited state back into a change for the
 * recorder. Setting the transaction replays its lines through acceptLine() and keeps their ids;
 * editedEntry() later compares the current ids with those to decide which amount to send. The
 * balance shown and the one printed both start from the party's balance with this entry taken out,
 * and only the printed one has the cost applied again.
 */
#include "goods/invoice/InvoiceEditForm.h"

#include "core/entries/EntryBalance.h"
#include "core/format/PersianFormat.h"
#include "core/records/UserProfile.h"
#include "core/records/Warehouse.h"
#include "core/store/SignedInUser.h"
#include "core/ui/Clock.h"
#include "goods/invoice/InvoiceLineListModel.h"
#include "goods/invoice/InvoiceLineRules.h"

#include <algorithm>

namespace {

QList<std::shared_ptr<Commodity>> signedInWarehouse()
{
    const auto user = SignedInUser::registered()->user();
    if (!user || !user->warehouse)
        return {};
    return user->warehouse->commodities;
}

// Copies the records out of their shared pointers, skipping null ones, so the picker works on
// values of its own.
QList<Commodity> valuesOf(const QList<std::shared_ptr<Commodity>> &warehouse)
{
    QList<Commodity> commodities;
    for (const auto &commodity : warehouse) {
        if (commodity)
            commodities.append(*commodity);
    }
    return commodities;
}

// The ids in list order; comparing two such lists also notices a changed order.
QList<quint64> lineIds(const QList<InvoiceLine> &lines)
{
    QList<quint64> ids;
    ids.reserve(lines.size());
    for (const InvoiceLine &line : lines)
        ids.append(line.lineId);
    return ids;
}

} // namespace

InvoiceEditForm::InvoiceEditForm(QObject *parent)
    : InvoiceEditForm(
        signedInWarehouse(), SignedInUser::registered()->activeBookCurrencyKind(), currentClock(), parent)
{
}

// The base is built before the members, so valuesOf() reads the warehouse and the base gets its
// copy of the clock before either parameter is moved from.
InvoiceEditForm::InvoiceEditForm(QList<std::shared_ptr<Commodity>> warehouse, BookCurrency currency,
    std::shared_ptr<Clock> clock, QObject *parent)
    : InvoiceForm(valuesOf(warehouse), currency, clock, parent)
    , m_clock(std::move(clock))
    , m_warehouse(std::move(warehouse))
{
}

QDateTime InvoiceEditForm::timeSheetStart() const
{
    return m_clock->now();
}

void InvoiceEditForm::setTransaction(const BookTransaction &transaction)
{
    m_transaction = transaction;
    m_direction = transaction.ioType;
    // Each stored line joins as an accepted one does: its total counts and
    // its commodity leaves the picker.
    for (const WarehouseIO &stored : std::as_const(transaction.commodities))
        acceptLine(warehouseIOToEditedInvoiceLine(stored, m_warehouse));
    // Taken from the model once the lines have joined, so it holds the very ids that editedEntry()
    // will compare.
    m_startLineIds = lineIds(lines()->lines());
    m_description = transaction.description.value_or(QString());
    // An entry without a readable date shows none and sends none, so that
    // the service keeps the date it holds; a picked date or time sets one.
    if (const QDateTime date = transaction.date.value_or(QDateTime()); date != m_date) {
        m_date = date;
        Q_EMIT dateChanged();
    }
    Q_EMIT transactionChanged();
    Q_EMIT partyChanged();
    Q_EMIT descriptionChanged();
}

QString InvoiceEditForm::title() const
{
    return QStringLiteral("ویرایش ") + InvoiceForm::title();
}

qint64 InvoiceEditForm::balanceBefore() const
{
    return balanceBeforeEntry(m_party, m_transaction);
}

QString InvoiceEditForm::balanceText() const
{
    // The minus sign is removed from the text; the signed balance still goes to balanceColor(),
    // which picks the colour from it.
    return formatBookAmount(currency(), balanceBefore()).remove(QLatin1Char('-')) + QLatin1Char(' ')
        + currencyWord();
}

QColor InvoiceEditForm::balanceColor() const
{
    return balanceBeforeColor(balanceBefore());
}

EditedEntry InvoiceEditForm::editedEntry() const
{
    EditedEntry entry;
    entry.transactionId = m_transaction.id;
    // An entry that opened without lines does not count as unchanged, so its amount comes from the
    // form's total.
    const bool unchanged = lineIds(lines()->lines()) == m_startLineIds && !m_startLineIds.isEmpty();
    // With a stored cost of 12345 Rial and untouched lines, "12345" goes out marked as Rial. The
    // same sum held as 1234 Toman could not give the last digit back. After a change to the lines,
    // the total goes out in the book's currency with the mark off.
    entry.amountText = unchanged ? QString::number(m_transaction.cost) : amountText();
    entry.amountInRial = unchanged;
    // The entry's own party: the page's copy may be a placeholder.
    entry.partyId = m_transaction.accountParty;
    entry.direction = m_transaction.ioType;
    entry.invoiceLines = lines()->lines();
    entry.description = m_description;
    if (m_date.isValid())
        entry.date = m_date;
    // Without a picked photo the field stays unset.
    if (!m_photo.isEmpty())
        entry.imageFile = m_photo;
    return entry;
}

void InvoiceEditForm::record(EntryRecorder &recorder, EntryOutcome outcome) const
{
    recorder.editEntry(editedEntry(), std::move(outcome));
}

// The balance before this invoice with the changed invoice in it again.
AccountParty InvoiceEditForm::documentParty() const
{
    AccountParty party = m_party;
    // Once the change is stored, its new cost counts; until then, the cost the entry was opened
    // with.
    const qint64 cost = storedEntry() ? storedEntry()->cost : m_transaction.cost;
    // Since balanceBefore() leaves this invoice out, applying the cost here counts it once. With
    // 500 before and a sale of 800, after is 500 - 800 = -300, which prints as a balance of 300
    // with the status debtor.
    const qint64 after = m_transaction.ioType == BookTransActionType::income ? balanceBefore() + cost
                                                                             : balanceBefore() - cost;
    // The balance is kept as a magnitude and the status carries the side; exactly 0 gives clear.
    party.balance = after < 0 ? -after : after;
    party.status = after > 0 ? AccountPartyStatus::creditor
        : after < 0          ? AccountPartyStatus::debtor
                             : AccountPartyStatus::clear;
    return party;
}
