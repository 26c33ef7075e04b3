#include "ledger/transactions/AmountField.h"

#include "core/format/DigitsField.h"

#include <QTest>

using namespace Qt::StringLiterals;

// How a number field (an amount, a price, a balance, a quantity) rewrites
// each change under its rule, and how an entry's amount field starts from a
// prefilled Rial amount.
class AmountFieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rewritesEachChange_data();
    void rewritesEachChange();
    void announcesWhatTheFieldMustShow_data();
    void announcesWhatTheFieldMustShow();
    void typedKeyByKey_data();
    void typedKeyByKey();
    void startsFromThePrefilledAmount_data();
    void startsFromThePrefilledAmount();
    void balanceLineInTheBooksCurrency();
};

void AmountFieldTest::rewritesEachChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("keepsPoint");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("shownCursor");

    // What both rules do alike.
    for (const bool keepsPoint : { false, true }) {
        const auto row = [keepsPoint](const char *name) {
            return &QTest::addRow("%s, %s", name, keepsPoint ? "point kept" : "point dropped");
        };
        *row("empty") << u""_s << 0 << keepsPoint << u""_s << 0;
        *row("three digits stay ungrouped") << u"125"_s << 3 << keepsPoint << u"۱۲۵"_s << 3;
        *row("seven ASCII digits in three groups") << u"1234567"_s << 7 << keepsPoint << u"۱,۲۳۴,۵۶۷"_s << 9;
        *row("Persian digits") << u"۱۲۳۴"_s << 4 << keepsPoint << u"۱,۲۳۴"_s << 5;
        *row("Arabic-Indic digits") << u"١٢٣٤٥"_s << 5 << keepsPoint << u"۱۲,۳۴۵"_s << 6;
        *row("a digit after a grouped text regroups") << u"۱,۲۳۴5"_s << 6 << keepsPoint << u"۱۲,۳۴۵"_s << 6;
        *row("Persian old separators") << u"۱,۲۳۴۵"_s << 6 << keepsPoint << u"۱۲,۳۴۵"_s << 6;
        *row("Arabic comma and Persian separator dropped")
            << u"1،234٬567"_s << 9 << keepsPoint << u"۱,۲۳۴,۵۶۷"_s << 9;
        *row("a digit typed in the middle keeps the cursor after it")
            << u"۱,۲9۳۴"_s << 4 << keepsPoint << u"۱۲,۹۳۴"_s << 4;
        *row("a removed separator is put back") << u"۱۲۳۴"_s << 1 << keepsPoint << u"۱,۲۳۴"_s << 1;
        *row("cursor at the start") << u"1234"_s << 0 << keepsPoint << u"۱,۲۳۴"_s << 0;
        *row("leading zeros stay for the controller to refuse") << u"00"_s << 2 << keepsPoint << u"۰۰"_s << 2;
        *row("fourteen digits") << u"12345678901234"_s << 14 << keepsPoint << u"۱۲,۳۴۵,۶۷۸,۹۰۱,۲۳۴"_s << 18;
    }
    // Where a point goes: the digits around it join, and the text is
    // grouped again at once, so the field shows the number it sends.
    QTest::newRow("a typed point goes") << u"۱,۲۳۴."_s << 6 << false << u"۱,۲۳۴"_s << 5;
    QTest::newRow("a trader's thousands point") << u"۱۲.۵۰۰"_s << 6 << false << u"۱۲,۵۰۰"_s << 6;
    QTest::newRow("the Persian decimal separator goes") << u"۱۲٫۵۰۰"_s << 6 << false << u"۱۲,۵۰۰"_s << 6;
    QTest::newRow("a point typed inside regroups") << u"۱.,۲۳۴"_s << 2 << false << u"۱,۲۳۴"_s << 1;
    QTest::newRow("letters, signs, blanks and points go") << u"-1 2a3٫4"_s << 8 << false << u"۱,۲۳۴"_s << 5;
    // Where a point stays: only the digits before it are grouped, and the
    // amount reads as invalid instead of as another number.
    QTest::newRow("a typed point stays") << u"۱,۲۳۴."_s << 6 << true << u"۱,۲۳۴."_s << 6;
    QTest::newRow("a point between digits") << u"12.5"_s << 4 << true << u"۱۲.۵"_s << 4;
    QTest::newRow("only the digits before the point are grouped")
        << u"12345.678"_s << 9 << true << u"۱۲,۳۴۵.۶۷۸"_s << 10;
    QTest::newRow("the Persian decimal separator is a point") << u"۱۲٫۵"_s << 4 << true << u"۱۲.۵"_s << 4;
    QTest::newRow("letters, signs and blanks go, the point stays")
        << u"-1 2a3٫4"_s << 8 << true << u"۱۲۳.۴"_s << 5;
}

void AmountFieldTest::rewritesEachChange()
{
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(bool, keepsPoint);
    QFETCH(QString, shown);
    QFETCH(int, shownCursor);
    const NumberFieldRule rule { .maximumLength = 100, .keepsPoint = keepsPoint };
    const DigitsFieldEdit edit = rewriteNumberField(typed, cursor, rule);
    QCOMPARE(edit.text, shown);
    QCOMPARE(edit.cursor, shownCursor);
    // What the field shows is already in its final form.
    QCOMPARE(rewriteNumberField(edit.text, edit.cursor, rule), edit);
}

