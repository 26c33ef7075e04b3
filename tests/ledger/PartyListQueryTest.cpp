/*
 * Checks the search, sort and filter rules of the parties list, the income and outcome sums of a
 * book over a period, and the phone text of a contact, all on objects built in memory. Qt Test
 * runs a slot whose name ends in _data first and then its partner once per row, so the rows hold
 * inputs with expected results and the partner does the comparing. The helpers in the unnamed
 * namespace build parties, book entries and Jalali moments. No state is shared between rows: each
 * run builds what it needs.
 */
#include "ledger/parties/PartyListQuery.h"
#include "core/format/JalaliDate.h"
#include "ledger/parties/PartyContactPicker.h"

#include <QTest>

namespace {

// The status is not set by hand: recomputeBalance() runs once both sums are in place, and
// sortFilter() checks the status it leaves. The name doubles as the id.
std::shared_ptr<AccountParty> party(
    const QString &name, qint64 debtSum, qint64 claimSum, const QString &phone = {})
{
    auto p = std::make_shared<AccountParty>();
    p->id = name;
    p->name = name;
    p->phoneNumber = phone;
    p->debtSum = debtSum;
    p->claimSum = claimSum;
    p->recomputeBalance();
    return p;
}

// Keeps the list order, so comparing two results checks the order as well as the members.
QStringList namesOf(const AccountPartyList &parties)
{
    QStringList names;
    for (const auto &p : parties)
        names << p->name;
    return names;
}

// The cost doubles as the id, so entries of one book need different costs to keep their ids apart.
// An empty date makes an undated entry.
std::shared_ptr<BookTransaction> entry(
    BookTransActionType direction, qint64 cost, std::optional<QDateTime> date)
{
    auto e = std::make_shared<BookTransaction>();
    e->id = QString::number(cost);
    e->ioType = direction;
    e->cost = cost;
    e->date = std::move(date);
    return e;
}

// Takes Jalali numbers and gives a local time on the matching Gregorian day. The default of ten
// o'clock leaves room to step an hour back within the same day.
QDateTime jalaliMoment(int year, int month, int day, int hour = 10)
{
    return QDateTime(JalaliDate { year, month, day }.toGregorian(), QTime(hour, 0));
}

} // namespace

// The parties page's list rules and period sums, without a call.
class PartyListQueryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void search_data();
    void search();
    void sortFilter_data();
    void sortFilter();
    void firstCharacterOrder_data();
    void firstCharacterOrder();
    void periodSums_data();
    void periodSums();
    void contactPhoneIsLocalPersianDigits_data();
    void contactPhoneIsLocalPersianDigits();
};

void PartyListQueryTest::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    // The query is typed in Persian digits and the phone is stored in ASCII: ۱۲۳ has to be read as
    // 123, which lies inside 09121234567.
    QTest::newRow("persian digits match the ascii phone")
        << QStringLiteral("۱۲۳") << QStringList { "علی رضایی" };
    QTest::newRow("arabic-indic digits too") << QStringLiteral("٠٩٣٥") << QStringList { " سارا" };
    QTest::newRow("name as typed, in list order")
        << QStringLiteral("ی") << QStringList { "علی رضایی", "مریم" };
    QTest::newRow("leading space only in names with it") << QStringLiteral(" سا") << QStringList { " سارا" };
    // None of the names holds three spaces in a row, so plain substring matching would find
    // nobody. A blank query has to count as no query.
    QTest::newRow("blank keeps all") << QStringLiteral("   ") << QStringList { "علی رضایی", "مریم", " سارا" };
    // مریم has no phone and no 0 in the name, so that party drops out, while the two whose phones
    // start with 09 stay.
    QTest::newRow("no phone matches by name only")
        << QStringLiteral("0") << QStringList { "علی رضایی", " سارا" };
    QTest::newRow("nobody") << QStringLiteral("xyz") << QStringList {};
}

void PartyListQueryTest::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    const AccountPartyList parties { party(QStringLiteral("علی رضایی"), 0, 0, QStringLiteral("09121234567")),
        party(QStringLiteral("مریم"), 0, 0),
        party(QStringLiteral(" سارا"), 0, 0, QStringLiteral("09351112233")) };
    QCOMPARE(namesOf(searchParties(parties, query)), found);
}

