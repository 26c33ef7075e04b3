#include "HostPlugins.h"
#include "PersianFileListModel.h"

#include "AppWindowHarness.h"

#include "composition/AppMain.h"
#include "core/format/PersianFormat.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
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

bool writeFile(const QString &path, qint64 size, const QDateTime &modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'x')) != size)
        return false;
    file.close();
    return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// Clicks the dialog's shown button labelled `text` once it takes a click,
// or, when there is none, closes the dialog and says so.
bool press(QFileDialog &dialog, const QString &text)
{
    const auto buttons = dialog.findChildren<QPushButton *>();
    const auto found = std::ranges::find_if(buttons,
        [&](const QPushButton *b) { return b->isVisible() && b->text().remove(QLatin1Char('&')) == text; });
    // The dialog enables its open button only once it has read the chosen
    // file, which may come after the folder's listing.
    if (found == buttons.cend() || !QTest::qWaitFor([&] { return (*found)->isEnabled(); })) {
        dialog.reject();
        return false;
    }
    QTest::mouseClick(*found, Qt::LeftButton);
    return true;
}

// Acts once on Qt's file dialog, when it is the modal window and lists
// `rows` entries: Qt's dialog fills its list from a thread of its own, and
// its exec() holds the caller until it is answered.
class DialogWatch {
public:
    DialogWatch(std::function<void(QFileDialog &)> act, int rows)
        : m_act(std::move(act))
        , m_rows(rows)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }
    [[nodiscard]] bool acted() const { return m_acted; }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *list = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (m_acted || !list || !list->model() || list->model()->rowCount(list->rootIndex()) < m_rows)
            return;
        m_acted = true;
        m_act(*dialog);
    }

    std::function<void(QFileDialog &)> m_act;
    int m_rows;
    bool m_acted = false;
    QTimer m_poll;
};

// The dialog's rows as shown, each by its name: name, size, type, date.
QHash<QString, QStringList> shownRows(QFileDialog &dialog)
{
    QHash<QString, QStringList> rows;
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells.append(model->index(row, column, list->rootIndex()).data().toString());
        rows.insert(cells.constFirst(), cells);
    }
    return rows;
}

