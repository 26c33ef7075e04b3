// The reference service's reads and writes at size: the user fetch of a
// 1k-entry profile with 1 and 8 clients, and of a 100k-entry book with one,
// against a minimal cpp-httplib + SQLite server doing the same reads and the
// same JSON; an entry created in a 100k-entry book against the same call in
// a small book; and the service's resident memory after a few 100k-entry
// fetches. Each case is repeated, the repetitions of all cases interleaved
// in a random order, so that the service and its yardstick meet the same
// load on a shared machine; the ratios come with their range.
//
// The service runs as its own process (NILAR_SERVICE_BIN, else the one
// built beside this program) on a database seeded here directly.
#include "Auth.h"
#include "Interleaved.h"
#include "SeededService.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// The labels in printRatios spell these sizes out as "1k" and "100k", so a change here needs a
// change there too.
constexpr int smallEntries = 20;
constexpr int profileEntries = 1'000;
constexpr int largeEntries = 100'000;
using SeededService::exec;
using SeededService::SeededUser;

// What one run needs, owned by main. Members are destroyed from last to first, so the service's
// process object goes before the temporary directory that holds its database.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir;
    QString databasePath;
    std::unique_ptr<QProcess> service;
    int port = 0;
    SeededUser small;
    SeededUser profile;
    SeededUser large;
    int minimalPort = 0;
};

// Benchmark functions receive only their State, so they reach the ports and tokens through this
// pointer. main sets it once the tokens are in place, and the client threads then only read it.
Fixture *fixture = nullptr;

// Has to run before the service starts, while nothing else has the database open. The three users
// share one password, so it is hashed once, and a single transaction spares each insert a commit
// of its own.
void seed(Fixture &f)
{
    SeededService::createSchema(f.databasePath);
    sqlite3 *db = nullptr;
    sqlite3_open(f.databasePath.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 15000);
    exec(db, "BEGIN");
    const std::string hash = Auth::hashPassword(QString::fromLatin1(SeededService::password)).toStdString();
    f.small = SeededService::seedUser(db, "small", "09120000001", smallEntries, 5, hash);
    f.profile = SeededService::seedUser(db, "profile", "09120000002", profileEntries, 50, hash);
    f.large = SeededService::seedUser(db, "large", "09120000003", largeEntries, 1000, hash);
    SeededService::settleSums(db);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The CPU time the process has used, user and system, in milliseconds.
double cpuMillis(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's name, which ends with the last ')'.
    const QByteArray line = stat.readAll();
    // Skipping ") " makes index 0 the process state, the third field of the line. User time is the
    // 14th field and system time the 15th, hence indexes 11 and 12 below, and at least 13 entries
    // are needed.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // Both times are in clock ticks: at 100 ticks a second, 200 user and 50 system ticks make 2500
    // ms.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000
        / double(sysconf(_SC_CLK_TCK));
}

// Gives -1 when the figure cannot be read; printRatios then leaves the memory line out, as it
// wants a value above zero.
long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

httplib::Headers bearer(const SeededUser &user)
{
    return { { "Authorization", "Bearer " + user.token } };
}

void startService(Fixture &f)
{
    f.service = std::make_unique<QProcess>();
    f.port = SeededService::start(*f.service, f.databasePath, f.dir->filePath(QStringLiteral("data")));
}

// ---- The yardstick: the same user fetch, written as plainly as it goes.

struct MinimalWriter {
    std::string out;
    // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays whole. The pointer must not
    // be null; column() writes null values itself and never brings them here.
    void text(const unsigned char *s)
    {
        out += '"';
        for (; *s; ++s) {
            const unsigned char c = *s;
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
        out += '"';
    }
    // Goes by the type of the stored value in this row, so one column may give a number in one row
    // and null in the next.
    void column(sqlite3_stmt *s, int i)
    {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            out += "null";
            break;
        case SQLITE_INTEGER:
            out += std::to_string(sqlite3_column_int64(s, i));
            break;
        case SQLITE_FLOAT:
            // The shortest digits that read back as the same double: 0.1 stays 0.1, and 5.0 is
            // written as 5.
            out += QByteArray::number(sqlite3_column_double(s, i), 'g', QLocale::FloatingPointShortest)
                       .toStdString();
            break;
        default:
            text(sqlite3_column_text(s, i));
        }
    }
    void key(const char *name) { (out += '"', out += name, out += "\":"); }
    // Names and columns are paired by position, so a list must keep the order of its SELECT. Every
    // field leaves a comma behind: the caller either writes another key after it or calls
    // trimComma before closing the object.
    void fields(sqlite3_stmt *s, std::initializer_list<const char *> names, int from = 0)
    {
        int i = from;
        for (const char *name : names) {
            key(name);
            column(s, i++);
            out += ',';
        }
    }
};

