#include "HostPlugins.h"
#include "PersianFileListModel.h"

#include "composition/AppMain.h"
#include "core/format/PersianFormat.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <functional>

namespace {

// Notes every text Qt asks to have translated, and lets the installed
// catalogues answer it. Qt asks from its file-information thread too.
class TextRecorder : public QTranslator {
public:
    [[nodiscard]] bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *comment, int) const override
    {
        const QMutexLocker lock(&m_mutex);
        m_asked.insert({ QString::fromUtf8(context), QString::fromUtf8(source), QString::fromUtf8(comment) });
        return {};
    }
    // What the catalogues left as Qt wrote it, as "context | text".
    [[nodiscard]] QStringList untranslated() const
    {
        // Asking the catalogues comes back here: the lock is not held then.
        const QSet<QStringList> asked = [this] {
            const QMutexLocker lock(&m_mutex);
            return m_asked;
        }();
        QStringList left;
        for (const QStringList &text : asked) {
            // The QML engine's own error messages are asked for on the way
            // and never shown.
            if (text.at(0).startsWith(QLatin1String("QQml")))
                continue;
            const QByteArray comment = text.at(2).toUtf8();
            const QString shown = QCoreApplication::translate(text.at(0).toUtf8().constData(),
                text.at(1).toUtf8().constData(), comment.isEmpty() ? nullptr : comment.constData());
            if (shown == text.at(1))
                left.append(text.at(0) + QStringLiteral(" | ") + text.at(1));
        }
        left.sort();
        return left;
    }

private:
    mutable QMutex m_mutex;
    mutable QSet<QStringList> m_asked;
};

const char *const photoPickerQml = R"(
import QtQuick
import QtQuick.Controls
import Nilar
ApplicationWindow {
    width: 412
    height: 915
    visible: true
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    ImageAttachmentField { objectName: "field"; y: 100; width: parent.width }
}
)";

QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, name))
            return found;
    return nullptr;
}

// A shown item of the given kind whose text is `text`.
QQuickItem *findText(QQuickItem *item, const char *kind, const QString &text)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits(kind) && item->property("text").toString().remove(QLatin1Char('&')) == text)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findText(child, kind, text))
            return found;
    return nullptr;
}

bool writeFile(const QString &path, qint64 size, const QDateTime &modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'x')) != size)
        return false;
    file.close();
    return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// Clicks the dialog's shown button labelled `text`, or, when there is none,
// closes the dialog and says so.
bool press(QFileDialog &dialog, const QString &text)
{
    const auto buttons = dialog.findChildren<QPushButton *>();
    const auto found = std::ranges::find_if(buttons,
        [&](const QPushButton *b) { return b->isVisible() && b->text().remove(QLatin1Char('&')) == text; });
    if (found == buttons.cend()) {
        dialog.reject();
        return false;
    }
    QTest::mouseClick(*found, Qt::LeftButton);
    return true;
}

// The first day of 1403 (20 March 2024), at noon.
const QDateTime nowruz(QDate(2024, 3, 20), QTime(12, 0));

} // namespace

// Qt's file dialogs as the app shows them: the photo picker (Qt Quick's own
// dialog) and the save dialog (Qt's widget dialog) ask for no text that
// stays English, and the save dialog lists sizes, types and dates in Persian,
// the dates in the Jalali calendar.
class FileDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fileSizes_data();
    void fileSizes();
    void photoPickerSpeaksPersian();
    void saveDialogListsInPersian();
    void saveDialogSavesOrCancels_data();
    void saveDialogSavesOrCancels();
    void saveDialogOpensInTheHomeWithoutDownloads();

private:
    // Runs the host's save dialog for `written`; `act` gets the dialog once
    // it lists `rows` entries of the folder, and answers it.
    FileSaver::Outcome runSaveDialog(
        const QString &written, const std::function<void(QFileDialog &)> &act, int rows = 3);

    TextRecorder m_recorder;
    QByteArray m_userHome;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_downloads;
};

void FileDialogsTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    installAppLocaleAndFonts();
    QCoreApplication::installTranslator(&m_recorder);
    PlatformPlugins::instance().reset();
    registerGeneratedPlugins();
    m_userHome = qgetenv("HOME");
}

