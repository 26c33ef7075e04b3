/*
 * Runs the app's desktop side in one QtTest process: plugin registration, window sizing, the
 * start-up address check, file saving, and a whole start and quit. Plugins are registered once
 * before the tests, and the registry checks depend on that. Tests that start the app run its
 * coroutine to the end with QCoro::waitFor, then look at the engine's root objects. Environment
 * variables and the service locator are shared by the whole process, so a test that changes a
 * variable for itself puts it back, and the full start resets the locator first.
 */
#include "HostPlugins.h"
#include "QtWindowManager.h"

#include "composition/AppMain.h"
#include "composition/RegisterDependencies.h"
#include "core/attachments/AttachmentCopy.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/AppResources.h"
#include "goods/documents/InvoicePdfWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class HostTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves Qt's standard writable locations to a separate tree under the home
        // folder, away from the user's real application data.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("NILAR_TOKEN_STORE", "file");
        // The order check below compares the whole list, so registration starts from a reset
        // registry.
        PlatformPlugins::instance().reset();
        registerGeneratedPlugins();
    }

    void registersItsServicesInOrder()
    {
        // The exact list is compared, so a plugin added, dropped or moved fails here. The
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(PlatformPlugins::instance().registrationOrder(),
            (QStringList { "network connectivity", "file saving", "file selection", "object database",
                "standard directories", "screen information", "share sheet", "key-value preferences",
                "sqlite", "url opening", "window management" }));
    }

    void leavesThePhoneOnlyServicesOut()
    {
        QVERIFY(!platformPlugin<SmsInbox>());
        QVERIFY(!platformPlugin<RuntimePermissions>());
        QVERIFY(!platformPlugin<NativeToast>());
        QVERIFY(!platformPlugin<ContactPicker>());
        QVERIFY(!platformPlugin<AppLinks>());
        // A service that is registered must be found, or the checks above would also pass with a
        // lookup that finds nothing.
        QVERIFY(platformPlugin<WindowManager>());
    }

    // QtTest fills this table first, then runs keepAspect once for each row.
    void keepAspect_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("previous");
        QTest::addColumn<QSize>("kept");
        const QSize prev(450, 800);
        // The side that changed more from 450x800 leads: width grew by 90 and height by 10, so the
        // height follows as 540 / 0.5625 = 960.
        QTest::newRow("wider leads") << QSize(540, 810) << prev << QSize(540, 960);
        // Height grew by 200 and width by 5, so the width follows: 1000 * 0.5625 = 562.5, rounded
        // to 563.
        QTest::newRow("taller leads") << QSize(455, 1000) << prev << QSize(563, 1000);
        // The minimum of 375x812 is narrower than the ratio, so its height decides: 812 * 0.5625 =
        // 456.75, rounded to 457.
        QTest::newRow("below the minimum grows to it") << QSize(300, 500) << prev << QSize(457, 812);
        QTest::newRow("above the maximum shrinks to it") << QSize(1500, 2600) << prev << QSize(1080, 1920);
    }

    void keepAspect()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, previous);
        QFETCH(QSize, kept);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::keepAspect(requested, previous, 0.5625, QSize(375, 812), QSize(1080, 1920)), kept);
    }

    // Passwords and tokens must not travel in clear to another machine: such
    // an address stops start-up before any window or call.
    void refusesPlainHttpToAnotherMachine()
    {
        const QByteArray configured = qgetenv("NILAR_API_BASE");
        qputenv("NILAR_API_BASE", "http://api.example.com/ac/");
        QQmlApplicationEngine engine;
        // The variable is restored before any check, because a failing QVERIFY returns at once and
        // would leave the address set for later tests. A null saved value means it was unset, so
        // it is unset again, not left empty.
        const auto started = QCoro::waitFor(appMain(engine));
        if (configured.isNull())
            qunsetenv("NILAR_API_BASE");
        else
            qputenv("NILAR_API_BASE", configured);
        QVERIFY(!started);
        QVERIFY(started.error().contains(QLatin1String("http://api.example.com/ac/")));
        QVERIFY(engine.rootObjects().isEmpty());
    }

    // Saving over a file the user already has: a copy that fails leaves the
    // old file whole; one that succeeds replaces it.
    void savingOverAFileNeverLosesIt()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("فاکتور.pdf"));
        const QString source = dir.filePath(QStringLiteral("new.pdf"));
        const auto write = [](const QString &path, const QByteArray &data) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
        };
        // A file that cannot be opened reads as empty, so a lost target fails the comparison with
        // "OLD".
        const auto read = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY(write(target, "OLD"));
        QVERIFY(!replaceFileWith(dir.filePath(QStringLiteral("missing.pdf")), target));
        QCOMPARE(read(target), QByteArray("OLD"));
        QVERIFY(write(source, "NEW"));
        QVERIFY(replaceFileWith(source, target));
        QCOMPARE(read(target), QByteArray("NEW"));
        QCOMPARE(read(source), QByteArray("NEW"));
        // Only the target and the source remain; a visible temporary file left by either call
        // would make three.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // A home without a Documents folder, as on a fresh machine: the app keeps
    // its own files in its data folder, made on first use, and never makes
    // a folder among the user's.
    void keepsItsOwnFilesWithoutADocumentsFolder()
    {
        QTemporaryDir home;
        const QByteArray userHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        // A guard restores HOME even when a check returns early. Declared after the temporary
        // folder, it runs before that folder is removed.
        const auto restoreHome = qScopeGuard([&userHome] { qputenv("HOME", userHome); });
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(appData.startsWith(home.path()));
        // The folder must be absent now, so that finding files in it later shows the app made it.
        QVERIFY(!QFileInfo::exists(appData));

        // The invoice document of an entry shared from a list, with the fonts
        // the app's start registers.
        installAppLocaleAndFonts();
        const auto fonts = PdfFontBytes::read();
        QVERIFY(fonts);
        const auto preferences
            = QCoro::waitFor(PreferencesStore::load(home.filePath(QStringLiteral("p.ini"))));
        InvoicePdfRequest request;
        request.party.name = QStringLiteral("پیمان رضایی");
        request.fileId = QStringLiteral("entry-1");
        const InvoicePdfResult written = QCoro::waitFor(writeInvoicePdf(request,
            InvoicePdfServices {
                std::make_shared<PdfFontBytes>(*fonts), preferences, QUrl(), renderInvoicePdf }));
        QVERIFY2(written, qPrintable(written.error()));
        QCOMPARE(*written, QDir(appData).filePath(QStringLiteral("entry-1.pdf")));
        QVERIFY(QFileInfo(*written).size() > 0);

        // The local copy of a photo the service accepted.
        const QString picked = home.filePath(QStringLiteral("picked.jpeg"));
        QFile pickedFile(picked);
        QVERIFY(pickedFile.open(QIODevice::WriteOnly) && pickedFile.write("JPEGDATA") == 8);
        // Closing flushes the eight bytes to disk before the copy reads them.
        pickedFile.close();
        // The copy takes its name from the id and its extension from the picked file: "a1" and
        // "picked.jpeg" give "a1.jpeg".
        QCOMPARE(saveAttachmentCopy(picked, QStringLiteral("a1")),
            QDir(appData).filePath(QStringLiteral("a1.jpeg")));

        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Documents"))));
    }

    // Start-up sets the window up, the registry fills, and closing the
    // window ends the application's event loop.
    void startsAndQuitsWhenTheLastWindowCloses()
    {
        QTemporaryDir dir;
        ServiceLocator::instance().reset();
        // The paths must be set before appMain, which fills the registry.
        setRegistryPaths({ dir.filePath(QStringLiteral("prefs.ini")), dir.filePath(QStringLiteral("db")) });
        QQmlApplicationEngine engine;
        const auto started = QCoro::waitFor(appMain(engine));
        QVERIFY2(started, started ? "" : qPrintable(started.error()));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("نیلار"));
        QCOMPARE(window->minimumSize(), QSize(375, 812));
        QCOMPARE(window->maximumSize(), QSize(1080, 1920));
        // Whole-pixel sizes rarely hit the ratio exactly: 457 / 812 is about 0.5628, hence the
        // tolerance.
        QVERIFY(qAbs(double(window->width()) / window->height() - 0.5625) < 0.01);
        QVERIFY(window->property("started").toBool());
        // Weights 600 and 900 (the dialogs' default answers, the large title)
        // have their own faces.
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Vazirmatn"));
        QVERIFY2(styles.contains(QLatin1String("SemiBold")) && styles.contains(QLatin1String("Black")),
            qPrintable(styles.join(QLatin1Char(','))));
        // Qt's own dialogs speak Persian.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("ذخیره"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("انصراف"));
        // Polls while events are processed, since the screen may appear after appMain has
        // finished.
        QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("IntroScreen")));

        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        // A zero timer fires only once events are processed, so the window closes inside exec()
        // below and can end that loop.
        QTimer::singleShot(0, window, [window] { window->close(); });
        QTimer watchdog;
        bool timedOut = false;
        // If the window does not end the loop within five seconds, exit code 1 does, and the test
        // fails instead of hanging.
        watchdog.singleShot(5000, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!timedOut);
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before any test creates windows or loads fonts, and it
    // outlives the test object declared after it.
    QApplication app(argc, argv);
    configureHostApplication(app);
    HostTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "HostTest.moc"
