#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

// The stored link from a bank SMS to the money entry made from it.
struct RegisterdSMS {
    // The database's key; 0 until the record is stored.
    qint64 id = 0;
    std::optional<QString> bookTransactionId;
    std::optional<qint64> smsId;

    friend bool operator==(const RegisterdSMS &, const RegisterdSMS &) = default;
};

// The app's one local collection, kept on this device only. At most one
// record per money entry: the unique index on bookTransactionId refuses a
// second one instead of overwriting the first.
class LocalDatabase {
public:
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    // Opens (creating when needed) the database in `directory`.
    static std::expected<std::shared_ptr<LocalDatabase>, QString> open(const QString &directory);
    // The app's own data directory.
    static QString defaultDirectory();

    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] QString filePath() const { return m_path; }

    // Writes one record in its own transaction; the stored record with its
    // key. A message the inbox gave no id is stored without one.
    std::expected<RegisterdSMS, QString> insert(
        std::optional<qint64> smsId, const QString &bookTransactionId);
    // Every record in key (insertion) order.
    std::expected<QList<RegisterdSMS>, QString> readAll() const;
    // Records whose entry id equals `bookTransactionId` exactly (case-sensitive).
    std::expected<QList<RegisterdSMS>, QString> whereBookTransactionIdEquals(
        const QString &bookTransactionId) const;
    // Deletes the first record of that entry, in its own transaction; true
    // when one was deleted.
    std::expected<bool, QString> deleteByBookTransactionId(const QString &bookTransactionId);

private:
    LocalDatabase(QString connectionName, QString path);
    [[nodiscard]] QSqlDatabase database() const;

    QString m_connection;
    QString m_path;
};
