#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <concepts>

// The enums several subsystems share. Values keep their declaration order:
// pages dispatch on some of them by index.
namespace Enums {
Q_NAMESPACE
QML_NAMED_ELEMENT(Enums)
// QML names values by their enum (Enums.MySnackbarType.error): several
// enums share value names, which unscoped names would clash on.
Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

enum class BookTransActionType { income, outcome };
Q_ENUM_NS(BookTransActionType)

enum class BankTransactionType { income, outcome };
Q_ENUM_NS(BankTransactionType)

enum class WarehouseIOType { income, outcome };
Q_ENUM_NS(WarehouseIOType)

// Direction of a parsed bank SMS; never sent.
enum class BankSmsIOType { income, outcome };
Q_ENUM_NS(BankSmsIOType)

enum class BookCurrency { rial, toman };
Q_ENUM_NS(BookCurrency)

enum class BookStatus { creditor, debtor, clear };
Q_ENUM_NS(BookStatus)

enum class AccountPartyStatus { creditor, debtor, clear };
Q_ENUM_NS(AccountPartyStatus)

enum class DateFilter { today, thisMonth, total };
Q_ENUM_NS(DateFilter)

enum class ListSortType { newest, oldest, alphabetic, lowestCost, highestCost };
Q_ENUM_NS(ListSortType)

enum class BankSmsListSortType { newest, oldest, lowestCost, highestCost };
Q_ENUM_NS(BankSmsListSortType)

enum class AccountPartyActionType { call, message, note, report };
Q_ENUM_NS(AccountPartyActionType)

enum class SegmentType { transactions, notes };
Q_ENUM_NS(SegmentType)

enum class MySnackbarType { success, info, error };
Q_ENUM_NS(MySnackbarType)

enum class Flavor { direct };
Q_ENUM_NS(Flavor)

// The drawer dispatches by index, and bankSMS sits between rating and share.
enum class Destination {
    home = 0,
    newBook = 1,
    wareHouse = 2,
    banks = 3,
    transactions = 4,
    profile = 5,
    settings = 6,
    support = 7,
    update = 8,
    rating = 9,
    bankSMS = 10,
    share = 11,
};
Q_ENUM_NS(Destination)
} // namespace Enums

using Enums::AccountPartyActionType;
using Enums::AccountPartyStatus;
using Enums::BankSmsIOType;
using Enums::BankSmsListSortType;
using Enums::BankTransactionType;
using Enums::BookCurrency;
using Enums::BookStatus;
using Enums::BookTransActionType;
using Enums::DateFilter;
using Enums::Destination;
using Enums::Flavor;
using Enums::ListSortType;
using Enums::MySnackbarType;
using Enums::SegmentType;
using Enums::WarehouseIOType;

// The text form of a value: the enum's name, a point and the value's name
// ("BookCurrency.toman"). Nothing travels in this form.
template <typename E>
requires std::is_enum_v<E> QString enumText(E value)
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    return QString::fromLatin1(meta.name()) + QLatin1Char('.')
        + QString::fromLatin1(meta.valueToKey(static_cast<int>(value)));
}

// The directions that travel as "in" / "out".
template <typename E>
concept WireDirection = std::same_as<E, BookTransActionType> || std::same_as<E,
    BankTransactionType> || std::same_as<E, WarehouseIOType>;

template <WireDirection E>
QString toWire(E value)
{
    return value == E::income ? QStringLiteral("in") : QStringLiteral("out");
}

// Only the exact text "in" is an income; anything else, a missing value
// included, reads as an outcome.
template <WireDirection E>
E directionFromWire(const QString &text)
{
    return text == QLatin1String("in") ? E::income : E::outcome;
}

QString toWire(BookCurrency currency);
// Only the exact text "تومان" is a Toman book.
BookCurrency bookCurrencyFromWire(const QString &text);
