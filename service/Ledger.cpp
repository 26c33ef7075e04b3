#include "Ledger.h"

#include "ApiException.h"
#include "Database.h"
#include "WireDate.h"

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
    for (const Group &group : books)
        addToSums(db, "books", group, sign);
    for (const Group &group : parties)
        addToSums(db, "parties", group, sign);
    for (const Group &group : banks)
        addToBalance(db, group.id, group.first, sign);
    for (const Group &group : stock)
        addToStock(db, group.id, group.quantity, sign);
}

void addToBalance(const QSqlDatabase &db, const QString &bankId, qint64 amount, Sign sign)
{
    qint64 balance = 0;
    {
        SqlStatement row(db, "SELECT balance FROM banks WHERE id = ?");
        row.bind(bankId);
        if (!row.next())
            return;
        balance = plus(row.integer(0), amount, sign);
    }
    SqlStatement(db, "UPDATE banks SET balance = ? WHERE id = ?").bind(balance).bind(bankId).run();
}

void addToStock(const QSqlDatabase &db, const QString &commodityId, double amount, Sign sign)
{
    // Kept to the hundredth, as the app keeps it: additions of hundredths
    // leave binary noise behind (50 times 0.1 out of 5 is not 0).
    SqlStatement(db, "UPDATE commodities SET amount = ROUND(amount + ?, 2) WHERE id = ?")
        .bind(sign == Sign::Add ? amount : -amount)
        .bind(commodityId)
        .run();
}

void requireRemovable(
    const QSqlDatabase &db, std::string_view condition, const QString &value, const QString &message)
{
    SqlStatement rows(db,
        sql({ "SELECT COUNT(*) + COALESCE(SUM((SELECT COUNT(*) FROM movements m WHERE m.entry_id = e.id)), "
              "0) "
              "FROM entries e WHERE ",
            condition }));
    rows.bind(value);
    if (rows.next() && rows.integer(0) > largestRemoval)
        throw ApiException(409, message);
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

QStringList mismatches(const QSqlDatabase &db)
{
    const char *const checks[] = {
        R"(SELECT 'books ' || id FROM books b WHERE
            debt_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE book_id = b.id AND io_type = 'in')
            OR claim_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries
                                 WHERE book_id = b.id AND io_type = 'out'))",
        R"(SELECT 'parties ' || id FROM parties p WHERE
            debt_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = p.id AND io_type = 'out')
            OR claim_sum IS NOT (SELECT COALESCE(SUM(cost), 0) FROM entries
                                 WHERE party_id = p.id AND io_type = 'in'))",
        R"(SELECT 'banks ' || id FROM banks k WHERE balance IS NOT opening_balance +
            (SELECT COALESCE(SUM(CASE io_type WHEN 'in' THEN cost ELSE -cost END), 0)
             FROM bank_transactions WHERE bank_id = k.id))",
        // Stock is fractional: equal up to the rounding of the additions.
        R"(SELECT 'commodities ' || id FROM commodities c WHERE ABS(amount - opening_amount -
            (SELECT COALESCE(SUM(CASE io_type WHEN 'in' THEN amount ELSE -amount END), 0)
             FROM movements WHERE commodity_id = c.id)) > 1e-9 * MAX(1, ABS(amount)))",
    };
    QStringList out;
    for (const char *check : checks) {
        SqlStatement rows(db, check);
        while (rows.next())
            out.append(rows.string(0));
    }
    return out;
}

} // namespace Ledger
