/*
 * Fills a SQLite file with generated bookkeeping data, runs the service on it as a child process
 * and fetches users' replies over local HTTP. The order matters: the schema comes first, then the
 * users' rows, then the sums computed from those rows, and the commit before the service opens the
 * file. Rows follow from their index alone, so the same sizes give the same rows, ids and dates. A
 * failed statement, login, fetch or start prints its reason to stderr and exits, so callers get no
 * error value to check.
 */
#include "SeededService.h"

#include "Auth.h"
#include "Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <httplib.h>

#include <cstdio>
#include <map>
#include <variant>

namespace SeededService {

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "seed failed: %s\n%s\n", error, sql);
        std::exit(1);
    }
}

// The Database object lives for this call alone; seededUserReplies then writes through a
// connection of its own.
void createSchema(const QString &databasePath)
{
    Database schema(databasePath);
    QString error;
    if (!schema.initialise(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

namespace {

// Runs one statement with text and integer values.
void run(
    sqlite3 *db, const char *sql, std::initializer_list<std::variant<std::string, qint64, double>> values)
{
    // Statements are kept by their SQL text, so the thousands of rows sharing an INSERT have it
    // parsed once. The reference lets the prepare below fill the map's slot directly.
    thread_local std::map<std::string, sqlite3_stmt *> cache;
    sqlite3_stmt *&stmt = cache[sql];
    if (!stmt && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "seed prepare failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    // SQLite numbers its parameters from 1. Text is bound as SQLITE_TRANSIENT, which makes SQLite
    // copy it: bindings survive a reset, while the strings in `values` go after the call.
    int i = 1;
    for (const auto &value : values) {
        if (const auto *text = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, i++, text->data(), int(text->size()), SQLITE_TRANSIENT);
        else if (const auto *number = std::get_if<qint64>(&value))
            sqlite3_bind_int64(stmt, i++, *number);
        else
            sqlite3_bind_double(stmt, i++, std::get<double>(value));
    }
    // An INSERT that worked steps straight to SQLITE_DONE; a statement that returned a row would
    // count as failed here.
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        std::fprintf(stderr, "seed failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    // Without the reset the kept statement would refuse the next call's bindings.
    sqlite3_reset(stmt);
}

// Entry i is dated i minutes after 08:00 on 1 January 2023, so dates rise with the index: minute
// 1500 is 25 hours on, 2023-01-02T09:00:00.000.
std::string dateAfter(int minutes)
{
    const QDateTime origin(QDate(2023, 1, 1), QTime(8, 0));
    return origin.addSecs(qint64(minutes) * 60)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
        .toStdString();
}

} // namespace

// Each id is built from `tag`, which must therefore differ between users of one database: tag
// r10000 gives u-r10000, b-r10000 and r10000-e0. `parties` must be above zero when there are
// entries, since it divides the entry's index. The sums are not kept up while inserting; call
// settleSums after the last user.
SeededUser seedUser(sqlite3 *db, const std::string &tag, const std::string &phone, int entries, int parties,
    const std::string &passwordHash)
{
    const std::string user = "u-" + tag;
    const std::string book = "b-" + tag;
    run(db,
        "INSERT INTO users (id, phone, name, password_hash, verified, sms_credit, warehouse_id) "
        "VALUES (?, ?, ?, ?, 1, 10, ?)",
        { user, phone, std::string("کاربر ") + tag, passwordHash, "w-" + tag });
    run(db, "INSERT INTO books (id, user_id, name, description, currency) VALUES (?, ?, ?, '', 'تومان')",
        { book, user, "دفتر " + tag });
    for (int p = 0; p < parties; ++p)
        run(db,
            "INSERT INTO parties (id, user_id, book_id, name, phone, updated_at) VALUES (?, ?, ?, ?, '', ?)",
            { tag + "-p" + std::to_string(p), user, book, "طرف حساب " + std::to_string(p), dateAfter(0) });
    for (int k = 0; k < 2; ++k)
        run(db,
            "INSERT INTO banks (id, user_id, name, opening_balance, balance) VALUES (?, ?, ?, 1000, 1000)",
            { tag + "-k" + std::to_string(k), user, "بانک " + std::to_string(k) });
    for (int c = 0; c < 3; ++c)
        run(db,
            "INSERT INTO commodities (id, user_id, name, unit, opening_amount, amount, buy_price, "
            "sell_price) "
            "VALUES (?, ?, ?, 'کیلو', 100, 100, 50, 70)",
            { tag + "-c" + std::to_string(c), user, "کالا " + std::to_string(c) });
    // Every third entry, from the first, is "in" and the others "out"; costs run from 1000 to 1976
    // and then repeat. Parties take turns, so 10,000 entries over 1,000 parties give each ten.
    // Entry 70 is "out", costs 1070, and gets both a goods line on commodity c1 and a transaction
    // on bank k0. The quotes in the description have to be escaped wherever it is written as JSON.
    for (int i = 0; i < entries; ++i) {
        const std::string id = tag + "-e" + std::to_string(i);
        const std::string io = i % 3 ? "out" : "in";
        const std::string date = dateAfter(i);
        run(db,
            "INSERT INTO entries (id, user_id, book_id, party_id, cost, io_type, type, description, date) "
            "VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?)",
            { id, user, book, tag + "-p" + std::to_string(i % parties), qint64(1000 + i % 977), io,
                "شرح \"" + std::to_string(i) + "\"", date });
        if (i % 10 == 0)
            run(db,
                "INSERT INTO movements (id, user_id, commodity_id, entry_id, amount, price, io_type, date) "
                "VALUES (?, ?, ?, ?, ?, 60, ?, ?)",
                { id + "-m", user, tag + "-c" + std::to_string(i % 3), id, 1.5, io, date });
        if (i % 7 == 0)
            run(db,
                "INSERT INTO bank_transactions (id, user_id, bank_id, entry_id, cost, io_type, date) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                { id + "-t", user, tag + "-k" + std::to_string(i % 2), id, qint64(1000 + i % 977), io,
                    date });
    }
    // The token stays empty, as one comes from login, which needs the service running.
    return { phone, book, tag + "-p0", {} };
}

// Recomputes from the rows instead of adding to what is there, so a second run gives the same
// books, parties, banks and commodities. COALESCE turns the NULL sum of a party without entries
// into 0.
void settleSums(sqlite3 *db)
{
    exec(db, R"(UPDATE books SET
        debt_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE book_id = books.id AND io_type = 'in'),
        claim_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE book_id = books.id AND io_type = 'out'))");
    // The directions are the reverse of the book's: an "in" entry of 1000 adds to its book's
    // debt_sum but to its party's claim_sum.
    exec(db, R"(UPDATE parties SET
        debt_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = parties.id AND io_type = 'out'),
        claim_sum = (SELECT COALESCE(SUM(cost), 0) FROM entries WHERE party_id = parties.id AND io_type = 'in'))");
    exec(db, R"(UPDATE banks SET balance = opening_balance +
        (SELECT COALESCE(SUM(CASE io_type WHEN 'in' THEN cost ELSE -cost END), 0)
         FROM bank_transactions WHERE bank_id = banks.id))");
    exec(db, R"(UPDATE commodities SET amount = opening_amount +
        (SELECT COALESCE(SUM(CASE io_type WHEN 'in' THEN amount ELSE -amount END), 0)
         FROM movements WHERE commodity_id = commodities.id))");
    for (const char *statement : Database::tallyRecountStatements())
        exec(db, statement);
}

std::string login(int port, const std::string &phone)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(300);
    const QJsonObject body { { "phoneNumber", QString::fromStdString(phone) },
        { "password", QString::fromLatin1(password) } };
    const auto reply
        = client.Post("/ac/users/login", QJsonDocument(body).toJson().toStdString(), "application/json");
    // A request that got no answer leaves `reply` empty, so that is tested before the status is
    // read.
    if (!reply || reply->status != 200) {
        std::fprintf(stderr, "login failed for %s\n", phone.c_str());
        std::exit(1);
    }
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))
        .object()
        .value("token")
        .toString()
        .toStdString();
}

