#include "Ledger.h"

#include "ApiException.h"
#include "Database.h"
#include "Live.h"
#include "WireDate.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace Ledger {

namespace {

// The refusals of a change that would take a sum past its bound.
constexpr std::string_view moneyRefusal = "با این مبلغ جمع حساب از حد مجاز بیشتر می شود";
constexpr std::string_view stockRefusal = "با این مقدار موجودی کالا از حد مجاز بیشتر می شود";

[[noreturn]] void refuse(std::string_view message)
{
    throw ApiException(400, QString::fromUtf8(message.data(), qsizetype(message.size())));
}

qint64 plus(qint64 sum, qint64 amount, Sign sign)
{
    qint64 result = 0;
    const bool overflow = sign == Sign::Add ? __builtin_add_overflow(sum, amount, &result)
                                            : __builtin_sub_overflow(sum, amount, &result);
    if (overflow)
        refuse(moneyRefusal);
    return result;
}

// What entries feed into a bank balance or a stock: through their bank
// transactions, or through their goods lines. Each row also moves its bank
// account or commodity by its amount, in or out alike (the total movement,
// which bounds both). The one definition of a tally, for the running
// count, the recount and the check alike.
struct Feed {
    std::string_view table; // the tallies it is kept in
    std::string_view target; // the tallies' column naming the bank or commodity
    std::string_view rows; // each row with its entry, as `e`
    std::string_view targetOf; // a row's bank or commodity
    std::string_view fed; // what a row adds to the balance or stock
    std::string_view moved; // what it moves
    bool quantity; // kept to the hundredth
    std::string_view kept; // the table of the banks or commodities
    std::string_view figure; // their column holding the balance or stock
    std::string (*live)(std::string_view); // which of them are still there
    bool goneMoves; // whether the figure of one no longer there still moves
    std::string_view past; // a total movement past its bound
    std::string_view opening; // their column holding the opening balance or stock
    std::string_view allRows; // their rows, their own too, with their entry as `e`
    std::string_view entryOf; // a row's entry (none for one of its own)
    std::string_view refusal; // the message refusing a change past it
};

// A bank account's total movement is bounded by what a 64-bit integer
// holds: past it SQLite's addition silently turns the sum into a double. A
// deleted bank account's balance no longer moves.
constexpr Feed bankFeed { "bank_tallies", "bank_id",
    "bank_transactions t JOIN entries e ON e.id = t.entry_id", "t.bank_id",
    "CASE t.io_type WHEN 'in' THEN t.cost ELSE -t.cost END", "t.cost", false, "banks", "balance", Live::bank,
    false, "typeof(moved) <> 'integer'", "opening_balance",
    "bank_transactions t LEFT JOIN entries e ON e.id = t.entry_id", "t.entry_id", moneyRefusal };
// A deleted commodity's stock, which nobody sees any more, still follows
// its rows until they are gone, unbounded.
constexpr Feed stockFeed { "stock_tallies", "commodity_id", "movements m JOIN entries e ON e.id = m.entry_id",
    "m.commodity_id", "CASE m.io_type WHEN 'in' THEN m.amount ELSE -m.amount END", "m.amount", true,
    "commodities", "amount", Live::commodity, true, "moved > 35184372088832.0", "opening_amount",
    "movements m LEFT JOIN entries e ON e.id = m.entry_id", "m.entry_id", stockRefusal };
static_assert(largestStock == 35184372088832.0, "the bound the stock's statement is written with");
constexpr std::array feeds { &bankFeed, &stockFeed };
constexpr std::array<std::string_view, 2> owners { "e.party_id", "e.book_id" };

// A sum of quantities is kept to the hundredth, as the app keeps stock:
// additions of hundredths leave binary noise behind (50 times 0.1 out of 5
// is not 0).
std::string rounded(const Feed &feed, std::string_view sum)
{
    return feed.quantity ? sqlText({ "ROUND(", sum, ", 2)" }) : std::string(sum);
}

std::string total(const Feed &feed, std::string_view of)
{
    return rounded(feed, sqlText({ "SUM(", of, ")" }));
}

// What rows move. A party's or a book's money in, and its money out, each
// stay within its sum, which a 64-bit integer holds; on a database made
// before the bound, both together may not, and count at the limit.
std::string movedTotal(const Feed &feed)
{
    if (feed.quantity)
        return total(feed, feed.moved);
    const auto part = [&](std::string_view sign) {
        return sqlText({ "COALESCE(SUM(CASE WHEN ", feed.fed, sign, " 0 THEN ", feed.moved, " END), 0)" });
    };
    return sqlText({ "MIN(", part(" >"), " + ", part(" <"), ", 9223372036854775807)" });
}

// (owner, target, amount, moved) of the rows of the entries a condition
// over `e` picks, per owner and target; with no owner, per target alone.
std::string fed(const Feed &feed, std::string_view owner, std::string_view condition)
{
    std::string out = "SELECT ";
    if (!owner.empty())
        out += sqlText({ owner, " AS owner, " });
    out += sqlText({ feed.targetOf, " AS target, ", total(feed, feed.fed), " AS amount" });
    out += sqlText({ ", ", movedTotal(feed), " AS moved" });
    out += sqlText(
        { " FROM ", feed.rows, " WHERE ", condition, owner.empty() ? " GROUP BY 1" : " GROUP BY 1, 2" });
    return out;
}

// The columns a tally keeps.
std::string tallyColumns(const Feed &feed)
{
    return sqlText({ "owner_id, ", feed.target, ", amount, moved" });
}

// A row of a grouping query: a book's or a party's (debt, claim), a
// bank's amount and total movement, or a commodity's.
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

// Moves a bank balance or a stock by `delta` and its total movement by
// `moved`. A bounded move refuses to take the total movement past its
// bound; a refusal after the change rolls the whole call back. (The bound
// is read back rather than returned by the update: SQLite 3.40 compares a
// REAL column wrongly in a RETURNING clause.)
template <typename Figure>
void move(
    const QSqlDatabase &db, const Feed &feed, const QString &id, Figure delta, Figure moved, bool bounded)
{
    SqlStatement(db,
        sqlText({ "UPDATE ", feed.kept, " SET ", feed.figure, " = ",
            rounded(feed, sqlText({ feed.figure, " + ?" })), ", moved = ", rounded(feed, "moved + ?"),
            " WHERE id = ?", feed.goneMoves ? "" : sqlText({ " AND ", feed.live({}) }) }))
        .bind(delta)
        .bind(moved)
        .bind(id)
        .run();
    if (!bounded)
        return;
    SqlStatement past(db,
        sqlText({ "SELECT 1 FROM ", feed.kept, " WHERE id = ? AND ", feed.live({}), " AND ", feed.past }));
    if (past.bind(id).next())
        refuse(feed.refusal);
}

// Takes an owner's (a party's or a book's) tallies out of the bank balances
// and the stock, and out of the tallies of `book` when it is a party's, and
// forgets them.
void withdrawTallies(const QSqlDatabase &db, const QString &owner, const QString &book)
{
    const auto withdraw = [&](const Feed &feed, const Group &group, auto amount, auto moved) {
        // A delete is never refused: it only takes back what was added.
        move(db, feed, group.id, -amount, -moved, false);
        if (!book.isEmpty())
            SqlStatement(db,
                sqlText({ "UPDATE ", feed.table, " SET amount = ", rounded(feed, "amount - ?"), ", moved = ",
                    rounded(feed, "moved - ?"), " WHERE owner_id = ? AND ", feed.target, " = ?" }))
                .bind(amount)
                .bind(moved)
                .bind(book)
                .bind(group.id)
                .run();
    };
    for (const Group &group : groups(
             db, "SELECT bank_id, amount, moved FROM bank_tallies WHERE owner_id = ?", owner, Figures::Money))
        withdraw(bankFeed, group, group.first, group.second);
    for (const Group &group :
        groups(db, "SELECT commodity_id, amount, moved FROM stock_tallies WHERE owner_id = ?", owner,
            Figures::Quantity))
        withdraw(stockFeed, group, group.quantity, group.moved);
    for (const Feed *feed : feeds)
        SqlStatement(db, sqlText({ "DELETE FROM ", feed->table, " WHERE owner_id = ?" })).bind(owner).run();
}

// Adds (or takes away) what the entries a condition picks feed into the
// tallies of their parties and books.
void countTallies(
    const QSqlDatabase &db, const Feed &feed, Sign sign, std::string_view condition, const QString &value)
{
    const qint64 factor = sign == Sign::Add ? 1 : -1;
    for (const std::string_view owner : owners) {
        SqlStatement insert(db,
            sqlText({ "INSERT INTO ", feed.table, " (", tallyColumns(feed),
                ") SELECT owner, target, ? * amount, ? * moved FROM (", fed(feed, owner, condition),
                ") WHERE true ON CONFLICT (owner_id, ", feed.target,
                ") DO UPDATE SET amount = ", rounded(feed, "amount + excluded.amount"),
                ", moved = ", rounded(feed, "moved + excluded.moved") }));
        insert.bind(factor).bind(factor).bind(value).run();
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
    const qint64 factor = sign == Sign::Add ? 1 : -1;
    for (const Group &group : banks)
        move(db, bankFeed, group.id, factor * group.first, factor * group.second, sign == Sign::Add);
    for (const Group &group : stock)
        move(db, stockFeed, group.id, double(factor) * group.quantity, double(factor) * group.moved,
            sign == Sign::Add);
}

void countOwnTransactions(
    const QSqlDatabase &db, const QString &bankId, qint64 amount, qint64 moved, Sign sign)
{
    const qint64 factor = sign == Sign::Add ? 1 : -1;
    move(db, bankFeed, bankId, factor * amount, factor * moved, sign == Sign::Add);
}

void countOwnMovements(
    const QSqlDatabase &db, const QString &commodityId, double quantity, double moved, Sign sign)
{
    const double factor = sign == Sign::Add ? 1 : -1;
    move(db, stockFeed, commodityId, factor * quantity, factor * moved, sign == Sign::Add);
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

// A sum over the rows still there of the bank account or commodity
// `kept`: its own, and those of entries that are there.
std::string sumOf(const Feed &feed, std::string_view of, std::string_view kept, std::string_view sum = "SUM")
{
    return sqlText({ "(SELECT COALESCE(", sum, "(", of, "), 0) FROM ", feed.allRows, " WHERE ", feed.targetOf,
        " = ", kept, ".id AND (", feed.entryOf, " IS NULL OR ", Live::entry("e."), "))" });
}

// Its total movement: its opening figure and its rows, in and out alike.
// A database made before it was bounded may hold a bank account that
// moved past what a 64-bit integer holds, where SUM fails: it is counted
// at that limit instead (the bound refuses what would add to it), from a
// double sum that is only read to tell.
std::string movedOf(const Feed &feed, std::string_view kept)
{
    const std::string opening = sqlText({ "ABS(", kept, ".", feed.opening, ") + " });
    const std::string moved = rounded(feed, sqlText({ opening, sumOf(feed, feed.moved, kept) }));
    if (feed.quantity)
        return moved;
    return sqlText({ "(CASE WHEN ", opening, sumOf(feed, feed.moved, kept, "TOTAL"), " < 9.22337e18 THEN ",
        moved, " ELSE 9223372036854775807 END)" });
}

// The banks or commodities whose figures are kept.
std::string keptTargets(const Feed &feed)
{
    return sqlText({ "(SELECT id FROM ", feed.kept,
        feed.goneMoves ? std::string() : sqlText({ " WHERE ", feed.live({}) }), ")" });
}

std::vector<std::string> recountTexts()
{
    std::vector<std::string> out;
    for (const Feed *feed : feeds) {
        out.push_back(sqlText({ "DELETE FROM ", feed->table }));
        for (const std::string_view owner : owners)
            out.push_back(sqlText({ "INSERT INTO ", feed->table, " (", tallyColumns(*feed),
                ") SELECT owner, target, amount, moved FROM (", fed(*feed, owner, Live::entry("e.")), ")" }));
        out.push_back(sqlText({ "UPDATE ", feed->kept, " SET moved = ", movedOf(*feed, feed->kept) }));
    }
    return out;
}

// A tally's amount and total movement; a money tally's also as whole
// numbers, while SQLite still holds them as such.
struct Tally {
    double amount = 0;
    double moved = 0;
    std::optional<std::pair<qint64, qint64>> whole;
};

// (owner, target) → its tally, the zero ones left out.
using Tallies = std::map<std::pair<QString, QString>, Tally>;

Tallies talliesOf(const QSqlDatabase &db, const std::string &query)
{
    Tallies out;
    SqlStatement rows(db, query);
    while (rows.next()) {
        if (rows.real(2) == 0 && rows.real(3) == 0)
            continue;
        Tally &tally = out[{ rows.string(0), rows.string(1) }];
        tally = { rows.real(2), rows.real(3), std::nullopt };
        if (rows.isInteger(2) && rows.isInteger(3))
            tally.whole = std::pair { rows.integer(2), rows.integer(3) };
    }
    return out;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Quantities are equal up to the rounding of the additions; money exactly.
bool same(const Feed &feed, const Tally &kept, const Tally &recomputed)
{
    return feed.quantity ? near(kept.amount, recomputed.amount) && near(kept.moved, recomputed.moved)
                         : kept.whole && kept.whole == recomputed.whole;
}

// The tallies of the parties and books still there over targets still
// there, as kept and as recomputed from their entries.
void tallyMismatches(const QSqlDatabase &db, QStringList &out, const Feed &feed)
{
    const std::string liveTargets = keptTargets(feed);
    const std::string liveOwners = sqlText({ "(SELECT id FROM parties WHERE ", Live::party(),
        " UNION ALL SELECT id FROM books WHERE ", Live::book(), ")" });
    const Tallies stored = talliesOf(db,
        sqlText({ "SELECT ", tallyColumns(feed), " FROM ", feed.table, " WHERE owner_id IN ", liveOwners,
            " AND ", feed.target, " IN ", liveTargets }));
    Tallies recomputed;
    for (const std::string_view owner : owners) {
        const Tallies part = talliesOf(db,
            sqlText({ "SELECT * FROM (", fed(feed, owner, Live::entry("e.")), ") WHERE target IN ",
                liveTargets }));
        recomputed.insert(part.begin(), part.end());
    }
    for (const auto &[key, tally] : stored) {
        const auto found = recomputed.find(key);
        if (found == recomputed.end() || !same(feed, tally, found->second))
            out.append(QStringLiteral("tallies %1 %2").arg(key.first, key.second));
    }
    for (const auto &[key, tally] : recomputed) {
        if (!stored.contains(key))
            out.append(QStringLiteral("tallies %1 %2").arg(key.first, key.second));
    }
}

// The banks or commodities whose balance or stock, or total movement,
// differs from what their rows add up to. A stock is fractional: equal up
// to the rounding of the additions.
std::string keptMismatches(const Feed &feed)
{
    const auto differs = [&](std::string_view figure, const std::string &expected) {
        const std::string kept = sqlText({ "k.", figure });
        return feed.quantity
            ? sqlText({ "ABS(", kept, " - (", expected, ")) > 1e-9 * MAX(1, ABS(", kept, "))" })
            : sqlText({ kept, " IS NOT (", expected, ")" });
    };
    return sqlText({ "SELECT '", feed.kept, " ' || id FROM ", feed.kept, " k WHERE id IN ", keptTargets(feed),
        " AND (", differs(feed.figure, sqlText({ "k.", feed.opening, " + ", sumOf(feed, feed.fed, "k") })),
        " OR ", differs("moved", movedOf(feed, "k")), ")" });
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
    };
    QStringList out;
    for (const std::string &check : checks) {
        SqlStatement rows(db, check);
        while (rows.next())
            out.append(rows.string(0));
    }
    for (const Feed *feed : feeds) {
        SqlStatement rows(db, keptMismatches(*feed));
        while (rows.next())
            out.append(rows.string(0));
        tallyMismatches(db, out, *feed);
    }
    return out;
}

} // namespace Ledger
