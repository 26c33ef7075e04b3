// The app started with a stored session, timed from its entry point to the
// home screen drawn with its figures (one book of 100k, 10k and 1k
// entries), and started signed out to the login screen; each held against a
// bare Qt Quick Controls window (BareWindow.h) started the same way.
//
// In this process (BM_*Shown, against BM_BareWindowShown): each round builds
// the app as its program does (engine, appMain, the registry), offscreen,
// against the reference service on a seeded database; the previous round's
// window is torn down outside the timed part. As new processes
// (BM_*Launched, against BM_BareWindowLaunched): the program a user starts,
// timed from its launch to the first frame of the screen, with its memory
// and the CPU time of the whole process by then (see StartupProbe).
#include "BareWindow.h"
#include "HostPlugins.h"
#include "RatioReporter.h"
#include "ScreenShown.h"
#include "SeededService.h"

#include "Auth.h"
#include "composition/AppMain.h"
#include "composition/RegisterDependencies.h"
#include "core/preferences/PreferencesStore.h"
#include "core/registry/ServiceLocator.h"
#include "core/startup/LocalTimeZone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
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
    // What a launched program is started with: the service's address, and
    // its own files in this run's directory, never the user's.
    QProcessEnvironment environment;
    // Where a launched program finds its files (its data directory there).
    RegistryPaths launchedPaths;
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

// Stores the session (or none) the next start finds at `paths`, the intro
// seen.
void storeSession(const QString &token, const RegistryPaths &paths)
{
    setRegistryPaths(paths);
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
    // On disk for a program started next, whoever still holds the store:
    // the settings of one file are one in a process.
    QSettings(paths.preferencesFile, QSettings::IniFormat).sync();
}

// Runs the event loop until a frame of `window` that shows what `shown`
// waits for has gone out: false when none did within half a minute.
bool waitUntilShown(QQuickWindow *window, bool (*shown)(QQuickWindow *), QEventLoop &loop)
{
    bool reached = false;
    // Checked after each drawn frame: the screen counts as shown once a
    // frame with it has gone out.
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (shown(window)) {
            reached = true;
            loop.quit();
        }
    });
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    loop.exec();
    return reached;
}

// One start of the app, up to the first frame that shows what `shown`
// waits for.
bool startOnce(bool (*shown)(QQuickWindow *))
{
    QQmlApplicationEngine engine;
    QEventLoop loop;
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
    if (!window || failed)
        return false;
    const bool reached = waitUntilShown(window, shown, loop);
    if (!reached)
        std::fprintf(stderr, "stopped at %s\n", ScreenShown::currentName(window));
    return reached;
}

// Where the rounds in this process keep the app's files.
RegistryPaths inProcessPaths()
{
    return { fixture->dir.filePath(QStringLiteral("preferences.ini")),
        fixture->dir.filePath(QStringLiteral("db")) };
}

void startToScreen(benchmark::State &state, const QString &token, bool (*shown)(QQuickWindow *))
{
    storeSession(token, inProcessPaths());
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

// Rounds are long: the quickest of three, each of two starts.
void rounds(benchmark::internal::Benchmark *benchmark)
{
    RatioReporter::withMinimum(benchmark);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);
}

// The baseline of the starts in this process: the bare window built here
// as a round builds the app (its engine torn down within the round too), to
// its first frame.
void BM_BareWindowShown(benchmark::State &state)
{
    for (auto _ : state) {
        QQmlApplicationEngine engine;
        engine.loadData(bareWindowQml);
        auto *window = engine.rootObjects().isEmpty()
            ? nullptr
            : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QEventLoop loop;
        if (!window
            || !waitUntilShown(
                window, [](QQuickWindow *) { return true; }, loop)) {
            state.SkipWithError("the bare window drew no frame");
            break;
        }
    }
}
BENCHMARK(BM_BareWindowShown)->Apply(rounds);

void BM_LoginShown(benchmark::State &state)
{
    startToScreen(state, {}, ScreenShown::login);
}
BENCHMARK(BM_LoginShown)->Apply(rounds);

