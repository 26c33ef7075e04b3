import QtQuick
import Nilar

// A price in Toman: digits only, grouped, Persian digits, "تومان" at its end.
SuffixField {
    suffix: "تومان"
    onTextEdited: {
        const edit = Format.rewriteDigitsField(text, cursorPosition)
        if (edit.text !== text)
            text = edit.text
        cursorPosition = edit.cursor
    }
}
