/*
 * Turns database rows into the JSON of the replies. A query is put together from a select text and
 * a condition, and a row writer reads its columns by position into a JsonText, which places the
 * commas; a select's column order and its writer's numbers must therefore change together.
 * Functions that return a string hand that text on, while those that return a QJsonObject parse it
 * back. Goods lines are read before the entries that hold them and looked up by entry id as each
 * entry is written, and bank transactions find their entries' texts the same way.
 */
#include "RecordJson.h"

#include "ApiException.h"
#include "Database.h"
#include "Live.h"
#include "ReplyRoom.h"

#include <QJsonDocument>
#include <charconv>
#include <cmath>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>
#include <unordered_map>

namespace RecordJson {

namespace {

// JSON text written value by value; commas go in as values follow each other.
class JsonText {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // Keys are names written in this file, so their length is known here and
    // the comma, quotes and colon go in with them as one piece.
    template <std::size_t N>
    JsonText &key(const char (&name)[N])
    {
        // N counts the literal's closing zero, so N - 1 characters are copied, and the comma, two
        // quotes and colon bring the most to N + 3. For "id", N is 3 and the piece takes up to 6
        // characters. The name is not escaped, so it must hold no quote, backslash or control
        // character.
        char piece[N + 3];
        std::size_t length = 0;
        if (m_pendingComma)
            piece[length++] = ',';
        piece[length++] = '"';
        std::memcpy(piece + length, name, N - 1);
        length += N - 1;
        piece[length++] = '"';
        piece[length++] = ':';
        m_out.append(piece, length);
        // The value that follows belongs to this key and takes no comma; writing it sets the flag
        // again.
        m_pendingComma = false;
        return *this;
    }

    void null() { literal("null"); }
    void boolean(bool value) { literal(value ? "true" : "false"); }

    void integer(qint64 value)
    {
        separate();
        // The longest qint64 takes 20 characters with its sign, so the buffer suffices and the
        // error code of to_chars needs no look.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_out.append(digits, end);
    }

    // As QJsonDocument writes a double: whole numbers without a fraction.
    void real(double value)
    {
        // JSON has no way to write infinity or NaN.
        if (!std::isfinite(value))
            return null();
        // Below 2^53 the cast to qint64 is exact: 12.0 is written as 12 and -0.0 as 0. A value
        // such as 12.5, or a larger whole one, goes on to to_chars, whose shortest form reads back
        // as the same double and fits in 32 characters.
        if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
            return integer(static_cast<qint64>(value));
        separate();
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_out.append(digits, end);
    }

    void string(std::string_view utf8)
    {
        separate();
        m_out += '"';
        // Marks where the run not yet copied starts, so plain characters go in as one piece. With
        // a quote between a and b, i = 1 copies the a, writes the escaped quote and sets this to
        // 2; the append after the loop copies the b. Bytes from 0x80 up pass unchanged, so the
        // input must already be UTF-8.
        std::size_t from = 0;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            m_out.append(utf8.substr(from, i - from));
            from = i + 1;
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            default: {
                static const char hex[] = "0123456789abcdef";
                m_out += "\\u00";
                m_out += hex[c >> 4];
                m_out += hex[c & 0xf];
            }
            }
        }
        m_out.append(utf8.substr(from));
        m_out += '"';
    }

    // A column as JSON: SQL NULL as null, integers exactly, reals as numbers.
    void column(const SqlStatement &row, int column)
    {
        // SQLite keeps a type with each value, not only with the column, so the same column may be
        // an integer in one row and a real in the next, and the type is asked anew each time.
        if (row.isNull(column))
            null();
        else if (row.isInteger(column))
            integer(row.integer(column));
        else if (row.isReal(column))
            real(row.real(column));
        else
            string(row.text(column));
    }

    // A column that is always a string (NULL as empty).
    void text(const SqlStatement &row, int column) { string(row.text(column)); }

    // Elements already written elsewhere, comma-separated.
    void elements(const std::string &list)
    {
        // An empty list must leave the comma flag alone, or the next element would follow a comma
        // with nothing before it. A list that is not empty counts as one value here, so the commas
        // between its elements must already be in it.
        if (list.empty())
            return;
        separate();
        m_out += list;
    }

