#include "Ledger.h"

#include "ApiException.h"
#include "Database.h"
#include "WireDate.h"

#include <cmath>
#include <map>
#include <vector>

namespace Ledger {

namespace {

std::string sql(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts)
        out += part;
    return out;
}

[[noreturn]] void refuseOverflow()
{
    throw ApiException(400, QStringLiteral("با این مبلغ جمع حساب از حد مجاز بیشتر می شود"));
}

qint64 plus(qint64 sum, qint64 amount, Sign sign)
{
    qint64 result = 0;
    const bool overflow = sign == Sign::Add ? __builtin_add_overflow(sum, amount, &result)
                                            : __builtin_sub_overflow(sum, amount, &result);
    if (overflow)
        refuseOverflow();
    return result;
}

// (id, first figure, second figure) rows of a grouping query.
struct Group {
    QString id;
    qint64 first = 0;
    qint64 second = 0;
    double quantity = 0;
};

std::vector<Group> groups(
    const QSqlDatabase &db, const std::string &query, const QString &value, bool quantity)
{
    std::vector<Group> out;
    SqlStatement rows(db, query);
    rows.bind(value);
    while (rows.next()) {
        if (quantity)
            out.push_back({ rows.string(0), 0, 0, rows.real(1) });
        else
            out.push_back({ rows.string(0), rows.integer(1), rows.integer(2), 0 });
    }
    return out;
}

// Adds (debt, claim) to a book's or a party's two sums.
void addToSums(const QSqlDatabase &db, std::string_view table, const Group &group, Sign sign)
{
    qint64 debt = 0;
    qint64 claim = 0;
    {
        SqlStatement row(db, sql({ "SELECT debt_sum, claim_sum FROM ", table, " WHERE id = ?" }));
        row.bind(group.id);
        if (!row.next())
            return;
        debt = plus(row.integer(0), group.first, sign);
        claim = plus(row.integer(1), group.second, sign);
    }
    if (table == "parties") {
        SqlStatement update(
            db, "UPDATE parties SET debt_sum = ?, claim_sum = ?, updated_at = ? WHERE id = ?");
        update.bind(debt).bind(claim).bind(WireDate::now()).bind(group.id).run();
    } else {
        SqlStatement update(db, "UPDATE books SET debt_sum = ?, claim_sum = ? WHERE id = ?");
        update.bind(debt).bind(claim).bind(group.id).run();
    }
}

// Moves a stock by `delta`, kept to the hundredth as the app keeps it
// (additions of hundredths leave binary noise behind: 50 times 0.1 out of 5
// is not 0). A bounded move refuses to take a shown stock past
// largestStock, where the hundredths would be lost.
void moveStock(const QSqlDatabase &db, const QString &commodityId, double delta, bool bounded)
{
    // A refusal after the change rolls the whole call back.
    SqlStatement update(
        db, "UPDATE commodities SET amount = ROUND(amount + ?, 2) WHERE id = ? RETURNING amount, deleted");
    update.bind(delta).bind(commodityId);
    if (update.next() && bounded && update.integer(1) == 0 && !(std::fabs(update.real(0)) <= largestStock))
        throw ApiException(400, QStringLiteral("با این مقدار موجودی کالا از حد مجاز بیشتر می شود"));
}

// Takes an owner's (a party's or a book's) tallies out of the bank balances
// and the stock, and out of the tallies of `book` when it is a party's, and
// forgets them.
void withdrawTallies(const QSqlDatabase &db, const QString &owner, const QString &book)
{
    const auto banks
        = groups(db, "SELECT bank_id, amount, 0 FROM bank_tallies WHERE owner_id = ?", owner, false);
    const auto stock
        = groups(db, "SELECT commodity_id, amount FROM stock_tallies WHERE owner_id = ?", owner, true);
    for (const Group &group : banks) {
        addToBalance(db, group.id, group.first, Sign::Remove);
        if (!book.isEmpty())
            SqlStatement(db, "UPDATE bank_tallies SET amount = amount - ? WHERE owner_id = ? AND bank_id = ?")
                .bind(group.first)
                .bind(book)
                .bind(group.id)
                .run();
    }
    // A delete is never refused for the stock it leaves: it only takes back
    // what was added.
    for (const Group &group : stock) {
        moveStock(db, group.id, -group.quantity, false);
        if (!book.isEmpty())
            SqlStatement(db,
                "UPDATE stock_tallies SET amount = ROUND(amount - ?, 2) WHERE owner_id = ? AND commodity_id "
                "= ?")
                .bind(group.quantity)
                .bind(book)
                .bind(group.id)
                .run();
    }
    SqlStatement(db, "DELETE FROM bank_tallies WHERE owner_id = ?").bind(owner).run();
    SqlStatement(db, "DELETE FROM stock_tallies WHERE owner_id = ?").bind(owner).run();
}

} // namespace