void BM_HomeShown(benchmark::State &state)
{
    startToScreen(state, QString::fromStdString(fixture->tokens.at(int(state.range(0)))), ScreenShown::home);
}
BENCHMARK(BM_HomeShown)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Apply(rounds);

// A start as the user makes it: a new process of `program`, timed from its
// launch to the first frame showing what `probe` names (see StartupProbe),
// which reports the process's resident size then, its peak so far and the
// CPU time it has spent.
void launchToScreen(benchmark::State &state, const QString &program, const char *probe)
{
    QProcessEnvironment environment = fixture->environment;
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NILAR_BENCH_PROBE));
    environment.insert(QStringLiteral("NILAR_BENCH_PROBE"), QLatin1String(probe));
    double residentKb = 0;
    double peakKb = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        process.start(program, {});
        QByteArray output;
        qsizetype at = -1;
        while (at < 0 && process.waitForReadyRead(60'000)) {
            output += process.readAllStandardOutput();
            at = output.indexOf("NILAR_BENCH_SHOWN ");
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const qsizetype end = output.indexOf('\n', at);
        const bool running = process.state() == QProcess::Running;
        process.kill();
        process.waitForFinished();
        if (at < 0 || end < 0) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(program),
                running
                    ? "no screen shown within a minute"
                    : qPrintable(QStringLiteral("ended (%1, %2) before the screen was shown")
                                     .arg(process.exitStatus() == QProcess::CrashExit ? "crashed" : "exited")
                                     .arg(process.exitCode())));
            state.SkipWithError("the program did not show the screen");
            break;
        }
        state.SetIterationTime(seconds);
        for (const QByteArray &field : output.mid(at, end - at).split(' ')) {
            if (field.startsWith("rss_kb="))
                residentKb = field.mid(7).toDouble();
            else if (field.startsWith("peak_kb="))
                peakKb = field.mid(8).toDouble();
            else if (field.startsWith("cpu_ms="))
                cpuMs = field.mid(7).toDouble();
        }
    }
    state.counters["rss_MiB"] = residentKb / 1024;
    state.counters["peak_MiB"] = peakKb / 1024;
    // The launched program's CPU time, not this process's, which only waits.
    state.counters[RatioReporter::processCpuCounter] = cpuMs;
}

// Process rounds: the quickest of five, each of one start.
void launches(benchmark::internal::Benchmark *benchmark)
{
    RatioReporter::withMinimum(benchmark);
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
}

void BM_BareWindowLaunched(benchmark::State &state)
{
    launchToScreen(state, QStringLiteral(NILAR_BENCH_BARE_WINDOW), "frame");
}
BENCHMARK(BM_BareWindowLaunched)->Apply(launches);

void BM_LoginLaunched(benchmark::State &state)
{
    storeSession({}, fixture->launchedPaths);
    launchToScreen(state, QStringLiteral(NILAR_PROGRAM), "login");
}
BENCHMARK(BM_LoginLaunched)->Apply(launches);

void BM_HomeLaunched(benchmark::State &state)
{
    storeSession(QString::fromStdString(fixture->tokens.at(int(state.range(0)))), fixture->launchedPaths);
    launchToScreen(state, QStringLiteral(NILAR_PROGRAM), "home");
}
BENCHMARK(BM_HomeLaunched)->Arg(10'000)->Arg(100'000)->Apply(launches);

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
    f.environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
        f.environment.insert(QLatin1String(variable), f.dir.filePath(QLatin1String(variable)));
    // The data directory the launched program finds (organisation and
    // program name, as the host sets them).
    const QString launchedData = f.dir.filePath(QStringLiteral("XDG_DATA_HOME/Nilar/nilar"));
    QDir().mkpath(launchedData);
    f.launchedPaths = { launchedData + QStringLiteral("/preferences.ini"), launchedData };

    // Like with like: a start in this process against the bare window built
    // in this process, a launched program against the bare one launched.
    const int code = runBenchmarksWithRatios(argc, argv, "BM_BareWindowLaunched",
        { { "BM_LoginShown", "BM_BareWindowShown" }, { "BM_HomeShown", "BM_BareWindowShown" } });
    f.service.kill();
    f.service.waitForFinished();
    return code;
}
