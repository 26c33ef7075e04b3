/*
 * Runs parseEntryAmount over a table of typed texts. Qt Test calls the data function first, then
 * the test body once per row, which fetches its columns by name. The refusal column picks the
 * check: a text there demands an error with exactly that message, an empty one demands a parsed
 * amount.
 */
#include "core/entries/EntryAmount.h"

#include <QTest>

// The one amount rule of every entry form (money entries, invoices, bank
// entries): what it accepts as a positive whole number and what it refuses
// with which message. The controllers' tests check only that they apply it.
class EntryAmountTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void amountRule_data();
    void amountRule();
};

void EntryAmountTest::amountRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("invoice"); // the entry has invoice lines
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<qint64>("amount");

    // Expected for blank text only when the invoice flag is false; the same blank with the flag
    // true expects the other message.
    const QString missing = QStringLiteral("مبلغ را وارد کنید");
    const QString invalid = QStringLiteral("مبلغ معتبر نیست");
    // The cast matters: each value must have its column's type, and a plain 0 is an int.
    QTest::newRow("empty") << "" << false << missing << qint64(0);
    QTest::newRow("only spaces") << "   " << false << missing << qint64(0);
    QTest::newRow("empty invoice amount") << "" << true << invalid << qint64(0);
    QTest::newRow("zero") << "0" << false << invalid << qint64(0);
    QTest::newRow("Persian zero") << "۰" << false << invalid << qint64(0);
    QTest::newRow("minus zero") << "-0" << false << invalid << qint64(0);
    QTest::newRow("negative") << "-500" << false << invalid << qint64(0);
    QTest::newRow("letters") << "abc" << false << invalid << qint64(0);
    QTest::newRow("decimal point") << "12.5" << false << invalid << qint64(0);
    QTest::newRow("inner blank") << "1 500" << false << invalid << qint64(0);
    QTest::newRow("Arabic thousands separator") << "۱٬۵۰۰" << false << invalid << qint64(0);
    // Twenty digits, while the qint64 maximum 9223372036854775807 has nineteen.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << invalid << qint64(0);
    QTest::newRow("ASCII") << "1500" << false << "" << qint64(1500);
    QTest::newRow("grouped with commas") << "1,500" << false << "" << qint64(1500);
    QTest::newRow("Persian grouped") << "۱,۵۰۰" << false << "" << qint64(1500);
    QTest::newRow("Persian digits, blanks around") << " ۲۵ " << false << "" << qint64(25);
    QTest::newRow("invoice amount") << "25" << true << "" << qint64(25);
}

void EntryAmountTest::amountRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, invoice);
    QFETCH(QString, refusal);
    const auto amount = parseEntryAmount(typed, invoice);
    if (!refusal.isEmpty()) {
        QVERIFY(!amount);
        QCOMPARE(amount.error(), refusal);
        // Leaves before the amount check, so the 0 in refused rows is never compared.
        return;
    }
    QVERIFY2(amount, qPrintable(amount.error()));
    // Reached only with a value, since a failed QVERIFY2 returns.
    QTEST(*amount, "amount");
}

QTEST_GUILESS_MAIN(EntryAmountTest)
#include "EntryAmountTest.moc"