// One connection for each server thread, opened at that thread's first request and kept.
// SQLITE_OPEN_NOMUTEX forbids two threads using a connection at once, which thread_local rules
// out. The path counts only at the first call.
sqlite3 *minimalConnection(const std::string &path)
{
    thread_local sqlite3 *db = nullptr;
    if (!db) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(db, 15000);
    }
    return db;
}

// SQLITE_STATIC tells SQLite not to copy the bound text, so the string passed in must outlive the
// statement. The callers pass named locals; a temporary would leave a dangling pointer. The caller
// finalizes the statement.
sqlite3_stmt *prepare(sqlite3 *db, const char *sql, const std::string &bound)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    sqlite3_bind_text(s, 1, bound.data(), int(bound.size()), SQLITE_STATIC);
    return s;
}

// The string must not be empty, since back() needs a character; the callers have written at least
// an opening bracket. After an empty list the last character is '[' and nothing is removed.
void trimComma(std::string &out)
{
    if (out.back() == ',')
        out.pop_back();
}

// Builds the whole reply as one string, in the order the statements run. An empty string means
// that the token is unknown or its user is not verified, which the handler turns into a 401.
std::string minimalUserFetch(sqlite3 *db, const std::string &token)
{
    // The tokens table is searched by the hex SHA-256 of the token, so the token is hashed the
    // same way before the lookup.
    const std::string hash
        = QCryptographicHash::hash(QByteArray::fromStdString(token), QCryptographicHash::Sha256)
              .toHex()
              .toStdString();
    sqlite3_stmt *s = prepare(db,
        "SELECT t.user_id FROM tokens t JOIN users u ON u.id = t.user_id WHERE t.token_hash = ? AND "
        "u.verified = 1",
        hash);
    if (sqlite3_step(s) != SQLITE_ROW) {
        sqlite3_finalize(s);
        return {};
    }
    // Copied, because the text SQLite returns is gone once the statement is finalized.
    const std::string user = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    // One read transaction around all the statements below, so they see the same state of the
    // database. Without it, an entry created between two of them could be in a book's sums and not
    // in its list.
    exec(db, "BEGIN");
    MinimalWriter w;
    w.out += '{';
    s = prepare(db,
        "SELECT id, name, phone, sms_credit, card_number, card_holder, warehouse_id FROM users WHERE id = ?",
        user);
    sqlite3_step(s);
    // Six names for seven columns: the last, warehouse_id, is copied below and written near the
    // end of the reply. The comma left here stands before "bookList".
    w.fields(s, { "id", "name", "phoneNumber", "smsCredit", "cardNumber", "cardHolder" });
    const std::string warehouse = reinterpret_cast<const char *>(sqlite3_column_text(s, 6));
    sqlite3_finalize(s);

    // Goods lines by entry, then each book with its parties and entries.
    std::unordered_map<std::string, std::string> lines;
    // One pass over all the user's goods lines, turned into JSON and grouped by entry, so each
    // entry later costs a map lookup and not a query. A line without a description takes its
    // entry's.
    s = prepare(db, R"(SELECT m.entry_id, m.id, m.commodity_id, m.amount, m.price, m.io_type,
        COALESCE(m.description, e.description), m.date, c.unit, p.name, b.name, e.image_id, e.image_type
        FROM movements m JOIN commodities c ON c.id = m.commodity_id JOIN entries e ON e.id = m.entry_id
        LEFT JOIN parties p ON p.id = e.party_id LEFT JOIN books b ON b.id = e.book_id
        WHERE m.user_id = ? ORDER BY m.rowid)",
        user);
    while (sqlite3_step(s) == SQLITE_ROW) {
        MinimalWriter line;
        line.out += '{';
        // Starts at column 1, since column 0 is the entry's id, which is the map's key and not
        // part of the line.
        line.fields(s,
            { "id", "commodity", "amount", "price", "type", "description", "date", "unit", "accountPartyName",
                "bookName", "imageId", "imageType" },
            1);
        trimComma(line.out);
        line.out += "},";
        // The first line of an entry creates an empty string and the others are appended, so two
        // lines are kept as "{...},{...}," with the last comma still on.
        lines[reinterpret_cast<const char *>(sqlite3_column_text(s, 0))] += line.out;
    }
    sqlite3_finalize(s);

    w.out += "\"bookList\":[";
    // Has a statement of its own, because it is still being stepped while s runs the party and
    // entry queries of each book.
    sqlite3_stmt *books = prepare(db,
        "SELECT id, name, description, currency, debt_sum, claim_sum FROM books WHERE user_id = ? ORDER BY "
        "rowid DESC",
        user);
    while (sqlite3_step(books) == SQLITE_ROW) {
        const std::string book = reinterpret_cast<const char *>(sqlite3_column_text(books, 0));
        w.out += '{';
        w.fields(books, { "id", "name", "description", "currency", "debtSum", "claimSum" });
        w.out += "\"accountPartyList\":[";
        s = prepare(db,
            "SELECT id, name, phone, debt_sum, claim_sum, updated_at, book_id FROM parties WHERE book_id = ? "
            "ORDER BY rowid DESC",
            book);
        while (sqlite3_step(s) == SQLITE_ROW) {
            w.out += '{';
            w.fields(s, { "id", "name", "phoneNumber", "debtSum", "claimSum", "updatedAt", "book" });
            trimComma(w.out);
            w.out += "},";
        }
        sqlite3_finalize(s);
        trimComma(w.out);
        w.out += "],\"bookTransactions\":[";
        // The left join keeps entries that have no bank transaction, with null for both bank
        // fields. Entries of the same date come latest row first.
        s = prepare(db,
            R"(SELECT e.id, e.cost, e.party_id, e.book_id, e.io_type, e.type, e.description, e.date,
            e.image_id, e.image_type, t.bank_id, t.id FROM entries e LEFT JOIN bank_transactions t ON t.entry_id = e.id
            WHERE e.book_id = ? ORDER BY e.date DESC, e.rowid DESC)",
            book);
        while (sqlite3_step(s) == SQLITE_ROW) {
            w.out += '{';
            w.fields(s,
                { "id", "cost", "accountParty", "book", "ioType", "type", "description", "date", "imageId",
                    "imageType", "bank", "bankTransaction" });
            const auto found = lines.find(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            w.out += "\"commodities\":[";
            if (found != lines.end()) {
                // The kept text ends in a comma, which is trimmed from the reply after the copy.
                // An entry missing from the map gets an empty list and haveCommodity false.
                w.out += found->second;
                trimComma(w.out);
            }
            w.out += found != lines.end() ? "],\"haveCommodity\":true}," : "],\"haveCommodity\":false},";
        }
        sqlite3_finalize(s);
        trimComma(w.out);
        w.out += "]},";
    }
    sqlite3_finalize(books);
    trimComma(w.out);
    w.out += "],\"bankList\":[";
    s = prepare(
        db, "SELECT id, name, description, balance FROM banks WHERE user_id = ? ORDER BY rowid DESC", user);
    while (sqlite3_step(s) == SQLITE_ROW) {
        w.out += '{';
        w.fields(s, { "id", "name", "description", "balance" });
        trimComma(w.out);
        w.out += "},";
    }
    sqlite3_finalize(s);
    trimComma(w.out);
    w.out += "],\"wareHouse\":{\"id\":";
    w.text(reinterpret_cast<const unsigned char *>(warehouse.c_str()));
    w.out += ",\"commodities\":[";
    s = prepare(db, R"(SELECT id, name, unit, description, amount, buy_price, sell_price, image_id, image_type
        FROM commodities WHERE user_id = ? AND deleted = 0 ORDER BY rowid DESC)",
        user);
    while (sqlite3_step(s) == SQLITE_ROW) {
        w.out += '{';
        w.fields(s,
            { "id", "name", "unit", "description", "amount", "buyPrice", "sellPrice", "imageId",
                "imageType" });
        trimComma(w.out);
        w.out += "},";
    }
    sqlite3_finalize(s);
    trimComma(w.out);
    // Closes the commodities list, the wareHouse object and the user object.
    w.out += "]}}";
    exec(db, "COMMIT");
    // A member of a local is not moved by a plain return; without std::move the whole reply would
    // be copied, which at 100k entries would weigh on the measured time.
    return std::move(w.out);
}