void FileDialogsTest::init()
{
    // A home of the test's own with a Downloads folder, where the save
    // dialog opens: a sale's invoice, a photo and a folder.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", m_home->path().toLocal8Bit());
    m_downloads = m_home->filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(m_downloads + QStringLiteral("/قبض ها")));
    QVERIFY(writeFile(m_downloads + QStringLiteral("/فاکتور.pdf"), 3000, nowruz));
    QVERIFY(writeFile(m_downloads + QStringLiteral("/رسید.pdf"), 700, nowruz));
    QVERIFY(writeFile(m_downloads + QStringLiteral("/photo.jpg"), 5000, nowruz));
}

void FileDialogsTest::cleanup()
{
    qputenv("HOME", m_userHome);
    m_home.reset();
}

void FileDialogsTest::fileSizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << 0LL << QStringLiteral("۰ بایت");
    QTest::newRow("bytes, grouped") << 1023LL << QStringLiteral("۱,۰۲۳ بایت");
    QTest::newRow("one kilobyte") << 1024LL << QStringLiteral("۱ کیلوبایت");
    QTest::newRow("one decimal") << 3000LL << QStringLiteral("۲.۹ کیلوبایت");
    // Rounded up to the next unit, never "۱,۰۲۴ کیلوبایت".
    QTest::newRow("just under a megabyte") << 1048575LL << QStringLiteral("۱ مگابایت");
    QTest::newRow("gigabytes") << 5LL * 1024 * 1024 * 1024 << QStringLiteral("۵ گیگابایت");
}

void FileDialogsTest::fileSizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, shown);
    QCOMPARE(persianFileSize(bytes), shown);
}

void FileDialogsTest::photoPickerSpeaksPersian()
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData(photoPickerQml);
    QVERIFY(!engine.rootObjects().isEmpty());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    auto *field = findNamed(window->contentItem(), QStringLiteral("field"));
    QVERIFY(field);
    auto *picker = field->property("galleryDialog").value<QObject *>();
    QVERIFY(picker);
    picker->setProperty("currentFolder", QUrl::fromLocalFile(m_downloads));
    QMetaObject::invokeMethod(picker, "open");
    // The folder and the photo; the invoices are not pictures.
    QTRY_VERIFY(findNamed(window->contentItem(), QStringLiteral("fileDialogDelegate1")));
    QVERIFY(!findNamed(window->contentItem(), QStringLiteral("fileDialogDelegate2")));
    // The dialog is the popup holding the list: wait for its entrance.
    QQuickItem *dialog = findNamed(window->contentItem(), QStringLiteral("fileDialogListView"));
    while (dialog && dialog->parentItem() && !dialog->parentItem()->inherits("QQuickOverlay"))
        dialog = dialog->parentItem();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->opacity() == 1.0 && dialog->scale() == 1.0);
    QVERIFY(window->grabWindow().save(QStringLiteral(NILAR_SCREENSHOT_DIR "/photo-picker.png")));

    // What Qt Quick's catalogue lacks comes from ours.
    QVERIFY(findText(window->contentItem(), "QQuickText", QStringLiteral("نوع فایل")));
    const QStringList left = m_recorder.untranslated();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));

    QQuickItem *cancel = findText(window->contentItem(), "QQuickAbstractButton", QStringLiteral("انصراف"));
    QVERIFY(cancel);
    QTest::mouseClick(window, Qt::LeftButton, {},
        cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
    QTRY_VERIFY(!picker->property("visible").toBool());
}

FileSaver::Outcome FileDialogsTest::runSaveDialog(
    const QString &written, const std::function<void(QFileDialog &)> &act, int rows)
{
    bool acted = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *list = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        // Qt's dialog fills its list from a thread of its own.
        if (acted || !list || !list->model() || list->model()->rowCount(list->rootIndex()) < rows)
            return;
        acted = true;
        act(*dialog);
    });
    poll.start();
    const auto saver = platformPlugin<FileSaver>();
    if (!saver)
        return std::unexpected(QStringLiteral("no saver"));
    return QCoro::waitFor((*saver)->saveAs(written, QStringLiteral("فاکتور علی.pdf")));
}

