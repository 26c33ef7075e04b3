// One rule tells a name that shows something from one that shows nothing,
// for the service's typed texts and the app's file names alike: each row
// is checked against the rule and against both of its users.
#include "text/VisibleText.h"
#include "RequestFields.h"
#include "goods/documents/DocumentSaving.h"

#include <QTest>

class VisibleTextTest : public QObject {
    Q_OBJECT

private slots:
    void bothSidesAgree_data();
    void bothSidesAgree();
};

void VisibleTextTest::bothSidesAgree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shows");
    // Drawn empty, though letters or marks.
    QTest::newRow("only Hangul fillers") << QStringLiteral("\u3164\u3164") << false;
    QTest::newRow("only the Hangul choseong filler") << QStringLiteral("\u115F") << false;
    QTest::newRow("only the Hangul jungseong and halfwidth fillers")
        << QStringLiteral("\u1160\uFFA0") << false;
    QTest::newRow("only the blank Braille pattern") << QStringLiteral("\u2800") << false;
    QTest::newRow("only combining marks") << QStringLiteral("\u064B\u0650 \u0651\u20DD") << false;
    QTest::newRow("only the combining grapheme joiner") << QStringLiteral("\u034F") << false;
    QTest::newRow("only an object stand-in") << QStringLiteral("\uFFFC") << false;
    QTest::newRow("only joiners and marks of direction")
        << QStringLiteral("\u200C\u200D\u200F\u202E") << false;
    QTest::newRow("only blanks") << QStringLiteral(" \u00A0\u3000\u2028") << false;
    QTest::newRow("empty") << QString() << false;
    // Something shows.
    QTest::newRow("a letter") << QStringLiteral("a") << true;
    QTest::newRow("a mark on a letter") << QStringLiteral("\u0628\u064B") << true;
    QTest::newRow("a Persian word with a non-joiner") << QStringLiteral("می\u200Cخواهم") << true;
    QTest::newRow("a letter among fillers") << QStringLiteral("\u3164x\u2800") << true;
    QTest::newRow("a sign beyond the first plane") << QStringLiteral("😀") << true;
}

void VisibleTextTest::bothSidesAgree()
{
    QFETCH(QString, text);
    QFETCH(bool, shows);
    QCOMPARE(VisibleText::showsSomething(text), shows);
    // The service takes such a name as none, and the app writes no file of it.
    QCOMPARE(!RequestFields::clean(text, false).isEmpty(), shows);
    QCOMPARE(safeDocumentFileName(text, QStringLiteral("entry-1")) != QLatin1String("entry-1"), shows);
}

QTEST_GUILESS_MAIN(VisibleTextTest)
#include "VisibleTextTest.moc"
