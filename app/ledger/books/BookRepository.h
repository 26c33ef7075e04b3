#pragma once

#include "ledger/books/BookRemoteDataSource.h"

#include <QCoro/QCoroTask>

// The book calls as results with a Persian failure message.
class BookRepository {
public:
    virtual ~BookRepository() = default;

    // On success the new book becomes the active one: its id and currency
    // are stored before the result comes back.
    virtual QCoro::Task<Result<Book>> createBook(QString currency, QString description, QString name) = 0;
    // Writes no preference: the store does that for the active book.
    virtual QCoro::Task<Result<Book>> editBook(
        QString id, QString currency, QString description, QString name)
        = 0;
    virtual QCoro::Task<Result<Book>> deleteBook(QString id) = 0;
};

namespace BookTexts {
// What a refused create or edit says when the service gave no reason.
inline const QString duplicateName = QStringLiteral("دفتری با این نام قبلا ثبت شده، نام دیگری انتخاب کنید");
inline const QString deleteFailed = QStringLiteral("خطایی در حذف دفتر پیش آمده است");
inline const QString nameMissing = QStringLiteral("نام دفتر را وارد کنید");
} // namespace BookTexts