void AmountFieldTest::announcesWhatTheFieldMustShow_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("maximumLength");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("heldAfter");
    QTest::addColumn<int>("cursorAfter");

    QTest::newRow("a digit changes the amount") << u"۱۲"_s << u"۱۲3"_s << 3 << 18 << true << u"۱۲۳"_s << 3;
    // The held text stays, yet the field shows the letter until told.
    QTest::newRow("a letter leaves the amount but not the field")
        << u"۱۲۳"_s << u"۱۲a۳"_s << 3 << 18 << true << u"۱۲۳"_s << 2;
    QTest::newRow("a deleted separator is put back")
        << u"۱,۲۳۴"_s << u"۱۲۳۴"_s << 1 << 18 << true << u"۱,۲۳۴"_s << 1;
    QTest::newRow("the field already shows the held text")
        << u"۱,۲۳۴"_s << u"۱,۲۳۴"_s << 5 << 18 << false << u"۱,۲۳۴"_s << 5;
    // Twelve digits fill sixteen characters less one; a thirteenth would
    // need seventeen: it is refused, and the field shows the twelve again.
    QTest::newRow("a digit past the limit is refused")
        << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹9"_s << 16 << 16 << true << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s << 15;
    QTest::newRow("a digit past the limit in the middle keeps the cursor")
        << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s << u"۹9۹۹,۹۹۹,۹۹۹,۹۹۹"_s << 2 << 16 << true << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s << 1;
    QTest::newRow("a paste past the limit is refused whole")
        << u"۱۲"_s << u"۱۲345678901234"_s << 14 << 16 << true << u"۱۲"_s << 2;
    QTest::newRow("a paste that fits once grouped is taken")
        << u""_s << u"1 2 3 4 5 6 7 8 9 0 1 2"_s << 23 << 16 << true << u"۱۲۳,۴۵۶,۷۸۹,۰۱۲"_s << 15;
    // A text given longer than the limit (a stored amount) stays shown as
    // it is, and can be shortened.
    QTest::newRow("a longer text given can lose a digit")
        << u"۱,۲۳۴,۵۶۷"_s << u"۱,۲۳۴,۵۶"_s << 8 << 5 << true << u"۱۲۳,۴۵۶"_s << 7;
}

void AmountFieldTest::announcesWhatTheFieldMustShow()
{
    QFETCH(QString, held);
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(int, maximumLength);
    QFETCH(bool, announced);
    QFETCH(QString, heldAfter);
    QFETCH(int, cursorAfter);
    QCOMPARE(typeIntoNumberField(held, typed, cursor, { .maximumLength = maximumLength }), announced);
    QCOMPARE(held, heldAfter);
    QCOMPARE(cursor, cursorAfter);
}

// Each field's rule, keys typed one by one at the end as a user types
// them: what the field shows at the end, and that it is what it holds.
void AmountFieldTest::typedKeyByKey_data()
{
    QTest::addColumn<int>("maximumLength");
    QTest::addColumn<bool>("keepsPoint");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    const QString twentyNines(20, u'9');
    // The new amount and the edit: eighteen characters, fourteen digits.
    QTest::newRow("18, twenty 9s") << 18 << false << twentyNines << u"۹۹,۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s;
    QTest::newRow("18 with a point, twenty 9s") << 18 << true << twentyNines << u"۹۹,۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s;
    // The opening balance, prices, the bank balance and the bank amount:
    // sixteen characters, twelve digits.
    QTest::newRow("16, twenty 9s") << 16 << false << twentyNines << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s;
    QTest::newRow("16 with a point, twenty 9s") << 16 << true << twentyNines << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹"_s;
    QTest::newRow("16, a fraction's point typed last")
        << 16 << true << u"999999999999."_s << u"۹۹۹,۹۹۹,۹۹۹,۹۹۹."_s;
    // The quantities of a movement and of an opening stock: eleven
    // characters, nine digits, or eight and a point and a digit.
    QTest::newRow("11 with a point, twenty 9s") << 11 << true << twentyNines << u"۹۹۹,۹۹۹,۹۹۹"_s;
    QTest::newRow("11 with a point, a fraction") << 11 << true << u"1234567.25"_s << u"۱,۲۳۴,۵۶۷.۲"_s;
    QTest::newRow("16, a trader's thousands point") << 16 << false << u"۱۲.۵۰۰"_s << u"۱۲,۵۰۰"_s;
}

void AmountFieldTest::typedKeyByKey()
{
    QFETCH(int, maximumLength);
    QFETCH(bool, keepsPoint);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    const NumberFieldRule rule { .maximumLength = maximumLength, .keepsPoint = keepsPoint };
    QString held;
    for (const QChar key : keys) {
        int cursor = int(held.size()) + 1;
        typeIntoNumberField(held, held + key, cursor, rule);
        QVERIFY(held.size() <= maximumLength);
        QCOMPARE(cursor, held.size());
    }
    QCOMPARE(held, shown);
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
