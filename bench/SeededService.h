#pragma once

#include <QProcess>
#include <QString>

#include <sqlite3.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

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

// Sets every kept sum and share from the records, as the service keeps them.
void settleSums(sqlite3 *db);

// Starts the service (NILAR_SERVICE_BIN, else the one built beside this
// program) on the database in `process`; its port. A failure ends the
// program.
int start(QProcess &process, const QString &databasePath, const QString &dataDirectory);

// Signs `phone` in; its token. A failure ends the program.
std::string login(int port, const std::string &phone);

// The user fetch's reply body as the service sends it, for `token`'s user.
// A failure ends the program.
QByteArray fetchUser(int port, const std::string &token);

// The user fetch's replies of users seeded with one book each, of so many
// entries over so many parties (see seedUser), by entry count: from a
// service started for them on a database of their own and stopped again.
// Once per program: the seeding keeps its statements for one database.
std::map<int, QByteArray> seededUserReplies(std::initializer_list<std::pair<int, int>> entriesAndParties);

} // namespace SeededService
