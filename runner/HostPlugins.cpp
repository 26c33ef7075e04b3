#include "HostPlugins.h"

#include "PersianFileListModel.h"
#include "QtWindowManager.h"

#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QNetworkInterface>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QQuickStyle>
#include <QSaveFile>
#include <QScreen>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTreeView>

#include <algorithm>

namespace {

class QtNetworkConnectivity : public NetworkConnectivity {
public:
    [[nodiscard]] QStringList activeInterfaceNames() const override
    {
        QStringList names;
        for (const auto &iface : QNetworkInterface::allInterfaces()) {
            if (iface.flags().testFlag(QNetworkInterface::IsUp)
                && iface.flags().testFlag(QNetworkInterface::IsRunning))
                names.append(iface.name());
        }
        return names;
    }
};

// The folder a dialog opens in: the given standard one, or the home on a
// machine without it.
QString startFolder(QStandardPaths::StandardLocation location)
{
    const QString dir = QStandardPaths::writableLocation(location);
    return QDir(dir).exists() ? dir : QDir::homePath();
}

// A file type of the dialogs: its name, then its patterns. The patterns
// are Latin text set apart from the right-to-left line, so that they read
// "(*.jpg *.png)" whole beside the Persian name, not with their brackets
// and stars carried to the line's other end. The mark is an opening only:
// the dialog reads the patterns from the brackets at the text's end.
QString fileTypeFilter(const QString &name, const QString &patterns)
{
    return name + QStringLiteral(" \u2066(") + patterns + QLatin1Char(')');
}

// Draws a box's text as a line read from the left, whatever the
// application's direction: the painter a widget paints with takes the
// application's, which would carry a path's leading "/" to its other end.
class LeftToRightText : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        painter->save();
        painter->setLayoutDirection(Qt::LeftToRight);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
};

// Lays out Qt's own dialog for a right-to-left window: a folder's path is
// Latin text that reads from the left, and the side bar is as wide as its
// longest folder name.
void layOutForRightToLeft(QFileDialog &dialog)
{
    if (auto *path = dialog.findChild<QComboBox *>(QStringLiteral("lookInCombo"))) {
        path->setLayoutDirection(Qt::LeftToRight);
        auto *style = new LeftToRightText();
        style->setParent(path);
        path->setStyle(style);
    }
    auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    if (!sidebar || !sidebar->model())
        return;
    int widest = 0;
    const QAbstractItemModel *places = sidebar->model();
    for (int row = 0; row < places->rowCount(); ++row)
        widest = std::max(
            widest, sidebar->fontMetrics().horizontalAdvance(places->index(row, 0).data().toString()));
    const int room = widest + sidebar->iconSize().width() + 6 * sidebar->fontMetrics().averageCharWidth();
    sidebar->setMinimumWidth(std::max(sidebar->minimumWidth(), room));
}

// Draws a label or a button's text without underlining its shortcut. Qt's
// Persian catalogue marks one on the buttons and labels ("ذخیره", "نام
// پرونده:", and "باز کردن" on a folder): underlined, a letter is drawn
// apart from the letter it joins, wider than the button measured its label.
class WithoutShortcutUnderline : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The dialog's labels and buttons as plain words. Where the desktop's theme
// gives the buttons icons, a right-to-left button sets its label against its
// far edge, over the frame: the buttons go without them.
void plainLabels(QFileDialog &dialog)
{
    auto *style = new WithoutShortcutUnderline();
    style->setParent(&dialog);
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setStyle(style);
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        button->setStyle(style);
        button->setIcon(QIcon());
    }
}

// Runs Qt's own file dialog listing sizes, types and dates in Persian; the
// chosen file, none when the user cancelled.
std::optional<QString> runPersianFileDialog(QFileDialog &dialog)
{
    // A native dialog of the desktop, where there is one, ignores the model.
    dialog.setProxyModel(new PersianFileListModel(&dialog));
    layOutForRightToLeft(dialog);
    plainLabels(dialog);
    // Qt sizes its columns for "1023 KiB" and a short Gregorian date; the
    // Persian unit, and the Jalali date with its time, are longer.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const auto fit = [list](int column, const QString &longest) {
            list->header()->resizeSection(column,
                std::max(list->header()->sectionSize(column),
                    list->fontMetrics().horizontalAdvance(longest)
                        + 2 * list->fontMetrics().averageCharWidth()));
        };
        fit(PersianFileListModel::sizeColumn, QStringLiteral("۹۹۹.۹ کیلوبایت"));
        fit(PersianFileListModel::modifiedColumn, QStringLiteral("۱۴۰۳/۱۲/۳۰  ۲۳:۵۹"));
        // The name takes what the others leave, so the date is not pushed
        // out of sight behind a scroll bar.
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

