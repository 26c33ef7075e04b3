/*
 * Builds the text from one set of overloads called `of`. The profile's overload writes a line for
 * the user, then for each book with its parties and entries, then for bank accounts and goods, and
 * hands every field down to the overload for its type. Plain values come first in the header and
 * records after them, because an overload can only call those declared above it. Fields are told
 * apart by position alone, so a field added to a record must be added here to be compared at all.
 */
#pragma once

#include "core/records/UserProfile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstring>
#include <optional>

// A user profile as one text holding every field read from a reply, for
// comparing two reads of the same bytes. A date a reader put in for a text
// that was no date ("now") shows as "now", so two reads a moment apart still
// agree.
namespace RecordDump {

// The window reaches both ways: 299 seconds before or after the clock gives "now", 300 gives the
// date itself. A true date that close to the present is hidden as well, so test data should use
// dates well away from it.
inline QString of(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("invalid");
    if (qAbs(date.secsTo(QDateTime::currentDateTime())) < 300)
        return QStringLiteral("now");
    return date.toString(Qt::ISODateWithMs);
}

inline QString of(const QString &text)
{
    // The quotes keep an empty text apart from a missing one: the first shows as "" and the second
    // as none.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Callers cast enums and flags to qint64 by hand: a plain int or bool would fit this overload and
// the double one equally well and not compile.
inline QString of(qint64 number)
{
    return QString::number(number);
}

inline QString of(double number)
{
    // Bits, so that -0 and 0 differ.
    quint64 bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    // In hexadecimal 1.0 gives 3ff0000000000000, 0 gives 0 and -0 gives 8000000000000000.
    return QString::number(bits, 16);
}

// Finds the overload for Qt's own value types only because those stand above; one declared further
// down would not be seen from here.
template <typename T>
QString of(const std::optional<T> &value)
{
    return value ? of(*value) : QStringLiteral("none");
}

template <typename Self>
QString of(const OptionalTextReading<Self> &value)
{
    return value ? of(*value) : QStringLiteral("none");
}

inline QString of(const WarehouseIO &line)
{
    return QStringList { of(line.id), of(line.commodity), of(line.amount), of(line.price), of(line.total),
        of(line.priceRial), of(line.date), of(line.accountPartyName), of(line.bookName), of(line.unit),
        of(line.imageId), of(line.imageType), of(line.description), of(qint64(line.type)), of(line.dateText),
        of(line.timeText) }
        .join(QLatin1Char(','));
}

inline QString of(const BookTransaction &entry)
{
    QStringList fields { of(entry.id), of(entry.cost), of(entry.costToman), of(entry.accountParty),
        of(entry.book), of(qint64(entry.haveCommodity)), of(entry.bank), of(entry.bankTransaction),
        of(entry.description), entry.date ? of(*entry.date) : QStringLiteral("none"), of(entry.imageId),
        of(entry.imageType), of(entry.type), of(qint64(entry.ioType)) };
    // Brackets keep the commas of a goods line apart from those of the entry around it.
    for (const WarehouseIO &line : entry.commodities)
        fields << QLatin1Char('[') + of(line) + QLatin1Char(']');
    return fields.join(QLatin1Char(','));
}

inline QString of(const AccountParty &party)
{
    return QStringList { of(party.name), of(party.id), of(party.phoneNumber), of(party.debtSum),
        of(party.claimSum), of(party.balance), of(party.updatedAt), of(qint64(party.status)) }
        .join(QLatin1Char(','));
}

inline QString of(const Commodity &commodity)
{
    return QStringList { of(commodity.id), of(commodity.name), of(commodity.unit), of(commodity.description),
        of(commodity.amount), of(commodity.buyPrice), of(commodity.sellPrice), of(commodity.buyPriceRial),
        of(commodity.sellPriceRial), of(commodity.imageId), of(commodity.imageType) }
        .join(QLatin1Char(','));
}

// The warehouse and every pointer in the lists must be set, as they are followed without a check.
// Lists are written in the order they are held, so the same records in another order make a
// different text.
inline QString of(const UserProfile &user)
{
    QStringList lines { QStringList { of(user.name), of(user.smsCredit), of(user.phoneNumber),
        of(user.cardNumber), of(user.cardHolder), of(user.bankBalanceTotal), of(user.warehouse->stockValue) }
                            .join(QLatin1Char(',')) };
    for (const auto &book : user.books) {
        lines << QStringLiteral("book ")
                + QStringList { of(book->name), of(book->id), of(book->currency),
                      of(qint64(book->bookCurrency)), of(book->description), of(book->debtSum),
                      of(book->claimSum), of(book->balance), of(qint64(book->status)) }
                      .join(QLatin1Char(','));
        for (const auto &party : book->parties)
            lines << QStringLiteral(" party ") + of(*party);
        for (const auto &entry : book->transactions)
            lines << QStringLiteral(" entry ") + of(*entry);
    }
    for (const auto &account : user.bankAccounts) {
        lines << QStringLiteral("bank ")
                + QStringList { of(account->id), of(account->name), of(account->description),
                      of(account->balance) }
                      .join(QLatin1Char(','));
    }
    for (const auto &commodity : user.warehouse->commodities)
        lines << QStringLiteral("commodity ") + of(*commodity);
    return lines.join(QLatin1Char('\n'));
}

// Being no template, this one wins over the general optional overload, so a profile that could not
// be read shows as "refused" and not "none".
inline QString of(const std::optional<UserProfile> &user)
{
    return user ? of(*user) : QStringLiteral("refused");
}

} // namespace RecordDump
