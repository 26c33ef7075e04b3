/*
 * Declares the book repository that pairs a remote data source, which makes the calls, with the
 * preferences, where createBook stores the new active book. Both are shared, so a pending call can
 * hold them itself.
 */
#pragma once

#include "ledger/books/BookRepository.h"

#include <memory>

class PreferencesStore;

class BookRepositoryImpl : public BookRepository {
public:
    BookRepositoryImpl(
        std::shared_ptr<BookRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<Result<Book>> createBook(QString currency, QString description, QString name) override;
    QCoro::Task<Result<Book>> editBook(
        QString id, QString currency, QString description, QString name) override;
    QCoro::Task<Result<Book>> deleteBook(QString id) override;

private:
    std::shared_ptr<BookRemoteDataSource> m_source;
    std::shared_ptr<PreferencesStore> m_preferences;
};
