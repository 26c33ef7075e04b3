/*
 * Feeds JSON replies to the record types and checks what comes out: values, derived sums and
 * texts, or a refusal. Small base replies are varied one member at a time, so most tables differ
 * from a usable reply in a single place. User replies can be read by simdjson or by Qt's own
 * parser, and several tests run both ways and demand the same records. The rest covers dates,
 * sorting, enum texts and the cutting of rial amounts to toman.
 */
#include "RecordDump.h"
#include "core/records/AccountPartyNote.h"
#include "core/records/DateOrder.h"
#include "core/records/FastJson.h"
#include "core/records/JsonObjectReader.h"
#include "core/records/Money.h"
#include "core/records/UserProfile.h"
#include "core/records/WireDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A malformed literal ends the run at once. Returned as an empty value it would be refused like a
// bad reply, and the refusal tests would pass for the wrong reason.
QJsonValue json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s in %s", qPrintable(error.errorString()), text);
    // The two kinds a document can hold come back as one value type, so callers pass either on to
    // a reader.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// A value with `key` set to `value` (a JSON text) or removed (nullptr).
QJsonValue with(QJsonValue base, const QString &key, const char *value)
{
    // This is a copy, so the caller's base stays as it was and can be varied again in the next
    // row.
    QJsonObject object = base.toObject();
    // A bare number or text is wrapped in an array for json, which hands back arrays and objects,
    // and is then taken out again: 912 is parsed as [912]. The text null sets a JSON null, while a
    // null pointer removes the member.
    if (value)
        object.insert(key, json((QByteArray("[") + value + "]").constData()).toArray().first());
    else
        object.remove(key);
    return object;
}

// The base replies agree in their ids: the entry and the note name party p1, the entry and the
// party name book b1, the line names commodity c1 and the bank transaction names bank k1.
const char *const partyJson = R"({"id":"p1","name":"Ali","book":"b1","updatedAt":"2024-03-20T10:00:00Z"})";
const char *const lineJson
    = R"({"id":"w1","commodity":"c1","amount":2.5,"price":15,"date":"2024-03-20T10:00:00","type":"in"})";
// The time has minutes that differ from its hours, so a shown text with the two exchanged can be
// told apart.
const char *const entryJson = R"({"id":"t1","cost":1000,"accountParty":"p1","book":"b1",
    "date":"2024-03-20T10:07:00","ioType":"in"})";
const char *const commodityJson = R"({"id":"c1","name":"Rice","unit":"kg","amount":2,"sellPrice":120})";
// Both sums are left out, which tests use to check that a missing sum counts as zero.
const char *const bookJson = R"({"id":"b1","name":"Shop","currency":"ریال"})";
const char *const bankJson = R"({"id":"k1","name":"Melli","balance":1000})";
const char *const bankTransactionJson = R"({"id":"bt1","cost":500,"bank":"k1","date":"2024-03-20T10:00:00"})";
// Has no bookList, bankList, smsCredit or card: all of these may be missing. The warehouse may
// not, though its list of commodities may be empty.
const char *const userJson = R"({"id":"u1","name":"Sara","phoneNumber":"0912",
    "wareHouse":{"id":"h1","commodities":[]}})";
const char *const noteJson
    = R"({"id":"n1","text":"call back","accountParty":"p1","date":"2024-03-20T10:07:00"})";

// Whether each record's reader accepts a value: one row type for every record.
using Accepts = std::function<bool(const QJsonValue &)>;

// Hides the record type behind a plain function, so that one table can hold rows for every kind of
// record. The record itself is thrown away; just whether it could be read is kept.
template <typename T>
Accepts readerOf()
{
    return [](const QJsonValue &value) { return T::fromJson(value).has_value(); };
}

} // namespace

// Makes the function type known to Qt's meta-type system, through which QTest stores a column's
// values and fetches them again.
Q_DECLARE_METATYPE(Accepts)

