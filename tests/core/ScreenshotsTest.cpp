/*
 * Drives the real app window through a table of states and saves one PNG per row. A fresh service
 * registry and window are built before each row and brought to the login screen, which is the
 * common starting point. The row then runs a script to change screen, waits for that screen by
 * name, types into fields, runs a second script for dialogs or messages, and grabs the window. The
 * temporary directory holds two QML pages and a photo that some rows load by URL. The row's tag
 * doubles as the picture's file name.
 */
#include "AppRegistryFixture.h"
#include "AppWindowHarness.h"
#include "FixedDirectories.h"
#include "ScriptedServer.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/store/SignedInUser.h"
#include "core/ui/TopMessageCenter.h"

#include <QFile>
#include <QPainter>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Renders every screen of the session flow and the shared elements at
// phone size to PNG files under the build directory, for a person to look
// at. Nothing is compared; a warning while rendering fails.
class ScreenshotsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, not just once around render, so no row
    // inherits the window of the one before.
    void init();
    void cleanup();
    void render_data();
    void render();

private:
    // One server serves all the rows. No replies are scripted on it here; the registry just needs
    // its base address.
    ScriptedServer m_server;
    // Holds the services that the window's screens look up, so it has to be built before m_app and
    // released after it.
    std::unique_ptr<AppRegistryFixture> m_registry;
    std::unique_ptr<AppWindowHarness> m_app;
    // Lives as long as the test object, so the pages and the photo stay on disk while a window may
    // still read them. The directory is removed with the object.
    QTemporaryDir m_dir;
};

namespace {
// A page of the shared elements, with its loading overlay shown.
const char *const galleryQml = R"(
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

Page {
    objectName: "SharedElements"
    background: Rectangle { color: Theme.pageBackground }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        // Room for the top message, so the tiles show beside it.
        Item { Layout.preferredHeight: 120 }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 28
            ActionTile { label: "تماس"; itemColor: "#00E676"; iconSource: "qrc:/assets/images/action-call.svg" }
            ActionTile { label: "پیامک"; itemColor: "#2196F3"; iconSource: "qrc:/assets/images/action-message.svg" }
            ActionTile { label: "یادداشت"; itemColor: "#F4D25A"; iconSource: "qrc:/assets/images/action-note.svg" }
            ActionTile { label: "گزارش"; itemColor: "#FF5252"; iconSource: "qrc:/assets/images/action-report.svg" }
        }
        OutlinedCard {
            Layout.fillWidth: true
            innerPadding: 12
            Text {
                text: "مانده حساب: " + Format.formatAmount(12500000) + " ریال"
                font: Theme.mediumTitle
                color: Theme.titleColor
            }
        }
        FilledButton { Layout.fillWidth: true; text: "ثبت مبلغ" }
        LinkButton { text: "انصراف" }
        Item { Layout.fillHeight: true }
    }
    LoadingOverlay { busy: true }
}
)";
// The photo field empty and with a photo, as the entry forms will hold it.
const char *const attachmentQml = R"(
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nilar

Page {
    objectName: "AttachmentFields"
    background: Rectangle { color: Theme.pageBackground }
    function openSource() { emptyField.children[0].clicked() }
    function openPreview() { photoField.children[0].clicked() }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32
        ImageAttachmentField { id: emptyField; Layout.alignment: Qt.AlignHCenter }
        ImageAttachmentField {
            id: photoField
            Layout.alignment: Qt.AlignHCenter
            label: "تغییر عکس"
            imageId: "shot1"
            transactionPhoto: false
        }
        Item { Layout.fillHeight: true }
    }
}
)";

// A photo for the field: a soft gradient with a few shapes.
void writeSamplePhoto(const QString &path)
{
    // The pixels of a new QImage are uninitialised. The gradient fill below covers the whole
    // rectangle, so nothing undefined reaches the file.
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    // The gradient runs straight down, from y 0 to y 320, the full height of the image.
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(0x8E, 0xC5, 0xFC));
    sky.setColorAt(1, QColor(0xE0, 0xC3, 0xFC));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xF4, 0xA2, 0x61));
    // Without a pen the shapes have no outline. The setting holds for the circle and both
    // triangles.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(360, 90), 45, 45);
    painter.setBrush(QColor(0x2A, 0x9D, 0x8F));
    painter.drawPolygon(QPolygon({ QPoint(0, 320), QPoint(160, 150), QPoint(320, 320) }));
    painter.setBrush(QColor(0x26, 0x46, 0x53));
    // Drawn last, so this triangle covers the first one where they overlap, between x 180 and x
    // 320 along the bottom edge.
    painter.drawPolygon(QPolygon({ QPoint(180, 320), QPoint(340, 180), QPoint(480, 320) }));
    // Painting is ended before the image is read for saving.
    painter.end();
    image.save(path, "JPEG", 90);
}
} // namespace