// Returns the body unparsed, so a benchmark can time its own parsing of the same bytes.
QByteArray fetchUser(int port, const std::string &token)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(300);
    const auto reply = client.Get("/ac/users", { { "Authorization", "Bearer " + token } });
    if (!reply || reply->status != 200) {
        std::fprintf(stderr, "the user fetch failed\n");
        std::exit(1);
    }
    return QByteArray::fromStdString(reply->body);
}

std::map<int, QByteArray> seededUserReplies(std::initializer_list<std::pair<int, int>> entriesAndParties)
{
    // Declared before the service's process, so the directory is removed after that process object
    // is gone.
    QTemporaryDir dir;
    const QString databasePath = dir.filePath(QStringLiteral("seeded.sqlite"));
    createSchema(databasePath);
    sqlite3 *db = nullptr;
    sqlite3_open(databasePath.toUtf8().constData(), &db);
    // One transaction holds all the seeding; otherwise SQLite would commit each insert by itself,
    // which is far slower.
    exec(db, "BEGIN");
    const std::string hash = Auth::hashPassword(QString::fromLatin1(password)).toStdString();
    std::map<int, std::string> phones;
    for (const auto &[entries, parties] : entriesAndParties) {
        // The entry count makes the phone, the tag and the result's key, so the counts must
        // differ. The remainder keeps the number at eleven digits: 10,000 entries give
        // 09127010000.
        phones[entries] = "0912" + std::to_string(7000000 + entries % 1000000);
        seedUser(db, "r" + std::to_string(entries), phones[entries], entries, parties, hash);
    }
    settleSums(db);
    exec(db, "COMMIT");
    sqlite3_close(db);
    QProcess service;
    const int port = start(service, databasePath, dir.filePath(QStringLiteral("data")));
    std::map<int, QByteArray> replies;
    for (const auto &[entries, phone] : phones)
        replies[entries] = fetchUser(port, login(port, phone));
    service.kill();
    service.waitForFinished();
    return replies;
}

