/*
 * Declares the data source for creating, editing and deleting books; it holds a shared
 * ApiHttpClient, and each call is a coroutine that yields a Remote<Book>.
 */
#pragma once

#include "ledger/books/BookRemoteDataSource.h"

#include <memory>

class ApiHttpClient;

class BookRemoteDataSourceImpl : public BookRemoteDataSource {
public:
    explicit BookRemoteDataSourceImpl(std::shared_ptr<ApiHttpClient> client);

    QCoro::Task<Remote<Book>> postBook(QString currency, QString description, QString name) override;
    QCoro::Task<Remote<Book>> patchBook(
        QString id, QString currency, QString description, QString name) override;
    QCoro::Task<Remote<Book>> deleteBookRequest(QString id) override;

private:
    std::shared_ptr<ApiHttpClient> m_client;
};
