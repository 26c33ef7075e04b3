// Feeds arbitrary bytes to every record reader. A reply that parses as JSON
// goes to each reader whole, and, when it is an array, as the list replies
// read it and element by element. A reader may refuse anything; it must
// never crash, read out of bounds or hit undefined behaviour. The records
// the user fetch reads through simdjson must come out of those bytes as they
// come out of Qt's parser: the same records, the same refusals.
#include "core/records/AccountParty.h"
#include "core/records/AccountPartyNote.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"
#include "core/records/Book.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/UserProfile.h"
#include "core/records/Warehouse.h"
#include "core/records/WarehouseIO.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "RecordDump.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename... Records>
void readAs(const QJsonValue &value)
{
    (static_cast<void>(Records::fromJson(value)), ...);
    if (value.isArray()) {
        (static_cast<void>(JsonObjectReader::readArray<Records>(value)), ...);
        (static_cast<void>(JsonObjectReader::readSharedArray<Records>(value)), ...);
    }
}

void readEveryWay(const QJsonValue &value)
{
    readAs<UserProfile, Book, AccountParty, AccountPartyNote, BookTransaction, Commodity, Warehouse,
        WarehouseIO, BankAccount, BankTransaction>(value);
}

template <typename... Records>
void agree(const QJsonValue &qt, const FastJsonValue &fast)
{
    if (((Records::fromJson(qt).has_value() != Records::fromJson(fast).has_value()) || ...))
        std::abort();
}

// Both readers of every record the user fetch holds, on the value and, when
// it is an array, on each element.
void readBothWays(const QJsonDocument &document, const FastJsonValue &root)
{
    const QJsonValue qt = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    agree<UserProfile, Book, AccountParty, BookTransaction, Commodity, Warehouse, WarehouseIO, BankAccount>(
        qt, root);
    if (!document.isArray())
        return;
    const QJsonArray elements = document.array();
    qsizetype at = 0;
    FastJson::forEachElement(root, [&](const FastJsonValue &element) {
        agree<UserProfile, Book, AccountParty, BookTransaction, Commodity, Warehouse, WarehouseIO,
            BankAccount>(elements.at(at++), element);
        return true;
    });
    if (at != elements.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject()) {
        readEveryWay(document.object());
    } else if (document.isArray()) {
        const QJsonArray array = document.array();
        readEveryWay(array);
        for (const QJsonValue &element : array)
            readEveryWay(element);
    }

    QByteArray copy(bytes.constData(), bytes.size());
    if (const auto fast = FastJsonDocument::parse(copy)) {
        // A document simdjson takes, Qt's parser takes too; only a bare
        // value, which no reply is, is Qt's alone to refuse.
        const FastJsonValue root = fast->root();
        if (document.isNull() && (FastJson::isObject(root) || FastJson::isArray(root)))
            std::abort();
        if (!document.isNull())
            readBothWays(document, root);
    }
    const QString read = RecordDump::of(UserProfile::fromReply(copy));
    if (read != RecordDump::of(UserProfile::fromJson(document.object())))
        std::abort();
    return 0;
}
