#pragma once

class PreferencesStore;
struct UserProfile;

// Makes one of the user's books active: the one whose id the preferences
// remember, else the first. Its id and currency are stored for the next
// start. A user without books keeps none, and the preferences stay as they were.
void chooseActiveBook(UserProfile &user, PreferencesStore &preferences);
