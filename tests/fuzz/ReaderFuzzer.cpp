// Feeds arbitrary bytes to every record reader. A reply that parses as JSON
// goes to each reader whole, and, when it is an array, as the list replies
// read it and element by element. A reader may refuse anything; it must
// never crash, read out of bounds or hit undefined behaviour.
#include "core/records/AccountParty.h"
#include "core/records/AccountPartyNote.h"
#include "core/records/BankAccount.h"
#include "core/records/BankTransaction.h"
#include "core/records/Book.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/UserProfile.h"
#include "core/records/Warehouse.h"
#include "core/records/WarehouseIO.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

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
    return 0;
}
