#pragma once

#include <string>
#include <string_view>

// Which rows are still there. A deleted book, party or bank account is
// marked gone and a deleted commodity marked deleted; their rows stay until
// the purge removes them, and every read passes them by through these
// conditions and no others, so that no read can forget one.
//
// Each condition is over a row of its table, its columns written with
// `as` in front ("e." for an entry read as `e`, nothing for the table's own
// columns). A party is there while it and its book are; an entry, a note,
// a movement or a bank transaction while what it belongs to is. A goods
// line of an invoice stays with its invoice even once its commodity is
// deleted: the invoice still shows what was sold.
namespace Live {

std::string book(std::string_view as = {});
std::string party(std::string_view as = {});
std::string entry(std::string_view as = {});
std::string note(std::string_view as = {});
std::string commodity(std::string_view as = {});
std::string movement(std::string_view as = {});
std::string bank(std::string_view as = {});
std::string bankTransaction(std::string_view as = {});

// A column naming a book or a bank account that is not deleted: for a row
// that is read beside it (an entry's bank transaction) and the lists of
// what is there (the owners of kept tallies).
std::string bookIn(std::string_view column);
std::string bankIn(std::string_view column);

} // namespace Live
