#include "ledger/books/BooksController.h"

#include "core/registry/ServiceLocator.h"
#include "ledger/books/BookRepository.h"

BooksController::BooksController(QObject *parent)
    : BooksController(locate<BookRepository>(), parent)
{
}

BooksController::BooksController(std::shared_ptr<BookRepository> books, QObject *parent)
    : ControllerBase(parent)
    , m_books(std::move(books))
{
    on<CreateBookEvent>(&BooksController::onCreateBook);
    on<EditBookEvent>(&BooksController::onEditBook);
    on<DeleteBookEvent>(&BooksController::onDeleteBook);
}

BooksController::~BooksController() = default;

void BooksController::createBook(const QString &name, const QString &description, BookCurrency currency)
{
    add(CreateBookEvent { name, description, currency });
}

void BooksController::editBook(
    const Book &book, const QString &name, const QString &description, BookCurrency currency)
{
    add(EditBookEvent { book, name, description, currency });
}

void BooksController::deleteBook(const QString &bookId)
{
    add(DeleteBookEvent { bookId });
}

// Properties first, signals last: a page may send its next event from a
// signal handler.
void BooksController::present(const BooksState &state)
{
    setBusy(std::holds_alternative<BooksBusyState>(state));
    if (const auto *created = std::get_if<BookCreatedState>(&state))
        emitOutcome(created->result, &BooksController::bookCreated, &BooksController::failed);
    else if (const auto *edited = std::get_if<BookEditedState>(&state))
        emitOutcome(edited->result, &BooksController::bookEdited, &BooksController::failed);
    else if (const auto *deleted = std::get_if<BookDeletedState>(&state))
        emitOutcome(deleted->result, &BooksController::bookDeleted, &BooksController::failed);
    else if (const auto *refused = std::get_if<BookInputErrorState>(&state))
        Q_EMIT inputRefused(refused->message);
    else if (std::holds_alternative<BookUnchangedState>(state))
        Q_EMIT unchanged();
}

QCoro::Task<> BooksController::onCreateBook(CreateBookEvent event)
{
    const QString name = event.name.trimmed();
    if (name.isEmpty()) {
        emitState(BookInputErrorState { BookTexts::nameMissing });
        co_return;
    }
    emitState(BooksBusyState {});
    const auto guard = alive();
    auto books = m_books;
    auto result = co_await books->createBook(toWire(event.currency), event.description.trimmed(), name);
    if (!guard)
        co_return;
    emitState(BookCreatedState { std::move(result) });
}

QCoro::Task<> BooksController::onEditBook(EditBookEvent event)
{
    const Book &stored = event.book;
    // The name is compared as typed: a blank added to it is a change, even
    // though the call then sends the trimmed name.
    if (event.currency == stored.bookCurrency && event.description.trimmed() == stored.description.trimmed()
        && event.name == stored.name) {
        emitState(BookUnchangedState {});
        co_return;
    }
    const QString name = event.name.trimmed();
    if (name.isEmpty()) {
        emitState(BookInputErrorState { BookTexts::nameMissing });
        co_return;
    }
    const auto guard = alive();
    auto books = m_books;
    auto result
        = co_await books->editBook(stored.id, toWire(event.currency), event.description.trimmed(), name);
    if (!guard)
        co_return;
    emitState(BookEditedState { std::move(result) });
}

QCoro::Task<> BooksController::onDeleteBook(DeleteBookEvent event)
{
    emitState(BooksBusyState {});
    const auto guard = alive();
    auto books = m_books;
    auto result = co_await books->deleteBook(event.bookId);
    if (!guard)
        co_return;
    emitState(BookDeletedState { std::move(result) });
}
