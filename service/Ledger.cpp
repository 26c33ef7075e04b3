#include "Ledger.h"

#include "ApiException.h"
#include "Database.h"
#include "Live.h"
#include "WireDate.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace Ledger {

namespace {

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

// What entries feed into a bank balance or a stock: through their bank
// transactions, or through their goods lines, which also move the
// commodity by their quantity. The one definition of a tally, for the
// running count, the recount and the check alike.
struct Feed {
    std::string_view table; // the tallies it is kept in
    std::string_view target; // the tallies' column naming the bank or commodity
    std::string_view rows; // each row with its entry, as `e`
    std::string_view targetOf; // a row's bank or commodity
    std::string_view fed; // what a row adds to the balance or stock
    std::string_view moved; // what it moves (none for a bank)
};

constexpr Feed bankFeed { "bank_tallies", "bank_id",
    "bank_transactions t JOIN entries e ON e.id = t.entry_id", "t.bank_id",
    "CASE t.io_type WHEN 'in' THEN t.cost ELSE -t.cost END", {} };
constexpr Feed stockFeed { "stock_tallies", "commodity_id", "movements m JOIN entries e ON e.id = m.entry_id",
    "m.commodity_id", "CASE m.io_type WHEN 'in' THEN m.amount ELSE -m.amount END", "m.amount" };
constexpr std::array feeds { &bankFeed, &stockFeed };
constexpr std::array<std::string_view, 2> owners { "e.party_id", "e.book_id" };

bool isStock(const Feed &feed)
{
    return !feed.moved.empty();
}

// A quantity is kept to the hundredth.
std::string total(const Feed &feed, std::string_view of)
{
    return isStock(feed) ? sqlText({ "ROUND(SUM(", of, "), 2)" }) : sqlText({ "SUM(", of, ")" });
}

// (owner, target, amount, moved) of the rows of the entries a condition
// over `e` picks, per owner and target; with no owner, per target alone.
std::string fed(const Feed &feed, std::string_view owner, std::string_view condition)
{
    std::string out = "SELECT ";
    if (!owner.empty())
        out += sqlText({ owner, " AS owner, " });
    out += sqlText({ feed.targetOf, " AS target, ", total(feed, feed.fed), " AS amount" });
    out += sqlText({ ", ", isStock(feed) ? total(feed, feed.moved) : "0", " AS moved" });
    out += sqlText(
        { " FROM ", feed.rows, " WHERE ", condition, owner.empty() ? " GROUP BY 1" : " GROUP BY 1, 2" });
    return out;
}

// The columns a tally keeps.
std::string tallyColumns(const Feed &feed)
{
    return sqlText({ "owner_id, ", feed.target, isStock(feed) ? ", amount, moved" : ", amount" });
}

// A row of a grouping query: a book's or a party's (debt, claim), a
// bank's amount, or a commodity's stock and total movement.
struct Group {
    QString id;
    qint64 first = 0;
    qint64 second = 0;
    double quantity = 0;
    double moved = 0;
};

enum class Figures { Money, Quantity };

std::vector<Group> groups(
    const QSqlDatabase &db, const std::string &query, const QString &value, Figures figures)
{
    std::vector<Group> out;
    SqlStatement rows(db, query);
    rows.bind(value);
    while (rows.next()) {
        if (figures == Figures::Quantity)
            out.push_back({ rows.string(0), 0, 0, rows.real(1), rows.real(2) });
        else
            out.push_back({ rows.string(0), rows.integer(1), rows.integer(2) });
    }
    return out;
}

// Adds (debt, claim) to a book's or a party's two sums.
void addToSums(const QSqlDatabase &db, std::string_view table, const Group &group, Sign sign)
{
    qint64 debt = 0;
    qint64 claim = 0;
    {
        SqlStatement row(db, sqlText({ "SELECT debt_sum, claim_sum FROM ", table, " WHERE id = ?" }));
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

// Moves a stock by `delta` and the commodity's total movement by `moved`,
// both kept to the hundredth as the app keeps stock (additions of
// hundredths leave binary noise behind: 50 times 0.1 out of 5 is not 0). A
// bounded move refuses to take a commodity's total movement past
// largestStock, where the hundredths would be lost; a deleted commodity's,
// which nobody sees any more, is never refused.
void moveStock(const QSqlDatabase &db, const QString &commodityId, double delta, double moved, bool bounded)
{
    // A refusal after the change rolls the whole call back.
    SqlStatement update(db,
        "UPDATE commodities SET amount = ROUND(amount + ?, 2), moved = ROUND(moved + ?, 2) WHERE id = ? "
        "RETURNING moved, deleted");
    update.bind(delta).bind(moved).bind(commodityId);
    if (update.next() && bounded && update.integer(1) == 0 && !(update.real(0) <= largestStock))
        throw ApiException(400, QStringLiteral("با این مقدار موجودی کالا از حد مجاز بیشتر می شود"));
}

// Takes an owner's (a party's or a book's) tallies out of the bank balances
// and the stock, and out of the tallies of `book` when it is a party's, and
// forgets them.
void withdrawTallies(const QSqlDatabase &db, const QString &owner, const QString &book)
{
    const auto banks
        = groups(db, "SELECT bank_id, amount, 0 FROM bank_tallies WHERE owner_id = ?", owner, Figures::Money);
    const auto stock = groups(db, "SELECT commodity_id, amount, moved FROM stock_tallies WHERE owner_id = ?",
        owner, Figures::Quantity);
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
        moveStock(db, group.id, -group.quantity, -group.moved, false);
        if (!book.isEmpty())
            SqlStatement(db,
                "UPDATE stock_tallies SET amount = ROUND(amount - ?, 2), moved = ROUND(moved - ?, 2) "
                "WHERE owner_id = ? AND commodity_id = ?")
                .bind(group.quantity)
                .bind(group.moved)
                .bind(book)
                .bind(group.id)
                .run();
    }
    SqlStatement(db, "DELETE FROM bank_tallies WHERE owner_id = ?").bind(owner).run();
    SqlStatement(db, "DELETE FROM stock_tallies WHERE owner_id = ?").bind(owner).run();
}

// Adds (or takes away) what the entries a condition picks feed into the
// tallies of their parties and books.
void countTallies(
    const QSqlDatabase &db, const Feed &feed, Sign sign, std::string_view condition, const QString &value)
{
    const qint64 factor = sign == Sign::Add ? 1 : -1;
    const std::string_view sum
        = isStock(feed) ? "ROUND(amount + excluded.amount, 2)" : "amount + excluded.amount";
    for (const std::string_view owner : owners) {
        SqlStatement insert(db,
            sqlText(
                { "INSERT INTO ", feed.table, " (", tallyColumns(feed), ") SELECT owner, target, ? * amount",
                    isStock(feed) ? ", ? * moved" : "", " FROM (", fed(feed, owner, condition),
                    ") WHERE true ON CONFLICT (owner_id, ", feed.target, ") DO UPDATE SET amount = ", sum,
                    isStock(feed) ? ", moved = ROUND(moved + excluded.moved, 2)" : "" }));
        insert.bind(factor);
        if (isStock(feed))
            insert.bind(factor);
        insert.bind(value).run();
    }
}

} // namespace

void count(const QSqlDatabase &db, Sign sign, std::string_view condition, const QString &value)
{
    const auto books = groups(db,
        sqlText({ "SELECT e.book_id, COALESCE(SUM(CASE e.io_type WHEN 'in' THEN e.cost END), 0), "
                  "COALESCE(SUM(CASE e.io_type WHEN 'out' THEN e.cost END), 0) FROM entries e WHERE ",
            condition, " GROUP BY e.book_id" }),
        value, Figures::Money);
    const auto parties = groups(db,
        sqlText({ "SELECT e.party_id, COALESCE(SUM(CASE e.io_type WHEN 'out' THEN e.cost END), 0), "
                  "COALESCE(SUM(CASE e.io_type WHEN 'in' THEN e.cost END), 0) FROM entries e WHERE ",
            condition, " GROUP BY e.party_id" }),
        value, Figures::Money);
    const auto banks = groups(db, fed(bankFeed, {}, condition), value, Figures::Money);
    const auto stock = groups(db, fed(stockFeed, {}, condition), value, Figures::Quantity);
    for (const Feed *feed : feeds)
        countTallies(db, *feed, sign, condition, value);
    for (const Group &group : books)
        addToSums(db, "books", group, sign);
    for (const Group &group : parties)
        addToSums(db, "parties", group, sign);
    for (const Group &group : banks)
        addToBalance(db, group.id, group.first, sign);
    const double factor = sign == Sign::Add ? 1 : -1;
    for (const Group &group : stock)
        moveStock(db, group.id, factor * group.quantity, factor * group.moved, sign == Sign::Add);
}

void addToBalance(const QSqlDatabase &db, const QString &bankId, qint64 amount, Sign sign)
{
    static const std::string select
        = sqlText({ "SELECT balance FROM banks WHERE id = ? AND ", Live::bank() });
    qint64 balance = 0;
    {
        SqlStatement row(db, select);
        row.bind(bankId);
        if (!row.next())
            return;
        balance = plus(row.integer(0), amount, sign);
    }
    SqlStatement(db, "UPDATE banks SET balance = ? WHERE id = ?").bind(balance).bind(bankId).run();
}

void countOwnMovements(
    const QSqlDatabase &db, const QString &commodityId, double quantity, double moved, Sign sign)
{
    const double factor = sign == Sign::Add ? 1 : -1;
    moveStock(db, commodityId, factor * quantity, factor * moved, sign == Sign::Add);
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
        book = { row.string(0), row.integer(1), row.integer(2) };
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
        sqlText({ "SELECT e.image_id, e.image_type FROM entries e WHERE e.image_id IS NOT NULL AND ",
            condition }));
    rows.bind(value);
    while (rows.next())
        images.append({ rows.string(0), rows.string(1) });
    return images;
}