void PartyListQueryTest::sortFilter_data()
{
    QTest::addColumn<ListSortType>("sortType");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<bool>("creditors");
    QTest::addColumn<bool>("debtors");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("label");

    // The list as the page keeps it, newest update first.
    const QString newest = QStringLiteral("جدیدترین");
    // The flags stand in the order settled, creditors, debtors. With all three off nothing is
    // filtered out, the same result as with all three on.
    QTest::newRow("newest keeps the order") << ListSortType::newest << false << false << false
                                            << QStringList { "بهرام", "آرش", "پویا", "وحید" } << newest;
    QTest::newRow("oldest reverses") << ListSortType::oldest << false << false << false
                                     << QStringList { "وحید", "پویا", "آرش", "بهرام" }
                                     << QStringLiteral("قدیمی ترین");
    QTest::newRow("alphabetic by code point: و before پ")
        << ListSortType::alphabetic << false << false << false
        << QStringList { "آرش", "بهرام", "وحید", "پویا" } << QStringLiteral("حروف الفبا(آ-ی)");
    // Balances are ordered by size without their sign: پویا 0, آرش 200, بهرام 500, وحید 900. A
    // signed order would put آرش first, at -200.
    QTest::newRow("lowest balance first")
        << ListSortType::lowestCost << false << false << false
        << QStringList { "پویا", "آرش", "بهرام", "وحید" } << QStringLiteral("کمترین مبلغ");
    QTest::newRow("highest balance first")
        << ListSortType::highestCost << false << false << false
        << QStringList { "وحید", "بهرام", "آرش", "پویا" } << QStringLiteral("بیشترین مبلغ");
    QTest::newRow("debtors only") << ListSortType::newest << false << false << true
                                  << QStringList { "بهرام", "وحید" } << newest;
    QTest::newRow("all three flags keep everyone")
        << ListSortType::newest << true << true << true << QStringList { "بهرام", "آرش", "پویا", "وحید" }
        << newest;
    // The filter leaves آرش before پویا, as on the page, and the oldest order then turns them
    // round.
    QTest::newRow("settled and creditors, oldest")
        << ListSortType::oldest << true << true << false << QStringList { "پویا", "آرش" }
        << QStringLiteral("قدیمی ترین");
}

void PartyListQueryTest::sortFilter()
{
    QFETCH(ListSortType, sortType);
    QFETCH(bool, settled);
    QFETCH(bool, creditors);
    QFETCH(bool, debtors);
    QFETCH(QStringList, expected);
    QFETCH(QString, label);
    // Outcome adds to a party's debt: بهرام and وحید owe the user.
    const AccountPartyList parties { party(QStringLiteral("بهرام"), 500, 0),
        party(QStringLiteral("آرش"), 0, 200), party(QStringLiteral("پویا"), 70, 70),
        party(QStringLiteral("وحید"), 1000, 100) };
    // The filter rows mean something only if the sums led to these statuses: 500 against 0 is a
    // debtor, 0 against 200 a creditor. پویا, with 70 on both sides, is the settled one.
    QCOMPARE(parties.at(0)->status, AccountPartyStatus::debtor);
    QCOMPARE(parties.at(1)->status, AccountPartyStatus::creditor);
    QCOMPARE(namesOf(sortFilterParties(parties, sortType, { settled, creditors, debtors })), expected);
    QCOMPARE(partySortLabel(sortType), label);
    // The page's own list is never reordered.
    QCOMPARE(namesOf(parties), (QStringList { "بهرام", "آرش", "پویا", "وحید" }));
}

void PartyListQueryTest::firstCharacterOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");
    QTest::newRow("آ before ب") << QStringLiteral("آرش") << QStringLiteral("بابک") << true << false;
    QTest::newRow("ب before پ") << QStringLiteral("بابک") << QStringLiteral("پری") << true << false;
    // و is U+0648 and پ is U+067E, so code point order differs here from the Persian alphabet,
    // where پ comes long before و.
    QTest::newRow("و before پ") << QStringLiteral("وحید") << QStringLiteral("پری") << true << false;
    // Both names start with ب, so neither goes before the other although their second letters
    // differ. A sort takes them as equals.
    QTest::newRow("only the first character counts")
        << QStringLiteral("بزرگ") << QStringLiteral("بابک") << false << false;
    // A letter with a combining mark is one character; the bare letter is a
    // prefix of it and comes first.
    QTest::newRow("prefix first") << QStringLiteral("ب") + QChar(0x0651) + QStringLiteral("ه")
                                  << QStringLiteral("بابک") << false << true;
    // Z is 0x5A and a is 0x61, so the capital goes first, although a dictionary would put adam
    // before Zed.
    QTest::newRow("code units, not letters")
        << QStringLiteral("Zed") << QStringLiteral("adam") << true << false;
}