// Never deleted, as the detached thread below listens through this pointer until main calls
// stop().
httplib::Server *minimalServer = nullptr;

void startMinimalServer(Fixture &f)
{
    minimalServer = new httplib::Server;
    const std::string path = f.databasePath.toStdString();
    minimalServer->Get("/ac/users", [path](const httplib::Request &request, httplib::Response &response) {
        const std::string header = request.get_header_value("Authorization");
        // Drops the seven characters of "Bearer " that bearer() puts before the token.
        std::string body = minimalUserFetch(minimalConnection(path), header.substr(7));
        if (body.empty()) {
            response.status = 401;
            return;
        }
        response.set_content(std::move(body), "application/json; charset=utf-8");
    });
    // Bound here and not on the new thread, so the port is known when this function returns.
    f.minimalPort = minimalServer->bind_to_any_port("127.0.0.1");
    std::thread([] { minimalServer->listen_after_bind(); }).detach();
}

// ---- The benchmarks.

std::string fetchUser(int port, const SeededUser &user)
{
    // A new client for each fetch, so connecting is part of the time measured, for both servers
    // alike. No reply and any status but 200 both come back as an empty string.
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(300);
    const auto reply = client.Get("/ac/users", bearer(user));
    if (!reply || reply->status != 200)
        return {};
    return reply->body;
}