    void reserve(std::size_t bytes)
    {
        // The room and the advice below hold only while the text stays within this size. Longer
        // text is still written correctly, but the string then moves to another buffer.
        m_out.reserve(bytes);
        // A reply this large is written into fresh pages; asked for in huge
        // pages, its first writes fault a few hundred times, not thousands.
        constexpr std::uintptr_t hugePage = 2 << 20;
        if (bytes < 4 * hugePage)
            return;
        const auto start = reinterpret_cast<std::uintptr_t>(m_out.data());
        // Only whole huge pages inside the buffer are asked for: the start is rounded up and the
        // end down, so a buffer from 3 MiB to 13 MiB gives 4 MiB to 12 MiB. The mask works because
        // hugePage is a power of two, and it also gives madvise the page-aligned address it
        // requires. The call is a hint that leaves the text the same if refused, so its result is
        // not read.
        const std::uintptr_t from = (start + hugePage - 1) & ~(hugePage - 1);
        const std::uintptr_t to = (start + bytes) & ~(hugePage - 1);
        if (to > from)
            madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
    }

    [[nodiscard]] const std::string &text() const { return m_out; }
    // Moves the text out, so this is the last call on a writer unless clear() follows.
    std::string take() { return std::move(m_out); }
    void clear()
    {
        // Lets one writer serve row after row. The flag has to go with the text, or the next row's
        // text would begin with a comma.
        m_out.clear();
        m_pendingComma = false;
    }

private:
    void separate()
    {
        // Commas go before a value, never after one, so a closing bracket cannot follow a stray
        // comma. In [1,2] the bracket clears the flag, 1 sets it, and 2 finds it set and writes
        // the comma first.
        if (m_pendingComma)
            m_out += ',';
        m_pendingComma = true;
    }
    void open(char bracket)
    {
        // The bracket starts a value of whatever holds it, so it may need a comma itself; its own
        // first member needs none.
        separate();
        m_out += bracket;
        m_pendingComma = false;
    }
    void close(char bracket)
    {
        m_out += bracket;
        m_pendingComma = true;
    }
    void literal(const char *word)
    {
        separate();
        m_out += word;
    }

    std::string m_out;
    // True when a value has just ended at the current depth. One flag serves all depths, because
    // opening a bracket clears it and closing one leaves a finished value behind.
    bool m_pendingComma = false;
};

// An entry read as `e` that is still there.
const std::string &liveEntry()
{
    // Put together on the first call and shared from then on; C++ makes the first call of a static
    // local safe among threads.
    static const std::string condition = Live::entry("e.");
    return condition;
}

QJsonObject toObject(const JsonText &json)
{
    // fromRawData wraps these bytes without copying them, so the writer must stay alive and
    // unchanged until the parse is over.
    const std::string &text = json.text();
    return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size()))).object();
}

// The one row of a record's query, or 404.
void requireRow(SqlStatement &row)
{
    // This also moves the statement to its first row, so callers can read columns as soon as it
    // returns.
    if (!row.next())
        throw ApiException(404, QStringLiteral("رکورد پیدا نشد"));
}

using RowWriter = void (*)(JsonText &, const SqlStatement &);

// The one record a condition picks, or 404.
QJsonObject single(const QSqlDatabase &db, std::initializer_list<std::string_view> query,
    const QString &value, RowWriter write)
{
    SqlStatement row(db, sqlText(query));
    row.bind(value);
    requireRow(row);
    JsonText json;
    write(json, row);
    return toObject(json);
}

// The records a query picks, as a JSON array.
void writeList(JsonText &json, const QSqlDatabase &db, std::initializer_list<std::string_view> query,
    const QString &value, RowWriter write)
{
    SqlStatement rows(db, sqlText(query));
    rows.bind(value);
    // The brackets are written even when no row comes, so an empty list is [] and the key in front
    // of it always has a value.
    json.beginArray();
    while (rows.next())
        write(json, rows);
    json.endArray();
}

std::string listOf(const QSqlDatabase &db, std::initializer_list<std::string_view> query,
    const QString &value, RowWriter write)
{
    JsonText json;
    writeList(json, db, query, value, write);
    return json.take();
}

// ---- Books

constexpr std::string_view bookSelect
    = "SELECT id, name, description, currency, debt_sum, claim_sum FROM books WHERE ";