// Whether `text` from `from` to `to` shows as one piece read from the left
// when `widget` draws it in its own direction: each next character stands
// right of the one before.
bool readsFromTheLeft(const QWidget *widget, const QString &text, qsizetype from, qsizetype to)
{
    QTextLayout layout(text, widget->font());
    QTextOption option;
    option.setTextDirection(widget->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    qreal last = -1;
    for (qsizetype at = from; at <= to; ++at) {
        const qreal x = line.cursorToX(int(at));
        if (x <= last)
            return false;
        last = x;
    }
    return true;
}

// How wide `button`'s label is drawn: as the button draws it, in its
// style, font and direction, with its shortcut letter underlined where the
// style underlines it.
int drawnLabelWidth(const QPushButton &button)
{
    QImage canvas(4 * button.fontMetrics().horizontalAdvance(button.text()) + 64,
        2 * button.fontMetrics().height(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(button.font());
    painter.setLayoutDirection(button.layoutDirection());
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    const int shortcut = button.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &button)
        ? Qt::TextShowMnemonic
        : Qt::TextHideMnemonic;
    button.style()->drawItemText(&painter, canvas.rect(), Qt::AlignCenter | shortcut, palette, true,
        button.text(), QPalette::ButtonText);
    painter.end();
    int left = canvas.width();
    int right = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qGray(canvas.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}

// The columns where `with` and `without` differ, as [first, last]; an
// empty range (first > last) when they are the same.
std::pair<int, int> inkColumns(const QImage &with, const QImage &without)
{
    int first = with.width();
    int last = -1;
    for (int y = 0; y < std::min(with.height(), without.height()); ++y)
        for (int x = 0; x < std::min(with.width(), without.width()); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return { first, last };
}

// Whether `widget` (a label or a button) draws its text otherwise than it
// draws the same words without their shortcut mark: an underlined letter.
template <typename Widget>
bool drawsShortcut(Widget &widget)
{
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    const QString text = widget.text();
    if (!text.contains(mark))
        return false;
    const QImage marked = widget.grab().toImage();
    widget.setText(QString(text).replace(mark, QStringLiteral("\\1")));
    const QImage plain = widget.grab().toImage();
    widget.setText(text);
    return marked != plain;
}

// Whether `button`'s label (its icon included) stands in its middle, clear
// of its frame: what is drawn beside its bare face.
bool labelInTheMiddle(QPushButton &button)
{
    const QString text = button.text();
    const QIcon icon = button.icon();
    const QImage drawn = button.grab().toImage();
    button.setText(QString());
    button.setIcon(QIcon());
    const QImage bare = button.grab().toImage();
    button.setText(text);
    button.setIcon(icon);
    const auto [first, last] = inkColumns(drawn, bare);
    const int before = first;
    const int after = drawn.width() - 1 - last;
    return first <= last && std::min(before, after) >= 6 && std::abs(before - after) <= 2;
}

// What an open dialog shows: its folder, its rows by name, the sizes and
// dates it cuts or leaves out of sight, the side bar's places it cuts, the
// buttons whose label is drawn wider than the button measured it (the
// button is sized by that measure: once the label decides its width, what
// is drawn beyond is cut), whether the file type's patterns read from the
// left, the labels and buttons that underline a shortcut (a letter drawn
// apart from the one it joins), the buttons whose label is off their middle
// or against their frame, and whether its picture (`picture`.png) was saved.
struct Listing {
    QString folder;
    QHash<QString, QStringList> rows;
    QStringList cutTexts;
    QStringList cutPlaces;
    QStringList cutButtons;
    QStringList shortcutsShown;
    QStringList labelsOffCentre;
    bool patternsRead = false;
    bool rendered = false;
};

Listing readListing(QFileDialog &dialog, const QString &picture)
{
    Listing listing;
    listing.folder = dialog.directory().absolutePath();
    listing.rows = shownRows(dialog);
    dialog.resize(700, 500);
    // The resize lays the dialog out through posted events.
    QCoreApplication::sendPostedEvents();
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
        for (const int column : { PersianFileListModel::sizeColumn, PersianFileListModel::modifiedColumn }) {
            const QModelIndex cell = model->index(row, column, list->rootIndex());
            const QRect shown = list->visualRect(cell);
            const QString text = cell.data().toString();
            if (!list->viewport()->rect().contains(shown)
                || list->fontMetrics().horizontalAdvance(text) >= shown.width())
                listing.cutTexts.append(text);
        }
    if (auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"))) {
        const QAbstractItemModel *places = sidebar->model();
        for (int row = 0; row < places->rowCount(); ++row) {
            const QModelIndex place = places->index(row, 0);
            const QString name = place.data().toString();
            const QRect shown = sidebar->visualRect(place);
            if (!sidebar->viewport()->rect().contains(shown)
                || sidebar->iconSize().width() + sidebar->fontMetrics().horizontalAdvance(name)
                    >= shown.width())
                listing.cutPlaces.append(name);
        }
    }
    for (const QPushButton *button : dialog.findChildren<QPushButton *>()) {
        // One pixel for the anti-aliased edges of the glyphs.
        if (button->isVisible() && !button->text().isEmpty()
            && drawnLabelWidth(*button)
                > button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 1)
            listing.cutButtons.append(button->text());
    }
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->isVisible() && !button->text().isEmpty()) {
            if (drawsShortcut(*button))
                listing.shortcutsShown.append(button->text());
            if (!labelInTheMiddle(*button))
                listing.labelsOffCentre.append(button->text());
        }
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->isVisible() && drawsShortcut(*label))
            listing.shortcutsShown.append(label->text());
    if (const auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        const QString type = types->currentText();
        listing.patternsRead = readsFromTheLeft(
            types, type, type.indexOf(QLatin1Char('(')) + 1, type.lastIndexOf(QLatin1Char(')')));
    }
    listing.rendered
        = dialog.grab().save(QStringLiteral(NILAR_SCREENSHOT_DIR "/") + picture + QStringLiteral(".png"));
    return listing;
}

void writePicture(const QString &path)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0x2A, 0x9D, 0x8F));
    picture.save(path, "PNG");
}

// The widgets' style of a desktop whose theme gives a dialog's buttons
// icons, as an X desktop's does and the offscreen platform's does not.
class ButtonIconsStyle : public QProxyStyle {
public:
    ButtonIconsStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The first day of 1403 (20 March 2024), at noon.
const QDateTime nowruz(QDate(2024, 3, 20), QTime(12, 0));

} // namespace

// Qt's file dialog as the app shows it, for the photo picker and for the
// save dialog: it asks for no text that stays English, lists sizes, types
// and dates in Persian, the dates in the Jalali calendar, and each of its
// buttons answers the app.
class FileDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fileSizes_data();
    void fileSizes();
    void photoPickerListsInPersian();
    void photoPickerPicksOrCancels_data();
    void photoPickerPicksOrCancels();
    void saveDialogListsInPersian();
    void saveDialogSavesOrCancels_data();
    void saveDialogSavesOrCancels();
    void saveDialogOpensInTheHomeWithoutDownloads();