namespace {

// A commodity's total movement from its rows still there: a movement of
// its own, or a goods line of an entry that is there.
std::string movedOf(std::string_view commodity)
{
    return sqlText({ "(ABS(", commodity,
        ".opening_amount) + (SELECT COALESCE(SUM(m.amount), 0) FROM movements m "
        "LEFT JOIN entries e ON e.id = m.entry_id WHERE m.commodity_id = ",
        commodity, ".id AND (m.entry_id IS NULL OR ", Live::entry("e."), ")))" });
}

std::vector<std::string> recountTexts()
{
    std::vector<std::string> out;
    for (const Feed *feed : feeds) {
        out.push_back(sqlText({ "DELETE FROM ", feed->table }));
        for (const std::string_view owner : owners)
            out.push_back(sqlText({ "INSERT INTO ", feed->table, " (", tallyColumns(*feed),
                ") SELECT owner, target, ", isStock(*feed) ? "amount, moved" : "amount", " FROM (",
                fed(*feed, owner, Live::entry("e.")), ")" }));
    }
    out.push_back(sqlText({ "UPDATE commodities SET moved = ROUND(", movedOf("commodities"), ", 2)" }));
    return out;
}

// (owner, target) → (amount, moved), the zero ones left out.
using Tallies = std::map<std::pair<QString, QString>, std::pair<double, double>>;

Tallies talliesOf(const QSqlDatabase &db, const std::string &query, bool moved)
{
    Tallies out;
    SqlStatement rows(db, query);
    while (rows.next()) {
        if (rows.real(2) != 0 || (moved && rows.real(3) != 0))
            out[{ rows.string(0), rows.string(1) }] = { rows.real(2), moved ? rows.real(3) : 0 };
    }
    return out;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// The tallies of the parties and books still there over targets still
// there, as kept and as recomputed from their entries.
void tallyMismatches(const QSqlDatabase &db, QStringList &out, const Feed &feed, std::string_view liveTargets)
{
    const std::string liveOwners = sqlText({ "(SELECT id FROM parties WHERE ", Live::party(),
        " UNION ALL SELECT id FROM books WHERE ", Live::book(), ")" });
    const Tallies stored = talliesOf(db,
        sqlText({ "SELECT ", tallyColumns(feed), " FROM ", feed.table, " WHERE owner_id IN ", liveOwners,
            " AND ", feed.target, " IN ", liveTargets }),
        isStock(feed));
    Tallies recomputed;
    for (const std::string_view owner : owners) {
        const Tallies part = talliesOf(db,
            sqlText({ "SELECT * FROM (", fed(feed, owner, Live::entry("e.")), ") WHERE target IN ",
                liveTargets }),
            isStock(feed));
        recomputed.insert(part.begin(), part.end());
    }
    for (const auto &[key, figures] : stored) {
        const auto found = recomputed.find(key);
        if (found == recomputed.end() || !near(found->second.first, figures.first)
            || !near(found->second.second, figures.second))
            out.append(QStringLiteral("tallies %1 %2").arg(key.first, key.second));
    }
    for (const auto &[key, figures] : recomputed) {
        if (!stored.contains(key))
            out.append(QStringLiteral("tallies %1 %2").arg(key.first, key.second));
    }
}

} // namespace

std::span<const char *const> recountStatements()
{
    static const std::vector<std::string> texts = recountTexts();
    static const std::vector<const char *> statements = [] {
        std::vector<const char *> out;
        for (const std::string &text : texts)
            out.push_back(text.c_str());
        return out;
    }();
    return statements;
}

QStringList mismatches(const QSqlDatabase &db)
{
    const std::string live = sqlText({ "(", Live::entry("e."), ")" });
    const std::string checks[] = {
        sqlText({ "SELECT 'books ' || id FROM books b WHERE ", Live::book(), R"( AND (
            debt_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries e
                             WHERE book_id = b.id AND io_type = 'in' AND )",
            live, R"()
            OR claim_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries e
                                 WHERE book_id = b.id AND io_type = 'out' AND )",
            live, "))" }),
        sqlText({ "SELECT 'parties ' || id FROM parties p WHERE ", Live::party(), R"( AND (
            debt_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = p.id AND io_type = 'out')
            OR claim_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries
                                 WHERE party_id = p.id AND io_type = 'in')))" }),
        sqlText({ "SELECT 'banks ' || id FROM banks k WHERE ", Live::bank(),
            R"( AND balance IS NOT opening_balance +
            (SELECT COALESCE(SUM(CASE t.io_type WHEN 'in' THEN t.cost ELSE -t.cost END), 0)
             FROM bank_transactions t LEFT JOIN entries e ON e.id = t.entry_id
             WHERE t.bank_id = k.id AND (t.entry_id IS NULL OR )",
            live, "))" }),
        // Stock is fractional: equal up to the rounding of the additions.
        sqlText({ R"(SELECT 'commodities ' || id FROM commodities c WHERE ABS(c.amount - c.opening_amount -
            (SELECT COALESCE(SUM(CASE m.io_type WHEN 'in' THEN m.amount ELSE -m.amount END), 0)
             FROM movements m LEFT JOIN entries e ON e.id = m.entry_id
             WHERE m.commodity_id = c.id AND (m.entry_id IS NULL OR )",
            live, "))) > 1e-9 * MAX(1, ABS(c.amount)) OR ABS(c.moved - ", movedOf("c"),
            ") > 1e-9 * MAX(1, c.moved)" }),
    };
    QStringList out;
    for (const std::string &check : checks) {
        SqlStatement rows(db, check);
        while (rows.next())
            out.append(rows.string(0));
    }
    tallyMismatches(db, out, bankFeed, sqlText({ "(SELECT id FROM banks WHERE ", Live::bank(), ")" }));
    tallyMismatches(db, out, stockFeed, "(SELECT id FROM commodities)");
    return out;
}

} // namespace Ledger