// The book's own fields, its object left open for its lists.
void writeBookFields(JsonText &json, const SqlStatement &row)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("name").text(row, 1);
    json.key("description").text(row, 2);
    json.key("currency").text(row, 3);
    // The sums go through column(), which writes a 64-bit integer digit for digit; as a double it
    // could lose units above 2^53.
    json.key("debtSum").column(row, 4);
    json.key("claimSum").column(row, 5);
}

// ---- Parties

constexpr std::string_view partySelect
    = "SELECT id, name, phone, debt_sum, claim_sum, updated_at, book_id FROM parties WHERE ";

const std::string &partiesOfBookWhere()
{
    // Carries no ORDER BY, because its users differ: the user record lists the newest party first,
    // partiesOfBook the oldest. banksOfUserWhere() does end in its order, so no further condition
    // can be added after that one.
    static const std::string where = sqlText({ "book_id = ? AND ", Live::party() });
    return where;
}

void writeParty(JsonText &json, const SqlStatement &row)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("name").text(row, 1);
    json.key("phoneNumber").text(row, 2);
    json.key("debtSum").column(row, 3);
    json.key("claimSum").column(row, 4);
    json.key("updatedAt").text(row, 5);
    json.key("book").text(row, 6);
    json.endObject();
}

// ---- Movements (stock movements and the goods lines of entries)

constexpr std::string_view movementSelect = R"(SELECT m.id, m.commodity_id, m.amount, m.price, m.io_type,
    COALESCE(m.description, e.description), m.date, c.unit, p.name, b.name, e.image_id, e.image_type,
    m.entry_id
    FROM movements m JOIN commodities c ON c.id = m.commodity_id
    LEFT JOIN entries e ON e.id = m.entry_id
    LEFT JOIN parties p ON p.id = e.party_id
    LEFT JOIN books b ON b.id = e.book_id
    WHERE )";
// The place of m.entry_id in movementSelect, counted from 0. writeMovement does not write it;
// linesOf groups the lines by it.
constexpr int movementEntryColumn = 12;

void writeMovement(JsonText &json, const SqlStatement &row)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("commodity").text(row, 1);
    json.key("amount").real(row.real(2));
    json.key("price").column(row, 3);
    json.key("type").text(row, 4);
    json.key("description").column(row, 5);
    json.key("date").text(row, 6);
    json.key("unit").column(row, 7);
    // A movement without an entry finds nothing through the LEFT JOINs, so from here on the party,
    // book and image fields are null.
    json.key("accountPartyName").column(row, 8);
    json.key("bookName").column(row, 9);
    json.key("imageId").column(row, 10);
    json.key("imageType").column(row, 11);
    json.endObject();
}

// The goods lines of the entries a condition picks, by entry id, each list
// as comma-separated JSON objects in the order the lines were written.
struct TextHash {
    using is_transparent = void;
    // The is_transparent mark here and the equal_to<> of the map are both needed for find() to
    // take a string_view. It works because the standard gives a string and a view of the same
    // characters the same hash.
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};
// JSON texts by record id, looked up by the row's id without copying it.
using TextsById = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;
using LinesByEntry = TextsById;

// The condition may name columns of `m` or `e`, as the query joins both. It is joined with AND and
// gets no parentheses, so one with an OR must bring its own. An entry without lines gets no place
// in the map, which writeEntry relies on.
LinesByEntry linesOf(const QSqlDatabase &db, std::string_view condition, const QString &value)
{
    LinesByEntry lines;
    SqlStatement rows(db,
        sqlText({ movementSelect, "m.entry_id IS NOT NULL AND ", liveEntry(), " AND ", condition,
            " ORDER BY m.rowid" }));
    rows.bind(value);
    JsonText line;
    while (rows.next()) {
        line.clear();
        writeMovement(line, rows);
        // The first line of an entry creates its list empty, so the test below adds no comma;
        // lines A and B end up as "A,B", ready for JsonText::elements().
        std::string &list = lines[std::string(rows.text(movementEntryColumn))];
        if (!list.empty())
            list += ',';
        list += line.text();
    }
    return lines;
}

// ---- Entries

