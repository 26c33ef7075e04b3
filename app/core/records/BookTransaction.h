#pragma once

#include "core/records/Enums.h"
#include "core/records/OptionalText.h"
#include "core/records/OptionalVariant.h"
#include "core/records/SharedRecord.h"
#include "core/records/WarehouseIO.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class FastJsonValue;

// One money entry or invoice of a book with a party. Two entries are equal when
// every field is: an edit keeps the id and changes the rest, and whatever holds
// a copy (a sheet's property, a row's delegate) takes a new copy only when it
// differs from the one it holds. The same entry is found by its id.
struct BookTransaction {
    Q_GADGET
    QML_VALUE_TYPE(bookTransaction)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(qint64 cost MEMBER cost)
    Q_PROPERTY(qint64 costToman MEMBER costToman)
    Q_PROPERTY(QString accountParty MEMBER accountParty)
    Q_PROPERTY(QString book MEMBER book)
    Q_PROPERTY(QList<WarehouseIO> commodities READ commodityLines)
    Q_PROPERTY(bool hasCommodities READ hasCommodities)
    Q_PROPERTY(bool haveCommodity MEMBER haveCommodity)
    Q_PROPERTY(QVariant bank READ bankValue)
    Q_PROPERTY(QVariant bankTransaction READ bankTransactionValue)
    Q_PROPERTY(QVariant description READ descriptionValue)
    Q_PROPERTY(QVariant date READ dateValue)
    Q_PROPERTY(QVariant dateText READ dateTextValue)
    Q_PROPERTY(QVariant timeText READ timeTextValue)
    Q_PROPERTY(QVariant imageId READ imageIdValue)
    Q_PROPERTY(QVariant imageType READ imageTypeValue)
    Q_PROPERTY(QVariant type READ typeValue)
    Q_PROPERTY(Enums::BookTransActionType ioType MEMBER ioType)

public:
    // A long book holds a hundred thousand of these: the fields most entries
    // lack take a pointer's room (RareText), and the date's texts are made
    // when shown rather than kept.
    QString id;
    qint64 cost = 0; // Rial
    qint64 costToman = 0;
    QString accountParty; // a party id
    QString book; // a book id
    QList<WarehouseIO> commodities;
    OptionalText description;
    std::optional<QDateTime> date; // none when the service's text was no date
    RareText bank; // a bank account id
    RareText bankTransaction; // the linked bank transaction's id
    RareText imageId;
    RareText imageType;
    RareText type; // the transfer kind's text
    // The date's texts as set directly, shown as set; none shows the date's.
    RareText dateText;
    RareText timeText;
    BookTransActionType ioType = BookTransActionType::outcome;
    // The service's own flag: decides the row wording and whether sharing
    // makes an invoice document.
    bool haveCommodity = false;

    static std::optional<BookTransaction> fromJson(const QJsonValue &json);
    // The same from the user fetch's long reply, as simdjson parsed it.
    static std::optional<BookTransaction> fromJson(const FastJsonValue &json);

    // The entry's lines decide the entry filters.
    [[nodiscard]] bool hasCommodities() const { return !commodities.isEmpty(); }

    [[nodiscard]] QList<WarehouseIO> commodityLines() const { return commodities; }
    [[nodiscard]] QVariant bankValue() const { return optionalVariant(bank); }
    [[nodiscard]] QVariant bankTransactionValue() const { return optionalVariant(bankTransaction); }
    [[nodiscard]] QVariant descriptionValue() const { return optionalVariant(description); }
    [[nodiscard]] QVariant dateValue() const { return optionalVariant(date); }
    [[nodiscard]] OptionalText shownDateText() const;
    [[nodiscard]] OptionalText shownTimeText() const;
    [[nodiscard]] QVariant dateTextValue() const { return optionalVariant(shownDateText()); }
    [[nodiscard]] QVariant timeTextValue() const { return optionalVariant(shownTimeText()); }
    [[nodiscard]] QVariant imageIdValue() const { return optionalVariant(imageId); }
    [[nodiscard]] QVariant imageTypeValue() const { return optionalVariant(imageType); }
    [[nodiscard]] QVariant typeValue() const { return optionalVariant(type); }

    friend bool operator==(const BookTransaction &, const BookTransaction &) = default;
};

NILAR_SHARED_RECORD(BookTransaction);

inline size_t qHash(const BookTransaction &transaction, size_t seed = 0)
{
    return qHash(transaction.id, seed);
}

inline std::optional<BookTransaction> bookTransactionFromJson(const QJsonValue &json)
{
    return BookTransaction::fromJson(json);
}

// One element of the entry list replies.
inline std::optional<BookTransaction> toBookTransaction(const QJsonValue &json)
{
    return BookTransaction::fromJson(json);
}

// A list of entries as pages, controllers and the store share them.
using BookTransactionList = QList<std::shared_ptr<BookTransaction>>;
