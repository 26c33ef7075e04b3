#pragma once

#include <QStringView>

// Whether a text a person gave shows anything: a name of only blanks, or
// of letters and marks that draw nothing, reads as no name at all. One rule
// for the service's typed texts and for the file names the app writes.
namespace VisibleText {

// Draws nothing itself: a control, a format character (direction marks,
// joiners and the like), a blank, or one of the letters and marks that are
// drawn empty (the Hangul fillers, the blank Braille pattern, the combining
// grapheme joiner) or the stand-in for an embedded object, which no text
// here carries.
[[nodiscard]] bool drawsNothing(char32_t c);

// A combining mark, which shows only on a letter before it.
[[nodiscard]] bool combining(char32_t c);

// True when something in the text is neither of the above: marks with no
// letter to sit on show nothing either. A lone surrogate counts as shown
// (it reads as U+FFFD).
[[nodiscard]] bool showsSomething(QStringView text);

} // namespace VisibleText