void ScreenshotsTest::init()
{
    // The pattern matches any warning that has text. Qt Test forgets such patterns after a test
    // function, so it is set again here, and before the window loads, so that warnings during
    // loading count too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    // The message centre is shared by the whole process, so a message put up by an earlier row
    // would otherwise show in this row's picture.
    TopMessageCenter::instance().dismiss();
    m_registry = std::make_unique<AppRegistryFixture>(m_server.baseAddress());
    QVERIFY(m_registry->registerAll());
    // The store can be located once registerAll has succeeded, and the mark is set before the
    // window loads, because start-up is expected to lead to the login screen.
    locate<PreferencesStore>()->markIntroSeen();
    m_app = std::make_unique<AppWindowHarness>();
    // The window is 412 by 915 in all pictures, which fixes their layout.
    QVERIFY(m_app->load(412, 915));
    // Waits until start-up has finished moving between screens. A script run earlier could have
    // its screen replaced by the start-up's own navigation, and rows with an empty script take
    // this login screen as their subject.
    QTRY_COMPARE(m_app->settledScreenName(), QStringLiteral("LoginScreen"));
}

void ScreenshotsTest::cleanup()
{
    // The window goes first, as its screens use services that the registry holds.
    m_app.reset();
    m_registry.reset();
}

// Rows run in the order they are added, which is why 13 can stand last. The number in the tag just
// sorts the files. A tag has to be unique and usable as a file name.
void ScreenshotsTest::render_data()
{
    // What to run in RootApp's scope, the screen to wait for, and text to
    // type into named fields ("field=text;field=text").
    QTest::addColumn<QString>("script");
    // Compared with the name the window reports. For the two pages written by this test it is the
    // objectName in their QML.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("typing");
    // A script run after the typing, for what must lie over the finished screen: a dialog, a
    // sheet, a top message or an ended countdown.
    QTest::addColumn<QString>("after");

    // The splash is opened with checkOnStart false because these rows need it to stay for the
    // picture, while a normal start passes through it to the login screen.
    const QString splash = QStringLiteral("navigator.replace(null, Routes.splash, {checkOnStart: false})");
    QTest::newRow("01-splash") << splash << "SplashScreen"
                               << ""
                               << "";
    QTest::newRow("02-splash-no-internet") << splash << "SplashScreen"
                                           << ""
                                           << "navigator.currentItem.showNoInternetDialog()";
    QTest::newRow("03-splash-vpn") << splash << "SplashScreen"
                                   << ""
                                   << "navigator.currentItem.showVpnDialog()";
    QTest::newRow("04-login") << ""
                              << "LoginScreen"
                              << ""
                              << "";
    // The phone number has seven digits, too few for a mobile number. The message is put up by the
    // script rather than by pressing the login button.
    QTest::newRow("05-login-error") << ""
                                    << "LoginScreen"
                                    << "phoneField=۰۹۱۲۳۴۵;passwordField=secret1"
                                    << "Ui.showTopMessage('یک شماره همراه معتبر وارد کنید', "
                                       "Enums.MySnackbarType.error)";
    // The columns match those of 04-login. The difference is a click on the terms link, which
    // render makes when it sees this exact tag, so renaming the row means changing render as well.
    QTest::newRow("06-terms") << ""
                              << "LoginScreen"
                              << ""
                              << "";
    // Four fields are filled from one string. Since ';' parts the fields and '=' parts name from
    // text, neither character can be used in a value.
    QTest::newRow("07-sign-up") << "Routes.goToSignUp(navigator)"
                                << "SignUpScreen"
                                << "nameField=مریم احمدی;phoneField=۰۹۱۲۱۲۳۴۵۶۷;passwordField=secret1;"
                                   "repeatField=secret1"
                                << "";
    // Two digits leave the code half typed. A full four-digit code would be sent by the screen
    // itself.
    QTest::newRow("08-verify") << "Routes.goToVerifyCode(navigator, '۰۹۱۲۱۲۳۴۵۶۷')"
                               << "VerifyCodeScreen"
                               << "codeInput=۴۷"
                               << "";
    // Ends the countdown through the screen's controller, so the row need not wait for it to run
    // out.
    QTest::newRow("09-verify-resend") << "Routes.goToVerifyCode(navigator, '۰۹۱۲۱۲۳۴۵۶۷')"
                                      << "VerifyCodeScreen"
                                      << ""
                                      << "navigator.currentItem.controller.finishResendCountdown()";
    QTest::newRow("10-home-welcome") << "Routes.goToSignedInHome(navigator)"
                                     << "HomeScreen"
                                     << ""
                                     << "Ui.showTopMessage('مریم احمدی عزیز خوش آمدید', "
                                        "Enums.MySnackbarType.success)";
    QTest::newRow("11-confirm-dialog") << ""
                                       << "LoginScreen"
                                       << ""
                                       << "Ui.showConfirmDialog(navigator.currentItem, 'حذف شود؟', "
                                          "'آیا از حذف این تراکنش اطمینان دارید؟', null, null)";
    QTest::newRow("12-yes-no-alert") << ""
                                     << "LoginScreen"
                                     << ""
                                     << "Ui.showYesNoAlert(navigator.currentItem, "
                                        "'برای خروج از حساب کاربری اطمینان دارید؟', null, null)";
    QTest::newRow("14-date-sheet") << ""
                                   << "LoginScreen"
                                   << ""
                                   << "PickerSheets.openJalaliDateSheet(navigator.currentItem, null)";
    QTest::newRow("15-time-sheet") << ""
                                   << "LoginScreen"
                                   << ""
                                   << "PickerSheets.openTimeSheet(navigator.currentItem, null)";
    // attachmentUrl is a placeholder in the script text, as is galleryUrl below. render swaps both
    // for quoted file URLs before the script runs.
    const QString fields = QStringLiteral("navigator.replace(null, attachmentUrl)");
    QTest::newRow("16-attachment-fields") << fields << "AttachmentFields"
                                          << ""
                                          << "";
    // openSource and openPreview are functions of the attachment page. They raise clicked on the
    // first child of a photo field, so these two rows depend on that child being the clickable
    // part.
    QTest::newRow("17-image-source") << fields << "AttachmentFields"
                                     << ""
                                     << "navigator.currentItem.openSource()";
    QTest::newRow("18-image-preview") << fields << "AttachmentFields"
                                      << ""
                                      << "navigator.currentItem.openPreview()";
    QTest::newRow("13-shared-elements") << "navigator.replace(null, galleryUrl)"
                                        << "SharedElements"
                                        << ""
                                        << "Ui.showTopMessage('اطلاعات با موفقیت به روز شد', "
                                           "Enums.MySnackbarType.info)";
}

