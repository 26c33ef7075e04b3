#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

struct PdfFontBytes;

// The families the PDF documents draw with, registered once per process from
// the bytes the registry holds.
struct PdfFontFamilies {
    QString regular;
    QString bold;
};

// Registers the two document fonts (on the UI thread) and names their
// family; the same answer on every later call with the same bytes.
std::expected<PdfFontFamilies, QString> registerPdfFonts(const PdfFontBytes &fonts);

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
