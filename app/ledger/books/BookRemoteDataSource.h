#pragma once

#include "core/network/ApiError.h"
#include "core/records/Book.h"

#include <QCoro/QCoroTask>
#include <QString>

// The book calls of the REST service, one request each. A currency travels
// as its text ("ریال" or "تومان").
class BookRemoteDataSource {
public:
    virtual ~BookRemoteDataSource() = default;

    virtual QCoro::Task<Remote<Book>> postBook(QString currency, QString description, QString name) = 0;
    virtual QCoro::Task<Remote<Book>> patchBook(
        QString id, QString currency, QString description, QString name)
        = 0;
    virtual QCoro::Task<Remote<Book>> deleteBookRequest(QString id) = 0;
};
