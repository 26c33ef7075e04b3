/*
 * Checks the search and the sort-and-filter functions for bank messages on one fixed list, without
 * a controller, inbox or database. The table rows give the input and the expected ids in order,
 * and the test functions compare them with the result. The list is constant, so the tests do not
 * affect each other. Its messages are built to differ in small ways, such as a doubled space,
 * equal amounts and an amount that is no number.
 */
#include "banking/sms/BankSmsListQuery.h"
#include "RecordIds.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Without a body the text is made from the amount, so both agree. The amount itself is stored as
// text without grouping commas, while the bodies of the shared list have them.
BankSms sms(qint64 id, BankSmsIOType direction, const QString &amount, const QString &body = {})
{
    BankSms message;
    message.smsId = id;
    message.hasSmsId = true;
    message.direction = direction;
    message.amount = amount;
    message.body = body.isEmpty() ? u"بانک ملت\nمبلغ : "_s + amount : body;
    return message;
}

const auto in = BankSmsIOType::income;
const auto out = BankSmsIOType::outcome;

// In the inbox's order: 1 and 3 deposits, 2 and 4 withdrawals, 5 a deposit
// whose amount is no number.
const QList<BankSms> messages {
    sms(1, in, u"1500000"_s, u"بانک ملت\nواریز حقوق\nمبلغ : 1,500,000"_s),
    sms(2, out, u"250000"_s, u"بانک صادرات\nبرداشت کارتی\nمبلغ : 250,000"_s),
    sms(3, in, u"75000"_s, u"بانک ملت\nواریز  پایا\nمبلغ : 75,000"_s),
    sms(4, out, u"250000"_s, u"بانک سامان\nبرداشت\nمبلغ : 250,000"_s),
    sms(5, in, u"x"_s, u"بانک دی\nواریز\nمبلغ : x"_s),
};

} // namespace

class BankSmsListQueryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("found");
        QTest::newRow("empty") << QString() << QList<qint64> { 1, 2, 3, 4, 5 };
        // Counts as an empty query, although no body contains three spaces in a row.
        QTest::newRow("spaces only") << u"   "_s << QList<qint64> { 1, 2, 3, 4, 5 };
        QTest::newRow("a word of the body") << u"ملت"_s << QList<qint64> { 1, 3 };
        // The trailing space takes part in the match. Message 5 has the word followed by a line
        // break and is left out; a trimmed query would find it too.
        QTest::newRow("untrimmed query as typed") << u"واریز "_s << QList<qint64> { 1, 3 };
        QTest::newRow("two spaces inside") << u"واریز  "_s << QList<qint64> { 3 };
        QTest::newRow("ASCII digits of an amount") << u"250"_s << QList<qint64> { 2, 4 };
        // The digits become 75000 and match the amount field; the body has 75,000 and would not
        // match.
        QTest::newRow("Persian digits of an amount") << u"۷۵۰۰۰"_s << QList<qint64> { 3 };
        QTest::newRow("Arabic-Indic digits") << u"١٥٠٠"_s << QList<qint64> { 1 };
        // The reverse case: the comma is absent from the amount field, so the match comes from the
        // body.
        QTest::newRow("grouped digits match the body") << u"1,500"_s << QList<qint64> { 1 };
        // Here no match gives an empty list. Showing the whole list instead is left to the
        // controller.
        QTest::newRow("nothing") << u"پاسارگاد"_s << QList<qint64> {};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, found);
        QCOMPARE(idsOf(searchBankSms(messages, query)), found);
    }

    void sortFilter_data()
    {
        QTest::addColumn<BankSmsListSortType>("sort");
        QTest::addColumn<bool>("deposits");
        QTest::addColumn<bool>("withdrawals");
        QTest::addColumn<QList<qint64>>("order");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("noFilter");

        using S = BankSmsListSortType;
        // Both switches off means no restriction, the same as both on. Only this combination with
        // the newest-first order counts as no filter.
        QTest::newRow("newest, both off")
            << S::newest << false << false << QList<qint64> { 1, 2, 3, 4, 5 } << u"جدیدترین"_s << true;
        // Gives the same order as the row above but is reported as a filter, so noFilter depends
        // on the choices and not on the result.
        QTest::newRow("newest, both on")
            << S::newest << true << true << QList<qint64> { 1, 2, 3, 4, 5 } << u"جدیدترین"_s << false;
        // The messages have no date set here, so oldest first is the given order reversed.
        QTest::newRow("oldest, both off")
            << S::oldest << false << false << QList<qint64> { 5, 4, 3, 2, 1 } << u"قدیمی ترین"_s << false;
        QTest::newRow("deposits only")
            << S::newest << true << false << QList<qint64> { 1, 3, 5 } << u"جدیدترین"_s << false;
        QTest::newRow("withdrawals, oldest")
            << S::oldest << false << true << QList<qint64> { 4, 2 } << u"قدیمی ترین"_s << false;
        // An amount that does not read counts as 0; equal amounts keep their order.
        QTest::newRow("lowest cost") << S::lowestCost << true << true << QList<qint64> { 5, 3, 2, 4, 1 }
                                     << u"کمترین مبلغ"_s << false;
        // Messages 2 and 4 both have 250000 and stay in that order here as well. Reversing the
        // lowest-first result would swap them.
        QTest::newRow("highest cost") << S::highestCost << false << false << QList<qint64> { 1, 2, 4, 3, 5 }
                                      << u"بیشترین مبلغ"_s << false;
        QTest::newRow("highest cost of deposits")
            << S::highestCost << true << false << QList<qint64> { 1, 3, 5 } << u"بیشترین مبلغ"_s << false;
    }

    void sortFilter()
    {
        QFETCH(BankSmsListSortType, sort);
        QFETCH(bool, deposits);
        QFETCH(bool, withdrawals);
        QFETCH(QList<qint64>, order);
        QFETCH(QString, label);
        QFETCH(bool, noFilter);
        const BankSmsSortResult result = sortFilterBankSms(messages, sort, deposits, withdrawals);
        QCOMPARE(idsOf(result.messages), order);
        QCOMPARE(result.label, label);
        QCOMPARE(result.noFilter, noFilter);
    }

    // Amounts near the 64-bit limit order as numbers, not as texts.
    void largeAmountsOrderAsNumbers()
    {
        // The first amount is the largest signed 64-bit value and the third is the same without
        // its last digit. The fourth has more digits than either but reads as 9, so leading zeros
        // must not make it large or unreadable.
        const QList<BankSms> large { sms(1, in, u"9223372036854775807"_s), sms(2, in, u"10"_s),
            sms(3, in, u"922337203685477580"_s), sms(4, in, u"000000000000000000009"_s) };
        QCOMPARE(idsOf(sortFilterBankSms(large, BankSmsListSortType::lowestCost, true, true).messages),
            (QList<qint64> { 4, 2, 3, 1 }));
    }
};

QTEST_GUILESS_MAIN(BankSmsListQueryTest)
#include "BankSmsListQueryTest.moc"
