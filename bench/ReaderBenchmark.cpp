// What reading the user fetch's reply of a 100,000-entry profile into the
// records costs, against a bare parse of the same bytes: through simdjson as
// the app reads it, and through Qt's parser, which reads what simdjson
// cannot take.
#include "LargeUserReply.h"
#include "RatioReporter.h"
#include "core/records/UserProfile.h"
#include "core/startup/LocalTimeZone.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

using LargeUserReply::entryCount;

const QByteArray &reply()
{
    static const QByteArray bytes = LargeUserReply::make();
    return bytes;
}

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(reply());
        benchmark::DoNotOptimize(document.isObject());
    }
    state.counters["MB"] = double(reply().size()) / 1e6;
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->Apply(RatioReporter::withMinimum);

void BM_ReadUser(benchmark::State &state)
{
    // The records outlive the read (the app keeps them until the next
    // fetch): the previous round's are let go outside the timed part.
    std::optional<UserProfile> user;
    for (auto _ : state) {
        state.PauseTiming();
        user.reset();
        state.ResumeTiming();
        user = UserProfile::fromJson(QJsonDocument::fromJson(reply()).object());
        benchmark::DoNotOptimize(user);
    }
    if (!user || user->books.constFirst()->transactions.size() != entryCount)
        state.SkipWithError("the reply was not read whole");
}
BENCHMARK(BM_ReadUser)->Unit(benchmark::kMillisecond)->Apply(RatioReporter::withMinimum);

void BM_ReadUserFast(benchmark::State &state)
{
    std::optional<UserProfile> user;
    for (auto _ : state) {
        state.PauseTiming();
        user.reset();
        // The app's reply is its own to pad; a copy stands in for it.
        QByteArray bytes = reply();
        bytes.detach();
        state.ResumeTiming();
        user = UserProfile::fromReply(std::move(bytes));
        benchmark::DoNotOptimize(user);
    }
    if (!user || user->books.constFirst()->transactions.size() != entryCount)
        state.SkipWithError("the reply was not read whole");
}
BENCHMARK(BM_ReadUserFast)->Unit(benchmark::kMillisecond)->Apply(RatioReporter::withMinimum);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    reply();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
