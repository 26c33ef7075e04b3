#pragma once

#include "core/controller/BusyState.h"
#include "core/network/ApiError.h"
#include "core/records/Book.h"

#include <QString>
#include <variant>

struct BooksInitialState { };

// A create or delete call is under way; its result state follows.
struct BooksBusyState : BusyState { };

struct BookCreatedState {
    Result<Book> result;
};

struct BookEditedState {
    Result<Book> result;
};

// The book as the service returned it.
struct BookDeletedState {
    Result<Book> result;
};

// Refused before any call.
struct BookInputErrorState {
    QString message;
};

// The edit changed nothing: no call was made.
struct BookUnchangedState { };

// The user's stored book the switcher chose.
struct BookSwitchChosenState {
    Book book;
};

using BooksState = std::variant<BooksInitialState, BooksBusyState, BookCreatedState, BookEditedState,
    BookDeletedState, BookInputErrorState, BookUnchangedState, BookSwitchChosenState>;
