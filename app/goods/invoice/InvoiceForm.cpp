/*
 * Holds an invoice from its first line to its shared document. Accepting or removing a line
 * updates three things together: the line list, a running total in the book's currency and the
 * commodities left in the picker. The base form takes its data from entry() and reports success
 * through entryStored(); the entry kept there blocks a second store, settles the sale or purchase
 * wording and opens sharing. Sharing is a coroutine that builds the PDF, then waits for the save
 * dialog, with two flags telling the page which stage it is in.
 */
#include "goods/invoice/InvoiceForm.h"

#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "core/records/Money.h"
#include "core/records/UserProfile.h"
#include "core/records/Warehouse.h"
#include "core/store/SignedInUser.h"
#include "core/theme/Theme.h"
#include "core/ui/Clock.h"
#include "goods/documents/DocumentSaving.h"
#include "goods/documents/InvoicePdfBuilder.h"
#include "goods/invoice/CommodityPickerModel.h"
#include "goods/invoice/InvoiceLineListModel.h"

namespace {

// Gives an empty list when there is no user or no warehouse, and skips null records. The values
// are copies, so the picker's changes do not reach the warehouse.
QList<Commodity> warehouseCommodities(const std::shared_ptr<const UserProfile> &user)
{
    QList<Commodity> commodities;
    if (!user || !user->warehouse)
        return commodities;
    for (const auto &commodity : std::as_const(user->warehouse->commodities)) {
        if (commodity)
            commodities.append(*commodity);
    }
    return commodities;
}

// The hold on the signed-in user's book for QML's constructor.
std::shared_ptr<SignedInUser> signedInUser()
{
    return SignedInUser::registered();
}

} // namespace

InvoiceForm::InvoiceForm(QObject *parent)
    : InvoiceForm(warehouseCommodities(signedInUser()->user()), signedInUser()->activeBookCurrencyKind(),
        currentClock(), parent)
{
}

InvoiceForm::InvoiceForm(
    QList<Commodity> commodities, BookCurrency currency, std::shared_ptr<Clock> clock, QObject *parent)
    : EntryForm(clock->now(), parent)
    , m_currency(currency)
    , m_lines(new InvoiceLineListModel(currency, this))
    , m_picker(new CommodityPickerModel(this))
{
    m_picker->setCommodities(std::move(commodities));
}

QString InvoiceForm::currencyWord() const
{
    return toWire(m_currency);
}

QString InvoiceForm::title() const
{
    return (m_direction == BookTransActionType::outcome ? QStringLiteral("فروش به  (")
                                                        : QStringLiteral("خرید از  ("))
        + isolatedUserText(m_party.name) + QLatin1Char(')');
}

QString InvoiceForm::balanceText() const
{
    // The party's balance is held in Rial, so any other book currency needs the conversion.
    const qint64 balance = m_currency == BookCurrency::rial ? m_party.balance : tomanOf(m_party.balance);
    return formatAmount(balance) + QLatin1Char(' ') + currencyWord();
}

QColor InvoiceForm::balanceColor() const
{
    return Theme::statusColor(m_party.status);
}

QString InvoiceForm::totalText() const
{
    return formatAmount(m_total);
}

QString InvoiceForm::dateText() const
{
    return m_date.isValid() ? formatJalaliLongDate(m_date) : QString();
}

// Minute, " : ", hour without leading zeros; the right-to-left mark puts the
// hour on the left whatever the element's own direction.
QString InvoiceForm::timeText() const
{
    if (!m_date.isValid())
        return {};
    return formatFormTime(m_date);
}

bool InvoiceForm::isSale() const
{
    return (m_entry ? m_entry->ioType : m_direction) == BookTransActionType::outcome;
}

QString InvoiceForm::savedText() const
{
    return (isSale() ? QStringLiteral("فروش کالا") : QStringLiteral("خرید کالا"))
        + QStringLiteral(" با موفقیت ثبت شد");
}

QString InvoiceForm::shareTitle() const
{
    return QStringLiteral("فاکتور ") + (isSale() ? QStringLiteral("فروش") : QStringLiteral("خرید"));
}

QColor InvoiceForm::shareColor() const
{
    return isSale() ? QColor(0xD7, 0x00, 0x40) : QColor(0x00, 0x7F, 0x5F);
}

QString InvoiceForm::shareNote() const
{
    return isSale() ? QStringLiteral("از خرید شما سپاسگزاریم") : QString();
}

