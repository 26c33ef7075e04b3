#include "core/records/Book.h"

#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

#include <QSet>

namespace {

// Every entry names this book and one of its parties: the entries share the
// book's and the party's own id texts instead of holding a copy each, which
// in a long book is megabytes.
void shareIds(Book &book)
{
    QSet<QString> partyIds;
    partyIds.reserve(book.parties.size());
    for (const auto &party : std::as_const(book.parties))
        partyIds.insert(party->id);
    for (const auto &entry : std::as_const(book.transactions)) {
        if (entry->book == book.id)
            entry->book = book.id;
        if (const auto party = partyIds.constFind(entry->accountParty); party != partyIds.cend())
            entry->accountParty = *party;
    }
}

} // namespace

void Book::recomputeBalance()
{
    balance = sumsDifference(debtSum, claimSum);
    status = statusOfSums<BookStatus>(debtSum, claimSum);
}

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<Book> readBook(Reader reader)
{
    using namespace Qt::StringLiterals;
    Book book;
    book.name = reader.anyAsText("name"_L1);
    book.id = reader.requiredSharedText("id"_L1);
    book.currency = reader.requiredText("currency"_L1);
    book.bookCurrency = bookCurrencyFromWire(book.currency);
    book.description = reader.optionalText("description"_L1, {});
    book.debtSum = reader.optionalInteger("debtSum"_L1, 0);
    book.claimSum = reader.optionalInteger("claimSum"_L1, 0);
    book.parties = reader.template sharedList<AccountParty>("accountPartyList"_L1);
    book.transactions = reader.template sharedList<BookTransaction>("bookTransactions"_L1);
    if (!reader.ok() || !sumsDifferenceFits(book.debtSum, book.claimSum))
        return std::nullopt;
    // A reader that shares texts has already given the ids one string each.
    if constexpr (!Reader::sharesTexts)
        shareIds(book);
    book.recomputeBalance();
    return book;
}

} // namespace

std::optional<Book> Book::fromJson(const QJsonValue &json)
{
    return readBook(JsonObjectReader(json));
}

std::optional<Book> Book::fromJson(const FastJsonValue &json)
{
    return readBook(FastObjectReader(json));
}
