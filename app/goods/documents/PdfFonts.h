#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>

struct PdfFontBytes;

// The families the PDF documents draw with, registered once per process from
// the bytes the registry holds.
struct PdfFontFamilies {
    QString regular;
    QString bold;
};

// Registers the two document fonts and names their families; the same answer
// on every later call with the same bytes. Called once, at start, on the UI
// thread, before any window is made; refused on any other thread.
//
// Why at start: adding a font to the database empties the UI thread's cache
// of font engines. Engines it made stay alive in whatever else holds them
// (the scene graph's render thread draws with them and with copies that share
// their FreeType face), and the last of those may then be let go of on that
// thread: it frees the face, which the UI thread's list of faces still names,
// and the UI thread dies in FreeType at its next new engine of that font.
// Before any window there is no engine to let go of.
std::expected<PdfFontFamilies, QString> registerPdfFonts(const PdfFontBytes &fonts);

// The families the start registered for these bytes, read without touching
// the font database: none when they were never registered.
std::optional<PdfFontFamilies> registeredPdfFonts(const PdfFontBytes &fonts);

// A copy of a TrueType font prepared for documents: its contextual
// alternates are switched off and it carries a family name of its own.
//
// Why: a PDF maps each drawn glyph back to text through the font's character
// map, and the alternate letter shapes (a dot moved out of a neighbour's way)
// have no character of their own, so copying or searching a Persian word
// loses those letters. Without them every glyph is a letter or its
// presentation form and the text reads back whole. The own family name keeps
// the screens' copy of the font (the same family, unchanged) apart, and a
// changed font must not carry its original name anyway. Bytes that are not a
// font of the expected shape come back unchanged.
QByteArray withoutContextualAlternates(QByteArray font);

namespace PdfFontTexts {
// The family name of the prepared copy: as long as the original name, so the
// name table keeps its layout.
inline const QByteArray originalFamily = QByteArrayLiteral("Vazirmatn");
inline const QByteArray documentFamily = QByteArrayLiteral("NilarText");
} // namespace PdfFontTexts