// Each benchmark thread runs this loop as one client. After SkipWithError the loop has to be left
// by hand, hence the break.
void userFetch(benchmark::State &state, bool minimal)
{
    const int port = minimal ? fixture->minimalPort : fixture->port;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string body = fetchUser(port, fixture->profile);
        if (body.empty()) {
            state.SkipWithError("fetch failed");
            break;
        }
        bytes = body.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["replyBytes"] = double(bytes);
}

void BM_UserFetch1k_Service(benchmark::State &state)
{
    userFetch(state, false);
}
void BM_UserFetch1k_Minimal(benchmark::State &state)
{
    userFetch(state, true);
}
// Each case's repetitions, interleaved with the others'.
void repeated(benchmark::internal::Benchmark *benchmark)
{
    // The service works in another process, so this one's CPU time says little; UseRealTime makes
    // the wall clock decide how many iterations fill the half second.
    benchmark->Repetitions(5)->UseRealTime()->MinTime(0.5)->Unit(benchmark::kMillisecond);
}

// The function names and client counts registered here are the keys printRatios looks up as text,
// so a renamed case would drop out of the printed ratios without an error.
BENCHMARK(BM_UserFetch1k_Service)->Threads(1)->Threads(8)->Apply(repeated);
BENCHMARK(BM_UserFetch1k_Minimal)->Threads(1)->Threads(8)->Apply(repeated);

// The user fetch of the 100k-entry book, one client: the database's pages
// and the reply's bytes at size.
void largeFetch(benchmark::State &state, bool minimal)
{
    // The server's own CPU time per fetch: on a busy machine the wall clock
    // also counts the client and whoever else had the cores. The minimal
    // server runs in this process, whose CPU time counts the client too.
    const qint64 pid = minimal ? QCoreApplication::applicationPid() : fixture->service->processId();
    const double cpuBefore = cpuMillis(pid);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string body = fetchUser(minimal ? fixture->minimalPort : fixture->port, fixture->large);
        if (body.empty()) {
            state.SkipWithError("fetch failed");
            break;
        }
        bytes = body.size();
    }
    state.counters["replyMiB"] = double(bytes) / (1024 * 1024);
    // The rise in CPU time shared out over the fetches: 1200 ms more after 3 fetches gives 400.
    state.counters[minimal ? "processCpuMs" : "serviceCpuMs"]
        = (cpuMillis(pid) - cpuBefore) / double(state.iterations());
}