// The port is not known beforehand: the service is passed 0 and the real one is read from the line
// it prints.
int start(QProcess &process, const QString &databasePath, const QString &dataDirectory)
{
    QString binary = qEnvironmentVariable("NILAR_SERVICE_BIN");
    if (binary.isEmpty())
        binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../service/nilar-service");
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(binary,
        { QStringLiteral("--db"), databasePath, QStringLiteral("--port"), QStringLiteral("0"),
            QStringLiteral("--data"), dataDirectory });
    QByteArray output;
    int port = 0;
    // The limit of ten seconds applies to each wait for output, not to the whole start. The wait
    // also ends when the process exits, which leaves the port at 0 and leads to the error below.
    while (process.waitForReadyRead(10000)) {
        output += process.readAllStandardOutput();
        const int at = output.indexOf("NILAR_SERVICE_LISTENING ");
        const int end = output.indexOf('\n', at);
        // Output can arrive in pieces, so it is gathered and the line's end awaited; otherwise
        // 43127 could be read as 431. The 24 skipped characters are the marker with its trailing
        // space.
        if (at >= 0 && end > at) {
            port = output.mid(at + 24, end - at - 24).trimmed().toInt();
            break;
        }
    }
    if (port <= 0) {
        std::fprintf(stderr, "the service did not start (%s)\n", qPrintable(binary));
        std::exit(1);
    }
    // The service's later output (codes) is not read; keep its pipe drained.
    process.setStandardOutputFile(QProcess::nullDevice());
    return port;
}

} // namespace SeededService
