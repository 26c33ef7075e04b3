#include "ledger/transactions/AmountField.h"

#include "core/format/DigitsField.h"

#include <QTest>

using namespace Qt::StringLiterals;

// How the amount field of an entry form rewrites each change, and how it
// starts from a prefilled Rial amount.
class AmountFieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rewritesEachChange_data();
    void rewritesEachChange();
    void announcesWhatTheFieldMustShow_data();
    void announcesWhatTheFieldMustShow();
    void startsFromThePrefilledAmount_data();
    void startsFromThePrefilledAmount();
    void balanceLineInTheBooksCurrency();
};

void AmountFieldTest::rewritesEachChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("shownCursor");

    QTest::newRow("empty") << u""_s << 0 << u""_s << 0;
    QTest::newRow("three digits stay ungrouped") << u"125"_s << 3 << u"۱۲۵"_s << 3;
    QTest::newRow("seven ASCII digits in three groups") << u"1234567"_s << 7 << u"۱,۲۳۴,۵۶۷"_s << 9;
    QTest::newRow("Persian digits") << u"۱۲۳۴"_s << 4 << u"۱,۲۳۴"_s << 5;
    QTest::newRow("Arabic-Indic digits") << u"١٢٣٤٥"_s << 5 << u"۱۲,۳۴۵"_s << 6;
    QTest::newRow("a digit after a grouped text regroups") << u"۱,۲۳۴5"_s << 6 << u"۱۲,۳۴۵"_s << 6;
    // A point stays where it was typed: the digits around it are never
    // joined into another number, and the amount reads as invalid.
    QTest::newRow("a typed point stays") << u"۱,۲۳۴."_s << 6 << u"۱,۲۳۴."_s << 6;
    QTest::newRow("a point between digits") << u"12.5"_s << 4 << u"۱۲.۵"_s << 4;
    QTest::newRow("only the digits before the point are grouped")
        << u"12345.678"_s << 9 << u"۱۲,۳۴۵.۶۷۸"_s << 10;
    QTest::newRow("the Persian decimal separator is a point") << u"۱۲٫۵"_s << 4 << u"۱۲.۵"_s << 4;
    QTest::newRow("letters, signs and blanks are dropped") << u"-1 2a3٫4"_s << 8 << u"۱۲۳.۴"_s << 5;
    QTest::newRow("Arabic comma and Persian separator dropped") << u"1،234٬567"_s << 9 << u"۱,۲۳۴,۵۶۷"_s << 9;
    QTest::newRow("a digit typed in the middle keeps the cursor after it")
        << u"۱,۲9۳۴"_s << 4 << u"۱۲,۹۳۴"_s << 4;
    QTest::newRow("a removed separator is put back") << u"۱۲۳۴"_s << 1 << u"۱,۲۳۴"_s << 1;
    QTest::newRow("cursor at the start") << u"1234"_s << 0 << u"۱,۲۳۴"_s << 0;
    QTest::newRow("leading zeros stay for the controller to refuse") << u"00"_s << 2 << u"۰۰"_s << 2;
    // Fourteen digits fill the field's eighteen characters.
    QTest::newRow("fourteen digits") << u"12345678901234"_s << 14 << u"۱۲,۳۴۵,۶۷۸,۹۰۱,۲۳۴"_s << 18;
}

void AmountFieldTest::rewritesEachChange()
{
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QString, shown);
    QFETCH(int, shownCursor);
    const DigitsFieldEdit edit = rewriteDigitsField(typed, cursor);
    QCOMPARE(edit.text, shown);
    QCOMPARE(edit.cursor, shownCursor);
    // What the field shows is already in its final form.
    QCOMPARE(rewriteDigitsField(edit.text, edit.cursor), edit);
}

