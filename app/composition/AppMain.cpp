#include "composition/AppMain.h"

#include "composition/RegisterDependencies.h"
#include "core/attachments/AttachmentImageProvider.h"
#include "core/network/ApiHttpClient.h"
#include "core/platform/PlatformInterfaces.h"
#include "core/platform/PlatformPlugins.h"
#include "core/startup/Flavor.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTranslator>

void installAppLocaleAndFonts()
{
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    QLocale::setDefault(persian);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Qt's own texts (the buttons of the save and open dialogs) in Persian,
    // once per process.
    static bool translated = false;
    if (!translated) {
        translated = true;
        const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char *catalogue : { "qtbase", "qtdeclarative" }) {
            auto *translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(persian, QLatin1String(catalogue), QStringLiteral("_"), directory))
                QCoreApplication::installTranslator(translator);
            else
                delete translator;
        }
    }
    for (const char *name : { "Vazirmatn-Regular", "Vazirmatn-Medium", "Vazirmatn-SemiBold", "Vazirmatn-Bold",
             "Vazirmatn-Black", "Vazirmatn-UI-FD-Regular" })
        QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/%1.ttf").arg(QLatin1String(name)));
    QFont font(QStringLiteral("Vazirmatn"));
    QGuiApplication::setFont(font);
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
    // store and its host name; nothing is exempted.
    if (QSslSocket::supportsSsl()) {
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