class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    void readsAUserWithoutLists()
    {
        // Missing lists read as empty lists and their sums as zero, not as a reason to refuse the
        // user.
        const auto user = UserProfile::fromJson(json(userJson));
        QVERIFY(user);
        QCOMPARE(user->name, u"Sara"_s);
        QCOMPARE(user->smsCredit, 0);
        QVERIFY(user->books.isEmpty());
        QVERIFY(user->bankAccounts.isEmpty());
        QCOMPARE(user->bankBalanceTotal, 0);
        QCOMPARE(user->bankBalanceTotalToman, 0);
        // Reading a profile does not choose an active book; a test that needs one sets it.
        QVERIFY(!user->activeBook);
        QVERIFY(!user->cardNumber);
        QVERIFY(user->warehouse);
        QCOMPARE(user->warehouse->stockValue, 0.0);
    }

    void sumsTheUsersBankBalances()
    {
        const auto user = UserProfile::fromJson(with(json(userJson), u"bankList"_s,
            R"([{"id":"k1","name":"A","balance":1005},
                                                         {"id":"k2","name":"B","balance":-20}])"));
        QVERIFY(user);
        QCOMPARE(user->bankAccounts.size(), 2);
        // 1005 and -20 make 985. In toman that is 98.5, which is cut to 98, and the second
        // account's -20 is -2.
        QCOMPARE(user->bankBalanceTotal, 985);
        QCOMPARE(user->bankBalanceTotalToman, 98);
        QCOMPARE(user->bankAccounts.at(1)->balanceToman, -2);
    }

    // The signed-in tree shares its children: the pages and the store must
    // see one object, whoever holds the profile.
    void sharesTheTreeAcrossCopies()
    {
        // The tree is put together from the base replies: a party and an entry inside a book, and
        // the book inside the user.
        QJsonObject book = json(bookJson).toObject();
        book.insert(u"accountPartyList"_s, QJsonArray { json(partyJson) });
        book.insert(u"bookTransactions"_s, QJsonArray { json(entryJson) });
        QJsonObject userObject = json(userJson).toObject();
        userObject.insert(u"bookList"_s, QJsonArray { book });

        auto user = UserProfile::fromJson(userObject);
        QVERIFY(user);
        // The active book is the same object as the one in the list, not a second copy of it.
        user->activeBook = user->books.first();
        // Copying the profile copies its pointers, so both profiles lead to the same records.
        const UserProfile copy = *user;
        // Written through the copy's active book and read through the original's list: the 700 is
        // seen there only if both paths end at one party.
        copy.activeBook->parties.first()->debtSum = 700;
        QCOMPARE(user->books.first()->parties.first()->debtSum, 700);
        // Compares addresses, since two separate entries with equal values would not be enough.
        QCOMPARE(
            copy.books.first()->transactions.first().get(), user->activeBook->transactions.first().get());
    }

    // A long book names its book and parties once per entry: the entries
    // hold the book's and the parties' own id strings, whichever parser read
    // the reply, not a copy each.
    void entriesShareTheIdsTheyName()
    {
        // The entries name p2, p1 and p2 while the parties are listed p1, p2. Sharing must
        // therefore follow the id and cannot rest on the order or on the first party.
        const QByteArray reply = R"({"id":"u1","name":"Sara","phoneNumber":"0912",
            "wareHouse":{"id":"h1","commodities":[]},"bookList":[{"id":"b1","name":"Shop",
            "currency":"ریال","accountPartyList":[
                {"id":"p1","name":"Ali","book":"b1","updatedAt":"2024-03-20T10:00:00.000"},
                {"id":"p2","name":"Reza","book":"b1","updatedAt":"2024-03-20T10:00:00.000"}],
            "bookTransactions":[
                {"id":"t1","cost":5,"accountParty":"p2","book":"b1","date":"2024-03-20T10:07:00.000"},
                {"id":"t2","cost":6,"accountParty":"p1","book":"b1","date":"2024-03-20T10:08:00.000"},
                {"id":"t3","cost":7,"accountParty":"p2","book":"b1","date":"2024-03-20T10:09:00.000"}]}]})";
        // The parser gets a copy, so the reply used in the loop below is the untouched text.
        QByteArray bytes = reply;
        // Without this check the reply could fall back to Qt's parser unnoticed, and both rounds
        // of the loop would test the same one.
        QVERIFY(FastJsonDocument::parse(bytes));
        for (const auto &user : { UserProfile::fromReply(reply),
                 UserProfile::fromJson(QJsonDocument::fromJson(reply).object()) }) {
            QVERIFY(user);
            const Book &book = *user->books.constFirst();
            QCOMPARE(book.transactions.size(), 3);
            for (const auto &entry : book.transactions) {
                // True only when both strings use the same buffer. An equal text with a buffer of
                // its own would pass an ordinary comparison but fails here.
                QVERIFY(entry->book.isSharedWith(book.id));
                // The list holds pointers, and the projection reads the id through each pointer,
                // so no lambda is needed.
                const auto party = std::ranges::find(book.parties, entry->accountParty, &AccountParty::id);
                QVERIFY(party != book.parties.cend());
                QVERIFY(entry->accountParty.isSharedWith((*party)->id));
            }
        }
    }

    // The store keeps some records of a reply and lets others go (an entry
    // replaced, a book deleted): a kept record stays whole after the rest of
    // its list, and the profile, are gone, whichever parser read it.
    void aKeptRecordOutlivesItsList()
    {
        // Two entries and a party are enough: one entry is removed, the other is kept, and all of
        // them came from one reply.
        const QByteArray reply = R"({"id":"u1","name":"Sara","phoneNumber":"0912",
            "wareHouse":{"id":"h1","commodities":[]},"bookList":[{"id":"b1","name":"Shop",
            "currency":"ریال","accountPartyList":[
                {"id":"p1","name":"Ali","book":"b1","updatedAt":"2024-03-20T10:00:00.000"}],
            "bookTransactions":[
                {"id":"t1","cost":5,"accountParty":"p1","book":"b1","description":"first",
                    "date":"2024-03-20T10:07:00.000"},
                {"id":"t2","cost":6,"accountParty":"p1","book":"b1","description":"second",
                    "date":"2024-03-20T10:08:00.000"}]}]})";
        // One round for each parser, as they may build the lists differently while the promise to
        // a kept record is the same.
        for (const bool fast : { true, false }) {
            // Declared outside the inner block so that these two pointers outlive the profile,
            // which is destroyed at the end of it.
            std::shared_ptr<BookTransaction> kept;
            std::shared_ptr<AccountParty> party;
            {
                auto user = fast ? UserProfile::fromReply(reply)
                                 : UserProfile::fromJson(QJsonDocument::fromJson(reply).object());
                QVERIFY(user);
                kept = user->books.constFirst()->transactions.constLast();
                party = user->books.constFirst()->parties.constFirst();
                // The neighbour goes while the profile still lives, as when the store replaces an
                // entry; the rest goes with the profile just after.
                user->books.first()->transactions.removeFirst();
            }
            // These reads come when the list, the book and the profile are gone. A record that
            // borrowed its texts from any of them would fail here.
            QCOMPARE(kept->id, u"t2"_s);
            QCOMPARE(kept->cost, qint64(6));
            QCOMPARE(kept->description, std::optional<QString>(u"second"_s));
            QCOMPARE(party->name, u"Ali"_s);
        }
    }

    // The user fetch's reply goes through simdjson where it can, and must
    // come out as Qt's parser would read it: the same records, the same
    // refusals. `fast` says whether simdjson took the bytes (otherwise Qt's
    // parser read them), so the rows show which path they test.
    void readsTheUserReplyAsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<bool>("accepted");
        // The words in capitals are placeholders, so this is not JSON until all four are filled
        // in. Everything else is a full reply with one of each nested record.
        const QByteArray base = R"({"id":"u1","name":"Sara","phoneNumber":"0912","smsCredit":3,
            "wareHouse":{"id":"h1","commodities":[{"id":"c1","name":"Rice","unit":"kg","amount":2.5,
                "sellPrice":120,"buyPrice":100}]},
            "bankList":[{"id":"k1","name":"Melli","balance":1000,"description":"d"}],
            "bookList":[{"id":"b1","name":BOOKNAME,"currency":"تومان","debtSum":5,"claimSum":2,
                "accountPartyList":[{"id":"p1","name":"علی","book":"b1","updatedAt":"2024-03-20T10:00:00Z",
                    "debtSum":5}],
                "bookTransactions":[{"id":"t1","cost":COST,"accountParty":"p1","book":"b1",
                    "date":"2024-03-20T10:07:00","ioType":"in","description":TEXT,"haveCommodity":true,
                    "commodities":[{"id":"w1","commodity":"c1","amount":AMOUNT,"price":15,
                        "date":"2024-03-20T10:00:00","type":"in"}]}]}]})";
        // Works on a copy of the base and fills the placeholders in turn. A text put in early must
        // not contain a later placeholder, or that part would be replaced as well.
        const auto reply = [&](const char *bookName, const char *cost, const char *text, const char *amount) {
            QByteArray bytes = base;
            return bytes.replace("BOOKNAME", bookName)
                .replace("COST", cost)
                .replace("TEXT", text)
                .replace("AMOUNT", amount);
        };
        const auto row = [&](const char *name, const QByteArray &bytes, bool fast, bool accepted) {
            QTest::newRow(name) << bytes << fast << accepted;
        };
        // Each of these three helpers varies one place and fills the others with values that are
        // accepted, so a refusal can be traced to the varied value.
        const auto withCost = [&](const char *cost) { return reply(R"("Shop")", cost, R"("x")", "2"); };
        const auto withName = [&](const char *name) { return reply(name, "1000", R"("x")", "2"); };
        const auto withText = [&](const char *text) { return reply(R"("Shop")", "1000", text, "2"); };

        row("whole reply", withCost("1000"), true, true);
        // A repeated member is legal to both parsers and the later value wins. The fast path must
        // not stop at the first match.
        row("user name given twice: the last counts",
            QByteArray(withCost("1000")).replace(R"("name":"Sara")", R"("name":"A","name":"Sara")"), true,
            true);
        row("cost given twice: the last counts",
            QByteArray(withCost("1000")).replace(R"("cost":1000)", R"("cost":7,"cost":1000)"), true, true);
        // A number counts as whole by its value and not by its spelling: 1000.0 and 1E3 both give
        // a cost of 1000.
        row("cost with a zero fraction", withCost("1000.0"), true, true);
        row("cost with an exponent", withCost("1E3"), true, true);
        row("cost minus zero", withCost("-0"), true, true);
        // True and then false means that simdjson took the bytes and the record refused them: the
        // JSON is fine, but 10.5 is no whole cost.
        row("cost not whole", withCost("10.5"), true, false);
        // The largest signed 64-bit number must come through exactly. A detour through a double
        // would round it up to one more, which no longer fits.
        row("cost at the 64-bit top", withCost("9223372036854775807"), true, true);
        row("cost just beyond 64 bits", withCost("9223372036854775808"), true, false);
        row("cost at the 64-bit bottom", withCost("-9223372036854775808"), true, true);
        // False and then true means that simdjson gave up and Qt's parser produced a usable
        // record. Qt reads this number as a double, which rounds to -9223372036854775808, and that
        // still fits.
        row("cost below 64 bits: Qt rounds it", withCost("-9223372036854775809"), false, true);
        // Here the fallback does not help: read as a double the number is still far outside 64
        // bits, so both ways end in a refusal.
        row("cost far beyond 64 bits", withCost("123456789012345678901234"), false, false);
        row("cost as text", withCost(R"("1000")"), true, false);
        row("cost that Qt reads as too small", withCost("1e-400"), false, false);
        row("cost of zero with a fraction", withCost("0.0"), false, true);
        // This is below the normal range of a double but still above its smallest value, so it can
        // be held. The cost of 1e-400 above lies below even that.
        row("a tiny amount", reply(R"("Shop")", "1000", R"("x")", "1e-310"), true, true);
        row("an amount with a fraction", reply(R"("Shop")", "1000", R"("x")", "0.1"), true, true);
        // A book's name may be any JSON value, so none of these rows is refused. The comparison of
        // the dumps in the test makes both paths give the same text for each.
        row("book name as a whole number", withName("12"), true, true);
        row("book name as a real number", withName("1.25"), true, true);
        // The largest unsigned 64-bit number, which a signed integer cannot hold, so the fast path
        // has to treat it apart from smaller whole numbers.
        row("book name beyond 64 bits", withName("18446744073709551615"), true, true);
        row("book name as a boolean", withName("true"), true, true);
        row("book name null", withName("null"), true, true);
        row("book name as an array", withName("[1]"), true, true);
        row("book name as an object", withName(R"({"a":1})"), true, true);
        row("description with escapes", withText("\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u0000\\u00e9\""), true,
            true);
        // The escaped pair and the raw character after it are the same sign, so both spellings
        // have to give the same text.
        row("description with a surrogate pair", withText(R"("\ud83d\ude00 😀 فارسی")"), true, true);
        // Half a pair is refused by simdjson but read by Qt, so the reply must still be accepted
        // by way of Qt's parser.
        row("description with a lone surrogate", withText(R"("\ud800")"), false, true);
        // The literal is split after \x01 because the following b is a hexadecimal digit and would
        // otherwise become part of the escape.
        row("description with a raw control character",
            withText("\"a\x01"
                     "b\""),
            false, true);
        // Neither parser takes bytes that are not UTF-8, so the whole reply is refused for one bad
        // text.
        row("description not UTF-8", withText("\"\xff\""), false, false);
        row("description as a number", withText("5"), true, false);
        // Qt skips the mark at the start and simdjson's path does not take it, so this reply
        // depends on the fallback.
        row("a byte order mark first", "\xEF\xBB\xBF" + withCost("1000"), false, true);
        // One letter after the closing brace spoils the reply, while white space in the next row
        // does not.
        row("garbage after the reply", withCost("1000") + "x", false, false);
        row("white space after the reply", withCost("1000") + " \n", true, true);
        // Three thousand arrays inside each other, in a member that no record reads. The depth
        // alone makes both parsers refuse the reply.
        row("a member nested past any limit",
            QByteArray(withCost("1000"))
                .replace(
                    R"("smsCredit":3,)", R"("deep":)" + QByteArray(3000, '[') + QByteArray(3000, ']') + ","),
            false, false);
        // Unknown members are passed over whatever they contain, so a service that adds a field
        // does not break the reading.
        row("unknown members of any kind",
            QByteArray(withCost("1000"))
                .replace(R"("smsCredit":3,)", R"("x":[{"y":null},1.5,"z"],"smsCredit":3,)"),
            true, true);
        // Valid JSON, so the parser succeeds, but a user has to be an object. The text reply below
        // is refused at the same point.
        row("an array reply", "[" + withCost("1000") + "]", true, false);
        row("a text reply", R"("user")", true, false);
        row("an empty reply", "", false, false);
    }

    void readsTheUserReplyAsQtDoes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, fast);
        QFETCH(bool, accepted);
        QByteArray bytes = reply;
        // Asks the fast parser alone; a null result means that fromReply has to turn to Qt's.
        QCOMPARE(FastJsonDocument::parse(bytes) != nullptr, fast);
        // Parsing must leave the text as it was, since the same bytes may have to be read again by
        // Qt's parser.
        QCOMPARE(bytes, reply);
        const std::optional<UserProfile> read = UserProfile::fromReply(reply);
        QCOMPARE(read.has_value(), accepted);
        // Compares whole records, so a difference in any dumped field shows and not just a
        // different verdict. Where Qt refuses the text, object gives an empty object, which is no
        // user, and both sides dump a missing record.
        QCOMPARE(RecordDump::of(read),
            RecordDump::of(UserProfile::fromJson(QJsonDocument::fromJson(reply).object())));
    }

    void readsBookSumsAndStatus_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<BookStatus>("status");
        QTest::addColumn<qint64>("balance");
        const QJsonValue book = json(bookJson);
        // The balance is the distance between the sums and carries no sign: 2500 less 1000 is
        // 1500. The status tells which side is larger.
        QTest::newRow("claim larger") << with(with(book, u"debtSum"_s, "1000"), u"claimSum"_s, "2500")
                                      << BookStatus::creditor << qint64(1500);
        QTest::newRow("both missing") << book << BookStatus::clear << qint64(0);
        QTest::newRow("both null") << with(with(book, u"debtSum"_s, "null"), u"claimSum"_s, "null")
                                   << BookStatus::clear << qint64(0);
        // The claim is missing here and counts as zero, so the whole debt of 3000 is the balance.
        QTest::newRow("debt larger") << with(book, u"debtSum"_s, "3000") << BookStatus::debtor
                                     << qint64(3000);
        QTest::newRow("equal") << with(with(book, u"debtSum"_s, "10"), u"claimSum"_s, "10")
                               << BookStatus::clear << qint64(0);
    }

    void readsBookSumsAndStatus()
    {
        QFETCH(QJsonValue, value);
        QFETCH(BookStatus, status);
        QFETCH(qint64, balance);
        const auto book = Book::fromJson(value);
        QVERIFY(book);
        QCOMPARE(book->status, status);
        QCOMPARE(book->balance, balance);
    }

    void readsBookCurrency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<BookCurrency>("bookCurrency");
        QTest::newRow("toman") << u"تومان"_s << BookCurrency::toman;
        QTest::newRow("rial") << u"ریال"_s << BookCurrency::rial;
        // Toman is recognised by its exact Persian text. Any other text, even with one space more,
        // is read as rial and not refused.
        QTest::newRow("latin TOMAN") << u"TOMAN"_s << BookCurrency::rial;
        QTest::newRow("trailing space") << u"تومان "_s << BookCurrency::rial;
    }

    void readsBookCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(BookCurrency, bookCurrency);
        QJsonObject object = json(bookJson).toObject();
        object.insert(u"currency"_s, currency);
        const auto book = Book::fromJson(object);
        QVERIFY(book);
        // The text is kept as it was sent, also when it was not recognised, so just the enum falls
        // back to rial.
        QCOMPARE(book->currency, currency);
        QCOMPARE(book->bookCurrency, bookCurrency);
    }

    void readsBookNameFromAnyValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("name");
        const QJsonValue book = json(bookJson);
        QTest::newRow("text") << book << u"Shop"_s;
        // A number becomes its text. A missing name becomes an empty one and the book is still
        // read, whereas a party without a name is refused.
        QTest::newRow("number") << with(book, u"name"_s, "12") << u"12"_s;
        QTest::newRow("missing") << with(book, u"name"_s, nullptr) << QString();
    }

    void readsBookNameFromAnyValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, name);
        const auto book = Book::fromJson(value);
        QVERIFY(book);
        QCOMPARE(book->name, name);
    }

    // One row per way a reply can be unusable: each record's required keys
    // and kinds, and a bad record nested anywhere failing the whole reply.
    void refusesUnusableReplies_data()
    {
        // The reader is itself a column, so one test body serves all the record types.
        QTest::addColumn<Accepts>("accepts");
        QTest::addColumn<QJsonValue>("value");
        const QJsonValue user = json(userJson);
        const QJsonValue book = json(bookJson);
        const QJsonValue entry = json(entryJson);
        const QJsonValue party = json(partyJson);
        const QJsonValue line = json(lineJson);
        const QJsonValue commodity = json(commodityJson);
        const QJsonValue bank = json(bankJson);
        const QJsonValue bankTransaction = json(bankTransactionJson);
        const QJsonValue note = json(noteJson);
        // Shortens the rows that put a bad list into a book.
        const auto bookWith
            = [&](const char *key, const char *list) { return with(book, QString::fromLatin1(key), list); };

        // A missing warehouse refuses the user, unlike a missing book or bank list.
        QTest::newRow("user: no wareHouse") << readerOf<UserProfile>() << with(user, u"wareHouse"_s, nullptr);
        QTest::newRow("user: no id") << readerOf<UserProfile>() << with(user, u"id"_s, nullptr);
        QTest::newRow("user: numeric phone")
            << readerOf<UserProfile>() << with(user, u"phoneNumber"_s, "912");
        QTest::newRow("user: text smsCredit")
            << readerOf<UserProfile>() << with(user, u"smsCredit"_s, R"("3")");
        // A list may be missing, but if it is there it has to be an array.
        QTest::newRow("user: bookList not an array")
            << readerOf<UserProfile>() << with(user, u"bookList"_s, "{}");
        // The party lacks its book and its updatedAt. The refusal has to travel up from the party
        // through the book to the user, instead of leaving the party out.
        QTest::newRow("user: bad party deep in a book")
            << readerOf<UserProfile>()
            << with(user, u"bookList"_s,
                   R"([{"id":"b1","name":"x","currency":"ریال","accountPartyList":[{"id":"p1","name":"A"}]}])");
        QTest::newRow("user: bad bank account")
            << readerOf<UserProfile>() << with(user, u"bankList"_s, R"([{"id":"k1","name":"A"}])");
        QTest::newRow("user: bad commodity in the warehouse")
            << readerOf<UserProfile>()
            << with(user, u"wareHouse"_s, R"({"id":"h","commodities":[{"id":"c"}]})");
        QTest::newRow("user: element not an object")
            << readerOf<UserProfile>() << with(user, u"bankList"_s, R"(["k1"])");

        QTest::newRow("warehouse: no commodities") << readerOf<Warehouse>() << json(R"({"id":"h"})");
        QTest::newRow("warehouse: no id") << readerOf<Warehouse>() << json(R"({"commodities":[]})");

        QTest::newRow("book: no currency") << readerOf<Book>() << with(book, u"currency"_s, nullptr);
        // Money is held in whole numbers, so a fraction is refused and not rounded.
        QTest::newRow("book: real debtSum") << readerOf<Book>() << with(book, u"debtSum"_s, "10.5");
        QTest::newRow("book: text claimSum") << readerOf<Book>() << with(book, u"claimSum"_s, R"("10")");
        QTest::newRow("book: bad entry")
            << readerOf<Book>() << bookWith("bookTransactions", R"([{"id":"t1"}])");
        // The changed entry is written back to text because the helper takes its value as JSON
        // text. The temporary bytes behind the pointer live until the whole row expression has
        // ended.
        QTest::newRow("book: entry with a bad line")
            << readerOf<Book>()
            << bookWith("bookTransactions",
                   (QByteArray("[")
                       + QJsonDocument(with(entry, u"commodities"_s, R"([{"id":"w"}])").toObject())
                             .toJson(QJsonDocument::Compact)
                       + "]")
                       .constData());

        QTest::newRow("entry: no cost") << readerOf<BookTransaction>() << with(entry, u"cost"_s, nullptr);
        QTest::newRow("entry: real cost") << readerOf<BookTransaction>() << with(entry, u"cost"_s, "10.5");
        QTest::newRow("entry: no date") << readerOf<BookTransaction>() << with(entry, u"date"_s, nullptr);
        // The key is there but its value is a number. A date must be text, even though the text
        // itself need not be a readable date.
        QTest::newRow("entry: numeric date")
            << readerOf<BookTransaction>() << with(entry, u"date"_s, "20240320");
        QTest::newRow("entry: no accountParty")
            << readerOf<BookTransaction>() << with(entry, u"accountParty"_s, nullptr);
        QTest::newRow("entry: text haveCommodity")
            << readerOf<BookTransaction>() << with(entry, u"haveCommodity"_s, R"("true")");
        // One element of the wrong kind refuses the entry, and the number is not skipped.
        QTest::newRow("entry: line not an object")
            << readerOf<BookTransaction>() << with(entry, u"commodities"_s, "[1]");

        QTest::newRow("line: no price") << readerOf<WarehouseIO>() << with(line, u"price"_s, nullptr);
        QTest::newRow("line: real price") << readerOf<WarehouseIO>() << with(line, u"price"_s, "1.5");
        // A text holding a number is not converted: amounts must be JSON numbers.
        QTest::newRow("line: text amount") << readerOf<WarehouseIO>() << with(line, u"amount"_s, R"("2")");
        QTest::newRow("line: no commodity") << readerOf<WarehouseIO>() << with(line, u"commodity"_s, nullptr);

        QTest::newRow("commodity: no unit") << readerOf<Commodity>() << with(commodity, u"unit"_s, nullptr);
        QTest::newRow("commodity: no amount")
            << readerOf<Commodity>() << with(commodity, u"amount"_s, nullptr);
        // The buy price may be missing, but when given it has to be whole, like the sell price.
        QTest::newRow("commodity: real buyPrice")
            << readerOf<Commodity>() << with(commodity, u"buyPrice"_s, "9.5");
        QTest::newRow("commodity: real sellPrice")
            << readerOf<Commodity>() << with(commodity, u"sellPrice"_s, "9.5");

        // Numbers that cannot be held: never undefined behaviour.
        QTest::newRow("line: total 1e15 x 1e15")
            << readerOf<WarehouseIO>()
            << with(with(line, u"price"_s, "1000000000000000"), u"amount"_s, "1e15");
        // The price fits by itself, but ten times it is 9223372036854775810, three above the
        // largest value. The tiny amount keeps the total small, so the price in rial is the one
        // thing that overflows.
        QTest::newRow("line: price x 10 beyond 64 bits")
            << readerOf<WarehouseIO>()
            << with(with(line, u"price"_s, "922337203685477581"), u"amount"_s, "0.000001");
        // The total of 9000000000000000000 still fits and so does the price times ten. Just the
        // total times ten does not, so that product needs a check of its own.
        QTest::newRow("line: total x 10 beyond 64 bits")
            << readerOf<WarehouseIO>()
            << with(with(line, u"price"_s, "900000000000000000"), u"amount"_s, "10");
        QTest::newRow("commodity: sellPrice x 10 beyond 64 bits")
            << readerOf<Commodity>() << with(commodity, u"sellPrice"_s, "922337203685477581");
        // The same distance on the negative side: ten times this is two below the smallest 64-bit
        // value.
        QTest::newRow("commodity: buyPrice x 10 beyond 64 bits")
            << readerOf<Commodity>() << with(commodity, u"buyPrice"_s, "-922337203685477581");
        // Each sum fits, but their difference is about twice the largest value. It must be checked
        // before the balance and the status are derived from it.
        QTest::newRow("book: sums at the 64-bit limit")
            << readerOf<Book>()
            << with(with(book, u"debtSum"_s, "9223372036854775807"), u"claimSum"_s, "-9223372036854775807");
        // The signs are the other way round than for the book, so the subtraction overflows in the
        // opposite direction.
        QTest::newRow("party: sums at the 64-bit limit")
            << readerOf<AccountParty>()
            << with(with(party, u"debtSum"_s, "-9223372036854775807"), u"claimSum"_s, "9223372036854775807");
        // Both balances are valid alone; it is the total over the accounts that cannot be held,
        // and the user is refused for it.
        QTest::newRow("user: bank balances beyond 64 bits")
            << readerOf<UserProfile>()
            << with(user, u"bankList"_s,
                   R"([{"id":"k1","name":"A","balance":9223372036854775807},)"
                   R"({"id":"k2","name":"B","balance":9223372036854775807}])");

        QTest::newRow("party: no book") << readerOf<AccountParty>() << with(party, u"book"_s, nullptr);
        // A missing updatedAt is refused, while one whose text is no date is accepted and replaced
        // by the present time.
        QTest::newRow("party: no updatedAt")
            << readerOf<AccountParty>() << with(party, u"updatedAt"_s, nullptr);
        QTest::newRow("party: no name") << readerOf<AccountParty>() << with(party, u"name"_s, nullptr);

        QTest::newRow("bank account: no balance")
            << readerOf<BankAccount>() << with(bank, u"balance"_s, nullptr);
        QTest::newRow("bank account: text balance")
            << readerOf<BankAccount>() << with(bank, u"balance"_s, R"("10")");

        QTest::newRow("bank transaction: no bank")
            << readerOf<BankTransaction>() << with(bankTransaction, u"bank"_s, nullptr);
        // The nested entry may be missing, but one that is present and unusable refuses the bank
        // transaction.
        QTest::newRow("bank transaction: bad entry inside")
            << readerOf<BankTransaction>() << with(bankTransaction, u"bookTransaction"_s, R"({"id":"t1"})");
        // A bank transaction carries its party as an object, unlike an entry, which names its
        // party by id.
        QTest::newRow("bank transaction: party not an object")
            << readerOf<BankTransaction>() << with(bankTransaction, u"accountParty"_s, R"("p1")");

        QTest::newRow("note: no accountParty")
            << readerOf<AccountPartyNote>() << with(note, u"accountParty"_s, nullptr);
        QTest::newRow("note: no date") << readerOf<AccountPartyNote>() << with(note, u"date"_s, nullptr);

        // The value is not an object at all, so the reader must refuse it before it looks for any
        // key.
        QTest::newRow("text instead of an object") << readerOf<Book>() << QJsonValue(u"book"_s);
    }

    void refusesUnusableReplies()
    {
        QFETCH(Accepts, accepts);
        QFETCH(QJsonValue, value);
        QVERIFY(!accepts(value));
    }

    // The base replies of the table above are themselves usable, so each row
    // fails for its own change only.
    void acceptsTheBaseReplies()
    {
        QVERIFY(UserProfile::fromJson(json(userJson)));
        QVERIFY(Book::fromJson(json(bookJson)));
        QVERIFY(BookTransaction::fromJson(json(entryJson)));
        QVERIFY(AccountParty::fromJson(json(partyJson)));
        QVERIFY(WarehouseIO::fromJson(json(lineJson)));
        QVERIFY(Commodity::fromJson(json(commodityJson)));
        QVERIFY(BankAccount::fromJson(json(bankJson)));
        QVERIFY(BankTransaction::fromJson(json(bankTransactionJson)));
        QVERIFY(AccountPartyNote::fromJson(json(noteJson)));
    }

    void readsListReplies()
    {
        // Gives a list of shared pointers in the order of the array; the second party differs from
        // the first by its id alone.
        const auto parties = JsonObjectReader::readSharedArray<AccountParty>(
            QJsonArray { json(partyJson), with(json(partyJson), u"id"_s, R"("p2")") });
        QVERIFY(parties);
        QCOMPARE(parties->size(), 2);
        QCOMPARE(parties->at(1)->id, u"p2"_s);

        // One element that is no party refuses the whole list, so a caller does not get a
        // shortened one.
        QVERIFY(!JsonObjectReader::readArray<AccountParty>(QJsonArray { json(partyJson), 5 }));
        QVERIFY(!JsonObjectReader::readArray<AccountParty>(json(partyJson)));
        // An empty array is a valid reply with an empty list, which is not the same as a reply
        // that could not be read.
        QVERIFY(JsonObjectReader::readArray<AccountParty>(QJsonArray {})->isEmpty());
    }

    void roundsCommodityStock_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("kept");
        // Stock is kept to two decimals, so 2.346 becomes 2.35 and -1.234 becomes -1.23.
        QTest::newRow("2.346") << 2.346 << 2.35;
        QTest::newRow("whole") << 3.0 << 3.0;
        QTest::newRow("negative") << -1.234 << -1.23;
    }

    void roundsCommodityStock()
    {
        QFETCH(double, amount);
        QFETCH(double, kept);
        // Seventeen significant digits are enough to bring a double back unchanged from text, so
        // the reader gets the exact value of the row.
        const auto commodity = Commodity::fromJson(
            with(json(commodityJson), u"amount"_s, QByteArray::number(amount, 'g', 17).constData()));
        QVERIFY(commodity);
        QCOMPARE(commodity->amount, kept);
    }

    void valuesTheWarehouse()
    {
        const auto warehouse = Warehouse::fromJson(json(R"({"id":"h","commodities":[
            {"id":"c1","name":"A","unit":"kg","amount":2.346,"sellPrice":120},
            {"id":"c2","name":"B","unit":"kg","amount":1.5,"buyPrice":1000,"sellPrice":1200}]})"));
        QVERIFY(warehouse);
        const auto &withoutBuyPrice = *warehouse->commodities.at(0);
        QVERIFY(!withoutBuyPrice.buyPrice);
        // No buy price is an empty optional, but its copy in rial is plain zero.
        QCOMPARE(withoutBuyPrice.buyPriceRial, 0);
        QCOMPARE(withoutBuyPrice.sellPriceRial, 1200);
        QCOMPARE(warehouse->commodities.at(1)->buyPriceRial, 10000);
        // The first commodity has no buy price and is valued at its sell price, with the stock
        // already rounded: 2.35 x 120 is 282. The second uses its buy price: 1.5 x 1000 is 1500.
        // Together they make 1782.
        QCOMPARE(warehouse->stockValue, 2.35 * 120 + 1.5 * 1000);
    }

    void readsEntries()
    {
        const auto entry = BookTransaction::fromJson(
            with(json(entryJson), u"commodities"_s, (QByteArray("[") + lineJson + "]").constData()));
        QVERIFY(entry);
        QCOMPARE(entry->ioType, BookTransActionType::income);
        QCOMPARE(entry->costToman, 100);
        // Two separate facts: hasCommodities looks at the lines that were read, while
        // haveCommodity is the member of the reply, which is missing here and so false.
        QVERIFY(entry->hasCommodities());
        QVERIFY(!entry->haveCommodity);
        QVERIFY(!entry->bank);
        // 20 March 2024 is the first day of the year 1403. The date in the base entry has no zone,
        // so the result does not depend on where the test runs.
        QCOMPARE(entry->shownDateText(), u"چهار شنبه, ۱ فروردین ۱۴۰۳"_s);
        // The first character is left out of the comparison. The rest gives the minutes before the
        // hours, so 10:07 is written as 07 : 10.
        QCOMPARE(entry->shownTimeText()->mid(1), u"۰۷ : ۱۰"_s);
    }

    void readsEntryEdges_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<BookTransActionType>("ioType");
        QTest::addColumn<bool>("dated");
        const QJsonValue entry = json(entryJson);
        // The direction is compared exactly: anything but the lower-case text, a missing one too,
        // counts as out.
        QTest::newRow("upper-case IN is out")
            << with(entry, u"ioType"_s, R"("IN")") << BookTransActionType::outcome << true;
        QTest::newRow("missing ioType is out")
            << with(entry, u"ioType"_s, nullptr) << BookTransActionType::outcome << true;
        // A text that is no date leaves the entry without one but does not refuse it. The shown
        // date and time are then missing together with it.
        QTest::newRow("date text that is no date")
            << with(entry, u"date"_s, R"("yesterday")") << BookTransActionType::income << false;
        QTest::newRow("empty date text")
            << with(entry, u"date"_s, R"("")") << BookTransActionType::income << false;
    }

    void readsEntryEdges()
    {
        QFETCH(QJsonValue, value);
        QFETCH(BookTransActionType, ioType);
        QFETCH(bool, dated);
        const auto entry = BookTransaction::fromJson(value);
        QVERIFY(entry);
        QCOMPARE(entry->ioType, ioType);
        QCOMPARE(entry->date.has_value(), dated);
        QCOMPARE(entry->shownDateText().has_value(), dated);
        QCOMPARE(entry->shownTimeText().has_value(), dated);
    }

    // An entry's optional texts as QML reads them: none (missing or null) is
    // undefined; a text that is there, an empty one too, is that text. A copy
    // of the entry reads the same after the entry is gone.
    void readsEntryOptionalTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QVariant>("shown");
        for (const QString &field : { u"description"_s, u"bank"_s, u"bankTransaction"_s, u"type"_s }) {
            const QByteArray name = field.toUtf8();
            // A null byte array stands for a missing member, and the four letters null for a
            // member that is there with no value. Both have to look the same to QML.
            QTest::newRow(name + " missing") << field << QByteArray() << QVariant();
            QTest::newRow(name + " null") << field << QByteArray("null") << QVariant();
            // An empty text gives a valid variant, unlike the invalid one of the two rows above.
            QTest::newRow(name + " empty") << field << QByteArray(R"("")") << QVariant(u""_s);
            QTest::newRow(name + " text") << field << QByteArray(R"("نقد")") << QVariant(u"نقد"_s);
        }
    }

    void readsEntryOptionalTexts()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, member);
        QFETCH(QVariant, shown);
        // Looks the property up by its name in the meta-object, so the value is read by the same
        // route as from QML.
        const QMetaProperty property = BookTransaction::staticMetaObject.property(
            BookTransaction::staticMetaObject.indexOfProperty(field.toLatin1().constData()));
        // Turns the null byte array into the null pointer that makes the helper remove the member.
        auto entry = BookTransaction::fromJson(
            with(json(entryJson), field, member.isNull() ? nullptr : member.constData()));
        QVERIFY(entry);
        std::optional<BookTransaction> copy = *entry;
        // The original is destroyed before anything is read, so a copy that still leaned on it
        // would show here.
        entry.reset();
        const QVariant value = property.readOnGadget(&*copy);
        // Validity has to be compared apart from the text, because an invalid variant and an empty
        // text both convert to an empty string.
        QCOMPARE(value.isValid(), shown.isValid());
        QCOMPARE(value.toString(), shown.toString());
    }

    void comparesEntriesByValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("equal");
        const QByteArray line(lineJson);
        // Sets the cost to the value it already has, so both entries are read separately and must
        // still be equal.
        QTest::newRow("read again") << u"cost"_s << QByteArray("1000") << true;
        QTest::newRow("another id") << u"id"_s << QByteArray(R"("t2")") << false;
        QTest::newRow("another cost") << u"cost"_s << QByteArray("5") << false;
        QTest::newRow("a description") << u"description"_s << QByteArray(R"("اصلاح")") << false;
        QTest::newRow("its line removed") << u"commodities"_s << QByteArray("[]") << false;
        // The same line twice: the number of lines counts, not just which lines occur.
        QTest::newRow("a line added") << u"commodities"_s << "[" + line + "," + line + "]" << false;
        // The entry's own members are all unchanged; the comparison has to go into the lines to
        // find 3 in place of 2.5.
        QTest::newRow("another amount on its line")
            << u"commodities"_s << "[" + QByteArray(line).replace("2.5", "3") + "]" << false;
    }

    // An edited entry keeps its id: it is equal to the entry as it was only
    // when nothing else changed, and so is its value as QML holds it.
    void comparesEntriesByValue()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, value);
        QFETCH(bool, equal);
        // The base has one line, so that rows can remove it, double it or alter it.
        const QJsonValue base
            = with(json(entryJson), u"commodities"_s, ("[" + QByteArray(lineJson) + "]").constData());
        auto a = BookTransaction::fromJson(base);
        auto b = BookTransaction::fromJson(with(base, field, value.constData()));
        QVERIFY(a && b);
        QCOMPARE(*a == *b, equal);
        // A variant compares by the type's own equality, so QML sees a changed entry as changed
        // even though its id is the same.
        QCOMPARE(QVariant::fromValue(*a) == QVariant::fromValue(*b), equal);
        // Equal entries must have equal hashes. Different entries may share one by chance, so
        // nothing is asked of them.
        if (equal)
            QCOMPARE(qHash(*a), qHash(*b));
    }

    void readsMovementTotals_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("total");
        // 15 x 2.5 is 37.5, and the fraction is cut off, not rounded.
        QTest::newRow("15 x 2.5") << qint64(15) << 2.5 << qint64(37);
        // In doubles 100 x 1.15 comes out just below 115, so cutting that product directly would
        // lose one.
        QTest::newRow("100 x 1.15 is not 114") << qint64(100) << 1.15 << qint64(115);
        // The counterpart of the row above: making up for the error of doubles must not lift an
        // amount that really is below 3.
        QTest::newRow("1 x 2.9999995 is not 3") << qint64(1) << 2.9999995 << qint64(2);
        // The product is 0.999999, which is close to one but is still cut to zero.
        QTest::newRow("3 x 0.333333 keeps six decimals") << qint64(3) << 0.333333 << qint64(0);
        QTest::newRow("whole") << qint64(1200) << 3.0 << qint64(3600);
        // -37.5 becomes -37, so the cut goes toward zero and not down to -38.
        QTest::newRow("negative truncates toward zero") << qint64(15) << -2.5 << qint64(-37);
    }

    void readsMovementTotals()
    {
        QFETCH(qint64, price);
        QFETCH(double, amount);
        QFETCH(qint64, total);
        QJsonObject object = json(lineJson).toObject();
        // Both numbers go into the object as numbers and not through text, so the amount reaches
        // the reader as the same double.
        object.insert(u"price"_s, price);
        object.insert(u"amount"_s, amount);
        const auto line = WarehouseIO::fromJson(object);
        QVERIFY(line);
        QCOMPARE(line->total, total);
        QCOMPARE(line->priceRial, price * 10);
    }

    void movementsAndPartiesTakeNowForABadDate()
    {
        // The clock is read before and after, since the exact moment used by the reader cannot be
        // known; it has to lie between the two.
        const QDateTime before = QDateTime::currentDateTime();
        const auto line = WarehouseIO::fromJson(with(json(lineJson), u"date"_s, R"("soon")"));
        const auto party = AccountParty::fromJson(with(json(partyJson), u"updatedAt"_s, R"("never")"));
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(line && party);
        QVERIFY(line->date >= before && line->date <= after);
        QVERIFY(party->updatedAt >= before && party->updatedAt <= after);
        // The shown text is made from the replaced date, so it is there as well. An entry with a
        // bad date, by contrast, stays undated.
        QVERIFY(!line->dateText.isEmpty());
        QCOMPARE(line->type, WarehouseIOType::income);
    }

    void readsParties()
    {
        const auto party = AccountParty::fromJson(
            with(with(json(partyJson), u"debtSum"_s, "2505"), u"claimSum"_s, "1000"));
        QVERIFY(party);
        QCOMPARE(party->phoneNumber, QString());
        QCOMPARE(party->status, AccountPartyStatus::debtor);
        // 2505 less 1000 is 1505, with the debt as the larger side. Each toman copy is cut by
        // itself: 2505 gives 250, 1000 gives 100 and 1505 gives 150.
        QCOMPARE(party->balance, 1505);
        QCOMPARE(party->debtSumToman, 250);
        QCOMPARE(party->claimSumToman, 100);
        QCOMPARE(party->balanceToman, 150);
        // The reply gives the time in UTC. It is held as local time but must still mean the same
        // moment, which the next check shows in any zone.
        QCOMPARE(party->updatedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(party->updatedAt.toUTC(), QDateTime(QDate(2024, 3, 20), QTime(10, 0), Qt::UTC));
    }

    void readsBankTransactions()
    {
        QJsonObject object = json(bankTransactionJson).toObject();
        // This party has an id, a name and a book object with a name, but no updatedAt, so it
        // would not pass as a full party. The bank transaction takes just those three texts from
        // it.
        object.insert(u"accountParty"_s, json(R"({"id":"p1","name":"Ali","book":{"name":"Shop"}})"));
        object.insert(u"bookTransaction"_s, json(entryJson));
        object.insert(u"ioType"_s, u"in"_s);
        const auto transaction = BankTransaction::fromJson(object);
        QVERIFY(transaction);
        QCOMPARE(transaction->accountPartyId, u"p1"_s);
        QCOMPARE(transaction->accountPartyName, u"Ali"_s);
        QCOMPARE(transaction->bookName, u"Shop"_s);
        // The nested entry is read as a full record by its own reader.
        QCOMPARE(transaction->bookTransaction->id, u"t1"_s);
        QCOMPARE(transaction->ioType, BankTransactionType::income);
        QCOMPARE(transaction->costToman, 50);
        // A bank transaction shows its date in short numeric form, where entries and notes spell
        // out the weekday and the month.
        QCOMPARE(transaction->dateText, u"۱۴۰۳/۰۱/۰۱"_s);

        const auto bare = BankTransaction::fromJson(with(json(bankTransactionJson), u"date"_s, R"("x")"));
        QVERIFY(bare);
        // With no party and no entry in the reply these stay empty, and the unreadable date leaves
        // both the date and its text empty without refusing the record.
        QVERIFY(!bare->accountPartyId && !bare->bookTransaction && !bare->date && !bare->dateText);
        QCOMPARE(bare->ioType, BankTransactionType::outcome);
    }

    void readsNotes()
    {
        const auto note = AccountPartyNote::fromJson(json(noteJson));
        QVERIFY(note);
        QCOMPARE(note->dateText, u"چهار شنبه, ۱ فروردین ۱۴۰۳"_s);
        // A note follows the rule of the entries: an unreadable date means no date, not the
        // present time.
        const auto undated = AccountPartyNote::fromJson(with(json(noteJson), u"date"_s, R"("?")"));
        QVERIFY(undated);
        QVERIFY(!undated->dateText && !undated->timeText);
    }

    // Tehran kept daylight saving until 2022: its clocks went from 00:00 to
    // 01:00 on 22 March 2021, so 00:30 that night is read as 01:30.
    void readsLocalTimesInAClockChangeGap()
    {
        // Kept so that the old zone can be put back. A null result means that the variable was not
        // set, which differs from one set to an empty text.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Tehran");
        // Local times are turned into moments while the zone is in force.
        const auto moment = [](const QString &text) {
            const auto read = WireDate::read(text);
            return read ? std::optional<QDateTime>(read->toUTC()) : std::nullopt;
        };
        // The first two texts name the same wall time, without and with milliseconds. They may be
        // read by different code and have to agree on a time that did not exist that night.
        const auto read = moment(u"2021-03-22T00:30:00"_s);
        const auto readAsTheServiceWrites = moment(u"2021-03-22T00:30:00.000"_s);
        const auto ordinary = moment(u"2021-03-22T02:15:00"_s);
        const auto withZone = moment(u"2021-03-22T00:30:00+03:30"_s);
        // The zone is put back before the first check. A failing QVERIFY returns from the function
        // at once, and the tests after it would then run in Tehran's zone.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        QVERIFY(read && readAsTheServiceWrites && ordinary && withZone);
        // 00:30 is read as 01:30 in summer time, which is four and a half hours ahead of UTC, so
        // the moment is 21:00 on the evening before.
        QCOMPARE(*read, QDateTime(QDate(2021, 3, 21), QTime(21, 0), Qt::UTC));
        QCOMPARE(*readAsTheServiceWrites, *read);
        // 02:15 exists after the change and is not moved; less four and a half hours it is 21:45.
        QCOMPARE(*ordinary, QDateTime(QDate(2021, 3, 21), QTime(21, 45), Qt::UTC));
        // With an offset in the text the local clock change plays no part: 00:30 less three and a
        // half hours is 21:00.
        QCOMPARE(*withZone, QDateTime(QDate(2021, 3, 21), QTime(21, 0), Qt::UTC));
        // Moving times out of the gap must not make an impossible hour acceptable.
        QVERIFY(!WireDate::read(u"2021-03-22T25:30:00"_s));
    }

    void readsWireDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("utc"); // invalid: read as local wall time below
        QTest::addColumn<QDateTime>("local");
        const QDateTime none;
        // A date alone means midnight at its start in local time, and not in UTC.
        QTest::newRow("date alone") << u"2024-03-20"_s << none << QDateTime(QDate(2024, 3, 20), QTime(0, 0));
        QTest::newRow("date and time")
            << u"2024-03-20T10:11:12"_s << none << QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12));
        QTest::newRow("milliseconds")
            << u"2024-03-20T10:11:12.345"_s << none << QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12, 345));
        // Held to the nearest millisecond.
        QTest::newRow("microseconds") << u"2024-03-20T10:11:12.345678"_s << none
                                      << QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12, 346));
        QTest::newRow("Z") << u"2024-03-20T10:11:12Z"_s
                           << QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12), Qt::UTC) << none;
        // One digit of fraction is half a second. 10:11:12.5 less three and a half hours is
        // 06:41:12.500 in UTC.
        QTest::newRow("offset") << u"2024-03-20T10:11:12.5+03:30"_s
                                << QDateTime(QDate(2024, 3, 20), QTime(6, 41, 12, 500), Qt::UTC) << none;
    }

    void readsWireDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, utc);
        QFETCH(QDateTime, local);
        const std::optional<QDateTime> read = WireDate::read(text);
        QVERIFY(read);
        // Whatever the text gave, a zone, an offset or nothing, the result is held as local time.
        QCOMPARE(read->timeSpec(), Qt::LocalTime);
        // Each row fills one of the two columns. Texts with a zone are compared as moments, the
        // others as local wall time, so no row depends on the machine's zone.
        if (utc.isValid())
            QCOMPARE(read->toUTC(), utc);
        else
            QCOMPARE(*read, local);
    }

    // The service's own shape is read without Qt's ISO parser; it must read
    // every such text as that parser does, and refuse what it refuses.
    void readsTheServiceShapeAsQtsParserDoes()
    {
        // All of these have the 23 characters of the service's shape, so the length alone cannot
        // decide. They include a real and a false leap day, a month of zero, hour 24, a minute and
        // a second of 60, other separators, a letter, Persian digits and shifted fields.
        const QStringList texts { u"2024-03-20T10:11:12.345"_s, u"2024-02-29T23:59:59.999"_s,
            u"2023-02-29T10:00:00.000"_s, u"2024-04-31T10:00:00.000"_s, u"2024-00-10T10:00:00.000"_s,
            u"0000-01-01T00:00:00.000"_s, u"9999-12-31T23:59:59.999"_s, u"2024-03-20T24:00:00.000"_s,
            u"2024-03-20T23:60:00.000"_s, u"2024-03-20T23:00:60.000"_s, u"2024-03-20 10:11:12.345"_s,
            u"2024-03-20T10:11:12,345"_s, u"2024-3-20T10:11:12.3456"_s, u"2024-03-20T10:11:1a.345"_s,
            u"۲۰۲۴-03-20T10:11:12.345"_s, u" 2024-03-20T10:11:12.34"_s };
        for (const QString &text : texts) {
            // The expected result is asked of Qt at run time instead of being written down, so the
            // two cannot drift apart. The text is trimmed because WireDate::read has to accept the
            // leading space in the last one.
            const QDateTime qt = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
            const std::optional<QDateTime> read = WireDate::read(text);
            // Covers both directions: a text that Qt refuses must be refused, and one that it
            // reads must be read.
            QCOMPARE(read.has_value(), qt.isValid());
            if (read) {
                QCOMPARE(*read, qt);
                QCOMPARE(read->timeSpec(), Qt::LocalTime);
            }
        }
    }

    void refusesNonDates()
    {
        // Besides words and an empty text there are a month 13 and a 30 February, which have the
        // right form but name no day. The message names the text that was wrongly read.
        for (const QString &text : { u""_s, u"yesterday"_s, u"2024-13-01"_s, u"2024-02-30T10:00:00"_s })
            QVERIFY2(!WireDate::read(text), qPrintable(text));
    }

    void writesWireDates()
    {
        // Every part but the year has a single digit, so a missing leading zero would show, above
        // all in the three places of the milliseconds.
        const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 5, 4));
        QCOMPARE(WireDate::write(moment), u"2024-03-05T09:07:05.004"_s);
        // Midnight is written out in full, with its milliseconds, and not shortened to a date.
        QCOMPARE(WireDate::write(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), u"2024-03-05T00:00:00.000"_s);
        // Reading the written text gives the same moment back, so nothing down to the millisecond
        // is lost on the way.
        QCOMPARE(WireDate::read(WireDate::write(moment)), moment);
    }

    void sortsNewestFirstWithUndatedLast()
    {
        // Builds an entry directly, without a reply, with just the two members that the order and
        // the check need.
        const auto entryAt = [](const char *id, std::optional<QDateTime> date) {
            auto entry = std::make_shared<BookTransaction>();
            entry->id = QString::fromLatin1(id);
            entry->date = date;
            return entry;
        };
        const QDate day(2024, 3, 20);
        // The dated entries are out of order and the undated ones stand between them, so both have
        // to be moved.
        QList<std::shared_ptr<BookTransaction>> entries {
            entryAt("u1", std::nullopt),
            entryAt("old", QDateTime(day, QTime(8, 0))),
            entryAt("u2", std::nullopt),
            entryAt("new", QDateTime(day, QTime(18, 0))),
            entryAt("mid", QDateTime(day, QTime(12, 0))),
        };
        // The undated entries compare as equal, and a stable sort keeps such entries as they were.
        // That is why u1 is certain to come before u2.
        std::stable_sort(
            entries.begin(), entries.end(), compareByDateNewestFirst<std::shared_ptr<BookTransaction>>);
        QStringList ids;
        for (const auto &entry : entries)
            ids << entry->id;
        QCOMPARE(ids, (QStringList { u"new"_s, u"mid"_s, u"old"_s, u"u1"_s, u"u2"_s }));

        // A strict weak ordering: irreflexive, and undated entries equivalent.
        for (const auto &entry : entries)
            QVERIFY(!compareByDateNewestFirst(entry, entry));
        // After the sort the last two places hold the undated entries. Neither may come before the
        // other; an answer of true for both would break the rules that the sort relies on.
        QVERIFY(!compareByDateNewestFirst(*entries.at(3), *entries.at(4)));
        QVERIFY(!compareByDateNewestFirst(*entries.at(4), *entries.at(3)));
    }

    void mapsEnumsToTheWire()
    {
        QCOMPARE(toWire(BookTransActionType::income), u"in"_s);
        QCOMPARE(toWire(BankTransactionType::outcome), u"out"_s);
        QCOMPARE(toWire(WarehouseIOType::income), u"in"_s);
        // Read without regard to case this would be income; the exact comparison makes it outcome.
        QCOMPARE(directionFromWire<WarehouseIOType>(u"IN"_s), WarehouseIOType::outcome);
        QCOMPARE(toWire(BookCurrency::toman), u"تومان"_s);
        QCOMPARE(toWire(BookCurrency::rial), u"ریال"_s);
        // What is written for toman must be read back as toman. An unknown text would silently
        // turn into rial.
        QCOMPARE(bookCurrencyFromWire(toWire(BookCurrency::toman)), BookCurrency::toman);
        // The text carries the name of the type before the value, which keeps it apart from the
        // texts used on the wire.
        QCOMPARE(enumText(BookCurrency::toman), u"BookCurrency.toman"_s);
        QCOMPARE(enumText(ListSortType::highestCost), u"ListSortType.highestCost"_s);
        // The drawer dispatches by these indexes.
        QCOMPARE(int(Destination::update), 8);
        // A destination put in before these would shift their numbers, and the checks fail instead
        // of the drawer opening something else.
        QCOMPARE(int(Destination::rating), 9);
        QCOMPARE(int(Destination::bankSMS), 10);
        QCOMPARE(int(Destination::share), 11);
    }

    void keepsTomanCopiesTowardZero()
    {
        // -15 gives -1 and not -2, and -5 gives 0: the fraction is dropped on both sides of zero,
        // so a debt and a claim of equal size show equal toman amounts.
        QCOMPARE(tomanOf(-15), -1);
        QCOMPARE(tomanOf(15), 1);
        QCOMPARE(tomanOf(-5), 0);
    }
};

// No window is needed here; the records and dates use Qt's core types alone.
QTEST_GUILESS_MAIN(RecordsTest)
#include "RecordsTest.moc"