// An entry's bank transaction shows while its bank account is there.
const std::string &entrySelect()
{
    // The bank test stands in the join's ON and not in the WHERE: an entry whose bank account was
    // deleted still comes out, with null for its bank and transaction, where a WHERE would drop
    // the entry itself. The join gives one row per entry only while an entry has at most one bank
    // transaction. The text ends in WHERE, so a condition must follow.
    static const std::string select = sqlText({ R"(SELECT e.id, e.cost, e.party_id, e.book_id, e.io_type,
    e.type, e.description, e.date, e.image_id, e.image_type, t.bank_id, t.id
    FROM entries e LEFT JOIN bank_transactions t ON t.entry_id = e.id AND )",
        Live::bankIn("t.bank_id"), " WHERE " });
    return select;
}

void writeEntry(JsonText &json, const SqlStatement &row, const LinesByEntry &lines)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("cost").column(row, 1);
    json.key("accountParty").text(row, 2);
    json.key("book").text(row, 3);
    json.key("ioType").text(row, 4);
    json.key("type").column(row, 5);
    json.key("description").column(row, 6);
    json.key("date").text(row, 7);
    json.key("imageId").column(row, 8);
    json.key("imageType").column(row, 9);
    json.key("bank").column(row, 10);
    json.key("bankTransaction").column(row, 11);
    // Whether a list was found decides haveCommodity too. The commodities array is written either
    // way, empty when there are no lines.
    const auto found = lines.empty() ? lines.end() : lines.find(row.text(0));
    json.key("commodities").beginArray();
    if (found != lines.end())
        json.elements(found->second);
    json.endArray();
    json.key("haveCommodity").boolean(found != lines.end());
    json.endObject();
}

// The entries a condition over `e` picks, with their goods lines.
void writeEntries(JsonText &json, const QSqlDatabase &db, std::string_view condition, const QString &value,
    std::string_view order, const LinesByEntry &lines)
{
    // The condition and the order become part of the SQL, so they must be fixed text from the
    // code; only `value` is bound.
    SqlStatement rows(db, sqlText({ entrySelect(), liveEntry(), " AND ", condition, " ORDER BY ", order }));
    rows.bind(value);
    json.beginArray();
    while (rows.next())
        writeEntry(json, rows, lines);
    json.endArray();
}

std::string entriesWhere(const QSqlDatabase &db, std::string_view condition, const QString &value)
{
    JsonText json;
    // Both reads take the same condition and value, so each listed entry finds its lines. The
    // condition can therefore name only `e` columns, as the entry query has no `m`. Entries of the
    // same date keep the order of their rowids.
    writeEntries(json, db, condition, value, "e.date, e.rowid", linesOf(db, condition, value));
    return json.take();
}

// ---- Notes, commodities, banks

constexpr std::string_view noteSelect = "SELECT id, text, date, party_id FROM notes WHERE ";

void writeNote(JsonText &json, const SqlStatement &row)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("text").text(row, 1);
    json.key("date").text(row, 2);
    json.key("accountParty").text(row, 3);
    json.endObject();
}

constexpr std::string_view commoditySelect = R"(SELECT id, name, unit, description, amount, buy_price,
    sell_price, image_id, image_type FROM commodities WHERE )";

void writeCommodity(JsonText &json, const SqlStatement &row)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("name").text(row, 1);
    json.key("unit").text(row, 2);
    json.key("description").text(row, 3);
    json.key("amount").real(row.real(4));
    json.key("buyPrice").column(row, 5);
    json.key("sellPrice").column(row, 6);
    json.key("imageId").column(row, 7);
    json.key("imageType").column(row, 8);
    json.endObject();
}

constexpr std::string_view bankSelect = "SELECT id, name, description, balance FROM banks WHERE ";

void writeBank(JsonText &json, const SqlStatement &row)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("name").text(row, 1);
    json.key("description").text(row, 2);
    json.key("balance").column(row, 3);
    json.endObject();
}

const std::string &banksOfUserWhere()
{
    static const std::string where = sqlText({ "user_id = ? AND ", Live::bank(), " ORDER BY rowid DESC" });
    return where;
}

