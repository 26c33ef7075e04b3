#pragma once

#include <QProcess>
#include <QString>

#include <sqlite3.h>

#include <string>

// The reference service on a database seeded directly, for the benchmarks
// that need books at size: filling through the service's own calls would
// take minutes at 100k entries.
namespace SeededService {

// Every seeded user signs in with this.
inline const char *const password = "secret1";

struct SeededUser {
    std::string phone;
    std::string book;
    std::string party;
    std::string token;
};

// Runs one statement; a failure ends the program.
void exec(sqlite3 *db, const char *sql);

// The service's tables in a new database file.
void createSchema(const QString &databasePath);

// A user with one book: parties, two bank accounts, three commodities and
// `entries` entries, every tenth with a goods line, every seventh paid
// through a bank.
SeededUser seedUser(sqlite3 *db, const std::string &tag, const std::string &phone, int entries, int parties,
    const std::string &passwordHash);

// Sets every kept sum from the records, as the service keeps them.
void settleSums(sqlite3 *db);

// Starts the service (NILAR_SERVICE_BIN, else the one built beside this
// program) on the database in `process`; its port. A failure ends the
// program.
int start(QProcess &process, const QString &databasePath, const QString &dataDirectory);

// Signs `phone` in; its token. A failure ends the program.
std::string login(int port, const std::string &phone);

} // namespace SeededService
