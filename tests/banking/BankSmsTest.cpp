/*
 * Checks the rules for when two bank-message records are the same message, and the helpers built
 * around the record: finding by id, keeping one per sender, marking as registered, and reading its
 * fields from QML. An inbox id decides the identity where there is one; without it, sender and
 * text do. The sms() helper builds the records, so the tests vary just the fields they are about.
 */
#include "banking/sms/BankSms.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

// A missing id becomes smsId 0 with hasSmsId false, so a real id 0 differs from it by the flag
// alone. The amount stays 1000 whatever the body says.
BankSms sms(std::optional<qint64> id, const QString &sender, const QString &body)
{
    BankSms s;
    s.bankName = u"ملت"_s;
    s.sender = sender;
    s.smsId = id.value_or(0);
    s.hasSmsId = id.has_value();
    s.body = body;
    s.amount = u"1000"_s;
    s.direction = BankSmsIOType::income;
    return s;
}

const QString depositText = u"بانک ملت\nواریز\nمبلغ : 1,000"_s;
const QString otherText = u"بانک ملت\nواریز\nمبلغ : 2,000"_s;

} // namespace

class BankSmsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tellsMessagesApart_data()
    {
        QTest::addColumn<BankSms>("a");
        QTest::addColumn<BankSms>("b");
        QTest::addColumn<bool>("same");
        const QString sender = u"BankMellat"_s;
        // Sender and text both differ here, yet the shared id makes them one message.
        QTest::newRow("one id, different texts")
            << sms(7, sender, depositText) << sms(7, u"x"_s, otherText) << true;
        QTest::newRow("two ids, one text")
            << sms(7, sender, depositText) << sms(8, sender, depositText) << false;
        QTest::newRow("id 0 and no id")
            << sms(0, sender, depositText) << sms({}, sender, depositText) << false;
        QTest::newRow("no id, different texts")
            << sms({}, sender, depositText) << sms({}, sender, otherText) << false;
        QTest::newRow("no id, different senders")
            << sms({}, sender, depositText) << sms({}, u"99001"_s, depositText) << false;
        // Registering a message must not change its identity, or the recorded copy would count as
        // a second message.
        QTest::newRow("no id, a recorded copy")
            << sms({}, sender, depositText) << markSmsRegistered(sms({}, sender, depositText)) << true;
    }

    // The identity is an equivalence that hashes alike, so an unordered set
    // holds one element per message.
    void tellsMessagesApart()
    {
        QFETCH(BankSms, a);
        QFETCH(BankSms, b);
        QFETCH(bool, same);
        const BankSmsIdentity identity;
        QCOMPARE(identity(a, b), same);
        QCOMPARE(identity(b, a), same);
        QVERIFY(identity(a, a));
        // One object serves as equality with two arguments and as hash with one. Equal messages
        // must hash alike; different ones may collide, so nothing is asked of them.
        if (same)
            QCOMPARE(identity(a), identity(b));
        const std::unordered_set<BankSms, BankSmsIdentity, BankSmsIdentity> set { a, b };
        QCOMPARE(set.size(), same ? 1U : 2U);
        QVERIFY(set.contains(a) && set.contains(b));
    }

    // A message is found by its inbox id; one without an id is never found,
    // even by the 0 that stands in for its id.
    void findsMessagesById()
    {
        // The first entry also holds smsId 0 but has no id, so looking for 0 skips it and gives 1.
        // Two entries have id 7, and the first of them, at 2, is the answer.
        const QList<BankSms> list { sms({}, u"a"_s, depositText), sms(0, u"b"_s, depositText),
            sms(7, u"c"_s, depositText), sms(7, u"d"_s, otherText) };
        QCOMPARE(indexOfSmsId(list, 0), 1);
        QCOMPARE(indexOfSmsId(list, 7), 2);
        QCOMPARE(indexOfSmsId(list, 9), -1);
        QCOMPARE(indexOfSmsId({ sms({}, u"a"_s, depositText) }, 0), -1);
    }

    void keepsOneMessagePerSender()
    {
        const BankSms mellatFirst = sms(1, u"BankMellat"_s, depositText);
        const BankSms shortNumber = sms(2, u"99001"_s, depositText);
        const BankSms noSender = sms(3, QString(), depositText);
        // The first message of a sender stays, in list order: ids 1, 2 and 3 of the six. Messages
        // without a sender count as one sender, so id 6 goes.
        const QList<BankSms> all { mellatFirst, shortNumber, sms(4, u"BankMellat"_s, otherText), noSender,
            sms(5, u"99001"_s, otherText), sms(6, QString(), otherText) };
        QCOMPARE(oneMessagePerSender(all), (QList<BankSms> { mellatFirst, shortNumber, noSender }));
        QVERIFY(sameSender(mellatFirst, all.at(2)));
        QVERIFY(!sameSender(mellatFirst, shortNumber));
        QVERIFY(!BankSmsIdentity()(mellatFirst, all.at(2)));
    }

    void markingKeepsEveryOtherField()
    {
        BankSms original = sms(9, u"99001"_s, depositText);
        // Set so that a copy that loses this flag fails the comparison below, which first takes
        // back the registered mark.
        original.selected = true;
        BankSms marked = markSmsRegistered(original);
        QVERIFY(marked.registered);
        QVERIFY(!original.registered);
        marked.registered = false;
        QCOMPARE(marked, original);
    }

    // The page reads the record's fields in QML.
    void readsInQml()
    {
        // 5,000,000,000 is past 32 bits but exact as a JavaScript number, so the id must reach QML
        // uncut.
        BankSms notice = sms(5000000000LL, u"BankMellat"_s, depositText);
        notice.direction = BankSmsIOType::outcome;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(import QtQml
QtObject {
    property var sms
    readonly property string text: [sms.bankName, sms.sender, sms.smsId, sms.hasSmsId, sms.amount,
        sms.direction, sms.selected, sms.registered, sms.logoSource].join("|")
})",
            QUrl());
        // The record is handed over at creation, so the `text` binding has it when it is
        // evaluated; set afterwards, it would first be undefined.
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({ { u"sms"_s, QVariant::fromValue(notice) } }));
        QVERIFY2(object, qPrintable(component.errorString()));
        // The direction reads as the number 1 for outcome, and logoSource follows from the bank
        // name.
        QCOMPARE(object->property("text").toString(),
            u"ملت|BankMellat|5000000000|true|1000|1|false|false|qrc:/assets/images/mellat.svg"_s);
    }
};

QTEST_GUILESS_MAIN(BankSmsTest)
#include "BankSmsTest.moc"
