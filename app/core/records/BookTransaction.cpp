/*
 * Builds ledger entries from JSON and gives their date and time texts for display. Both fromJson
 * overloads wrap their value in a reader and run one template, so a field added there is read from
 * either parser.
 */
#include "core/records/BookTransaction.h"

#include "core/format/PersianFormat.h"
#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"

namespace {

// One record's fields, from Qt's JSON values or from simdjson's.
template <typename Reader>
std::optional<BookTransaction> readBookTransaction(Reader reader)
{
    using namespace Qt::StringLiterals;
    BookTransaction entry;
    entry.id = reader.requiredText("id"_L1);
    entry.cost = reader.requiredInteger("cost"_L1);
    // Party and book ids recur across a book's entries; this read lets a reader that shares texts
    // reuse one string for them.
    entry.accountParty = reader.requiredSharedText("accountParty"_L1);
    entry.book = reader.requiredSharedText("book"_L1);
    entry.commodities = reader.template list<WarehouseIO>("commodities"_L1);
    entry.haveCommodity = reader.optionalBool("haveCommodity"_L1, false);
    entry.bank = reader.optionalText("bank"_L1);
    entry.bankTransaction = reader.optionalText("bankTransaction"_L1);
    entry.description = reader.optionalText("description"_L1);
    entry.date = reader.requiredDateText("date"_L1);
    entry.imageId = reader.optionalText("imageId"_L1);
    entry.imageType = reader.optionalText("imageType"_L1);
    entry.type = reader.optionalText("type"_L1);
    entry.ioType = directionFromWire<BookTransActionType>(reader.textOrEmpty("ioType"_L1));
    // Tested once, after the last read: a failed reader drops the whole entry.
    if (!reader.ok())
        return std::nullopt;
    entry.costToman = tomanOf(entry.cost);
    return entry;
}

} // namespace

std::optional<BookTransaction> BookTransaction::fromJson(const QJsonValue &json)
{
    return readBookTransaction(JsonObjectReader(json));
}

std::optional<BookTransaction> BookTransaction::fromJson(const FastJsonValue &json)
{
    return readBookTransaction(FastObjectReader(json));
}

OptionalText BookTransaction::shownDateText() const
{
    // A text set directly wins over the date; with neither, the result is empty.
    if (dateText || !date)
        return OptionalText(dateText);
    return formatJalaliLongDate(*date);
}

OptionalText BookTransaction::shownTimeText() const
{
    if (timeText || !date)
        return OptionalText(timeText);
    return formatTime(*date);
}
