/*
 * Builds the Persian texts and the line rows that pages show for an entry. An entry names its
 * bank, party and commodities by id only, so these are looked up in the signed-in user's profile
 * at each call, and each has its own fallback when the id is no longer found. The wording mostly
 * follows from two things: the entry's direction and whether goods are involved. Nothing is kept
 * between calls, so a text already shown has to be asked for again after the profile changes.
 */
#include "ledger/transactions/EntryRows.h"

#include "core/format/PersianFormat.h"
#include "core/format/UserText.h"
#include "core/store/SignedInUser.h"

#include <QVariantMap>
#include <algorithm>

namespace {

// An invisible character that, in Persian script, keeps the letters on its two sides from joining.
const QChar zeroWidthNonJoiner(0x200C);
// A line's commodity that the warehouse no longer holds.
const QString removedCommodityName = QStringLiteral("کالا حذف شده");

// Any other ioType takes the income wording in the functions below.
bool isOutcome(const BookTransaction &entry)
{
    return entry.ioType == BookTransActionType::outcome;
}

// May be null, which the callers test. They hold the pointer in a local, so the profile stays
// alive while they read its lists.
std::shared_ptr<const UserProfile> signedInUser()
{
    return SignedInUser::registered()->user();
}

// A linear search that skips null records and returns the first match, or null when there is none.
template <typename T>
std::shared_ptr<T> findById(const QList<std::shared_ptr<T>> &records, const QString &id)
{
    const auto found = std::ranges::find_if(records, [&id](const auto &r) { return r && r->id == id; });
    return found == records.cend() ? nullptr : *found;
}

// Null in three cases: no user, an entry without a bank, or a bank id that is not among the user's
// accounts.
std::shared_ptr<BankAccount> bankOf(const BookTransaction &entry)
{
    const auto user = signedInUser();
    return user && entry.bank ? findById(user->bankAccounts, *entry.bank) : nullptr;
}

QString currencyWord(BookCurrency currency)
{
    return currency == BookCurrency::toman ? QStringLiteral("تومان") : QStringLiteral("ریال");
}

} // namespace

// An outcome with goods reads as a sale and without them as money given; an income with goods
// reads as a purchase and without them as money received.
QString EntryRows::kindTitle(const BookTransaction &entry)
{
    if (isOutcome(entry))
        return entry.haveCommodity ? QStringLiteral("کالا فروختید") : QStringLiteral("پول دادید");
    return entry.haveCommodity ? QStringLiteral("کالا خریدید") : QStringLiteral("پول گرفتید");
}

// Either sign is enough: an entry that has lines opens the invoice form even when haveCommodity is
// false.
QString EntryRows::editRoute(const BookTransaction &entry)
{
    return entry.haveCommodity || entry.hasCommodities() ? QStringLiteral("editInvoice")
                                                         : QStringLiteral("editAmount");
}

// Empty also when the entry names a bank that is no longer found; bankLine() shows a placeholder
// in that case.
QString EntryRows::bankSuffix(const BookTransaction &entry)
{
    const auto bank = bankOf(entry);
    if (!bank)
        return {};
    return QLatin1Char('(') + (isOutcome(entry) ? QStringLiteral("برداشت از") : QStringLiteral("واریز به"))
        + QLatin1Char(' ') + isolatedUserText(bank->name) + QLatin1Char(')');
}

// Returns a copy. Without an active book, or when the party is not in it, the result is a blank
// party that carries only the entry's party id, so a caller can still tell which one was meant.
AccountParty EntryRows::partyOf(const BookTransaction &entry)
{
    const auto user = signedInUser();
    if (user && user->activeBook) {
        if (const auto party = findById(user->activeBook->parties, entry.accountParty))
            return *party;
    }
    AccountParty gone;
    gone.id = entry.accountParty;
    return gone;
}

QString EntryRows::amountText(const BookTransaction &entry)
{
    // Read once for both the number and the word after it, so the two always speak of the same
    // currency.
    const BookCurrency currency = SignedInUser::registered()->activeBookCurrencyKind();
    return formatBookAmount(currency, entry.cost) + QStringLiteral("  ") + currencyWord(currency);
}