void BM_UserFetch100k_Service(benchmark::State &state)
{
    largeFetch(state, false);
}
void BM_UserFetch100k_Minimal(benchmark::State &state)
{
    largeFetch(state, true);
}
BENCHMARK(BM_UserFetch100k_Service)->Apply(repeated);
BENCHMARK(BM_UserFetch100k_Minimal)->Apply(repeated);

// Each successful call adds an entry, so the book grows a little while it is measured.
void createEntry(benchmark::State &state, const SeededUser &user)
{
    httplib::Client client("127.0.0.1", fixture->port);
    int n = 0;
    for (auto _ : state) {
        // Built anew each time because the direction alternates: the first entry is "in", the
        // second "out", and so on, all at the same cost.
        const httplib::MultipartFormDataItems form {
            { "accountParty", user.party, "", "" },
            { "book", user.book, "", "" },
            { "ioType", ++n % 2 ? "in" : "out", "", "" },
            { "cost", "1250", "", "" },
            { "date", "2024-02-01T10:00:00.000", "", "" },
            { "description", "بنچمارک", "", "" },
        };
        const auto reply = client.Post("/ac/book/transaction", bearer(user), form);
        if (!reply || reply->status != 200) {
            state.SkipWithError("create failed");
            break;
        }
    }
}

void BM_EntryCreate_SmallBook(benchmark::State &state)
{
    createEntry(state, fixture->small);
}
void BM_EntryCreate_LargeBook(benchmark::State &state)
{
    createEntry(state, fixture->large);
}
BENCHMARK(BM_EntryCreate_SmallBook)->Apply(repeated);
BENCHMARK(BM_EntryCreate_LargeBook)->Apply(repeated);

// Resident memory of the service after rounds of concurrent 100k fetches.
void BM_LargeFetchMemory(benchmark::State &state)
{
    const qint64 pid = fixture->service->processId();
    const long before = residentKiB(pid);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        // Four threads store their reply's size here and the last one stands. It is captured by
        // reference, so the joins must come before it is read and goes out of scope.
        std::atomic<std::size_t> size { 0 };
        for (int c = 0; c < 4; ++c)
            clients.emplace_back([&size] { size = fetchUser(fixture->port, fixture->large).size(); });
        for (auto &client : clients)
            client.join();
        bytes = size;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    state.counters["rssBeforeMiB"] = double(before) / 1024;
    state.counters["rssAfterMiB"] = double(residentKiB(pid)) / 1024;
    state.counters["replyMiB"] = double(bytes) / (1024 * 1024);
}
// The printed memory line says "3 rounds of 4 concurrent" as fixed text, so this count and the
// number of clients above must change together with it.
BENCHMARK(BM_LargeFetchMemory)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Collects what ran, to print the ratios the goals are stated in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps each repetition's wall time per call, by name and client count.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // Leaves out the mean, median and deviation rows the library adds to repeated cases,
            // failed runs, and runs without iterations, which would divide by zero.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const std::string key = run.run_name.function_name + "/" + std::to_string(run.threads);
            // Iterations are summed over the threads while the time is one thread's wall time, so
            // it is multiplied back. With 8 clients making 50 fetches each in 2 s: 2 / 400 * 8 =
            // 0.04 s per call.
            m_perCall[key].push_back(run.real_accumulated_time / double(run.iterations) * run.threads);
            if (run.counters.contains("rssAfterMiB")) {
                m_rssBefore = run.counters.at("rssBeforeMiB");
                m_rssAfter = run.counters.at("rssAfterMiB");
                m_reply = run.counters.at("replyMiB");
            }
        }
    }

    // The figures the goals are stated in, for what ran: each a median over
    // the repetitions, with the range from the quickest to the slowest.
    void printRatios() const
    {
        const auto times = [this](const std::string &name, int threads) {
            const auto found = m_perCall.find(name + "/" + std::to_string(threads));
            // A case that did not run, for instance when filtered out, gives an empty Times that
            // is not valid, and its line is not printed.
            return found == m_perCall.end() ? Times {} : Times(found->second);
        };
        const auto printFetch = [&](const char *what, const char *service, const char *minimal, int threads) {
            const Times s = times(service, threads);
            const Times m = times(minimal, threads);
            if (!s.valid() || !m.valid())
                return;
            // The range of the ratio is the widest the repetitions allow: service 10 ms (9-12)
            // against minimal 5 ms (4-6) prints 2.00 (1.50-3.00).
            std::printf("%s, %d client%s: service %.2f ms (%.2f-%.2f), minimal server %.2f ms (%.2f-%.2f); "
                        "service time / minimal time: %.2f (%.2f-%.2f)\n",
                what, threads, threads == 1 ? "" : "s", s.median * 1000, s.low * 1000, s.high * 1000,
                m.median * 1000, m.low * 1000, m.high * 1000, s.median / m.median, s.low / m.high,
                s.high / m.low);
        };
        std::printf("\n");
        printFetch("User fetch, 1k entries", "BM_UserFetch1k_Service", "BM_UserFetch1k_Minimal", 1);
        printFetch("User fetch, 1k entries", "BM_UserFetch1k_Service", "BM_UserFetch1k_Minimal", 8);
        printFetch("User fetch, 100k entries", "BM_UserFetch100k_Service", "BM_UserFetch100k_Minimal", 1);
        const Times small = times("BM_EntryCreate_SmallBook", 1);
        const Times large = times("BM_EntryCreate_LargeBook", 1);
        if (small.valid() && large.valid())
            std::printf(
                "Entry creation: %.2f ms in a 100k-entry book, %.2f ms in a small one (%.2fx, %.2f-%.2f; "
                "goal <= 2x)\n",
                large.median * 1000, small.median * 1000, large.median / small.median, large.low / small.high,
                large.high / small.low);
        if (m_rssAfter > 0)
            std::printf(
                "Service memory: %.0f MiB before, %.0f MiB after 3 rounds of 4 concurrent %.1f MiB fetches\n",
                m_rssBefore, m_rssAfter, m_reply);
    }

