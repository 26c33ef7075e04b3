#pragma once

#include <QChar>
#include <QRegularExpression>
#include <QString>

// The patterns a bank notice is read with, in ECMAScript's meaning: digits
// are ASCII 0-9 only, and white space is ECMAScript's (PCRE's own \s knows
// only ASCII and would miss the no-break space some senders put between
// words). Each is compiled once and may be used from any thread.

// "مبلغ", one space, a colon, any white space (line breaks included), then
// the amount's ASCII digits and commas as the first group.
const QRegularExpression &bankSmsAmountPattern();

// "بانک", or "موسسه اعتباری", then the name as the first group: the rest of
// the line after the word and the spaces that follow it. The spaces stay on
// the word's line: a word that ends its line names nothing.
const QRegularExpression &bankNamePattern();
const QRegularExpression &creditInstitutionNamePattern();

// ECMAScript's white space, line terminators included.
bool isBankSmsWhiteSpace(QChar c);
