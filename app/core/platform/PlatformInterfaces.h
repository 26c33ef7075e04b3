#pragma once

// The small interfaces through which App reaches the platform. The host
// registers an implementation of each it provides (PlatformPlugins); tests
// register fakes.

#include <QList>
#include <QMap>
#include <QNetworkInterface>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <expected>
#include <optional>

class QWindow;

// Is any network interface up, and what are their names (the VPN check).
class NetworkConnectivity {
public:
    virtual ~NetworkConnectivity() = default;
    [[nodiscard]] virtual QStringList activeInterfaceNames() const = 0;
};

// The system's save dialog: saves `sourcePath` where the user chooses.
class FileSaver {
public:
    // Where it was saved, none when the user cancelled, or why it could not
    // be saved there: a failure is never a cancel.
    using Outcome = std::expected<std::optional<QString>, QString>;
    virtual ~FileSaver() = default;
    virtual QCoro::Task<Outcome> saveAs(QString sourcePath, QString suggestedName) = 0;
};

// The system's open dialog, for picking an image.
class FileSelector {
public:
    virtual ~FileSelector() = default;
    virtual QCoro::Task<std::optional<QString>> pickImage() = 0;
};

// The embedded database's native core (here: Qt's SQLite driver).
class ObjectDatabaseCore {
public:
    virtual ~ObjectDatabaseCore() = default;
    [[nodiscard]] virtual bool available() const = 0;
};

class StandardDirectories {
public:
    virtual ~StandardDirectories() = default;
    // Where the app keeps its own files (attachment copies, written
    // documents): a folder of the app's, never one the user keeps, so it
    // need not exist yet. On the desktop, the application data folder.
    [[nodiscard]] virtual QString applicationDocumentsDirectory() const = 0;
};

class ScreenInformation {
public:
    virtual ~ScreenInformation() = default;
    // The available area of the screen holding the pointer (the primary
    // screen when the pointer is on none).
    [[nodiscard]] virtual QRect screenAtPointer() const = 0;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // What the user is told once the text was handed over (may be empty),
    // or why it could not be.
    using Outcome = std::expected<QString, QString>;
    // Hands a text to the system's sharing.
    virtual Outcome shareText(const QString &text) = 0;
};

// The key-value preferences' backing store.
class KeyValuePreferences {
public:
    virtual ~KeyValuePreferences() = default;
    [[nodiscard]] virtual bool available() const = 0;
};

// The SQLite store of the network-image cache.
class ImageCacheStore {
public:
    virtual ~ImageCacheStore() = default;
    [[nodiscard]] virtual QString cacheDirectory() const = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

// The main window's size and place.
class WindowManager {
public:
    virtual ~WindowManager() = default;
    virtual void ensureInitialized(QWindow *window) = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void center() = 0;
    virtual void setAspectRatio(double ratio) = 0;
    virtual void maximize(bool verticallyOnly) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setMaximumSize(QSize size) = 0;
};

// Services a phone host provides and a desktop host does not: declared so
// that App's calls have a type to look up, and fail when none is registered.
class SmsInbox {
public:
    // One box's messages as the platform's maps ("_id", "address", "body"
    // among their items), or why they could not be read.
    using Messages = std::expected<QList<QVariantMap>, QString>;
    virtual ~SmsInbox() = default;
    virtual QCoro::Task<Messages> getSent() = 0;
    virtual QCoro::Task<Messages> getInbox() = 0;
    virtual QCoro::Task<Messages> getDraft() = 0;
};

class RuntimePermissions {
public:
    // The platform's permission numbers and status numbers.
    static constexpr int smsPermission = 13;
    enum Status {
        denied = 0,
        granted = 1,
        restricted = 2,
        limited = 3,
        permanentlyDenied = 4,
        provisional = 5
    };
    virtual ~RuntimePermissions() = default;
    virtual QCoro::Task<std::expected<int, QString>> checkPermissionStatus(int permission) = 0;
    // Each asked permission's status; one left out of the answer was not given.
    virtual QCoro::Task<std::expected<QMap<int, int>, QString>> requestPermissions(QList<int> permissions)
        = 0;
    virtual void openAppSettings() = 0;
};

class NativeToast {
public:
    virtual ~NativeToast() = default;
    // The toast's settings by the platform's names ("msg", "length", ...).
    virtual void showToast(const QVariantMap &settings) = 0;
};

class ContactPicker {
public:
    struct Contact {
        QString name;
        QString phone;
    };
    virtual ~ContactPicker() = default;
    virtual QCoro::Task<std::optional<Contact>> pickContact() = 0;
};

class AppLinks {
public:
    virtual ~AppLinks() = default;
    [[nodiscard]] virtual std::optional<QUrl> initialLink() const = 0;
};
