#pragma once

#include "core/records/Book.h"
#include "ledger/books/BooksController.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the book screens take from outside themselves: the registry's
// BooksController (the book switcher's) and the signed-in user's stored
// books as values, for the rows of SignedInUser.books.
class BookShelf : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit BookShelf(QObject *parent = nullptr);

    // The registry's instance at this moment: a sign-in registers a new one,
    // so a screen asks when it is built. Null when none is registered.
    Q_INVOKABLE BooksController *sharedController() const;
    // The signed-in user's book with this id, or an empty book.
    Q_INVOKABLE Book storedBook(const QString &id) const;
};
