/*
 * Fills one UserProfile through chained calls: each adds a record to it and returns the builder.
 * `build()` hands out that same profile and no copy, so calls made after it still change what the
 * test holds.
 */
#include "SampleUser.h"

namespace sample {

std::shared_ptr<AccountParty> party(const QString &id)
{
    auto p = std::make_shared<AccountParty>();
    p->id = id;
    p->name = QStringLiteral("طرف ") + id;
    return p;
}

std::shared_ptr<BankAccount> account(const QString &id, qint64 balance)
{
    auto a = std::make_shared<BankAccount>();
    a->id = id;
    a->balance = balance;
    // Whole division drops the rest: 1255 Rial become 125 Toman.
    a->balanceToman = balance / 10;
    return a;
}

User::User(const QString &name)
    : m_user(std::make_shared<UserProfile>())
{
    m_user->name = name;
}

User &User::book(const QString &id, const QStringList &partyIds, BookCurrency currency, const QString &name)
{
    auto b = std::make_shared<Book>();
    b->id = id;
    b->name = name.isEmpty() ? QStringLiteral("دفتر ") + id : name;
    b->bookCurrency = currency;
    // The enum and its wire text are set together so that they cannot disagree.
    b->currency = toWire(currency);
    for (const QString &partyId : partyIds)
        b->parties.append(party(partyId));
    m_user->books.append(b);
    if (!m_user->activeBook)
        m_user->activeBook = b;
    return *this;
}

User &User::account(const QString &id, qint64 balance)
{
    m_user->bankAccounts.append(sample::account(id, balance));
    m_user->bankBalanceTotal += balance;
    // Taken from the Rial total and not summed from the accounts: two of 15 Rial give 3 Toman,
    // where adding their rounded shares would give 2.
    m_user->bankBalanceTotalToman = m_user->bankBalanceTotal / 10;
    return *this;
}

User &User::commodity(const QString &id, const QString &name, const QString &unit, double amount,
    std::optional<qint64> buyPrice, qint64 sellPrice)
{
    auto c = std::make_shared<Commodity>(
        Commodity::makeCommodity(id, name, unit, {}, amount, buyPrice, sellPrice));
    m_user->warehouse->commodities.append(c);
    m_user->warehouse->stockValue += c->stockValueShare();
    return *this;
}

} // namespace sample