void AmountFieldTest::announcesWhatTheFieldMustShow_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("heldAfter");
    QTest::addColumn<int>("cursorAfter");

    QTest::newRow("a digit changes the amount") << u"۱۲"_s << u"۱۲3"_s << 3 << true << u"۱۲۳"_s << 3;
    // The held text stays, yet the field shows the letter until told.
    QTest::newRow("a letter leaves the amount but not the field")
        << u"۱۲۳"_s << u"۱۲a۳"_s << 3 << true << u"۱۲۳"_s << 2;
    QTest::newRow("a deleted separator is put back")
        << u"۱,۲۳۴"_s << u"۱۲۳۴"_s << 1 << true << u"۱,۲۳۴"_s << 1;
    QTest::newRow("the field already shows the held text")
        << u"۱,۲۳۴"_s << u"۱,۲۳۴"_s << 5 << false << u"۱,۲۳۴"_s << 5;
}

void AmountFieldTest::announcesWhatTheFieldMustShow()
{
    QFETCH(QString, held);
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(bool, announced);
    QFETCH(QString, heldAfter);
    QFETCH(int, cursorAfter);
    QCOMPARE(typeIntoDigitsField(held, typed, cursor), announced);
    QCOMPARE(held, heldAfter);
    QCOMPARE(cursor, cursorAfter);
}

void AmountFieldTest::startsFromThePrefilledAmount_data()
{
    QTest::addColumn<QVariant>("prefilled");
    QTest::addColumn<BookCurrency>("currency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inRial");

    QTest::newRow("none") << QVariant() << BookCurrency::toman << QString() << false;
    QTest::newRow("zero") << QVariant(0) << BookCurrency::rial << QString() << false;
    QTest::newRow("negative") << QVariant(-500) << BookCurrency::rial << QString() << false;
    QTest::newRow("not a number") << QVariant(u"abc"_s) << BookCurrency::rial << QString() << false;
    QTest::newRow("Rial book") << QVariant(12345) << BookCurrency::rial << u"۱۲,۳۴۵"_s << false;
    QTest::newRow("whole Toman") << QVariant(125000) << BookCurrency::toman << u"۱۲,۵۰۰"_s << false;
    // Dividing would lose the last digit: the field keeps Rial.
    QTest::newRow("no whole Toman stays in Rial")
        << QVariant(12345) << BookCurrency::toman << u"۱۲,۳۴۵"_s << true;
    QTest::newRow("a double from QML") << QVariant(1250.0) << BookCurrency::toman << u"۱۲۵"_s << false;
}

void AmountFieldTest::startsFromThePrefilledAmount()
{
    QFETCH(QVariant, prefilled);
    QFETCH(BookCurrency, currency);
    QFETCH(QString, text);
    QFETCH(bool, inRial);
    const AmountFieldStart start = amountFieldStart(prefilled, currency);
    QCOMPARE(start.text, text);
    QCOMPARE(start.inRial, inRial);
}

// Toman drops the last Rial digit here: the line only shows the balance.
void AmountFieldTest::balanceLineInTheBooksCurrency()
{
    AccountParty party;
    party.balance = 1234567;
    QCOMPARE(AmountField::balanceLine(party, BookCurrency::toman, u"تومان"_s),
        u"مانده حساب تا این مبلغ : ۱۲۳,۴۵۶ تومان"_s);
    QCOMPARE(AmountField::balanceLine(party, BookCurrency::rial, u"ریال"_s),
        u"مانده حساب تا این مبلغ : ۱,۲۳۴,۵۶۷ ریال"_s);
    party.status = AccountPartyStatus::debtor;
    QCOMPARE(AmountField::balanceColor(party), QColor(u"#D70040"_s));
    party.status = AccountPartyStatus::creditor;
    QCOMPARE(AmountField::balanceColor(party), QColor(u"#007F5F"_s));
    party.status = AccountPartyStatus::clear;
    QCOMPARE(AmountField::balanceColor(party), QColor(u"#9E9E9E"_s));
}

QTEST_GUILESS_MAIN(AmountFieldTest)
#include "AmountFieldTest.moc"