private:
    // The photo field on a window of its own; null when it did not show.
    QQuickItem *showPhotoField();
    // Taps the field's empty box and the source dialog's gallery row; `act`
    // gets the picker once it lists the folder's three entries, and answers
    // it. False when the picker never came.
    bool pickWithField(QQuickItem *field, const std::function<void(QFileDialog &)> &act);
    // Runs the host's save dialog for `written`; `act` gets the dialog once
    // it lists `rows` entries of the folder, and answers it.
    FileSaver::Outcome runSaveDialog(
        const QString &written, const std::function<void(QFileDialog &)> &act, int rows = 3);

    TextRecorder m_recorder;
    QByteArray m_userHome;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QString m_downloads;
    QString m_pictures;
};

void FileDialogsTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    installAppLocaleAndFonts();
    QCoreApplication::installTranslator(&m_recorder);
    PlatformPlugins::instance().reset();
    registerGeneratedPlugins();
    m_userHome = qgetenv("HOME");
    QVERIFY(QDir().mkpath(QStringLiteral(NILAR_SCREENSHOT_DIR)));
}

void FileDialogsTest::init()
{
    // A home of the test's own. Its Downloads folder, where the save dialog
    // opens: a sale's invoice, a photo and a folder. Its Pictures folder,
    // where the photo picker opens: two photos, an invoice and a folder.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", m_home->path().toLocal8Bit());
    m_downloads = m_home->filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(m_downloads + QStringLiteral("/قبض ها")));
    QVERIFY(writeFile(m_downloads + QStringLiteral("/فاکتور.pdf"), 3000, nowruz));
    QVERIFY(writeFile(m_downloads + QStringLiteral("/رسید.pdf"), 700, nowruz));
    QVERIFY(writeFile(m_downloads + QStringLiteral("/photo.jpg"), 5000, nowruz));
    m_pictures = m_home->filePath(QStringLiteral("Pictures"));
    QVERIFY(QDir().mkpath(m_pictures + QStringLiteral("/سفر")));
    QVERIFY(writeFile(m_pictures + QStringLiteral("/photo.jpg"), 5000, nowruz));
    QVERIFY(writeFile(m_pictures + QStringLiteral("/فاکتور.pdf"), 3000, nowruz));
    writePicture(m_pictures + QStringLiteral("/holiday.png"));
}

