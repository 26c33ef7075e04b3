/*
 * Builds the SQL conditions that pass deleted rows by. Each function only puts text together
 * around a column prefix; nothing here touches the database. The conditions nest: a movement or a
 * bank transaction tests its entry, an entry tests its party and its book, and a party tests its
 * own mark and its book's.
 */
#include "Live.h"

#include "Database.h"

namespace Live {

namespace {

// The marked records are few and indexed (books_gone and the like): each
// NOT IN reads its list once per statement, not once per row.
std::string partyNotGone(std::string_view column)
{
    return sqlText({ column, " NOT IN (SELECT id FROM parties WHERE gone = 1)" });
}

// Holds for a row made without an entry as well as for one whose entry is still there. Its bare OR
// needs the caller's parentheses, since AND binds tighter.
std::string entryIn(std::string_view column)
{
    return sqlText({ column, " IS NULL OR ", column, " IN (SELECT x.id FROM entries x WHERE x.id = ", column,
        " AND ", entry("x."), ")" });
}

} // namespace

std::string bookIn(std::string_view column)
{
    return sqlText({ column, " NOT IN (SELECT id FROM books WHERE gone = 1)" });
}

std::string bankIn(std::string_view column)
{
    return sqlText({ column, " NOT IN (SELECT id FROM banks WHERE gone = 1)" });
}

std::string book(std::string_view as)
{
    return sqlText({ as, "gone = 0" });
}

std::string party(std::string_view as)
{
    return sqlText({ as, "gone = 0 AND ", bookIn(sqlText({ as, "book_id" })) });
}

// An entry's party belongs to the entry's book.
std::string entry(std::string_view as)
{
    return sqlText(
        { partyNotGone(sqlText({ as, "party_id" })), " AND ", bookIn(sqlText({ as, "book_id" })) });
}

std::string note(std::string_view as)
{
    // This string hides the function of the same name, so the call below names it through Live::.
    const std::string party = sqlText({ as, "party_id" });
    return sqlText(
        { party, " IN (SELECT p.id FROM parties p WHERE p.id = ", party, " AND ", Live::party("p."), ")" });
}

std::string commodity(std::string_view as)
{
    return sqlText({ as, "deleted = 0" });
}

std::string movement(std::string_view as)
{
    const std::string commodity = sqlText({ as, "commodity_id" });
    return sqlText({ commodity, " IN (SELECT c.id FROM commodities c WHERE c.id = ", commodity, " AND ",
        Live::commodity("c."), ") AND (", entryIn(sqlText({ as, "entry_id" })), ")" });
}

std::string bank(std::string_view as)
{
    return sqlText({ as, "gone = 0" });
}

std::string bankTransaction(std::string_view as)
{
    return sqlText(
        { bankIn(sqlText({ as, "bank_id" })), " AND (", entryIn(sqlText({ as, "entry_id" })), ")" });
}

} // namespace Live