private:
    // A case's seconds per call over its repetitions.
    struct Times {
        Times() = default;
        // Needs at least one value. It sorts its own copy, so the collected times keep their
        // order.
        explicit Times(std::vector<double> seconds)
        {
            std::ranges::sort(seconds);
            low = seconds.front();
            high = seconds.back();
            // The third of five sorted values; with an even count, the upper of the middle two.
            median = seconds.at(seconds.size() / 2);
        }
        // Medians and lows serve as divisors in the ratios, so both must be above zero.
        [[nodiscard]] bool valid() const { return median > 0 && low > 0; }
        double median = 0;
        double low = 0;
        double high = 0;
    };

    std::map<std::string, std::vector<double>> m_perCall;
    double m_rssBefore = 0;
    double m_rssAfter = 0;
    double m_reply = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initializeInterleaved(argc, argv);
    Fixture f;
    f.dir = std::make_unique<QTemporaryDir>();
    f.databasePath = f.dir->filePath(QStringLiteral("bench.sqlite"));
    // The order matters from here on: the database is filled before the servers use it, and the
    // logins need the running service. The minimal server looks up the same tokens in the shared
    // database.
    seed(f);
    startService(f);
    startMinimalServer(f);
    f.small.token = SeededService::login(f.port, f.small.phone);
    f.profile.token = SeededService::login(f.port, f.profile.phone);
    f.large.token = SeededService::login(f.port, f.large.phone);
    // Set before the comparison below, which already fetches through it.
    fixture = &f;

    // The yardstick must answer what the service answers.
    const auto parsed = [](int port) {
        // Compared as parsed JSON, so the order of keys within an object makes no difference.
        return QJsonDocument::fromJson(QByteArray::fromStdString(fetchUser(port, fixture->profile)));
    };
    // Two failed fetches would both parse to null and count as equal, hence the extra check. A
    // difference is only reported; the benchmarks run all the same.
    if (parsed(f.port) != parsed(f.minimalPort) || parsed(f.port).isNull())
        std::fprintf(stderr, "WARNING: the minimal server's user record differs from the service's\n");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    minimalServer->stop();
    f.service->kill();
    // Waits for the killed process to end before f is destroyed and its temporary directory
    // removed.
    f.service->waitForFinished();
    return 0;
}