void FileDialogsTest::cleanup()
{
    m_engine.reset();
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

QQuickItem *FileDialogsTest::showPhotoField()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->loadData(photoPickerQml);
    if (m_engine->rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return findNamed(window->contentItem(), QStringLiteral("field"));
}

bool FileDialogsTest::pickWithField(QQuickItem *field, const std::function<void(QFileDialog &)> &act)
{
    QQuickWindow *window = field->window();
    const auto tap = [window](const QQuickItem *item) {
        QTest::mouseClick(window, Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    QQuickItem *box = findNamed(field, QStringLiteral("attachmentBox"));
    if (!box)
        return false;
    tap(box);
    // A press during the source dialog's entrance lands beside it.
    QQuickItem *gallery = nullptr;
    if (!QTest::qWaitFor([&] {
            gallery = findNamed(window->contentItem(), QStringLiteral("source_gallery"));
            const QObject *popup = AppWindowHarness::popupOf(gallery);
            return popup && popup->property("opened").toBool();
        }))
        return false;
    DialogWatch watch(act, 3);
    tap(gallery);
    return QTest::qWaitFor([&] { return watch.acted(); });
}

void FileDialogsTest::photoPickerListsInPersian()
{
    QQuickItem *field = showPhotoField();
    QVERIFY(field);
    Listing listing;
    QVERIFY(pickWithField(field, [&](QFileDialog &dialog) {
        listing = readListing(dialog, QStringLiteral("photo-picker"));
        dialog.reject();
    }));
    QVERIFY(listing.rendered);
    QCOMPARE(listing.folder, m_pictures);
    QVERIFY2(listing.cutTexts.isEmpty(), qPrintable(listing.cutTexts.join(QLatin1Char('\n'))));
    QVERIFY2(listing.cutPlaces.isEmpty(), qPrintable(listing.cutPlaces.join(QLatin1Char('\n'))));
    QVERIFY2(listing.cutButtons.isEmpty(), qPrintable(listing.cutButtons.join(QLatin1Char('\n'))));
    QVERIFY2(listing.shortcutsShown.isEmpty(), qPrintable(listing.shortcutsShown.join(QLatin1Char('\n'))));
    QVERIFY2(listing.labelsOffCentre.isEmpty(), qPrintable(listing.labelsOffCentre.join(QLatin1Char('\n'))));
    QVERIFY(listing.patternsRead);

    // The folder and the photos; the invoice is no picture.
    QStringList names = listing.rows.keys();
    names.sort();
    QCOMPARE(names,
        (QStringList { QStringLiteral("holiday.png"), QStringLiteral("photo.jpg"), QStringLiteral("سفر") }));
    const QString date = QStringLiteral("۱۴۰۳/۰۱/۰۱  ") + formatTime(nowruz);
    QCOMPARE(listing.rows.value(QStringLiteral("photo.jpg")),
        (QStringList {
            QStringLiteral("photo.jpg"), QStringLiteral("۴.۹ کیلوبایت"), QStringLiteral("فایل JPG"), date }));
    QCOMPARE(listing.rows.value(QStringLiteral("سفر")).mid(1, 2),
        (QStringList { QString(), QStringLiteral("پوشه") }));
    const QStringList left = m_recorder.untranslated();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
}

void FileDialogsTest::photoPickerPicksOrCancels_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("picked");
    QTest::newRow("بازکردن") << QStringLiteral("بازکردن") << true;
    QTest::newRow("انصراف") << QStringLiteral("انصراف") << false;
}

void FileDialogsTest::photoPickerPicksOrCancels()
{
    QFETCH(QString, button);
    QFETCH(bool, picked);
    QQuickItem *field = showPhotoField();
    QVERIFY(field);
    QSignalSpy photoPicked(field, SIGNAL(photoPicked(QString)));
    const QString holiday = m_pictures + QStringLiteral("/holiday.png");
    bool pressed = false;
    QVERIFY(pickWithField(field, [&](QFileDialog &dialog) {
        // Typed as the user would: selectFile() leaves the name field alone
        // while it has the focus, which the dialog may or may not have given it yet.
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(holiday).fileName());
        pressed = press(dialog, button);
    }));
    QVERIFY(pressed);
    // The field's answer comes once the dialog is closed, before the tap
    // that opened it returns.
    QCOMPARE(photoPicked.size(), picked ? 1 : 0);
    const auto *attachment = field->property("attachment").value<QObject *>();
    QVERIFY(attachment);
    QCOMPARE(attachment->property("hasFile").toBool(), picked);
    if (picked) {
        // The form gets the field's own copy of the picture, not the user's file.
        const QString file = photoPicked.at(0).at(0).toString();
        QVERIFY(file != holiday);
        QCOMPARE(QImage(file).size(), QSize(64, 48));
    }
}

FileSaver::Outcome FileDialogsTest::runSaveDialog(
    const QString &written, const std::function<void(QFileDialog &)> &act, int rows)
{
    const DialogWatch watch(act, rows);
    const auto saver = platformPlugin<FileSaver>();
    if (!saver)
        return std::unexpected(QStringLiteral("no saver"));
    return QCoro::waitFor((*saver)->saveAs(written, QStringLiteral("فاکتور علی.pdf")));
}

void FileDialogsTest::saveDialogListsInPersian()
{
    const QString written = m_home->filePath(QStringLiteral("entry-1.pdf"));
    QVERIFY(writeFile(written, 10, nowruz));
    Listing listing;
    const FileSaver::Outcome outcome = runSaveDialog(written, [&](QFileDialog &dialog) {
        listing = readListing(dialog, QStringLiteral("save-dialog"));
        dialog.reject();
    });
    QVERIFY(outcome && !outcome->has_value());
    QVERIFY(listing.rendered);
    QCOMPARE(listing.folder, m_downloads);
    QVERIFY2(listing.cutTexts.isEmpty(), qPrintable(listing.cutTexts.join(QLatin1Char('\n'))));
    QVERIFY2(listing.cutPlaces.isEmpty(), qPrintable(listing.cutPlaces.join(QLatin1Char('\n'))));
    QVERIFY2(listing.cutButtons.isEmpty(), qPrintable(listing.cutButtons.join(QLatin1Char('\n'))));
    QVERIFY2(listing.shortcutsShown.isEmpty(), qPrintable(listing.shortcutsShown.join(QLatin1Char('\n'))));
    QVERIFY2(listing.labelsOffCentre.isEmpty(), qPrintable(listing.labelsOffCentre.join(QLatin1Char('\n'))));
    QVERIFY(listing.patternsRead);

    const QString date = QStringLiteral("۱۴۰۳/۰۱/۰۱  ") + formatTime(nowruz);
    QCOMPARE(listing.rows.value(QStringLiteral("فاکتور.pdf")),
        (QStringList { QStringLiteral("فاکتور.pdf"), QStringLiteral("۲.۹ کیلوبایت"),
            QStringLiteral("فایل PDF"), date }));
    QCOMPARE(listing.rows.value(QStringLiteral("رسید.pdf")).mid(1),
        (QStringList { QStringLiteral("۷۰۰ بایت"), QStringLiteral("فایل PDF"), date }));
    QCOMPARE(listing.rows.value(QStringLiteral("قبض ها")).mid(1, 2),
        (QStringList { QString(), QStringLiteral("پوشه") }));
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
    QApplication::setStyle(new ButtonIconsStyle());
    FileDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "FileDialogsTest.moc"
