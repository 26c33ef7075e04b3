#include "core/ui/FormPickers.h"
#include "AppWindowHarness.h"
#include "FixedClock.h"
#include "PickedValues.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An entry form's bank part, switched on.
const char *const bankChoiceQml = R"(
import QtQuick
import QtQuick.Controls.Material
import Nilar
ApplicationWindow {
    width: 412
    height: 915
    visible: true
    EntryBankChoice {
        objectName: "bankChoice"
        anchors.left: parent.left
        anchors.right: parent.right
        useBank: true
    }
}
)";

// The visible menu entry showing `text`.
QQuickItem *entryShowing(QQuickItem *item, const QString &text)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = entryShowing(child, text))
            return found;
    }
    return nullptr;
}

} // namespace

// What the entry forms' date and time pickers make of the form's date-time.
class FormPickersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pickedDateKeepsTheFormsTime_data();
    void pickedDateKeepsTheFormsTime();
    void pickedTimeKeepsTheFormsDay_data();
    void pickedTimeKeepsTheFormsDay();
    void transferKindMenuOffersTheKindsAndHandsOnThePick();
};

void FormPickersTest::pickedDateKeepsTheFormsTime_data()
{
    QTest::addColumn<QDateTime>("form");
    QTest::addColumn<JalaliDate>("picked");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime form(QDate(2024, 5, 10), QTime(14, 37, 45, 123));
    QTest::newRow("nowruz 1403") << form << JalaliDate { 1403, 1, 1 }
                                 << QDateTime(QDate(2024, 3, 20), QTime(14, 37));
    QTest::newRow("leap esfand 30") << form << JalaliDate { 1403, 12, 30 }
                                    << QDateTime(QDate(2025, 3, 20), QTime(14, 37));
    QTest::newRow("end of shahrivar")
        << form << JalaliDate { 1402, 6, 31 } << QDateTime(QDate(2023, 9, 22), QTime(14, 37));
    QTest::newRow("first year") << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 59)) << JalaliDate { 1391, 1, 1 }
                                << QDateTime(QDate(2012, 3, 20), QTime(0, 0));
    // No such day (1402 is not leap): the form keeps its value.
    QTest::newRow("esfand 30 of a common year") << form << JalaliDate { 1402, 12, 30 } << form;
    // A form without a date (an entry whose date could not be read).
    QTest::newRow("no date: midnight")
        << QDateTime() << JalaliDate { 1403, 1, 1 } << QDateTime(QDate(2024, 3, 20), QTime(0, 0));
}

void FormPickersTest::pickedDateKeepsTheFormsTime()
{
    QFETCH(QDateTime, form);
    QFETCH(JalaliDate, picked);
    QFETCH(QDateTime, expected);
    const QDateTime result = FormPickers::applyPickedDate(form, picked);
    QCOMPARE(result, expected);
    QCOMPARE(result.timeSpec(), Qt::LocalTime);
}

void FormPickersTest::pickedTimeKeepsTheFormsDay_data()
{
    QTest::addColumn<QDateTime>("form");
    QTest::addColumn<QVariant>("picked");
    QTest::addColumn<QDateTime>("expected");
    const QDate day(2024, 3, 20);
    const QDateTime form(day, QTime(14, 37, 45, 500));
    QTest::newRow("picked") << form << QVariant::fromValue(TimeValue { 9, 5 }) << QDateTime(day, QTime(9, 5));
    QTest::newRow("midnight") << form << QVariant::fromValue(TimeValue { 0, 0 })
                              << QDateTime(day, QTime(0, 0));
    // Dismissed: the clock's hour and minute, the clock's seconds dropped.
    QTest::newRow("dismissed") << form << QVariant() << QDateTime(day, QTime(21, 48));
    QTest::newRow("dismissed (null from QML)")
        << form << QVariant::fromValue(nullptr) << QDateTime(day, QTime(21, 48));
    // A form without a date takes the time on the clock's day.
    QTest::newRow("no date: today") << QDateTime() << QVariant::fromValue(TimeValue { 9, 5 })
                                    << QDateTime(QDate(2026, 12, 16), QTime(9, 5));
}

void FormPickersTest::pickedTimeKeepsTheFormsDay()
{
    QFETCH(QDateTime, form);
    QFETCH(QVariant, picked);
    QFETCH(QDateTime, expected);
    const FormPickers pickers(
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(21, 48, 59))));
    QCOMPARE(pickers.applyPickedTimeValue(form, picked), expected);
}

// The menu of transfer kinds on an entry form: what it offers, and what a
// pick hands on to the form, which sends it as picked.
void FormPickersTest::transferKindMenuOffersTheKindsAndHandsOnThePick()
{
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("BankChoicePage.qml")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(bankChoiceQml);
    page.close();
    AppWindowHarness window;
    QVERIFY(window.loadWindow(QUrl::fromLocalFile(page.fileName())));
    QQuickItem *choice = window.find(QStringLiteral("bankChoice"));
    QQuickItem *menu = window.find(QStringLiteral("transferTypeMenu"));
    QVERIFY(choice && menu);
    QSignalSpy picked(choice, SIGNAL(transferTypeChosen(QString)));

    // The ten kinds in their fixed order; "سایر" shows, and nothing is picked yet.
    QStringList offered;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QString text;
        QVERIFY(QMetaObject::invokeMethod(menu, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i)));
        offered << text;
    }
    QCOMPARE(offered,
        (QStringList { QStringLiteral("نقدی"), QStringLiteral("کارت به کارت"), QStringLiteral("پایا"),
            QStringLiteral("پل"), QStringLiteral("پرداخت آنلاین"), QStringLiteral("ساتنا"),
            QStringLiteral("پوز"), QStringLiteral("حواله"), QStringLiteral("چک پاس شده"),
            QStringLiteral("سایر") }));
    QCOMPARE(menu->property("displayText").toString(), QStringLiteral("سایر"));
    QVERIFY(picked.isEmpty());

    // Opened and tapped: the kind shows and goes to the form as it reads.
    window.click(menu);
    auto *popup = menu->property("popup").value<QObject *>();
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickItem *paya = entryShowing(window.window()->contentItem(), QStringLiteral("پایا"));
    QVERIFY(paya);
    window.click(paya);
    QTRY_COMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("پایا"));
    QCOMPARE(menu->property("displayText").toString(), QStringLiteral("پایا"));
}

QTEST_MAIN(FormPickersTest)
#include "FormPickersTest.moc"
