/*
 * Runs the book screens' actions as events. A handler checks its event and either emits a state
 * itself or has callRepository make the call for the named result state; present then turns the
 * states into store changes, signals or both. The shared m_user receives accepted changes, while
 * switching and refused input never reach the repository.
 */
#include "ledger/books/BooksController.h"

#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "ledger/books/BookRepository.h"

#include <algorithm>

BooksController::BooksController(QObject *parent)
    : BooksController(locate<BookRepository>(), SignedInUser::registered(), parent)
{
}

BooksController::BooksController(
    std::shared_ptr<BookRepository> books, std::shared_ptr<SignedInUser> user, QObject *parent)
    : ControllerBase(parent)
    , m_books(std::move(books))
    , m_user(std::move(user))
{
    // Binds each alternative of the BooksEvent variant to its handler; a new event type needs its
    // own line here.
    on<CreateBookEvent>(&BooksController::onCreateBook);
    on<EditBookEvent>(&BooksController::onEditBook);
    on<DeleteBookEvent>(&BooksController::onDeleteBook);
    on<SwitchBookEvent>(&BooksController::onSwitchBook);
}

Presented BooksController::present(const BooksState &state)
{
    return visitState(
        state, [](const BooksInitialState &) {}, [](const BooksBusyState &) {},
        [this](const BookCreatedState &s) {
            // Only a successful result reaches the store, and it does so before the signal, so a
            // page reacting to bookCreated comes after the store was told. A failure goes out
            // through failed instead. Edit and delete keep the same order.
            if (s.result)
                m_user->applyBookAdded(*s.result);
            emitOutcome(s.result, &BooksController::bookCreated, &BooksController::failed);
        },
        [this](const BookEditedState &s) {
            if (s.result)
                m_user->applyBookEdited(*s.result);
            emitOutcome(s.result, &BooksController::bookEdited, &BooksController::failed);
        },
        [this](const BookDeletedState &s) {
            if (s.result)
                m_user->applyBookDeleted(*s.result);
            emitOutcome(s.result, &BooksController::bookDeleted, &BooksController::failed);
        },
        [this](const BookInputErrorState &s) { Q_EMIT inputRefused(s.message); },
        [this](const BookUnchangedState &) { Q_EMIT unchanged(); },
        [this](const BookSwitchChosenState &s) { m_user->switchActiveBook(s.book); });
}

QCoro::Task<> BooksController::onCreateBook(CreateBookEvent event)
{
    const QString name = event.name.trimmed();
    if (name.isEmpty())
        emitState(BookInputErrorState { BookTexts::nameMissing });
    else
        co_await callRepository<BookCreatedState>(
            m_books, &BookRepository::createBook, toWire(event.currency), event.description.trimmed(), name);
}

QCoro::Task<> BooksController::onEditBook(EditBookEvent event)
{
    // The event is a by-value parameter held in the coroutine frame, so this reference stays valid
    // across the co_await below.
    const Book &stored = event.book;
    // The unchanged test runs before the empty-name test. A blank name over a stored "Shop" counts
    // as a change and so ends in the missing-name refusal, while a description " a " over a stored
    // "a" counts as none.
    const QString name = event.name.trimmed();
    // The name is compared as typed: a blank added to it is a change, even
    // though the call then sends the trimmed name.
    if (event.currency == stored.bookCurrency && event.description.trimmed() == stored.description.trimmed()
        && event.name == stored.name)
        emitState(BookUnchangedState {});
    else if (name.isEmpty())
        emitState(BookInputErrorState { BookTexts::nameMissing });
    else
        co_await callRepository<BookEditedState>(m_books, &BookRepository::editBook, stored.id,
            toWire(event.currency), event.description.trimmed(), name);
}

QCoro::Task<> BooksController::onDeleteBook(DeleteBookEvent event)
{
    return callRepository<BookDeletedState>(m_books, &BookRepository::deleteBook, event.bookId);
}

QCoro::Task<> BooksController::onSwitchBook(SwitchBookEvent event)
{
    // Only a book the user holds can become the active one.
    const auto user = m_user->user();
    if (!user)
        co_return;
    // Null entries are skipped. An id the user doesn't hold emits no state, so the active book
    // stays as it is.
    const auto found = std::ranges::find_if(
        user->books, [&event](const auto &book) { return book && book->id == event.bookId; });
    if (found != user->books.cend())
        emitState(BookSwitchChosenState { **found });
}
