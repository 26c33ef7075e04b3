// What reading the user fetch's reply of a 10,000 and a 100,000-entry book
// into the records costs, each reader against a bare parse of the same bytes
// by its own parser: through simdjson as the app reads it, against
// simdjson's parse alone, and through Qt's parser, which reads what simdjson
// cannot take, against QJsonDocument's parse alone. What is over the bare
// parse is the records built. The replies are the reference service's own,
// for books seeded at those sizes.
#include "RatioReporter.h"
#include "SeededService.h"
#include "core/records/FastJson.h"
#include "core/records/UserProfile.h"
#include "core/startup/LocalTimeZone.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace {

std::map<int, QByteArray> replies;

const QByteArray &reply(const benchmark::State &state)
{
    return replies.at(int(state.range(0)));
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Apply(RatioReporter::withMinimum);
}

bool readWhole(const std::optional<UserProfile> &user, const benchmark::State &state)
{
    return user && !user->books.isEmpty() && user->books.constFirst()->transactions.size() == state.range(0);
}

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(reply(state));
        benchmark::DoNotOptimize(document.isObject());
    }
    state.counters["MB"] = double(reply(state).size()) / 1e6;
}
BENCHMARK(BM_BareParse)->Apply(sizes);

// simdjson's parse alone: a new parser for each reply, as each read of the
// app has, over the reply with the parser's padding after it.
void BM_BareSimdjsonParse(benchmark::State &state)
{
    const simdjson::padded_string bytes(reply(state).constData(), size_t(reply(state).size()));
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(bytes).get(root) != simdjson::SUCCESS || !root.is_object()) {
            state.SkipWithError("simdjson did not take the reply");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_BareSimdjsonParse)->Apply(sizes);

void BM_ReadUser(benchmark::State &state)
{
    // The records outlive the read (the app keeps them until the next
    // fetch): the previous round's are let go outside the timed part.
    std::optional<UserProfile> user;
    for (auto _ : state) {
        state.PauseTiming();
        user.reset();
        state.ResumeTiming();
        user = UserProfile::fromJson(QJsonDocument::fromJson(reply(state)).object());
        benchmark::DoNotOptimize(user);
    }
    if (!readWhole(user, state))
        state.SkipWithError("the reply was not read whole");
}
BENCHMARK(BM_ReadUser)->Apply(sizes);

void BM_ReadUserFast(benchmark::State &state)
{
    std::optional<UserProfile> user;
    for (auto _ : state) {
        state.PauseTiming();
        user.reset();
        // The app's reply is its own, read into a buffer with room for the
        // parser's padding; a copy stands in for it.
        QByteArray bytes;
        bytes.reserve(reply(state).size() + FastJsonDocument::padding);
        bytes.append(reply(state));
        state.ResumeTiming();
        user = UserProfile::fromReply(std::move(bytes));
        benchmark::DoNotOptimize(user);
    }
    if (!readWhole(user, state))
        state.SkipWithError("the reply was not read whole");
}
BENCHMARK(BM_ReadUserFast)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    replies = SeededService::seededUserReplies({ { 10'000, 1'000 }, { 100'000, 10'000 } });
    return runBenchmarksWithRatios(
        argc, argv, "BM_BareParse", { { "BM_ReadUserFast", "BM_BareSimdjsonParse" } });
}