// Column 9 is the entry's id, which writeTransaction tests to tell whether columns 10 to 13, the
// party and the book, apply.
constexpr std::string_view transactionSelect = R"(SELECT t.id, t.cost, t.bank_id, t.io_type, t.type,
    t.description, t.date, t.image_id, t.image_type, t.entry_id, p.id, p.name, b.id, b.name
    FROM bank_transactions t
    LEFT JOIN entries e ON e.id = t.entry_id
    LEFT JOIN parties p ON p.id = e.party_id
    LEFT JOIN books b ON b.id = e.book_id
    WHERE )";

// A bank transaction; one made for an entry names the entry's party and
// book and carries the entry, found in `entries` by id.
void writeTransaction(JsonText &json, const SqlStatement &row, const TextsById &entries)
{
    json.beginObject();
    json.key("id").text(row, 0);
    json.key("cost").column(row, 1);
    json.key("bank").text(row, 2);
    json.key("ioType").text(row, 3);
    json.key("type").column(row, 4);
    json.key("description").column(row, 5);
    json.key("date").text(row, 6);
    json.key("imageId").column(row, 7);
    json.key("imageType").column(row, 8);
    // Without an entry, accountParty and bookTransaction are left out altogether rather than
    // written as null. An entry that is missing from the map leaves out only bookTransaction.
    if (!row.isNull(9)) {
        json.key("accountParty").beginObject();
        json.key("id").text(row, 10);
        json.key("name").text(row, 11);
        json.key("book").beginObject();
        json.key("id").text(row, 12);
        json.key("name").text(row, 13);
        json.endObject();
        json.endObject();
        const auto entry = entries.find(row.text(9));
        if (entry != entries.end())
            json.key("bookTransaction").elements(entry->second);
    }
    json.endObject();
}

// The entries a condition over `e` picks, each as its own JSON text by id.
TextsById entryTexts(const QSqlDatabase &db, std::string_view condition, const QString &value)
{
    const LinesByEntry lines = linesOf(db, condition, value);
    TextsById texts;
    SqlStatement rows(db, sqlText({ entrySelect(), condition }));
    rows.bind(value);
    JsonText json;
    while (rows.next()) {
        json.clear();
        writeEntry(json, rows, lines);
        // The text is copied, not taken, so the writer keeps its buffer for the next row.
        texts.emplace(std::string(rows.text(0)), json.text());
    }
    return texts;
}

// The last column, warehouse_id, is not among the profile fields; only writeUser reads it, as
// column 6.
constexpr std::string_view userSelect
    = "SELECT id, name, phone, sms_credit, card_number, card_holder, warehouse_id FROM users WHERE id = ?";

// Opening and closing the object is left to the caller, so writeUser can go on with the token and
// the lists in the same object.
void writeProfileFields(JsonText &json, const SqlStatement &row)
{
    json.key("id").text(row, 0);
    json.key("name").text(row, 1);
    json.key("phoneNumber").text(row, 2);
    json.key("smsCredit").column(row, 3);
    json.key("cardNumber").column(row, 4);
    json.key("cardHolder").column(row, 5);
}

} // namespace

