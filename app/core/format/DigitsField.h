#pragma once

#include <QString>

// What a number field shows after one change, and where its cursor goes.
struct DigitsFieldEdit {
    QString text;
    int cursor = 0;
    friend bool operator==(const DigitsFieldEdit &, const DigitsFieldEdit &) = default;
};

// How one number field (an amount, a price, a balance, a quantity) takes
// what is typed into it. Digits of any script become Persian digits grouped
// by thousands with ","; separators, signs and letters are dropped. A
// decimal point ("." or the Persian "٫") is dropped too, joining the digits
// around it (many traders write "۱۲.۵۰۰" for twelve thousand five hundred),
// unless the field keeps it: then it stays as ".", only the digits before it
// are grouped, and the amount reads as invalid.
struct NumberFieldRule {
    // Of the text shown, separators included.
    int maximumLength = 0;
    bool keepsPoint = false;
};

// The text a change becomes under the rule, whatever its length.
DigitsFieldEdit rewriteNumberField(const QString &typed, int cursor, NumberFieldRule rule);

// One change typed into a field whose shown text its owner holds in `held`:
// rewrites it there and moves `cursor` along. A change whose text would be
// longer than the rule allows, and longer than before, is refused whole:
// the field goes back to what it showed, so what it shows is always what
// its owner sends. Tells whether the owner must announce its text: it must
// also when its text stays as it was, since the field still shows what was
// typed and follows the held text back.
bool typeIntoNumberField(QString &held, const QString &typed, int &cursor, NumberFieldRule rule);