// Carries one row from the login screen to its picture. The order matters: files and user first,
// then the screen change, the typing, the extra click or script, and the grab once the picture has
// settled.
void ScreenshotsTest::render()
{
    QFETCH(QString, script);
    QFETCH(QString, screen);
    QFETCH(QString, typing);
    QFETCH(QString, after);

    // An empty script means the login screen left by init is the one wanted. Other rows write both
    // pages and the photo, whether or not they use them, which keeps the rows independent of each
    // other.
    if (!script.isEmpty()) {
        const QString gallery = m_dir.filePath(QStringLiteral("SharedElements.qml"));
        QFile file(gallery);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(galleryQml);
        // Closing flushes the text to disk before the QML engine opens the file by its URL.
        file.close();
        const QString attachments = m_dir.filePath(QStringLiteral("AttachmentFields.qml"));
        QFile fieldsFile(attachments);
        QVERIFY(fieldsFile.open(QIODevice::WriteOnly));
        fieldsFile.write(attachmentQml);
        fieldsFile.close();
        // The name without its extension equals the imageId "shot1" in the attachment page, which
        // is how the second field comes to have a photo.
        writeSamplePhoto(m_dir.filePath(QStringLiteral("shot1.jpg")));
        // The directory has to be registered before the script creates the page that shows the
        // photo.
        PlatformPlugins::instance().registerPlugin<StandardDirectories>(
            QStringLiteral("dirs"), std::make_shared<FixedDirectories>(m_dir.path()));
        QString run = script;
        run.replace(QStringLiteral("galleryUrl"),
            QLatin1Char('"') + QUrl::fromLocalFile(gallery).toString() + QLatin1Char('"'));
        run.replace(QStringLiteral("attachmentUrl"),
            QLatin1Char('"') + QUrl::fromLocalFile(attachments).toString() + QLatin1Char('"'));
        // Nobody signs in during this test, so the home screen is given a user with just a name,
        // set before the script opens it.
        if (screen == QLatin1String("HomeScreen")) {
            auto user = std::make_shared<UserProfile>();
            user->name = QStringLiteral("مریم احمدی");
            SignedInUser::registered()->setUser(user);
        }
        m_app->evaluate(run);
    }
    // Typing has to wait for the new screen, since the fields are looked up by name in what is
    // shown.
    QTRY_COMPARE(m_app->settledScreenName(), screen);
    // "phoneField=x;passwordField=y" gives two entries. Skipping empty parts makes an empty column
    // give no entries; a plain split would give one empty entry with no field to find.
    const auto fields = typing.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &field : fields) {
        const auto parts = field.split(QLatin1Char('='));
        auto *item = m_app->find(parts.at(0));
        // Stops the row with the missing field's name instead of typing into a null item.
        QVERIFY2(item, qPrintable(parts.at(0)));
        m_app->type(item, parts.at(1));
    }
    if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("06-terms"))
        m_app->click(m_app->find(QStringLiteral("termsLink")));
    // Runs after the typing, so that a dialog or sheet does not cover the fields while they are
    // being filled.
    if (!after.isEmpty())
        m_app->evaluate(after);
    // The entrances over.
    QVERIFY(m_app->waitForPicture());
    // The directory macro and the pattern are joined into one literal at compile time. The row
    // 04-login is saved as 04-login.png in that directory.
    const QString path
        = QStringLiteral(NILAR_SCREENSHOT_DIR "/%1.png").arg(QLatin1String(QTest::currentDataTag()));
    QVERIFY(m_app->grabTo(path));
}

// Creates a GUI application, which the window needs. The moc include after it is required because
// a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(ScreenshotsTest)
#include "ScreenshotsTest.moc"
