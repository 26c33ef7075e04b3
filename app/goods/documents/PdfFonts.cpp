/*
 * Patches the document fonts in memory, registers them with Qt and remembers which family each set
 * of bytes became. registerPdfFonts has to run first, on the UI thread; registeredPdfFonts then
 * only looks the answers up. Both share one table guarded by a mutex and keyed by the bytes as
 * they were before patching. The patches replace text with text of equal length, so the offsets
 * stored in the font stay true.
 */
#include "goods/documents/PdfFonts.h"

#include "core/startup/AppResources.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QtEndian>

namespace {

// Font files store numbers big-endian. There is no bounds check here: the caller first makes sure
// the bytes at this position exist.
quint16 readU16(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}
quint32 readU32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

struct TableSpan {
    qsizetype offset = 0;
    qsizetype length = 0;
};

// Where a table lies, when the directory names it and it lies inside the file.
std::optional<TableSpan> findTable(const QByteArray &font, const char (&tag)[5])
{
    if (font.size() < 12)
        return std::nullopt;
    const int count = readU16(font, 4);
    for (int i = 0; i < count; ++i) {
        // The 12-byte header is followed by 16-byte records. Record 2 starts at 12 + 32 = 44, with
        // its tag at 44, its table's offset at 52 and its length at 56.
        const qsizetype entry = 12 + qsizetype(16) * i;
        if (entry + 16 > font.size())
            return std::nullopt;
        if (font.mid(entry, 4) != QByteArray(tag, 4))
            continue;
        const TableSpan span { qsizetype(readU32(font, entry + 8)), qsizetype(readU32(font, entry + 12)) };
        if (span.offset + span.length > font.size())
            return std::nullopt;
        return span;
    }
    return std::nullopt;
}

// Renames every 'calt' feature of the substitution table to a tag no shaper
// asks for; lookups and the scripts' feature lists stay as they are.
void disableContextualAlternates(QByteArray &font)
{
    const auto gsub = findTable(font, "GSUB");
    if (!gsub || gsub->length < 10)
        return;
    // Offsets inside the table count from the table's start. With the table at 1000 and 30 stored
    // at byte 6, the feature count lies at 1030 and the 6-byte records start at 1032, 1038 and so
    // on.
    const qsizetype featureList = gsub->offset + readU16(font, gsub->offset + 6);
    if (featureList + 2 > gsub->offset + gsub->length)
        return;
    const int count = readU16(font, featureList);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = featureList + 2 + qsizetype(6) * i;
        if (record + 6 > gsub->offset + gsub->length)
            return;
        if (font.mid(record, 4) == "calt")
            font.replace(record, 4, "zalt");
    }
}

// `from` and `to` must be equally long, or every table behind this one would shift away from its
// recorded offset. Working on the span alone leaves equal bytes elsewhere in the font untouched.
void replaceInSpan(QByteArray &font, TableSpan span, const QByteArray &from, const QByteArray &to)
{
    QByteArray table = font.mid(span.offset, span.length);
    table.replace(from, to);
    font.replace(span.offset, span.length, table);
}

void renameFamily(QByteArray &font)
{
    const auto name = findTable(font, "name");
    if (!name)
        return;
    using namespace PdfFontTexts;
    // The name table can hold the family both in single-byte and in UTF-16 form, so each form gets
    // its own pass.
    replaceInSpan(font, *name, originalFamily, documentFamily);
    // Windows names are UTF-16 big-endian.
    const auto utf16 = [](const QByteArray &latin) {
        QByteArray wide;
        for (const char c : latin)
            wide.append('\0').append(c);
        return wide;
    };
    replaceInSpan(font, *name, utf16(originalFamily), utf16(documentFamily));
}

} // namespace

QByteArray withoutContextualAlternates(QByteArray font)
{
    // Guards the equal length that replaceInSpan relies on. The literals repeat the names in
    // PdfFontTexts and have to change together with them.
    static_assert(sizeof("Vazirmatn") == sizeof("NilarText"));
    disableContextualAlternates(font);
    renameFamily(font);
    return font;
}

namespace {

// The families registered so far, by the bytes they came from.
struct RegisteredFonts {
    QMutex mutex;
    QHash<QByteArray, QString> families;
};
RegisteredFonts &registered()
{
    // Built on first use, so no start-up order between source files matters.
    static RegisteredFonts fonts;
    return fonts;
}

} // namespace

std::expected<PdfFontFamilies, QString> registerPdfFonts(const PdfFontBytes &fonts)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return std::unexpected(QStringLiteral("the document fonts are registered on the UI thread only"));
    // Registered once: the font database keeps every registration until the
    // process ends.
    RegisteredFonts &known = registered();
    const QMutexLocker lock(&known.mutex);
    const auto familyOf = [&](const QByteArray &bytes) -> std::expected<QString, QString> {
        // Equal bytes are added to the font database once, even if both weights were given the
        // same data.
        if (const auto found = known.families.constFind(bytes); found != known.families.cend())
            return *found;
        const int id = QFontDatabase::addApplicationFontFromData(withoutContextualAlternates(bytes));
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || names.isEmpty())
            return std::unexpected(QStringLiteral("the document font could not be loaded"));
        // Only a success is remembered. If the bold font fails after the medium one loaded, a
        // later call finds the medium family here and tries just the bold one again.
        known.families.insert(bytes, names.first());
        return names.first();
    };
    const auto regular = familyOf(fonts.medium);
    if (!regular)
        return std::unexpected(regular.error());
    const auto bold = familyOf(fonts.bold);
    if (!bold)
        return std::unexpected(bold.error());
    return PdfFontFamilies { *regular, *bold };
}

std::optional<PdfFontFamilies> registeredPdfFonts(const PdfFontBytes &fonts)
{
    RegisteredFonts &known = registered();
    const QMutexLocker lock(&known.mutex);
    const auto regular = known.families.constFind(fonts.medium);
    const auto bold = known.families.constFind(fonts.bold);
    // Both families or none: a registration that stopped halfway counts as not registered.
    if (regular == known.families.cend() || bold == known.families.cend())
        return std::nullopt;
    return PdfFontFamilies { *regular, *bold };
}