void InvoiceForm::acceptLine(const InvoiceLine &line)
{
    m_lines->append(line);
    // The total is kept by adding and subtracting, not summed afresh: lines of 300 and 200 make
    // 500, and removing the second leaves 300. This relies on lineTotalIn() giving the same figure
    // for a line when it joins and when it leaves.
    m_total += lineTotalIn(line, m_currency);
    m_picker->take(line.commodity.id);
    Q_EMIT totalChanged();
}

void InvoiceForm::removeLine(const InvoiceLine &line)
{
    // A line the list does not hold changes nothing; otherwise a repeated removal would subtract
    // its total twice and offer its commodity twice.
    if (!m_lines->remove(line))
        return;
    m_total -= lineTotalIn(line, m_currency);
    // A placeholder commodity is not offered again once its line goes.
    if (!line.commodity.placeholder)
        m_picker->putFirst(line.commodity);
    Q_EMIT totalChanged();
}

QString InvoiceForm::startingPriceText(const Commodity &commodity) const
{
    qint64 price = 0;
    // Income is the purchase side here and takes the buy price; a missing buy price in a book not
    // kept in Rial starts the field at 0.
    if (m_direction == BookTransActionType::income)
        price = m_currency == BookCurrency::rial ? commodity.buyPriceRial : commodity.buyPrice.value_or(0);
    else
        price = m_currency == BookCurrency::rial ? commodity.sellPriceRial : commodity.sellPrice;
    return formatAmount(price);
}

NewEntry InvoiceForm::entry() const
{
    NewEntry entry;
    entry.amountText = amountText();
    entry.partyId = m_party.id;
    entry.direction = m_direction;
    entry.invoiceLines = m_lines->lines();
    entry.description = m_description;
    entry.date = m_date;
    if (!m_photo.isEmpty())
        entry.imageFile = m_photo;
    entry.sendNotificationSms = m_sendSms;
    return entry;
}

void InvoiceForm::entryStored(const BookTransaction &entry)
{
    // From here isStored() is true, which makes takesEntries() refuse another store and lets
    // share() through.
    m_entry = entry;
    Q_EMIT storedChanged();
}

void InvoiceForm::share(bool includeCard, bool includeBalance, const QString &note)
{
    // The stored check also protects runShare(), which reads m_entry without testing it.
    if (!isStored() || m_sharing)
        return;
    // The task starts running at once and is not awaited. It sets the sharing flag before its
    // first wait, so a second call is already refused when this one returns.
    runShare(includeCard, includeBalance, note);
}

void InvoiceForm::setSharing(bool building, bool sharing)
{
    if (m_building == building && m_sharing == sharing)
        return;
    m_building = building;
    m_sharing = sharing;
    Q_EMIT sharingChanged();
}

// The flags go from building and sharing, to sharing alone while the dialog is open, to neither; a
// failed build skips the middle stage. The note is taken by value because the caller's string may
// be gone after the first wait.
QCoro::Task<> InvoiceForm::runShare(bool includeCard, bool includeBalance, QString note)
{
    // The request and the suggested name are filled before the first wait, so later edits to the
    // form cannot mix into the document being built.
    InvoicePdfRequest request;
    request.party = documentParty();
    request.dateText = m_date.isValid() ? formatJalaliDate(m_date) : QString();
    request.fileId = m_entry->id;
    request.includeCard = includeCard;
    request.includeBalance = includeBalance;
    request.lines = m_lines->lines();
    request.type = m_entry->ioType;
    request.note = std::move(note);
    // When set, the party's balance already includes this invoice's total, which must not be added
    // again.
    request.balanceAsStored = printsStoredBalance();
    const QString suggestedName = QStringLiteral("فاکتور ") + m_party.name;

    setSharing(true, true);
    // The page may destroy the form during either wait. The pointer then turns null, and the
    // coroutine ends without touching a member or emitting a signal.
    QPointer<InvoiceForm> self(this);
    const InvoicePdfResult built = co_await buildInvoicePdf(std::move(request));
    if (!self)
        co_return;
    if (!built) {
        setSharing(false, false);
        Q_EMIT shareFailed(built.error());
        co_return;
    }
    setSharing(false, true);
    const DocumentSaveResult saved = co_await saveInvoicePdfAs(*built, suggestedName);
    if (!self)
        co_return;
    // Cleared before the outcome is announced, so a handler of either signal finds the form ready
    // to share again.
    setSharing(false, false);
    if (saved)
        Q_EMIT shareSaved(saved->value_or(QString()));
    else
        Q_EMIT shareFailed(QString()); // the save call has shown its failure already
}