QString EntryRows::detailTitle(const BookTransaction &entry)
{
    QString word;
    if (isOutcome(entry))
        word = entry.haveCommodity ? QStringLiteral("فاکتور فروش") : QStringLiteral("پرداخت");
    else
        word = entry.haveCommodity ? QStringLiteral("فاکتور خرید") : QStringLiteral("دریافت");
    return QStringLiteral("جزئیات  ") + word;
}

QString EntryRows::detailSentence(const BookTransaction &entry, const QString &partyName)
{
    QString word;
    if (isOutcome(entry))
        word = entry.haveCommodity ? QStringLiteral("فروش کالا") : QStringLiteral("پرداخت");
    else
        word = entry.haveCommodity ? QStringLiteral("خرید کالا") : QStringLiteral("دریافت");
    return word + (isOutcome(entry) ? QStringLiteral(" به ") : QStringLiteral(" از "))
        + isolatedUserText(partyName);
}

// The entry's lines alone decide between the words for invoice and amount here; haveCommodity is
// not looked at.
QString EntryRows::deleteQuestion(const BookTransaction &entry)
{
    return QStringLiteral("آیا از حذف این ")
        + (entry.hasCommodities() ? QStringLiteral("فاکتور") : QStringLiteral("مبلغ"))
        + QStringLiteral(" اطمینان دارید؟");
}

// No bank on the entry gives an empty text, while a bank id that finds no account gives the words
// for a removed bank.
QString EntryRows::bankLine(const BookTransaction &entry)
{
    if (!entry.bank)
        return {};
    const auto bank = bankOf(entry);
    const QString verb = isOutcome(entry)
        ? QStringLiteral("برداشت") + zeroWidthNonJoiner + QStringLiteral(" از")
        : QStringLiteral("واریز") + zeroWidthNonJoiner + QStringLiteral(" به");
    return verb + QStringLiteral(" (")
        + (bank ? isolatedUserText(bank->name) : QStringLiteral("بانک حذف شده")) + QLatin1Char(')');
}

// The word for "other" stands in only when the kind is absent; a kind that is present but empty is
// shown as it is.
QString EntryRows::transferKindLine(const BookTransaction &entry)
{
    return QStringLiteral("نوع ") + (isOutcome(entry) ? QStringLiteral("برداشت") : QStringLiteral("واریز"))
        + zeroWidthNonJoiner + QStringLiteral(" : ") + entry.type.value_or(QStringLiteral("سایر"));
}

// Gives one map per line, in the entry's order. Without a user or a warehouse the commodity list
// is empty, so the lines still appear, each under the name for a removed commodity.
QVariantList EntryRows::lineRows(const BookTransaction &entry)
{
    const auto user = signedInUser();
    const QList<std::shared_ptr<Commodity>> commodities
        = user && user->warehouse ? user->warehouse->commodities : QList<std::shared_ptr<Commodity>> {};
    const BookCurrency currency = SignedInUser::registered()->activeBookCurrencyKind();
    QVariantList rows;
    for (const WarehouseIO &line : entry.commodities) {
        const auto commodity = findById(commodities, line.commodity);
        // The unit price in the book's currency times the quantity, as the
        // line shows them: a fractional quantity keeps its decimals.
        const qint64 price = currency == BookCurrency::toman ? line.price : line.priceRial;
        // The price is made a double before it is multiplied: 1001 times a quantity of 1.5 gives
        // 1501.5, where whole numbers would lose the half.
        rows.append(QVariantMap {
            { QStringLiteral("name"), commodity ? commodity->name : removedCommodityName },
            { QStringLiteral("quantity"),
                quantityWithUnit(formatGroupedNumber(line.amount), line.unit.value_or(QString())) },
            { QStringLiteral("total"),
                formatGroupedNumber(double(price) * line.amount) + QLatin1Char(' ')
                    + currencyWord(currency) },
        });
    }
    return rows;
}