void count(const QSqlDatabase &db, Sign sign, std::string_view condition, const QString &value)
{
    const auto books = groups(db,
        sql({ "SELECT e.book_id, COALESCE(SUM(CASE e.io_type WHEN 'in' THEN e.cost END), 0), "
              "COALESCE(SUM(CASE e.io_type WHEN 'out' THEN e.cost END), 0) FROM entries e WHERE ",
            condition, " GROUP BY e.book_id" }),
        value, false);
    const auto parties = groups(db,
        sql({ "SELECT e.party_id, COALESCE(SUM(CASE e.io_type WHEN 'out' THEN e.cost END), 0), "
              "COALESCE(SUM(CASE e.io_type WHEN 'in' THEN e.cost END), 0) FROM entries e WHERE ",
            condition, " GROUP BY e.party_id" }),
        value, false);
    const auto banks = groups(db,
        sql({ "SELECT t.bank_id, SUM(CASE t.io_type WHEN 'in' THEN t.cost ELSE -t.cost END), 0 "
              "FROM bank_transactions t JOIN entries e ON e.id = t.entry_id WHERE ",
            condition, " GROUP BY t.bank_id" }),
        value, false);
    const auto stock = groups(db,
        sql({ "SELECT m.commodity_id, SUM(CASE m.io_type WHEN 'in' THEN m.amount ELSE -m.amount END) "
              "FROM movements m JOIN entries e ON e.id = m.entry_id WHERE ",
            condition, " GROUP BY m.commodity_id" }),
        value, true);
    for (const std::string_view owner : { "party_id", "book_id" }) {
        SqlStatement(db,
            sql({ "INSERT INTO bank_tallies (owner_id, bank_id, amount) SELECT e.", owner,
                ", t.bank_id, ? * SUM(CASE t.io_type WHEN 'in' THEN t.cost ELSE -t.cost END) "
                "FROM bank_transactions t JOIN entries e ON e.id = t.entry_id WHERE ",
                condition,
                " GROUP BY 1, 2 ON CONFLICT (owner_id, bank_id) DO UPDATE SET amount = amount + "
                "excluded.amount" }))
            .bind(qint64(sign == Sign::Add ? 1 : -1))
            .bind(value)
            .run();
        SqlStatement(db,
            sql({ "INSERT INTO stock_tallies (owner_id, commodity_id, amount) SELECT e.", owner,
                ", m.commodity_id, ROUND(? * SUM(CASE m.io_type WHEN 'in' THEN m.amount ELSE -m.amount END), "
                "2) "
                "FROM movements m JOIN entries e ON e.id = m.entry_id WHERE ",
                condition,
                " GROUP BY 1, 2 ON CONFLICT (owner_id, commodity_id) "
                "DO UPDATE SET amount = ROUND(amount + excluded.amount, 2)" }))
            .bind(qint64(sign == Sign::Add ? 1 : -1))
            .bind(value)
            .run();
    }
    for (const Group &group : books)
        addToSums(db, "books", group, sign);
    for (const Group &group : parties)
        addToSums(db, "parties", group, sign);
    for (const Group &group : banks)
        addToBalance(db, group.id, group.first, sign);
    for (const Group &group : stock)
        addToStock(db, group.id, group.quantity, sign, sign == Sign::Add ? Bound::Checked : Bound::Unchecked);
}

void addToBalance(const QSqlDatabase &db, const QString &bankId, qint64 amount, Sign sign)
{
    qint64 balance = 0;
    {
        SqlStatement row(db, "SELECT balance FROM banks WHERE id = ? AND gone = 0");
        row.bind(bankId);
        if (!row.next())
            return;
        balance = plus(row.integer(0), amount, sign);
    }
    SqlStatement(db, "UPDATE banks SET balance = ? WHERE id = ?").bind(balance).bind(bankId).run();
}

void addToStock(const QSqlDatabase &db, const QString &commodityId, double amount, Sign sign, Bound bound)
{
    moveStock(db, commodityId, sign == Sign::Add ? amount : -amount, bound == Bound::Checked);
}

void withdrawParty(const QSqlDatabase &db, const QString &partyId)
{
    Group book;
    {
        SqlStatement row(db, "SELECT book_id, claim_sum, debt_sum FROM parties WHERE id = ?");
        row.bind(partyId);
        if (!row.next())
            return;
        // The book's debt sum holds the "in" entries, which are the party's claims.
        book = { row.string(0), row.integer(1), row.integer(2), 0 };
    }
    addToSums(db, "books", book, Sign::Remove);
    withdrawTallies(db, partyId, book.id);
}

void withdrawBook(const QSqlDatabase &db, const QString &bookId)
{
    withdrawTallies(db, bookId, QString());
}

QList<std::pair<QString, QString>> imagesOfEntries(
    const QSqlDatabase &db, std::string_view condition, const QString &value)
{
    QList<std::pair<QString, QString>> images;
    SqlStatement rows(db,
        sql({ "SELECT e.image_id, e.image_type FROM entries e WHERE e.image_id IS NOT NULL AND ",
            condition }));
    rows.bind(value);
    while (rows.next())
        images.append({ rows.string(0), rows.string(1) });
    return images;
}

