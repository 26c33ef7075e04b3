#include "SqlTransaction.h"

#include "ApiException.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

SqlTransaction::SqlTransaction(QSqlDatabase db, Mode mode)
    : m_db(std::move(db))
{
    QSqlQuery begin(m_db);
    if (!begin.exec(mode == Mode::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) {
        qWarning() << "cannot begin a transaction:" << begin.lastError().text();
        throw ApiException(503, QStringLiteral("سرور مشغول است، دوباره تلاش کنید"));
    }
    m_open = true;
}

SqlTransaction::~SqlTransaction()
{
    if (m_open) {
        QSqlQuery rollback(m_db);
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
}

void SqlTransaction::commit()
{
    QSqlQuery commit(m_db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        qWarning() << "cannot commit:" << commit.lastError().text();
        throw ApiException(500, QStringLiteral("خطای داخلی سرور"));
    }
    m_open = false;
}
