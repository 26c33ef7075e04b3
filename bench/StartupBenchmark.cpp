// The app started with a stored session, timed from its entry point to the
// home screen drawn with its figures: one book of 100k, 10k and 1k entries,
// against the same app shown signed out (the login screen).
//
// Each round builds the app as its program does (engine, appMain, the
// registry) in this process, offscreen, against the reference service on a
// seeded database; the previous round's window is torn down outside the
// timed part.
#include "HostPlugins.h"
#include "RatioReporter.h"
#include "SeededService.h"

#include "Auth.h"
#include "composition/AppMain.h"
#include "composition/RegisterDependencies.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/LocalTimeZone.h"

#include <QApplication>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QProcess service;
    int port = 0;
    std::map<int, std::string> tokens; // by entry count
};

Fixture *fixture = nullptr;

void seedAndStart(Fixture &f)
{
    const QString databasePath = f.dir.filePath(QStringLiteral("bench.sqlite"));
    SeededService::createSchema(databasePath);
    sqlite3 *db = nullptr;
    sqlite3_open(databasePath.toUtf8().constData(), &db);
    SeededService::exec(db, "BEGIN");
    const std::string hash = Auth::hashPassword(QString::fromLatin1(SeededService::password)).toStdString();
    std::map<int, std::string> phones;
    for (const auto &[entries, phone] :
        { std::pair { 1'000, "09120000011" }, { 10'000, "09120000012" }, { 100'000, "09120000013" } }) {
        SeededService::seedUser(
            db, QStringLiteral("e%1").arg(entries).toStdString(), phone, entries, 1'000, hash);
        phones[entries] = phone;
    }
    SeededService::settleSums(db);
    SeededService::exec(db, "COMMIT");
    sqlite3_close(db);
    f.port = SeededService::start(f.service, databasePath, f.dir.filePath(QStringLiteral("data")));
    for (const auto &[entries, phone] : phones)
        f.tokens[entries] = SeededService::login(f.port, phone);
}

QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    return nullptr;
}

QQuickItem *currentScreen(QQuickWindow *window)
{
    auto *navigator = findItem(window->contentItem(), QStringLiteral("navigator"));
    return navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
}

// The home with the book's sums in its card and the first parties listed.
bool homeShown(QQuickWindow *window)
{
    QQuickItem *screen = currentScreen(window);
    if (!screen || screen->objectName() != QLatin1String("HomeScreen"))
        return false;
    QQuickItem *net = findItem(screen, QStringLiteral("statusNet"));
    QQuickItem *list = findItem(screen, QStringLiteral("partyList"));
    return net && net->isVisible() && !net->property("text").toString().isEmpty() && list && list->isVisible()
        && list->property("count").toInt() > 0;
}

bool loginShown(QQuickWindow *window)
{
    QQuickItem *screen = currentScreen(window);
    return screen && screen->objectName() == QLatin1String("LoginScreen");
}

// Stores the session (or none) the next start finds, the intro seen.
void storeSession(const QString &token)
{
    ServiceLocator::instance().reset();
    if (!QCoro::waitFor(registerDependencies())) {
        std::fprintf(stderr, "the registry could not be filled\n");
        std::exit(1);
    }
    auto preferences = locate<PreferencesStore>();
    preferences->markIntroSeen();
    if (token.isEmpty())
        QCoro::waitFor(preferences->clearToken());
    else
        QCoro::waitFor(preferences->saveToken(token));
    ServiceLocator::instance().reset();
}

// One start of the app, up to the first frame that shows what `shown`
// waits for.
bool startOnce(bool (*shown)(QQuickWindow *))
{
    QQmlApplicationEngine engine;
    QEventLoop loop;
    bool reached = false;
    bool failed = false;
    QCoro::connect(appMain(engine), &loop, [&](const std::expected<void, QString> &started) {
        if (!started) {
            std::fprintf(stderr, "start-up failed: %s\n", qPrintable(started.error()));
            failed = true;
            loop.quit();
        }
    });
    auto *window = engine.rootObjects().isEmpty()
        ? nullptr
        : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return false;
    // Checked after each drawn frame: the screen counts as shown once a
    // frame with it has gone out.
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (shown(window)) {
            reached = true;
            loop.quit();
        }
    });
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    if (!failed)
        loop.exec();
    if (!reached) {
        QQuickItem *screen = currentScreen(window);
        std::fprintf(stderr, "stopped at %s\n", screen ? qPrintable(screen->objectName()) : "no screen");
    }
    return reached;
}

void startToScreen(benchmark::State &state, const QString &token, bool (*shown)(QQuickWindow *))
{
    storeSession(token);
    for (auto _ : state) {
        if (!startOnce(shown)) {
            state.SkipWithError("the screen was not shown");
            break;
        }
        // The window and the records go before the next round starts.
        state.PauseTiming();
        ServiceLocator::instance().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_LoginShown(benchmark::State &state)
{
    startToScreen(state, {}, loginShown);
}
// Rounds are long: the quickest of three, each of two starts.
void rounds(benchmark::internal::Benchmark *benchmark)
{
    RatioReporter::withMinimum(benchmark);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);
}

BENCHMARK(BM_LoginShown)->Apply(rounds);

void BM_HomeShown(benchmark::State &state)
{
    startToScreen(state, QString::fromStdString(fixture->tokens.at(int(state.range(0)))), homeShown);
}
BENCHMARK(BM_HomeShown)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Apply(rounds);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    configureHostApplication(app);
    registerGeneratedPlugins();

    Fixture f;
    seedAndStart(f);
    fixture = &f;
    // The app's own files in a directory of this run, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("NILAR_TOKEN_STORE", "file");
    qputenv("NILAR_API_BASE", QStringLiteral("http://127.0.0.1:%1/ac/").arg(f.port).toUtf8());
    setRegistryPaths(
        { f.dir.filePath(QStringLiteral("preferences.ini")), f.dir.filePath(QStringLiteral("db")) });

    const int code = runBenchmarksWithRatios(argc, argv);
    f.service.kill();
    f.service.waitForFinished();
    return code;
}
