#pragma once

#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "goods/invoice/CommodityPickerModel.h"
#include "goods/invoice/InvoiceLine.h"
#include "goods/invoice/InvoiceLineListModel.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class Clock;
class TransactionsController;

// What a new invoice holds while it is written, stored and shared: its
// lines and their total in the book's currency, the commodities the picker
// still offers, the date, description, photo and SMS choice. It stores the
// invoice once through the opener's TransactionsController and, once
// stored, writes its document for the save dialog as often as asked.
class InvoiceForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ledger/transactions/TransactionsController.h")
    Q_PROPERTY(AccountParty party READ party WRITE setParty NOTIFY partyChanged)
    Q_PROPERTY(Enums::BookTransActionType direction READ direction WRITE setDirection NOTIFY partyChanged)
    Q_PROPERTY(Enums::BookCurrency currency READ currency CONSTANT)
    Q_PROPERTY(QString currencyWord READ currencyWord CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY partyChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY partyChanged)
    Q_PROPERTY(QColor balanceColor READ balanceColor NOTIFY partyChanged)
    Q_PROPERTY(InvoiceLineListModel *lines READ lines CONSTANT)
    Q_PROPERTY(CommodityPickerModel *picker READ picker CONSTANT)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY dateChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)
    Q_PROPERTY(QString photo MEMBER m_photo NOTIFY photoChanged)
    Q_PROPERTY(bool sendSms MEMBER m_sendSms NOTIFY sendSmsChanged)
    // True from the store's success on: the invoice cannot be stored again.
    Q_PROPERTY(bool stored READ isStored NOTIFY storedChanged)
    // True while the document is built (the loading overlay covers the page).
    Q_PROPERTY(bool building READ isBuilding NOTIFY sharingChanged)
    // True from the build until the save dialog has answered.
    Q_PROPERTY(bool sharing READ isSharing NOTIFY sharingChanged)
    // The stored entry's words: the success text, the share sheet's title,
    // note and colour.
    Q_PROPERTY(QString savedText READ savedText NOTIFY storedChanged)
    Q_PROPERTY(QString shareTitle READ shareTitle NOTIFY storedChanged)
    Q_PROPERTY(QColor shareColor READ shareColor NOTIFY storedChanged)
    Q_PROPERTY(QString shareNote READ shareNote NOTIFY storedChanged)

public:
    // The signed-in user's warehouse and active book, the registered clock.
    explicit InvoiceForm(QObject *parent = nullptr);
    InvoiceForm(QList<Commodity> commodities, BookCurrency currency, std::shared_ptr<Clock> clock,
        QObject *parent = nullptr);
    ~InvoiceForm() override;

    [[nodiscard]] AccountParty party() const { return m_party; }
    void setParty(const AccountParty &party);
    [[nodiscard]] BookTransActionType direction() const { return m_direction; }
    void setDirection(BookTransActionType direction);
    [[nodiscard]] BookCurrency currency() const { return m_currency; }
    [[nodiscard]] QString currencyWord() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString balanceText() const;
    [[nodiscard]] QColor balanceColor() const;
    [[nodiscard]] InvoiceLineListModel *lines() const { return m_lines; }
    [[nodiscard]] CommodityPickerModel *picker() const { return m_picker; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] QString totalText() const;
    [[nodiscard]] QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date);
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] bool isStored() const { return m_entry.has_value(); }
    [[nodiscard]] bool isBuilding() const { return m_building; }
    [[nodiscard]] bool isSharing() const { return m_sharing; }
    [[nodiscard]] QString savedText() const;
    [[nodiscard]] QString shareTitle() const;
    [[nodiscard]] QColor shareColor() const;
    [[nodiscard]] QString shareNote() const;

    // An accepted line joins the invoice and its commodity leaves the picker;
    // a removed line leaves it and its commodity comes back first.
    Q_INVOKABLE void acceptLine(const InvoiceLine &line);
    Q_INVOKABLE void removeLine(const InvoiceLine &line);

    // The price field's first text: the buy price for a purchase, the sale
    // price for a sale, in the book's currency, grouped, Persian digits.
    Q_INVOKABLE QString startingPriceText(const Commodity &commodity) const;
    // The fields' texts after each change: the quantity grouped with its
    // fraction kept, the price grouped with every "." removed.
    Q_INVOKABLE static QString groupedQuantityText(const QString &typed);
    Q_INVOKABLE static QString groupedPriceText(const QString &typed);

    // The total as the amount of the entry: plain ASCII digits.
    [[nodiscard]] QString amountText() const { return QString::number(m_total); }

    // Sends the invoice to be stored; refused (false) while a store is under
    // way or once it was stored, so that nothing stores it twice.
    Q_INVOKABLE bool store(TransactionsController *controller);

    // Builds the stored invoice's document and hands it to the save dialog.
    // Ignored before the invoice is stored and while a share is under way.
    Q_INVOKABLE void share(bool includeCard, bool includeBalance, const QString &note);

Q_SIGNALS:
    void partyChanged();
    void totalChanged();
    void dateChanged();
    void descriptionChanged();
    void photoChanged();
    void sendSmsChanged();
    void storedChanged();
    void sharingChanged();
    // The store's outcome: the stored entry, or the message to show.
    void created(const BookTransaction &entry);
    void refused(const QString &message);
    // The share's outcome: where the user saved (empty when they cancelled),
    // or the message to show (empty when the save call has shown it).
    void shareSaved(const QString &path);
    void shareFailed(const QString &message);

private:
    void finishStore();
    QCoro::Task<> runShare(bool includeCard, bool includeBalance, QString note);
    void setSharing(bool building, bool sharing);
    // The stored entry's direction; the page's before it is stored.
    [[nodiscard]] bool isSale() const;

    BookCurrency m_currency;
    std::shared_ptr<Clock> m_clock;
    AccountParty m_party;
    BookTransActionType m_direction = BookTransActionType::outcome;
    InvoiceLineListModel *m_lines;
    CommodityPickerModel *m_picker;
    qint64 m_total = 0;
    QDateTime m_date;
    QString m_description;
    QString m_photo;
    bool m_sendSms = false;
    QPointer<TransactionsController> m_storingWith;
    QList<QMetaObject::Connection> m_storeConnections;
    std::optional<BookTransaction> m_entry;
    bool m_building = false;
    bool m_sharing = false;
};
