/*
 * Recognises an invoice file that can be reused by comparing the request's serialized contents,
 * and the file's size and time, with what was recorded when it was written.
 */
#include "goods/documents/InvoiceDocumentCache.h"

#include <QDataStream>
#include <QFileInfo>

QByteArray InvoiceDocumentCache::contentKey(const InvoicePdfRequest &request)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Strings are written with their lengths, so "ab" then "c" and "a" then "bc" give different
    // keys.
    out << request.party.name << request.party.phoneNumber << request.party.balance
        << static_cast<int>(request.party.status) << request.dateText << request.fileId << request.includeCard
        << request.includeBalance << static_cast<int>(request.type) << request.note.value_or(QString())
        << request.balanceAsStored;
    for (const InvoiceLine &line : request.lines)
        out << line.commodity.name << line.commodity.unit << line.quantity << line.unitPriceRial
            << line.totalRial;
    return key;
}

bool InvoiceDocumentCache::isCurrent(const QString &path, const QByteArray &contentKey) const
{
    const QFileInfo file(path);
    const auto written = m_written.constFind(path);
    return file.exists() && file.size() > 0 && written != m_written.cend()
        && written->contentKey == contentKey && written->size == file.size()
        && written->modified == file.lastModified();
}

void InvoiceDocumentCache::remember(const QString &path, QByteArray contentKey)
{
    // Size and time are read from disk here, so call this after the file is complete; a second
    // call for the path replaces the first record.
    const QFileInfo file(path);
    m_written.insert(path, Written { std::move(contentKey), file.size(), file.lastModified() });
}
