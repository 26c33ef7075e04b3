/*
 * Reads one note of a party from JSON, turning its date into display texts.
 */
#include "core/records/AccountPartyNote.h"

#include "core/format/PersianFormat.h"
#include "core/records/JsonObjectReader.h"

std::optional<AccountPartyNote> AccountPartyNote::fromJson(const QJsonValue &json)
{
    using namespace Qt::StringLiterals;
    JsonObjectReader reader(json);
    AccountPartyNote note;
    note.id = reader.requiredText("id"_L1);
    note.text = reader.requiredText("text"_L1);
    const std::optional<QDateTime> date = reader.requiredDateText("date"_L1);
    // Not stored, but its check counts in ok() below.
    reader.requiredText("accountParty"_L1);
    if (!reader.ok())
        return std::nullopt;
    // Without a readable date the note is still returned, with both texts unset.
    if (date) {
        note.dateText = formatJalaliLongDate(*date);
        note.timeText = formatTime(*date);
    }
    return note;
}
