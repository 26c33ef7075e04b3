/*
 * Turns each book call's Remote<Book> reply into a Result<Book> that carries a Persian text for
 * failures. Create and edit share the duplicate-name text and delete has its own; only create
 * writes preferences, and only after success.
 */
#include "ledger/books/BookRepositoryImpl.h"

#include "core/preferences/PreferencesStore.h"

BookRepositoryImpl::BookRepositoryImpl(
    std::shared_ptr<BookRemoteDataSource> source, std::shared_ptr<PreferencesStore> preferences)
    : m_source(std::move(source))
    , m_preferences(std::move(preferences))
{
}

QCoro::Task<Result<Book>> BookRepositoryImpl::createBook(QString currency, QString description, QString name)
{
    // Local copies of both pointers keep the objects alive while the call is suspended, even if
    // the repository is destroyed before the reply; after the co_await nothing here touches this.
    auto source = m_source;
    auto preferences = m_preferences;
    auto result
        = toResult(co_await source->postBook(std::move(currency), std::move(description), std::move(name)),
            BookTexts::duplicateName);
    // Only a book the service accepted becomes the active one.
    if (result) {
        preferences->saveActiveBookId(result->id);
        preferences->saveBookCurrency(result->bookCurrency);
    }
    co_return result;
}

QCoro::Task<Result<Book>> BookRepositoryImpl::editBook(
    QString id, QString currency, QString description, QString name)
{
    auto source = m_source;
    co_return toResult(co_await source->patchBook(
                           std::move(id), std::move(currency), std::move(description), std::move(name)),
        BookTexts::duplicateName);
}

QCoro::Task<Result<Book>> BookRepositoryImpl::deleteBook(QString id)
{
    auto source = m_source;
    co_return toResult(co_await source->deleteBookRequest(std::move(id)), BookTexts::deleteFailed);
}
