#pragma once

#include <QSqlDatabase>

// One SQL transaction per call, rolled back unless committed, so a refused
// or failed call leaves nothing half-written. A writing call takes the write
// lock at its start (BEGIN IMMEDIATE): its reads and writes then see one
// state, and two writers never deadlock upgrading their locks.
class SqlTransaction {
public:
    enum class Mode { Read, Write };

    SqlTransaction(QSqlDatabase db, Mode mode);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};