void PartyListQueryTest::firstCharacterOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);
    // Both directions are asked, because a single false cannot tell "after" from "equal". Both
    // being true would break the strict order a sort needs.
    QCOMPARE(compareFirstCharacter(*party(a, 0, 0), *party(b, 0, 0)), aFirst);
    QCOMPARE(compareFirstCharacter(*party(b, 0, 0), *party(a, 0, 0)), bFirst);
}

void PartyListQueryTest::periodSums_data()
{
    QTest::addColumn<bool>("withBook");
    QTest::addColumn<DateFilter>("period");
    QTest::addColumn<qint64>("income");
    QTest::addColumn<qint64>("outcome");
    QTest::addColumn<qint64>("net");
    QTest::addColumn<BookStatus>("status");
    // Only the entry from an hour before now falls on this day, so the 1000 of income stands
    // against no outcome.
    QTest::newRow("today") << true << DateFilter::today << qint64(1000) << qint64(0) << qint64(1000)
                           << BookStatus::debtor;
    // 1 Dey: the day before (30 Azar) is in the same Gregorian month but
    // another Jalali month, and does not count.
    QTest::newRow("this jalali month")
        << true << DateFilter::thisMonth << qint64(1050) << qint64(0) << qint64(1050) << BookStatus::debtor;
    // Income is 1000 + 50 + 20 = 1070 and outcome 300 + 7000 = 7300. The net is the distance
    // between them, 6230, without a sign; the status tells which side is larger.
    QTest::newRow("total counts undated entries")
        << true << DateFilter::total << qint64(1070) << qint64(7300) << qint64(6230) << BookStatus::creditor;
    // A null book is valid input and gives zero sums with the clear status.
    QTest::newRow("no book") << false << DateFilter::total << qint64(0) << qint64(0) << qint64(0)
                             << BookStatus::clear;
}

void PartyListQueryTest::periodSums()
{
    QFETCH(bool, withBook);
    QFETCH(DateFilter, period);
    QFETCH(qint64, income);
    QFETCH(qint64, outcome);
    QFETCH(qint64, net);
    QFETCH(BookStatus, status);
    // The moment is fixed and passed in as now, so the results do not depend on the day the test
    // runs.
    const QDateTime now = jalaliMoment(1405, 10, 1);
    Book book;
    // Toman books are summed in Rial like every other.
    book.bookCurrency = BookCurrency::toman;
    // The entry of 5 Dey lies after now and still counts for the month: 1000 + 50 = 1050. The last
    // one shares the month but not the year, so only the total takes its 20.
    book.transactions = {
        entry(BookTransActionType::income, 1000, now.addSecs(-3600)),
        entry(BookTransActionType::outcome, 300, jalaliMoment(1405, 9, 30)),
        entry(BookTransActionType::income, 50, jalaliMoment(1405, 10, 5)),
        entry(BookTransActionType::outcome, 7000, std::nullopt),
        entry(BookTransActionType::income, 20, jalaliMoment(1404, 10, 1)),
    };
    // Guards the premise of the month row: if the two days did not share a Gregorian month, a sum
    // by Gregorian month would pass as well.
    QCOMPARE(jalaliMoment(1405, 9, 30).date().month(), now.date().month());
    const PeriodSummary sums = summarizePeriod(withBook ? &book : nullptr, period, now);
    QCOMPARE(sums.incomeSum, income);
    QCOMPARE(sums.outcomeSum, outcome);
    QCOMPARE(sums.net, net);
    QCOMPARE(sums.status, status);
}

void PartyListQueryTest::contactPhoneIsLocalPersianDigits_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("shown");
    // The country code gives way to a leading 0, and the plus sign, brackets, dashes and spaces
    // go. That leaves 09121234567, shown in Persian digits.
    QTest::newRow("country code, signs and spaces")
        << QStringLiteral("+98 (912) 123-45-67") << QStringLiteral("۰۹۱۲۱۲۳۴۵۶۷");
    QTest::newRow("local already") << QStringLiteral("0912 000 11 22") << QStringLiteral("۰۹۱۲۰۰۰۱۱۲۲");
}

void PartyListQueryTest::contactPhoneIsLocalPersianDigits()
{
    QFETCH(QString, phone);
    QFETCH(QString, shown);
    QCOMPARE(PartyContactPicker::phoneFieldText(phone), shown);
}

// No window is opened, so a core application without a GUI is enough. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(PartyListQueryTest)
#include "PartyListQueryTest.moc"
