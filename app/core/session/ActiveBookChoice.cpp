/*
 * Matches the remembered id against the user's books and writes the pick back, so a remembered id
 * that fits no book gives way to the first book's id.
 */
#include "core/session/ActiveBookChoice.h"

#include "core/preferences/PreferencesStore.h"
#include "core/records/UserProfile.h"

#include <algorithm>

void chooseActiveBook(UserProfile &user, PreferencesStore &preferences)
{
    if (user.books.isEmpty())
        return;
    const QString remembered = preferences.readActiveBookId();
    const auto found = std::find_if(
        user.books.cbegin(), user.books.cend(), [&](const auto &book) { return book->id == remembered; });
    // The list is not empty here, so constFirst() has a book to give.
    user.activeBook = found != user.books.cend() ? *found : user.books.constFirst();
    preferences.saveActiveBookId(user.activeBook->id);
    preferences.saveBookCurrency(user.activeBook->bookCurrency);
}
