#pragma once

#include <QString>

// A user's own text (a party's, commodity's, book's or bank's name, a unit,
// a description) put into one of our sentences or rows. Left alone, its
// first letter would take part in laying the whole line out: a name that
// opens with a Latin letter or "<" turns a Persian sentence left to right,
// or moves the "<" to the far side of the name, mirrored.

// The text set apart as one piece that keeps its own direction (a Unicode
// first-strong isolate), led by a right-to-left mark so that a line the
// text opens, or a row that holds nothing else, still reads right to left.
// Isolates the text opens itself are closed inside it, and a stray closing
// one is dropped, so that the piece always ends where the text ends.
// Empty for an empty text.
QString isolatedUserText(const QString &text);

// A quantity, a blank and its unit, read in that order from the right: the
// unit is the user's text, so it is set apart as above.
QString quantityWithUnit(const QString &quantity, const QString &unit);