namespace {

// A user record larger than this asks for its room (ReplyRoom).
constexpr std::size_t askedRoomBytes = 1 << 20;

// Room for a user's whole record, over-counted on purpose: growing a reply
// of tens of megabytes by doubling copies it and touches fresh pages each
// time, while room reserved but never written is never touched.
std::size_t userReplyRoom(const QSqlDatabase &db, const QString &userId)
{
    // The numbered ?1 lets a single bind serve every place the user's id stands in, this text
    // being pasted into the query twice.
    static const std::string books
        = sqlText({ "(SELECT id FROM books WHERE user_id = ?1 AND ", Live::book(), ")" });
    SqlStatement counts(db,
        sqlText({ "SELECT (SELECT count(*) FROM entries WHERE book_id IN ", books,
            "), (SELECT count(*) FROM parties WHERE book_id IN ", books,
            "), (SELECT count(*) FROM movements WHERE user_id = ?1)" }));
    counts.bind(userId);
    if (!counts.next())
        return 0;
    // Guesses for one record's JSON, not limits. With 1000 entries, 100 parties and 2000 lines the
    // room is 512000 + 38400 + 1024000 + 65536 = 1639936 bytes, which is above askedRoomBytes and
    // so has to be asked for. Books, banks, commodities and the profile have only restBytes
    // between them.
    constexpr std::size_t entryBytes = 512;
    constexpr std::size_t partyBytes = 384;
    constexpr std::size_t lineBytes = 512;
    constexpr std::size_t restBytes = 64 << 10;
    return std::size_t(counts.integer(0)) * entryBytes + std::size_t(counts.integer(1)) * partyBytes
        + std::size_t(counts.integer(2)) * lineBytes + restBytes;
}

std::string writeUser(const QSqlDatabase &db, const QString &userId, const QString &token)
{
    // This statement must stay on its row to the end, where the warehouse id is read from it.
    // Checking the row first also means an unknown user gets the 404 before any counting is done.
    SqlStatement user(db, userSelect);
    user.bind(userId);
    requireRow(user);
    JsonText json;
    const std::size_t room = userReplyRoom(db, userId);
    // A large record is built only in room counted with the replies on
    // their way, else the call is refused as busy.
    if (room > askedRoomBytes)
        ReplyRoom::require(room);
    // Comes after the request for room, so a refused call has not set the memory aside.
    json.reserve(room);
    json.beginObject();
    writeProfileFields(json, user);
    if (!token.isEmpty())
        json.key("token").string(token.toStdString());

    // The goods lines of all the user's entries in one read.
    const LinesByEntry lines = linesOf(db, "m.user_id = ?", userId);
    json.key("bookList").beginArray();
    SqlStatement books(db, sqlText({ bookSelect, "user_id = ? AND ", Live::book(), " ORDER BY rowid DESC" }));
    books.bind(userId);
    // Each book costs two more queries, its parties and its entries; the entries take their goods
    // lines from the map read above. These lists run newest first, while entriesWhere gives the
    // oldest first.
    while (books.next()) {
        const QString bookId = books.string(0);
        writeBookFields(json, books);
        json.key("accountPartyList");
        writeList(
            json, db, { partySelect, partiesOfBookWhere(), " ORDER BY rowid DESC" }, bookId, writeParty);
        json.key("bookTransactions");
        writeEntries(json, db, "e.book_id = ?", bookId, "e.date DESC, e.rowid DESC", lines);
        json.endObject();
    }
    json.endArray();

    json.key("bankList");
    writeList(json, db, { bankSelect, banksOfUserWhere() }, userId, writeBank);
    json.key("wareHouse").beginObject();
    json.key("id").text(user, 6);
    json.key("commodities");
    writeList(json, db, { commoditySelect, "user_id = ? AND ", Live::commodity(), " ORDER BY rowid DESC" },
        userId, writeCommodity);
    json.endObject();
    json.endObject();
    return json.take();
}

// Above this, the memory a user record was built in is handed back to the
// system once the record is written.
constexpr std::size_t largeReplyBytes = 4 << 20;

} // namespace

std::string userText(const QSqlDatabase &db, const QString &userId, const QString &token)
{
    // The statements and the map of goods lines end with this call, so their memory is already
    // free when malloc_trim looks for pages to give back.
    std::string text = writeUser(db, userId, token);
    // The goods lines and the rows' small pieces were freed all over the
    // worker's arena, where glibc would keep them for this thread alone.
    if (text.size() > largeReplyBytes)
        malloc_trim(0);
    return text;
}

QJsonObject signIn(const QSqlDatabase &db, const QString &userId, const QString &token)
{
    const std::string text = userText(db, userId, token);
    // The parser reads straight from `text`, which has to outlive this expression; the object
    // returned holds its own data.
    return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size()))).object();
}

QJsonObject userProfile(const QSqlDatabase &db, const QString &userId)
{
    SqlStatement row(db, userSelect);
    row.bind(userId);
    requireRow(row);
    JsonText json;
    json.beginObject();
    writeProfileFields(json, row);
    json.endObject();
    return toObject(json);
}

QJsonObject book(const QSqlDatabase &db, const QString &bookId)
{
    // writeBookFields leaves the object open for the lists of a user record. Here there are none,
    // so it is closed at once; without that the text would not parse.
    return single(db, { bookSelect, "id = ?" }, bookId, [](JsonText &json, const SqlStatement &row) {
        writeBookFields(json, row);
        json.endObject();
    });
}

QJsonObject party(const QSqlDatabase &db, const QString &partyId)
{
    return single(db, { partySelect, "id = ?" }, partyId, writeParty);
}

