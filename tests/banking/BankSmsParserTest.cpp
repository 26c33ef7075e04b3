/*
 * Feeds Persian message texts to the bank-notice parser and compares the records that come out,
 * then checks what surrounds it: the bank name, the logo lookup, reading an inbox item from a map,
 * and the background job. The table tests come in pairs: Qt Test runs the slot ending in _data
 * first, then its partner once per row. A text is expected back as a record when it has a readable
 * amount after its label and a word for deposit or withdrawal; a missing bank name does not drop
 * it.
 */
#include "banking/sms/BankSmsParser.h"
#include "banking/sms/BankLogos.h"
#include "core/format/PersianFormat.h"

#include <QFile>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The record is filled in the order id, address, body, while the text comes first here, so a
// caller can leave out the id and the sender.
InboxSms message(const QString &body, std::optional<qint64> id = 1, const QString &address = u"BankMellat"_s)
{
    return InboxSms { id, address, body };
}

// A realistic mix: notices of several banks among codes, bills and adverts.
QList<InboxSms> mixedInbox(int count)
{
    // Three of the six texts are notices: the first, third and fifth. The code has no amount, the
    // bill names no direction, and the advert has no colon after its amount word.
    // parsesInTheBackground counts on this share.
    const QStringList bodies {
        u"بانک ملت\nواریز به حساب 5102938475\nمبلغ : %1 ریال\nمانده: 24,870,000\n1402/09/12-08:41"_s,
        u"کد تایید شما: 48213\nاین کد را در اختیار دیگران قرار ندهید"_s,
        u"بانک صادرات\nبرداشت کارتی\nمبلغ :%1\nمانده :3,420,500\n۱۴۰۲/۰۹/۱۲ ۱۳:۲۰"_s,
        u"قبض برق\nمبلغ : %1 ریال\nشناسه پرداخت: 7712093"_s,
        u"موسسه اعتباری ملل\nواریز پایا\nمبلغ : %1\nمانده : 9,880,000"_s,
        u"با واریز مبلغ 100,000 ریال در قرعه کشی بزرگ شرکت کنید"_s,
    };
    QList<InboxSms> inbox;
    for (int i = 0; i < count; ++i) {
        const QString amount = groupNumberText(QString::number(1000 * (i + 1)));
        // Texts repeat every six messages and senders every four. For i = 7 that gives the second
        // text, id 8 and sender-3.
        inbox.append(message(bodies.at(i % bodies.size()).arg(amount), i + 1, u"sender-%1"_s.arg(i % 4)));
    }
    return inbox;
}

} // namespace

class BankSmsParserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesNotices_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<BankSmsIOType>("direction");
        QTest::addColumn<QString>("bankName");

        // Dropped rows carry `in` and empty texts as fillers, because parsesNotices returns before
        // it compares them.
        const auto in = BankSmsIOType::income;
        const auto out = BankSmsIOType::outcome;

        // The separators go and the digits stay text: 1,500,000 becomes 1500000. The account
        // number and the balance hold digits too, but just those after the amount label count.
        QTest::newRow("deposit, grouped amount after a space")
            << u"بانک ملت\nواریز به حساب 5102938475\nمبلغ : 1,500,000 ریال\nمانده: 24,870,000\n1402/09/12-08:41"_s
            << true << u"1500000"_s << in << u"ملت"_s;
        // White space after the colon is optional, and the Persian digits of the date do no harm;
        // it is the amount that has to be in ASCII digits.
        QTest::newRow("withdrawal, digits right after the colon, Persian date")
            << u"بانک صادرات\nبرداشت کارتی\nمبلغ :250,000\nمانده :3,420,500\n۱۴۰۲/۰۹/۱۲ ۱۳:۲۰"_s << true
            << u"250000"_s << out << u"صادرات"_s;
        QTest::newRow("windows line ends")
            << u"بانک تجارت\r\nواریز حقوق\r\nمبلغ : 38,750,000\r\nتاریخ: ۱۴۰۲/۱۰/۰۱"_s << true
            << u"38750000"_s << in << u"تجارت"_s;
        QTest::newRow("credit institution")
            << u"موسسه اعتباری ملل\nبرداشت از حساب 0200458\nمبلغ : 120,000\nمانده : 9,880,000"_s << true
            << u"120000"_s << out << u"ملل"_s;
        QTest::newRow("bank name with more words on its line")
            << u"بانک سامان شعبه مرکزی\nواریز پایا\nمبلغ : 75,000,000"_s << true << u"75000000"_s << in
            << u"سامان شعبه مرکزی"_s;
        QTest::newRow("no bank named")
            << u"حساب 1100223\nبرداشت خودپرداز\nمبلغ : 2,000,000\nمانده : 410,000"_s << true << u"2000000"_s
            << out << QString();
        // The deposit word wins wherever it stands: here the withdrawal word comes first and the
        // result is still income.
        QTest::newRow("both words: a deposit")
            << u"بانک پاسارگاد\nبرداشت از حساب 1001 و واریز به حساب 2002\nمبلغ : 5,000,000"_s << true
            << u"5000000"_s << in << u"پاسارگاد"_s;
        QTest::newRow("amount on the next line")
            << u"بانک سپه\nواریز\nمبلغ :\n 2,000,000"_s << true << u"2000000"_s << in << u"سپه"_s;
        // U+00A0 and the next row's U+202F are white space in Unicode, so they may stand before
        // the digits. U+200F, further down, is a format character and may not.
        QTest::newRow("no-break space after the colon")
            << u"بانک کشاورزی\nواریز\nمبلغ :\u00A01,200,000"_s << true << u"1200000"_s << in << u"کشاورزی"_s;
        QTest::newRow("narrow no-break space after the colon")
            << u"بانک رسالت\nبرداشت\nمبلغ :\u202F700"_s << true << u"700"_s << out << u"رسالت"_s;
        QTest::newRow("the first amount counts")
            << u"بانک رفاه\nبرداشت\nمبلغ : 400,000\nکارمزد مبلغ : 5,000"_s << true << u"400000"_s << out
            << u"رفاه"_s;
        // A label without digits does not end the search: the parser goes on to the next label and
        // finds 90,000.
        QTest::newRow("a later amount when the first has no digits")
            << u"بانک مسکن\nمبلغ : نامشخص\nبرداشت\nمبلغ : 90,000"_s << true << u"90000"_s << out << u"مسکن"_s;
        QTest::newRow("ungrouped amount")
            << u"بانک دی\nواریز\nمبلغ : 83000"_s << true << u"83000"_s << in << u"دی"_s;
        // This is 2^63 - 1, the top of qint64; the row ending in 808 is one more and is dropped.
        QTest::newRow("largest 64-bit amount") << u"بانک ملی\nواریز\nمبلغ : 9,223,372,036,854,775,807"_s
                                               << true << u"9223372036854775807"_s << in << u"ملی"_s;
        // The range is checked on the value, not the length: this has more than nineteen digits
        // but is worth 1000. The zeros stay, so the amount is not a normalised number.
        QTest::newRow("long text of a small amount keeps its zeros")
            << u"بانک ملی\nواریز\nمبلغ : 0000000000000000000000001,000"_s << true
            << u"0000000000000000000000001000"_s << in << u"ملی"_s;

        // The rows from here to "far past the 64-bit range" are dropped. QChar::isDigit would
        // accept the digits of this one and the next two, so the amount has to be tested for 0 to
        // 9 alone.
        QTest::newRow("amount in Persian digits")
            << u"بانک ملی\nواریز\nمبلغ : ۱,۵۰۰,۰۰۰"_s << false << QString() << in << QString();
        QTest::newRow("amount in Arabic-Indic digits")
            << u"بانک ملی\nواریز\nمبلغ : ١٥٠٠٠٠٠"_s << false << QString() << in << QString();
        QTest::newRow("amount in full-width digits")
            << u"بانک ملی\nواریز\nمبلغ : １５００"_s << false << QString() << in << QString();
        // The label is the amount word, exactly one space, then the colon; with no space or two it
        // does not count.
        QTest::newRow("no space before the colon")
            << u"بانک ملت\nواریز\nمبلغ: 1,000,000"_s << false << QString() << in << QString();
        QTest::newRow("two spaces before the colon")
            << u"بانک ملت\nواریز\nمبلغ  : 1,000,000"_s << false << QString() << in << QString();
        QTest::newRow("a mark that is no space after the colon")
            << u"بانک ملت\nواریز\nمبلغ :\u200F1,000,000"_s << false << QString() << in << QString();
        QTest::newRow("a bill: neither deposit nor withdrawal")
            << u"قبض برق\nمبلغ : 450,000 ریال\nشناسه پرداخت: 7712093"_s << false << QString() << in
            << QString();
        // The deposit word and a number are both there, but no colon follows the amount word.
        QTest::newRow("an advert without the amount line")
            << u"با واریز مبلغ 100,000 ریال در قرعه کشی بزرگ شرکت کنید"_s << false << QString() << in
            << QString();
        QTest::newRow("a code") << u"کد تایید شما: 48213"_s << false << QString() << in << QString();
        QTest::newRow("empty") << QString() << false << QString() << in << QString();
        QTest::newRow("commas only") << u"بانک دی\nبرداشت\nمبلغ : ,,, ریال"_s << false << QString() << in
                                     << QString();
        QTest::newRow("one past the 64-bit range") << u"بانک ملی\nواریز\nمبلغ : 9,223,372,036,854,775,808"_s
                                                   << false << QString() << in << QString();
        QTest::newRow("far past the 64-bit range")
            << u"بانک ملی\nواریز\nمبلغ : 99,999,999,999,999,999,999,999"_s << false << QString() << in
            << QString();

        // Long bodies: linear work, no recursion, the same answers.
        const QString filler = QString(200000, u'ـ');
        QTest::newRow("long line before the notice")
            << filler + u"\nبانک آینده\nواریز\nمبلغ : 64,000"_s << true << u"64000"_s << in << u"آینده"_s;
        // A search that tried the 300,000 spaces again from each start would need about 45 billion
        // steps, so the white space has to be passed once.
        QTest::newRow("long line of spaces between bank and name")
            << u"بانک"_s + QString(300000, u' ') + u"شهر\nبرداشت\nمبلغ : 1,000"_s << true << u"1000"_s << out
            << u"شهر"_s;
        QTest::newRow("long white space before the amount")
            << u"بانک سینا\nواریز\nمبلغ :"_s + QString(300000, u' ') + u"9,000"_s << true << u"9000"_s << in
            << u"سینا"_s;
        QTest::newRow("long white space and no amount")
            << u"بانک سینا\nواریز\nمبلغ :"_s + QString(300000, u' ') << false << QString() << in << QString();
        QTest::newRow("a million commas") << u"بانک نور\nواریز\nمبلغ : "_s + QString(1000000, u',') << false
                                          << QString() << in << QString();
        // The value leaves the 64-bit range after nineteen of the digits; the text must be
        // dropped, not kept with a wrapped number.
        QTest::newRow("a million digits") << u"بانک نور\nواریز\nمبلغ : "_s + QString(1000000, u'9') << false
                                          << QString() << in << QString();
        QString manyWords;
        // Each line has an amount label that leads to no digits and a bank word with no name
        // behind it, so a search for either fails 20,000 times. The withdrawal word added last
        // supplies a direction, which leaves the missing amount as the reason to drop the text.
        for (int i = 0; i < 20000; ++i)
            manyWords += u"مبلغ : بانک\n"_s;
        QTest::newRow("many near-misses") << manyWords + u"برداشت"_s << false << QString() << in << QString();
    }

    void parsesNotices()
    {
        QFETCH(QString, body);
        QFETCH(bool, kept);
        QFETCH(QString, amount);
        QFETCH(BankSmsIOType, direction);
        QFETCH(QString, bankName);

        const QList<BankSms> parsed = parseBankSms({ message(body, 77, u"+989121234567"_s) });
        QCOMPARE(parsed.size(), kept ? 1 : 0);
        // A dropped text leaves no record, and first() must not be called on an empty list.
        if (!kept)
            return;
        const BankSms &sms = parsed.first();
        QCOMPARE(sms.amount, amount);
        QCOMPARE(sms.direction, direction);
        QCOMPARE(sms.bankName, bankName);
        QCOMPARE(sms.body, body);
        QCOMPARE(sms.sender, u"+989121234567"_s);
        QCOMPARE(sms.smsId, 77);
        QVERIFY(sms.hasSmsId);
        QVERIFY(!sms.selected);
        QVERIFY(!sms.registered);
    }

    // The inbox's order is kept, only notices are kept, and what the inbox
    // left out reads as empty without making two messages look alike.
    void keepsNoticesInInboxOrder()
    {
        const QString deposit = u"بانک ملت\nواریز\nمبلغ : 1,000"_s;
        const QString withdrawal = u"بانک ملت\nبرداشت\nمبلغ : 2,000"_s;
        // Four of the six come back, with the ids 5, none, 0 and 8; the item without a body and
        // the advert are dropped. The second and fourth share a text and both get smsId 0, so
        // hasSmsId is what separates a missing id from a real 0.
        const QList<InboxSms> inbox {
            { 5, u"BankMellat"_s, withdrawal },
            { std::nullopt, std::nullopt, deposit },
            { 6, u"BankMellat"_s, std::nullopt },
            { 0, u"99001"_s, deposit },
            { 7, u"Irancell"_s, u"بسته اینترنت شما فعال شد"_s },
            { 8, std::nullopt, withdrawal },
        };
        const auto notice = [](QString sender, qint64 id, bool hasId, QString body, QString amount,
                                BankSmsIOType direction) {
            return BankSms { u"ملت"_s, std::move(sender), id, hasId, std::move(body), std::move(amount),
                direction, false, false };
        };
        const QList<BankSms> expected {
            notice(u"BankMellat"_s, 5, true, withdrawal, u"2000"_s, BankSmsIOType::outcome),
            notice(QString(), 0, false, deposit, u"1000"_s, BankSmsIOType::income),
            notice(u"99001"_s, 0, true, deposit, u"1000"_s, BankSmsIOType::income),
            notice(QString(), 8, true, withdrawal, u"2000"_s, BankSmsIOType::outcome),
        };
        QCOMPARE(parseBankSms(inbox), expected);
    }

    void extractsBankName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("one line") << u"بانک ملت"_s << u"ملت"_s;
        QTest::newRow("first line of a notice") << u"بانک ملت\nواریز"_s << u"ملت"_s;
        QTest::newRow("two words") << u"بانک اقتصاد نوین\nبرداشت"_s << u"اقتصاد نوین"_s;
        QTest::newRow("spaces around the name") << u"بانک    ملت   \nواریز"_s << u"ملت"_s;
        QTest::newRow("no-break space") << u"بانک\u00A0ملت"_s << u"ملت"_s;
        QTest::newRow("tab") << u"بانک\tکشاورزی"_s << u"کشاورزی"_s;
        QTest::newRow("windows line end") << u"بانک ملت\r\nواریز"_s << u"ملت"_s;
        QTest::newRow("line separator") << u"بانک ملت\u2028واریز"_s << u"ملت"_s;
        // The name must stand on the bank word's own line; otherwise the deposit word on the next
        // line would be read as the bank.
        QTest::newRow("the word ends its line") << u"مشتری گرامی بانک\nواریز به حساب شما"_s << QString();
        QTest::newRow("the word and spaces end their line") << u"مشتری گرامی بانک   \nواریز"_s << QString();
        // The first bank word has just a space and a line end after it, so the search moves on to
        // the next one.
        QTest::newRow("a later line names the bank") << u"همراه بانک \nبانک تجارت\nبرداشت"_s << u"تجارت"_s;
        QTest::newRow("credit institution") << u"موسسه اعتباری کوثر\nواریز"_s << u"کوثر"_s;
        // The bank word has priority over the institution phrase, even when the institution comes
        // first in the text.
        QTest::newRow("a bank before an institution")
            << u"موسسه اعتباری ملل\nانتقال از بانک ملی"_s << u"ملی"_s;
        QTest::newRow("part of a longer word") << u"بانکداری الکترونیک"_s << QString();
        QTest::newRow("the word at the very end") << u"پیام از بانک"_s << QString();
        QTest::newRow("nothing") << QString() << QString();
    }

    void extractsBankName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(extractBankName(text), name);
    }

    void mapsBankNamesToLogos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        // The lookup takes the whole name, exactly. Three names begin with the same word but have
        // different keys, so matching by prefix would mix them up. An empty name, one with a
        // branch or a trailing space, and one in Latin letters get the fallback, markazi.
        const QList<std::pair<QString, QString>> table {
            { u"ملت"_s, u"mellat"_s },
            { u"آینده"_s, u"ayandeh"_s },
            { u"دی"_s, u"dey"_s },
            { u"اقتصاد نوین"_s, u"eghtesad_novin"_s },
            { u"حکمت ایرانیان"_s, u"hekmat"_s },
            { u"کارآفرین"_s, u"karafarin"_s },
            { u"ملل"_s, u"melall"_s },
            { u"ملی"_s, u"melli"_s },
            { u"پست بانک"_s, u"postbank"_s },
            { u"صنعت و معدن"_s, u"sanat_madan"_s },
            { u"توسعه"_s, u"tosee"_s },
            { u"توسعه صادرات"_s, u"tosee_saderat"_s },
            { u"توسعه تعاون"_s, u"tosee_taavon"_s },
            { QString(), u"markazi"_s },
            { u"سامان شعبه مرکزی"_s, u"markazi"_s },
            { u"ملت "_s, u"markazi"_s },
            { u"Mellat"_s, u"markazi"_s },
        };
        // The key alone would give the four markazi rows one tag; the name after it tells them
        // apart.
        for (const auto &[name, key] : table)
            QTest::newRow(qPrintable(key + u' ' + name)) << name << key;
    }

    // Every name gives its key, and the page finds a picture for each.
    void mapsBankNamesToLogos()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(bankLogoKey(name), key);
        const QString source = bankLogoSource(name);
        QVERIFY(source.startsWith(u"qrc:"_s));
        // QFile finds resources by a path that starts with ":/", not by a qrc URL, so mid(3) cuts
        // "qrc" and keeps the colon: qrc:/a.svg becomes :/a.svg.
        QVERIFY2(QFile::exists(source.mid(3)), qPrintable(source));
    }

    void readsInboxMaps_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<std::optional<QString>>("body");
        const QString body = u"بانک ملت\nواریز\nمبلغ : 1,000"_s;
        QTest::newRow("every item") << QVariantMap { { u"_id"_s, 42 }, { u"address"_s, u"+98912"_s },
            { u"body"_s, body }, { u"date"_s, 1700000000000LL } }
                                    << std::optional<qint64>(42) << std::optional(u"+98912"_s)
                                    << std::optional(body);
        QTest::newRow("64-bit id") << QVariantMap { { u"_id"_s, 5000000000LL } }
                                   << std::optional<qint64>(5000000000LL) << std::optional<QString>()
                                   << std::optional<QString>();
        QTest::newRow("id 0 is an id") << QVariantMap { { u"_id"_s, 0 } } << std::optional<qint64>(0)
                                       << std::optional<QString>() << std::optional<QString>();
        // QVariant would convert the text "42" to a number on request, so the reader has to go by
        // the stored type.
        QTest::newRow("id as text is no id")
            << QVariantMap { { u"_id"_s, u"42"_s }, { u"body"_s, body } } << std::optional<qint64>()
            << std::optional<QString>() << std::optional(body);
        // 2^63 is one more than qint64 can hold; copied bit for bit it would turn negative, so it
        // counts as no id.
        QTest::newRow("unsigned id past the signed range")
            << QVariantMap { { u"_id"_s, quint64(1) << 63 } } << std::optional<qint64>()
            << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("null and numeric texts")
            << QVariantMap { { u"address"_s, QVariant() }, { u"body"_s, 12 } } << std::optional<qint64>()
            << std::optional<QString>() << std::optional<QString>();
        // An empty text stays present, unlike a missing one. Null and empty QStrings compare
        // equal, so one expected value serves both.
        QTest::newRow("empty texts are texts")
            << QVariantMap { { u"address"_s, QString() }, { u"body"_s, u""_s } } << std::optional<qint64>()
            << std::optional(QString()) << std::optional(QString());
    }

    void readsInboxMaps()
    {
        QFETCH(QVariantMap, map);
        QFETCH(std::optional<qint64>, id);
        QFETCH(std::optional<QString>, address);
        QFETCH(std::optional<QString>, body);
        const InboxSms message = InboxSms::fromMap(map);
        QCOMPARE(message.id, id);
        QCOMPARE(message.address, address);
        QCOMPARE(message.body, body);
    }

    // The background job answers what the direct call answers, and the
    // caller's event loop keeps running meanwhile.
    void parsesInTheBackground()
    {
        const QList<InboxSms> inbox = mixedInbox(3000);
        QFutureWatcher<QList<BankSms>> watcher;
        // The spy is attached before setFuture, so the signal cannot be missed; wait() runs the
        // event loop that delivers it, for 30 seconds at most.
        QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
        watcher.setFuture(parseBankSmsInBackground(inbox));
        QVERIFY(finished.wait(30000));
        const QList<BankSms> parsed = watcher.result();
        // 3000 messages are 500 rounds of the six texts with three notices in each: 1500.
        QCOMPARE(parsed.size(), 1500);
        QCOMPARE(parsed, parseBankSms(inbox));
    }
};

QTEST_GUILESS_MAIN(BankSmsParserTest)
#include "BankSmsParserTest.moc"