void FileDialogsTest::saveDialogListsInPersian()
{
    const QString written = m_home->filePath(QStringLiteral("entry-1.pdf"));
    QVERIFY(writeFile(written, 10, nowruz));
    QHash<QString, QStringList> rows;
    QStringList cutSizes;
    QString folder;
    const FileSaver::Outcome outcome = runSaveDialog(written, [&](QFileDialog &dialog) {
        folder = dialog.directory().absolutePath();
        auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells.append(model->index(row, column, list->rootIndex()).data().toString());
            rows.insert(cells.constFirst(), cells);
            // Each size shows whole.
            const int room = list->header()->sectionSize(PersianFileListModel::sizeColumn);
            const int needed = list->fontMetrics().horizontalAdvance(cells.at(1));
            if (needed >= room)
                cutSizes.append(cells.at(1));
        }
        dialog.resize(700, 500);
        dialog.grab().save(QStringLiteral(NILAR_SCREENSHOT_DIR "/save-dialog.png"));
        dialog.reject();
    });
    QVERIFY(outcome && !outcome->has_value());
    QCOMPARE(folder, m_downloads);
    QVERIFY2(cutSizes.isEmpty(), qPrintable(cutSizes.join(QLatin1Char('\n'))));

    const QString date = QStringLiteral("۱۴۰۳/۰۱/۰۱  ") + formatTime(nowruz);
    QCOMPARE(rows.value(QStringLiteral("فاکتور.pdf")),
        (QStringList { QStringLiteral("فاکتور.pdf"), QStringLiteral("۲.۹ کیلوبایت"),
            QStringLiteral("فایل PDF"), date }));
    QCOMPARE(rows.value(QStringLiteral("رسید.pdf")).mid(1),
        (QStringList { QStringLiteral("۷۰۰ بایت"), QStringLiteral("فایل PDF"), date }));
    QCOMPARE(
        rows.value(QStringLiteral("قبض ها")).mid(1, 2), (QStringList { QString(), QStringLiteral("پوشه") }));
    const QStringList left = m_recorder.untranslated();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
}

void FileDialogsTest::saveDialogSavesOrCancels_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("saved");
    QTest::newRow("ذخیره") << QStringLiteral("ذخیره") << true;
    QTest::newRow("انصراف") << QStringLiteral("انصراف") << false;
}

void FileDialogsTest::saveDialogSavesOrCancels()
{
    QFETCH(QString, button);
    QFETCH(bool, saved);
    const QString written = m_home->filePath(QStringLiteral("entry-1.pdf"));
    QVERIFY(writeFile(written, 10, nowruz));
    QString suggested;
    bool pressed = false;
    const FileSaver::Outcome outcome = runSaveDialog(written, [&](QFileDialog &dialog) {
        const auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        suggested = name ? name->text() : QString();
        pressed = press(dialog, button);
    });
    QVERIFY(pressed);
    // The suggested name was there to take as it is.
    QCOMPARE(suggested, QStringLiteral("فاکتور علی.pdf"));
    QVERIFY2(outcome, qPrintable(outcome ? QString() : outcome.error()));
    const QString target = m_downloads + QStringLiteral("/فاکتور علی.pdf");
    QCOMPARE(outcome->value_or(QString()), saved ? target : QString());
    QCOMPARE(QFile::exists(target), saved);
}

// A fresh home may have no Downloads folder: the dialog opens in the home
// itself, and saving there works.
void FileDialogsTest::saveDialogOpensInTheHomeWithoutDownloads()
{
    QVERIFY(QDir(m_downloads).removeRecursively());
    const QString written = m_home->filePath(QStringLiteral("entry-1.pdf"));
    QVERIFY(writeFile(written, 10, nowruz));
    QString folder;
    const FileSaver::Outcome outcome = runSaveDialog(
        written,
        [&](QFileDialog &dialog) {
            folder = dialog.directory().absolutePath();
            press(dialog, QStringLiteral("ذخیره"));
        },
        1);
    QCOMPARE(folder, m_home->path());
    QVERIFY2(outcome, qPrintable(outcome ? QString() : outcome.error()));
    QCOMPARE(outcome->value_or(QString()), m_home->filePath(QStringLiteral("فاکتور علی.pdf")));
    QVERIFY(!QFileInfo::exists(m_downloads));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    configureHostApplication(app);
    FileDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "FileDialogsTest.moc"