std::string partiesOfBook(const QSqlDatabase &db, const QString &bookId)
{
    return listOf(db, { partySelect, partiesOfBookWhere(), " ORDER BY rowid" }, bookId, writeParty);
}

std::string entryText(const QSqlDatabase &db, const QString &entryId)
{
    // An unknown id simply gives an empty map here; the 404 comes from requireRow below.
    const LinesByEntry lines = linesOf(db, "e.id = ?", entryId);
    SqlStatement row(db, sqlText({ entrySelect(), "e.id = ?" }));
    row.bind(entryId);
    requireRow(row);
    JsonText json;
    writeEntry(json, row, lines);
    return json.take();
}

QJsonObject entry(const QSqlDatabase &db, const QString &entryId)
{
    const std::string text = entryText(db, entryId);
    return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size()))).object();
}

std::string entriesOfBook(const QSqlDatabase &db, const QString &bookId)
{
    return entriesWhere(db, "e.book_id = ?", bookId);
}

std::string entriesOfParty(const QSqlDatabase &db, const QString &partyId)
{
    return entriesWhere(db, "e.party_id = ?", partyId);
}

QJsonObject note(const QSqlDatabase &db, const QString &noteId)
{
    return single(db, { noteSelect, "id = ?" }, noteId, writeNote);
}

std::string notesOfParty(const QSqlDatabase &db, const QString &partyId)
{
    return listOf(db, { noteSelect, "party_id = ? ORDER BY rowid" }, partyId, writeNote);
}

QJsonObject commodity(const QSqlDatabase &db, const QString &commodityId)
{
    return single(db, { commoditySelect, "id = ?" }, commodityId, writeCommodity);
}

QJsonObject movement(const QSqlDatabase &db, const QString &movementId)
{
    return single(db, { movementSelect, "m.id = ?" }, movementId, writeMovement);
}

std::string movementsOfCommodity(const QSqlDatabase &db, const QString &commodityId)
{
    // A commodity's own movements have no entry, so their `e` columns are NULL, and NULL NOT IN a
    // list that is not empty is not true: the live test alone would drop them. The outer
    // parentheses keep the commodity test in force on both sides of the OR.
    return listOf(db,
        { movementSelect, "m.commodity_id = ? AND (m.entry_id IS NULL OR (", liveEntry(),
            ")) ORDER BY m.date, m.rowid" },
        commodityId, writeMovement);
}

QJsonObject bank(const QSqlDatabase &db, const QString &bankId)
{
    return single(db, { bankSelect, "id = ?" }, bankId, writeBank);
}

std::string banksOfUser(const QSqlDatabase &db, const QString &userId)
{
    return listOf(db, { bankSelect, banksOfUserWhere() }, userId, writeBank);
}

QJsonObject bankTransaction(const QSqlDatabase &db, const QString &transactionId)
{
    // A transaction without an entry makes the subquery give NULL, which IN matches with nothing,
    // so the map stays empty.
    const auto entries
        = entryTexts(db, "e.id IN (SELECT entry_id FROM bank_transactions WHERE id = ?)", transactionId);
    SqlStatement row(db, sqlText({ transactionSelect, "t.id = ?" }));
    row.bind(transactionId);
    requireRow(row);
    JsonText json;
    writeTransaction(json, row, entries);
    return toObject(json);
}

std::string bankTransactionsOfBank(const QSqlDatabase &db, const QString &bankId)
{
    // The entries of the whole account are read up front and held as texts, so writing a
    // transaction takes a lookup and no query of its own.
    const auto entries
        = entryTexts(db, "e.id IN (SELECT entry_id FROM bank_transactions WHERE bank_id = ?)", bankId);
    // Transactions made without an entry need the IS NULL branch for the same reason as in
    // movementsOfCommodity; those of a deleted entry are passed by.
    SqlStatement rows(db,
        sqlText({ transactionSelect, "t.bank_id = ? AND (t.entry_id IS NULL OR (", liveEntry(),
            ")) ORDER BY t.date, t.rowid" }));
    rows.bind(bankId);
    JsonText json;
    json.beginArray();
    while (rows.next())
        writeTransaction(json, rows, entries);
    json.endArray();
    return json.take();
}

} // namespace RecordJson
