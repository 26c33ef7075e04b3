#pragma once

#include "core/controller/Controller.h"
#include "ledger/books/BooksEvents.h"
#include "ledger/books/BooksStates.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

class BookRepository;
class SignedInUser;

// Creates, edits and deletes ledger books, and puts each accepted change in
// the store. The registry holds one for the book switcher; the new-book page
// and each edit page make their own.
class BooksController : public ControllerBase, public Controller<BooksController, BooksEvent, BooksState> {
    Q_OBJECT
    QML_ELEMENT

public:
    // QML's: the repository and the signed-in user from the registry.
    explicit BooksController(QObject *parent = nullptr);
    BooksController(
        std::shared_ptr<BookRepository> books, std::shared_ptr<SignedInUser> user, QObject *parent = nullptr);

    Q_INVOKABLE void createBook(const QString &name, const QString &description, Enums::BookCurrency currency)
    {
        add(CreateBookEvent { name, description, currency });
    }
    Q_INVOKABLE void editBook(
        const Book &book, const QString &name, const QString &description, Enums::BookCurrency currency)
    {
        add(EditBookEvent { book, name, description, currency });
    }
    Q_INVOKABLE void deleteBook(const QString &bookId) { add(DeleteBookEvent { bookId }); }
    // Makes the user's book with this id the active one.
    Q_INVOKABLE void switchBook(const QString &bookId) { add(SwitchBookEvent { bookId }); }

Q_SIGNALS:
    // The typed name was refused before any call.
    void inputRefused(const QString &message);
    // A call failed; the page shows the message and stays.
    void failed(const QString &message);
    void bookCreated(const Book &book);
    void bookEdited(const Book &book);
    void bookDeleted(const Book &book);
    // The edit changed nothing and made no call.
    void unchanged();

private:
    Presented present(const BooksState &state) override;

    QCoro::Task<> onCreateBook(CreateBookEvent event);
    QCoro::Task<> onEditBook(EditBookEvent event);
    QCoro::Task<> onDeleteBook(DeleteBookEvent event);
    QCoro::Task<> onSwitchBook(SwitchBookEvent event);

    std::shared_ptr<BookRepository> m_books;
    std::shared_ptr<SignedInUser> m_user;
};
