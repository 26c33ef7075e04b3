#include "composition/AppMain.h"

#include "composition/RegisterDependencies.h"
#include "core/attachments/AttachmentImageProvider.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/startup/AppResources.h"
#include "core/startup/Flavor.h"
#include "goods/documents/PdfFonts.h"

#include <QDebug>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTranslator>

#include <functional>

namespace {

// Texts of Qt's widget file dialog (the photo picker and the save dialog)
// that Qt's own Persian catalogues lack: the types in its list. Their
// Persian is in nilar_fa.ts; listed here so that lupdate keeps them there.
[[maybe_unused]] constexpr struct {
    const char *source;
    const char *comment;
} qtDialogTexts[] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Drive", ""),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Shortcut", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Unknown", ""),
};

void installTranslator(const std::function<bool(QTranslator &)> &load)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (load(*translator))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void installAppLocaleAndFonts()
{
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    QLocale::setDefault(persian);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Qt's own texts (the buttons and labels of the save and open dialogs)
    // in Persian, once per process: Qt's catalogues, then ours for what
    // they lack.
    static bool translated = false;
    if (!translated) {
        translated = true;
        const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char *catalogue : { "qtbase", "qtdeclarative" })
            installTranslator([&](QTranslator &translator) {
                return translator.load(persian, QLatin1String(catalogue), QStringLiteral("_"), directory);
            });
        installTranslator(
            [](QTranslator &translator) { return translator.load(QStringLiteral(":/i18n/nilar_fa.qm")); });
    }
    // The fonts, the screens' and the documents', once per process and
    // before any window: the database keeps them, and every font added
    // empties the font cache, which under a running window lets its engines
    // be freed on other threads (see registerPdfFonts).
    static bool fontsAdded = false;
    if (!fontsAdded) {
        fontsAdded = true;
        for (const char *name : { "Vazirmatn-Regular", "Vazirmatn-Medium", "Vazirmatn-SemiBold",
                 "Vazirmatn-Bold", "Vazirmatn-Black", "Vazirmatn-UI-FD-Regular" })
            QFontDatabase::addApplicationFont(
                QStringLiteral(":/assets/fonts/%1.ttf").arg(QLatin1String(name)));
        const auto documentFonts = PdfFontBytes::read();
        if (!documentFonts)
            qWarning() << "the document fonts are not registered:" << documentFonts.error();
        else if (const auto registered = registerPdfFonts(*documentFonts); !registered)
            qWarning() << "the document fonts are not registered:" << registered.error();
    }
    QGuiApplication::setFont(QFont(QStringLiteral("Vazirmatn")));
}

QCoro::Task<std::expected<void, QString>> appMain(QQmlApplicationEngine &engine)
{
    // Passwords and tokens never travel in clear to another machine.
    if (const auto refused = ApiHttpClient::refusedBaseAddress(ApiHttpClient::configuredBaseAddress()))
        co_return std::unexpected(*refused);

    // 1. The UI binding: the engine finds the app's module in the resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QLatin1String(AttachmentImageProvider::providerId), new AttachmentImageProvider);
    installAppLocaleAndFonts();

    // 2. Every TLS connection checks the peer against the system's trust
    // store and its host name; nothing is exempted. Every call goes to the
    // service's address: over plain http (this machine only) none is made,
    // and asking whether TLS is there would load its library for nothing.
    if (ApiHttpClient::configuredBaseAddress().scheme() == QLatin1String("https")
        && QSslSocket::supportsSsl()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        QSslConfiguration::setDefaultConfiguration(tls);
    }

    // 3. The window.
    engine.load(QUrl(appQmlMain));
    auto *window = engine.rootObjects().isEmpty()
        ? nullptr
        : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        co_return std::unexpected(QStringLiteral("the main window did not load"));
    auto manager = platformPlugin<WindowManager>();
    if (!manager)
        co_return std::unexpected(QStringLiteral("no window manager: ") + manager.error().service);
    auto &wm = **manager;
    wm.ensureInitialized(window);
    wm.setTitle(QStringLiteral("نیلار"));
    wm.center();
    wm.setAspectRatio(0.5625);
    wm.maximize(false);
    wm.setMinimumSize(QSize(375, 812));
    wm.setMaximumSize(QSize(1080, 1920));

    // 4. The distribution flavour.
    setAppFlavor(Flavor::direct);

    // 5. The registry.
    auto registered = co_await registerDependencies();
    if (!registered)
        co_return std::unexpected(registered.error());

    // 6. The root element.
    window->setProperty("started", true);
    co_return {};
}
