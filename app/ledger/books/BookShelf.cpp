/*
 * Gives QML the registered BooksController and copies of the signed-in user's books, each looked
 * up afresh on every call, with nothing cached here.
 */
#include "ledger/books/BookShelf.h"

#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "ledger/books/BooksController.h"

#include <QJSEngine>
#include <algorithm>

BookShelf::BookShelf(QObject *parent)
    : QObject(parent)
{
}

BooksController *BookShelf::sharedController() const
{
    if (!ServiceLocator::instance().isRegistered<BooksController>())
        return nullptr;
    BooksController *controller = locate<BooksController>().get();
    // The registry owns it; QML must never collect it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

Book BookShelf::storedBook(const QString &id) const
{
    const auto user = SignedInUser::registered()->user();
    if (!user)
        return {};
    // Entries are pointers, so each is tested for null before its id is read. The first match is
    // copied out, and an unknown id gives a default Book.
    const auto found
        = std::ranges::find_if(user->books, [&id](const auto &book) { return book && book->id == id; });
    return found != user->books.end() ? **found : Book {};
}
