#include "core/format/UserText.h"
#include "DrawnOrder.h"

#include <QTest>

using namespace Qt::StringLiterals;

// A user's text in our sentences and rows, checked by where Qt draws each
// character: the text keeps its own direction and stays where the sentence
// puts it.
class UserTextTest : public QObject {
    Q_OBJECT

private slots:
    void nameInsideASentence_data()
    {
        QTest::addColumn<QString>("name");
        // The name as the eye meets it from the left, on its own.
        QTest::addColumn<QString>("nameSeen");
        QTest::newRow("opens with <") << u"<Ahmad"_s << u"<Ahmad"_s;
        QTest::newRow("latin") << u"Ahmad"_s << u"Ahmad"_s;
        QTest::newRow("opens with a digit") << u"1Ahmad"_s << u"1Ahmad"_s;
        QTest::newRow("digits only") << u"12 34"_s << u"12 34"_s;
        QTest::newRow("latin with brackets") << u"Ahmad <Co>"_s << u"Ahmad <Co>"_s;
        QTest::newRow("persian") << u"احمد"_s << leftToRight(u"احمد"_s);
        QTest::newRow("persian opening with <") << u"<احمد"_s << leftToRight(u"<احمد"_s);
        QTest::newRow("persian opening with a digit")
            << u"2 برادران"_s << leftToRight(u"برادران"_s) + u" 2"_s;
        // A stray closing isolate would end the name's piece early.
        QTest::newRow("stray closing isolate") << u"ab\u2069cd"_s << u"abcd"_s;
        // The name's own left-to-right isolate and override stay inside it.
        QTest::newRow("open isolate and override") << u"\u2066\u202Dab"_s << u"ab"_s;
    }

    void nameInsideASentence()
    {
        QFETCH(QString, name);
        QFETCH(QString, nameSeen);
        // The word before the name stands on the right, the words after it
        // on the left: the sentence reads right to left whatever the name.
        QCOMPARE(visualOrder(u"با  "_s + isolatedUserText(name)), nameSeen + u"  "_s + leftToRight(u"با"_s));
        QCOMPARE(visualOrder(isolatedUserText(name) + u" با موفقیت اضافه شد"_s),
            leftToRight(u" با موفقیت اضافه شد"_s) + nameSeen);
        // Brackets of a right-to-left sentence change places (and are drawn
        // mirrored): the one typed first stands on the right.
        QCOMPARE(visualOrder(u"گزارش ("_s + isolatedUserText(name) + u")"_s),
            u")"_s + nameSeen + leftToRight(u"گزارش ("_s));
        // Alone in a row, it still stands at the row's start, the right.
        QVERIFY(isolatedUserText(name).isRightToLeft());
    }

    void textItselfIsKept()
    {
        const QString name = u"<Ahmad"_s;
        QVERIFY(isolatedUserText(name).contains(name));
        QCOMPARE(isolatedUserText(QString()), QString());
    }

    void quantityThenUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("unitSeen");
        QTest::newRow("persian") << u"کیسه"_s << leftToRight(u"کیسه"_s);
        QTest::newRow("latin") << u"kg"_s << u"kg"_s;
        QTest::newRow("opens with <") << u"<kg"_s << u"<kg"_s;
        QTest::newRow("opens with a digit") << u"5kg"_s << u"5kg"_s;
        QTest::newRow("none") << QString() << QString();
    }

    void quantityThenUnit()
    {
        QFETCH(QString, unit);
        QFETCH(QString, unitSeen);
        // From the right: the quantity, a blank, the unit.
        QCOMPARE(visualOrder(quantityWithUnit(u"۱۲.۵"_s, unit)), unitSeen + u" ۱۲.۵"_s);
        QCOMPARE(visualOrder(u"("_s + quantityWithUnit(u"۱,۵۰۰"_s, unit) + u")"_s),
            u")"_s + unitSeen + u" ۱,۵۰۰("_s);
    }
};

QTEST_MAIN(UserTextTest)
#include "UserTextTest.moc"
