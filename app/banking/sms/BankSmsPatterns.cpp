/*
 * Builds the regular expressions that find the amount and the bank's name in a notice, and tests
 * single characters for white space. Both uses draw on the same two tables of code ranges, so the
 * patterns and the character test agree on what a space is.
 */
#include "banking/sms/BankSmsPatterns.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Both ends are included; a single character has first equal to last.
struct CodeRange {
    char16_t first;
    char16_t last;
};

// ECMAScript's white space splits into spaces and the line terminators.
constexpr std::array spacesWithinALine {
    CodeRange { 0x0009, 0x0009 },
    CodeRange { 0x000B, 0x000C },
    CodeRange { 0x0020, 0x0020 },
    CodeRange { 0x00A0, 0x00A0 },
    CodeRange { 0x1680, 0x1680 },
    CodeRange { 0x2000, 0x200A },
    CodeRange { 0x202F, 0x202F },
    CodeRange { 0x205F, 0x205F },
    CodeRange { 0x3000, 0x3000 },
    CodeRange { 0xFEFF, 0xFEFF },
};
// Kept apart from the spaces so that the name patterns can stop at the end of a line.
constexpr std::array lineTerminators {
    CodeRange { 0x000A, 0x000A },
    CodeRange { 0x000D, 0x000D },
    CodeRange { 0x2028, 0x2029 },
};

template <typename Ranges>
bool inRanges(const Ranges &ranges, char16_t code)
{
    return std::ranges::any_of(ranges, [code](CodeRange r) { return code >= r.first && code <= r.last; });
}

// The inside of a character class holding `ranges`, as \x{...} escapes.
template <typename Ranges>
QString classItems(const Ranges &ranges)
{
    QString items;
    for (const CodeRange r : ranges) {
        // For example 0x2000 to 0x200A becomes \x{2000}-\x{200a}, and 0x0020 alone becomes \x{20}.
        items += u"\\x{%1}"_s.arg(int(r.first), 0, 16);
        if (r.last != r.first)
            items += u"-\\x{%1}"_s.arg(int(r.last), 0, 16);
    }
    return items;
}

// `word` goes into the pattern unescaped, so it must hold no regex metacharacters.
QRegularExpression namePattern(const QString &word)
{
    const QString spaces = u'[' + classItems(spacesWithinALine) + u"]+"_s;
    // Excluding spaces here makes the group start at the name itself, however many spaces precede
    // it. Spaces at the end of the line stay in the group, and extractBankName trims them.
    const QString firstLetter = u"[^"_s + classItems(spacesWithinALine) + classItems(lineTerminators) + u']';
    const QString restOfLine = u"[^"_s + classItems(lineTerminators) + u"]*"_s;
    return QRegularExpression(word + spaces + u'(' + firstLetter + restOfLine + u')');
}

} // namespace

const QRegularExpression &bankSmsAmountPattern()
{
    // The group may consist of commas alone; parseOne drops such a message when the number does
    // not parse.
    static const QRegularExpression pattern(
        u"مبلغ :["_s + classItems(spacesWithinALine) + classItems(lineTerminators) + u"]*([0-9,]+)"_s);
    return pattern;
}

const QRegularExpression &bankNamePattern()
{
    static const QRegularExpression pattern = namePattern(u"بانک"_s);
    return pattern;
}

const QRegularExpression &creditInstitutionNamePattern()
{
    static const QRegularExpression pattern = namePattern(u"موسسه اعتباری"_s);
    return pattern;
}

bool isBankSmsWhiteSpace(QChar c)
{
    return inRanges(spacesWithinALine, c.unicode()) || inRanges(lineTerminators, c.unicode());
}
