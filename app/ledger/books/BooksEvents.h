#pragma once

#include "core/records/Book.h"
#include "core/records/Enums.h"

#include <QString>
#include <variant>

// Texts come as typed; the handlers trim them.
struct CreateBookEvent {
    QString name;
    QString description;
    BookCurrency currency = BookCurrency::toman;
};

struct EditBookEvent {
    Book book; // as stored
    QString name;
    QString description;
    BookCurrency currency = BookCurrency::toman;
};

struct DeleteBookEvent {
    QString bookId;
};

// The switcher's choice of the active book; no call is made.
struct SwitchBookEvent {
    QString bookId;
};

using BooksEvent = std::variant<CreateBookEvent, EditBookEvent, DeleteBookEvent, SwitchBookEvent>;