class QtFileSaver : public FileSaver {
public:
    QCoro::Task<Outcome> saveAs(QString sourcePath, QString suggestedName) override
    {
        QFileDialog dialog(nullptr, {},
            QDir(startFolder(QStandardPaths::DownloadLocation)).filePath(suggestedName),
            fileTypeFilter(QStringLiteral("PDF"), QStringLiteral("*.pdf")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog asks before it lets the user replace a file.
        const std::optional<QString> target = runPersianFileDialog(dialog);
        if (!target)
            co_return std::optional<QString>();
        if (!replaceFileWith(sourcePath, *target))
            co_return std::unexpected(QStringLiteral("cannot write ") + *target);
        co_return *target;
    }
};

class QtFileSelector : public FileSelector {
public:
    QCoro::Task<std::optional<QString>> pickImage() override
    {
        QFileDialog dialog(nullptr, {}, startFolder(QStandardPaths::PicturesLocation),
            fileTypeFilter(QStringLiteral("تصویر"), QStringLiteral("*.jpg *.jpeg *.png")));
        dialog.setFileMode(QFileDialog::ExistingFile);
        co_return runPersianFileDialog(dialog);
    }
};

class QtSqliteCore : public ObjectDatabaseCore {
public:
    [[nodiscard]] bool available() const override
    {
        return QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
    }
};

class QtStandardDirectories : public StandardDirectories {
public:
    // Not the user's Documents folder: a home may have none, and the user
    // picks where a copy goes in the save dialog.
    [[nodiscard]] QString applicationDocumentsDirectory() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
};

class QtScreenInformation : public ScreenInformation {
public:
    [[nodiscard]] QRect screenAtPointer() const override
    {
        QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1080, 1920);
    }
};

// Desktop Linux has no share sheet: the text goes to the clipboard.
class ClipboardShareSheet : public ShareSheet {
public:
    Outcome shareText(const QString &text) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return std::unexpected(QStringLiteral("no clipboard"));
        clipboard->setText(text);
        if (clipboard->text() != text)
            return std::unexpected(QStringLiteral("the clipboard did not take the text"));
        return QStringLiteral("متن کپی شد");
    }
};

class QtKeyValuePreferences : public KeyValuePreferences {
public:
    [[nodiscard]] bool available() const override { return true; }
};

class QtImageCacheStore : public ImageCacheStore {
public:
    [[nodiscard]] QString cacheDirectory() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }
};

class QtUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

bool replaceFileWith(const QString &sourcePath, const QString &target)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Written beside the target and renamed over it only when whole, so a
    // failed copy leaves the user's file as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    return source.error() == QFileDevice::NoError && out.commit();
}

void registerGeneratedPlugins()
{
    auto &plugins = PlatformPlugins::instance();
    auto screens = std::make_shared<QtScreenInformation>();
    plugins.registerPlugin<NetworkConnectivity>(
        QStringLiteral("network connectivity"), std::make_shared<QtNetworkConnectivity>());
    plugins.registerPlugin<FileSaver>(QStringLiteral("file saving"), std::make_shared<QtFileSaver>());
    plugins.registerPlugin<FileSelector>(
        QStringLiteral("file selection"), std::make_shared<QtFileSelector>());
    plugins.registerPlugin<ObjectDatabaseCore>(
        QStringLiteral("object database"), std::make_shared<QtSqliteCore>());
    plugins.registerPlugin<StandardDirectories>(
        QStringLiteral("standard directories"), std::make_shared<QtStandardDirectories>());
    plugins.registerPlugin<ScreenInformation>(QStringLiteral("screen information"), screens);
    plugins.registerPlugin<ShareSheet>(
        QStringLiteral("share sheet"), std::make_shared<ClipboardShareSheet>());
    plugins.registerPlugin<KeyValuePreferences>(
        QStringLiteral("key-value preferences"), std::make_shared<QtKeyValuePreferences>());
    plugins.registerPlugin<ImageCacheStore>(QStringLiteral("sqlite"), std::make_shared<QtImageCacheStore>());
    plugins.registerPlugin<UrlOpener>(QStringLiteral("url opening"), std::make_shared<QtUrlOpener>());
    plugins.registerPlugin<WindowManager>(
        QStringLiteral("window management"), std::make_shared<QtWindowManager>(screens));
}

void configureHostApplication(QApplication &app)
{
    QApplication::setOrganizationName(QStringLiteral("Nilar"));
    QApplication::setApplicationName(QStringLiteral("nilar"));
    QApplication::setApplicationDisplayName(QStringLiteral("نیلار"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    app.setQuitOnLastWindowClosed(true);
}