namespace {

// (owner, target) → amount, the zero ones left out.
using Tallies = std::map<std::pair<QString, QString>, double>;

Tallies talliesOf(const QSqlDatabase &db, const std::string &query)
{
    Tallies out;
    SqlStatement rows(db, query);
    while (rows.next()) {
        if (rows.real(2) != 0)
            out[{ rows.string(0), rows.string(1) }] = rows.real(2);
    }
    return out;
}

// The tallies of the parties and books still there over targets still
// there, as kept and as recomputed from their entries.
void tallyMismatches(const QSqlDatabase &db, QStringList &out, std::string_view kept, std::string_view fed,
    std::string_view liveTargets)
{
    const std::string liveOwners = "(SELECT id FROM parties WHERE gone = 0 AND book_id NOT IN "
                                   "(SELECT id FROM books WHERE gone = 1) UNION ALL "
                                   "SELECT id FROM books WHERE gone = 0)";
    const Tallies stored
        = talliesOf(db, sql({ kept, " WHERE owner_id IN ", liveOwners, " AND target IN ", liveTargets }));
    Tallies recomputed;
    for (const std::string_view owner : { "e.party_id", "e.book_id" }) {
        const Tallies part = talliesOf(db,
            sql({ "SELECT * FROM (SELECT ", owner, ", ", fed, " WHERE ", liveEntry,
                " GROUP BY 1, 2) WHERE target IN ", liveTargets }));
        recomputed.insert(part.begin(), part.end());
    }
    for (const auto &[key, amount] : stored) {
        const auto found = recomputed.find(key);
        if (found == recomputed.end()
            || std::fabs(found->second - amount) > 1e-9 * std::max(1.0, std::fabs(amount)))
            out.append(QStringLiteral("tallies %1 %2").arg(key.first, key.second));
    }
    for (const auto &[key, amount] : recomputed) {
        if (!stored.contains(key))
            out.append(QStringLiteral("tallies %1 %2").arg(key.first, key.second));
    }
}

} // namespace

QStringList mismatches(const QSqlDatabase &db)
{
    const std::string live = sql({ "(", liveEntry, ")" });
    const std::string checks[] = {
        sql({ R"(SELECT 'books ' || id FROM books b WHERE gone = 0 AND (
            debt_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries e
                             WHERE book_id = b.id AND io_type = 'in' AND )",
            live, R"()
            OR claim_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries e
                                 WHERE book_id = b.id AND io_type = 'out' AND )",
            live, "))" }),
        R"(SELECT 'parties ' || id FROM parties p WHERE gone = 0
            AND book_id NOT IN (SELECT id FROM books WHERE gone = 1) AND (
            debt_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = p.id AND io_type = 'out')
            OR claim_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries
                                 WHERE party_id = p.id AND io_type = 'in')))",
        sql({ R"(SELECT 'banks ' || id FROM banks k WHERE gone = 0 AND balance IS NOT opening_balance +
            (SELECT COALESCE(SUM(CASE t.io_type WHEN 'in' THEN t.cost ELSE -t.cost END), 0)
             FROM bank_transactions t LEFT JOIN entries e ON e.id = t.entry_id
             WHERE t.bank_id = k.id AND (t.entry_id IS NULL OR )",
            live, "))" }),
        // Stock is fractional: equal up to the rounding of the additions.
        sql({ R"(SELECT 'commodities ' || id FROM commodities c WHERE ABS(c.amount - c.opening_amount -
            (SELECT COALESCE(SUM(CASE m.io_type WHEN 'in' THEN m.amount ELSE -m.amount END), 0)
             FROM movements m LEFT JOIN entries e ON e.id = m.entry_id
             WHERE m.commodity_id = c.id AND (m.entry_id IS NULL OR )",
            live, "))) > 1e-9 * MAX(1, ABS(c.amount))" }),
    };
    QStringList out;
    for (const std::string &check : checks) {
        SqlStatement rows(db, check);
        while (rows.next())
            out.append(rows.string(0));
    }
    tallyMismatches(db, out, "SELECT owner_id, bank_id AS target, amount FROM bank_tallies",
        "t.bank_id AS target, SUM(CASE t.io_type WHEN 'in' THEN t.cost ELSE -t.cost END) AS total "
        "FROM bank_transactions t JOIN entries e ON e.id = t.entry_id",
        "(SELECT id FROM banks WHERE gone = 0)");
    tallyMismatches(db, out, "SELECT owner_id, commodity_id AS target, amount FROM stock_tallies",
        "m.commodity_id AS target, SUM(CASE m.io_type WHEN 'in' THEN m.amount ELSE -m.amount END) AS total "
        "FROM movements m JOIN entries e ON e.id = m.entry_id",
        "(SELECT id FROM commodities)");
    return out;
}

} // namespace Ledger
