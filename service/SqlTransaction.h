#pragma once

#include <QSqlDatabase>

// One SQL transaction per call, rolled back unless committed, so a refused
// or failed call leaves nothing half-written. A writing call takes the write
// lock at its start (BEGIN IMMEDIATE): its reads and writes then see one
// state, and two writers never deadlock upgrading their locks. Writers of
// this process take the lock in the order they came; one that waits too
// long is refused (503).
class SqlTransaction {
public:
    // WriteIfFree: a write that is refused (503) at once unless the write
    // lock is free and no writer waits, for writes that may as well wait
    // for another time.
    enum class Mode { Read, Write, WriteIfFree };

    SqlTransaction(QSqlDatabase db, Mode mode);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();
    // Commits a write and goes on as a read of the state just committed,
    // letting the next writer in: what the call reads back for its reply
    // (an invoice of thousands of lines) is read outside the write lock,
    // and is still exactly what it wrote. The read ends with the object.
    void commitThenRead();

private:
    // Lets the next writer have its turn, once.
    void end();

    QSqlDatabase m_db;
    bool m_open = false;
    bool m_turn = false; // of the write lock
};
