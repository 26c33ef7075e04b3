#include "core/store/StoreRows.h"

#include <algorithm>

namespace StoreRows {

namespace {

template <typename T>
std::shared_ptr<T> findById(const QList<std::shared_ptr<T>> &list, const QString &id)
{
    const auto found = std::ranges::find_if(list, [&id](const auto &item) { return item && item->id == id; });
    return found != list.cend() ? *found : nullptr;
}

template <typename T, typename Read>
Rows rowsOf(const QList<std::shared_ptr<T>> &records, Read read)
{
    Rows rows;
    rows.reserve(records.size());
    for (const auto &record : records) {
        if (record)
            rows.append({ record->id, read(*record) });
    }
    return rows;
}

QVariantList entryValues(const BookTransaction &e)
{
    return { e.id, e.cost, e.costToman, QVariant::fromValue(e.ioType), e.accountParty, e.dateValue(),
        e.dateTextValue(), e.timeTextValue(), e.descriptionValue(), e.bankValue(), e.haveCommodity,
        e.hasCommodities(), e.typeValue(), e.imageIdValue() };
}

} // namespace

QList<QByteArray> bookRoles()
{
    return { "id", "name", "description", "currency", "bookCurrency", "debtSum", "claimSum", "balance",
        "status", "active" };
}

Rows books(const UserProfile &user)
{
    const QString activeId = user.activeBook ? user.activeBook->id : QString();
    return rowsOf(user.books, [&activeId](const Book &b) -> QVariantList {
        return { b.id, b.name, b.description, b.currency, QVariant::fromValue(b.bookCurrency), b.debtSum,
            b.claimSum, b.balance, QVariant::fromValue(b.status), b.id == activeId };
    });
}

QList<QByteArray> partyRoles()
{
    return { "id", "name", "phoneNumber", "debtSum", "claimSum", "balance", "debtSumToman", "claimSumToman",
        "balanceToman", "status", "updatedAt" };
}

Rows activeBookParties(const UserProfile &user)
{
    if (!user.activeBook)
        return {};
    return rowsOf(user.activeBook->parties, [](const AccountParty &p) -> QVariantList {
        return { p.id, p.name, p.phoneNumber, p.debtSum, p.claimSum, p.balance, p.debtSumToman,
            p.claimSumToman, p.balanceToman, QVariant::fromValue(p.status), p.updatedAt };
    });
}

QList<QByteArray> entryRoles()
{
    return { "id", "cost", "costToman", "ioType", "accountParty", "date", "dateText", "timeText",
        "description", "bank", "haveCommodity", "hasCommodities", "type", "imageId" };
}

Rows partyEntries(const UserProfile &user, const QString &partyId)
{
    if (!user.activeBook || partyId.isEmpty())
        return {};
    Rows rows;
    for (const auto &entry : std::as_const(user.activeBook->transactions)) {
        if (entry && entry->accountParty == partyId)
            rows.append({ entry->id, entryValues(*entry) });
    }
    return rows;
}

QList<QByteArray> bankAccountRoles()
{
    return { "id", "name", "description", "balance", "balanceToman" };
}

Rows bankAccounts(const UserProfile &user)
{
    return rowsOf(user.bankAccounts, [](const BankAccount &a) -> QVariantList {
        return { a.id, a.name, a.description, a.balance, a.balanceToman };
    });
}

QList<QByteArray> bankEntryRoles()
{
    return { "id", "cost", "costToman", "ioType", "date", "dateText", "timeText", "description",
        "accountPartyName", "bookName", "type" };
}

Rows bankEntries(const UserProfile &user, const QString &accountId)
{
    const auto account = findById(user.bankAccounts, accountId);
    if (!account)
        return {};
    return rowsOf(account->transactions, [](const BankTransaction &t) -> QVariantList {
        return { t.id, t.cost, t.costToman, QVariant::fromValue(t.ioType), t.dateValue(), t.dateTextValue(),
            t.timeTextValue(), t.descriptionValue(), t.accountPartyNameValue(), t.bookNameValue(),
            t.typeValue() };
    });
}

QList<QByteArray> commodityRoles()
{
    return { "id", "name", "unit", "description", "amount", "buyPrice", "sellPrice", "buyPriceRial",
        "sellPriceRial", "imageId", "imageType" };
}

Rows commodities(const UserProfile &user)
{
    if (!user.warehouse)
        return {};
    return rowsOf(user.warehouse->commodities, [](const Commodity &c) -> QVariantList {
        return { c.id, c.name, c.unit, c.description, c.amount, c.buyPriceValue(), c.sellPrice,
            c.buyPriceRial, c.sellPriceRial, c.imageIdValue(), c.imageTypeValue() };
    });
}

QList<QByteArray> movementRoles()
{
    return { "id", "commodity", "amount", "price", "total", "type", "date", "dateText", "timeText",
        "accountPartyName", "bookName", "description" };
}

Rows movements(const UserProfile &user, const QString &commodityId)
{
    const auto commodity = user.warehouse ? findById(user.warehouse->commodities, commodityId) : nullptr;
    if (!commodity || !commodity->movements)
        return {};
    Rows rows;
    rows.reserve(commodity->movements->size());
    for (const WarehouseIO &m : std::as_const(*commodity->movements)) {
        rows.append({ m.id,
            { m.id, m.commodity, m.amount, m.price, m.total, QVariant::fromValue(m.type), m.date, m.dateText,
                m.timeText, m.accountPartyNameValue(), m.bookNameValue(), m.descriptionValue() } });
    }
    return rows;
}

} // namespace StoreRows
