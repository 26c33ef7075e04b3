#pragma once

#include "core/entries/EntryForm.h"
#include "core/entries/InvoiceLine.h"
#include "core/records/AccountParty.h"
#include "core/records/BookTransaction.h"
#include "core/records/Commodity.h"
#include "core/records/Enums.h"
#include "goods/invoice/CommodityPickerModel.h"
#include "goods/invoice/InvoiceLineListModel.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class Clock;

// What a new invoice holds while it is written, stored and shared: its
// lines and their total in the book's currency, the commodities the picker
// still offers, and the fields every entry form has. `submit()` stores the
// invoice once through the opener's controller; once stored, the form
// writes its document for the save dialog as often as asked.
class InvoiceForm : public EntryForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Enums::BookCurrency currency READ currency CONSTANT)
    Q_PROPERTY(QString currencyWord READ currencyWord CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY partyChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY partyChanged)
    Q_PROPERTY(QColor balanceColor READ balanceColor NOTIFY partyChanged)
    Q_PROPERTY(InvoiceLineListModel *lines READ lines CONSTANT)
    Q_PROPERTY(CommodityPickerModel *picker READ picker CONSTANT)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY dateChanged)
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

    [[nodiscard]] BookCurrency currency() const { return m_currency; }
    [[nodiscard]] QString currencyWord() const;
    [[nodiscard]] virtual QString title() const;
    [[nodiscard]] virtual QString balanceText() const;
    [[nodiscard]] virtual QColor balanceColor() const;
    [[nodiscard]] InvoiceLineListModel *lines() const { return m_lines; }
    [[nodiscard]] CommodityPickerModel *picker() const { return m_picker; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] QString totalText() const;
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] bool isStored() const { return m_entry.has_value(); }
    [[nodiscard]] bool isBuilding() const { return m_building; }
    [[nodiscard]] bool isSharing() const { return m_sharing; }
    [[nodiscard]] QString savedText() const;
    [[nodiscard]] QString shareTitle() const;
    [[nodiscard]] QColor shareColor() const;
    [[nodiscard]] virtual QString shareNote() const;

    // An accepted line joins the invoice and its commodity leaves the picker;
    // a removed line leaves it and its commodity comes back first.
    Q_INVOKABLE void acceptLine(const InvoiceLine &line);
    Q_INVOKABLE void removeLine(const InvoiceLine &line);

    // Where the time sheet opens: on the invoice's own time.
    Q_INVOKABLE virtual QDateTime timeSheetStart() const { return m_date; }

    // The price field's first text: the buy price for a purchase, the sale
    // price for a sale, in the book's currency, grouped, Persian digits.
    Q_INVOKABLE QString startingPriceText(const Commodity &commodity) const;

    // The total as the amount of the entry: plain ASCII digits.
    [[nodiscard]] QString amountText() const { return QString::number(m_total); }

    // Builds the stored invoice's document and hands it to the save dialog.
    // Ignored before the invoice is stored and while a share is under way.
    Q_INVOKABLE void share(bool includeCard, bool includeBalance, const QString &note);

Q_SIGNALS:
    void totalChanged();
    void storedChanged();
    void sharingChanged();
    // The share's outcome: where the user saved (empty when they cancelled),
    // or the message to show (empty when the save call has shown it).
    void shareSaved(const QString &path);
    void shareFailed(const QString &message);

protected:
    [[nodiscard]] NewEntry entry() const override;
    // Stored once: nothing stores it twice.
    [[nodiscard]] bool takesEntries() const override { return !isStored(); }
    void entryStored(const BookTransaction &entry) override;
    // The party and its balance as the document prints them: a new invoice
    // adds its own total to the party's balance.
    [[nodiscard]] virtual AccountParty documentParty() const { return m_party; }
    [[nodiscard]] virtual bool printsStoredBalance() const { return false; }
    [[nodiscard]] const std::optional<BookTransaction> &storedEntry() const { return m_entry; }

private:
    QCoro::Task<> runShare(bool includeCard, bool includeBalance, QString note);
    void setSharing(bool building, bool sharing);
    // The stored entry's direction; the page's before it is stored.
    [[nodiscard]] bool isSale() const;

    BookCurrency m_currency;
    InvoiceLineListModel *m_lines;
    CommodityPickerModel *m_picker;
    qint64 m_total = 0;
    std::optional<BookTransaction> m_entry;
    bool m_building = false;
    bool m_sharing = false;
};
