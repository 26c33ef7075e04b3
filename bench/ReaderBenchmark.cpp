// What reading the user fetch's reply of a 10,000 and a 100,000-entry book
// into the records costs, each reader against a bare parse of the same bytes
// by its own parser. Through simdjson as the app reads it, against
// simdjson's parse alone done the app's way (the reply padded where it
// lies, the parser's buffers made for its size) by a parser kept from one
// round to the next, whose buffers are written already: the parse itself,
// without making its buffers or faulting them in. The app's parse alone (a new parser for each reply,
// its buffers in large pages, its index let go once parsed) is held against
// the same, so that what the whole read has over the app's parse is the
// records built. Through Qt's parser, which reads what simdjson cannot
// take, against QJsonDocument's parse alone. The replies are the reference
// service's own, for books seeded at those sizes.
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

#include <cstring>
#include <memory>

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

// The reply as the app holds it for the parse: its own buffer with room for
// the parser's padding after it.
QByteArray paddedReply(const benchmark::State &state)
{
    QByteArray bytes;
    bytes.reserve(reply(state).size() + FastJsonDocument::padding);
    bytes.append(reply(state));
    return bytes;
}

// simdjson's parse alone, of the reply padded where it lies, by a parser
// kept from round to round: one parse outside the timing makes and writes
// its buffers, as a parser that has read one reply has them.
void BM_BareSimdjsonParse(benchmark::State &state)
{
    QByteArray bytes = paddedReply(state);
    const auto size = size_t(bytes.size());
    bytes.resize(bytes.size() + FastJsonDocument::padding);
    std::memset(bytes.data() + size, 0, size_t(FastJsonDocument::padding));
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(data, size, false).get(root) != simdjson::SUCCESS) {
        state.SkipWithError("simdjson did not take the reply");
        return;
    }
    for (auto _ : state) {
        if (parser.parse(data, size, false).get(root) != simdjson::SUCCESS || !root.is_object()) {
            state.SkipWithError("simdjson did not take the reply");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_BareSimdjsonParse)->Apply(sizes);

// Times `read` of the reply in a buffer of the app's own (a copy, made
// outside the timing, stands in for it); what the previous round made is
// let go outside the timing too. What the last round made.
template <typename Made, typename Read>
Made readEachRound(benchmark::State &state, Read read)
{
    Made made {};
    for (auto _ : state) {
        state.PauseTiming();
        made = Made {};
        QByteArray bytes = paddedReply(state);
        state.ResumeTiming();
        made = read(bytes);
        benchmark::DoNotOptimize(made);
    }
    return made;
}

// The app's parse alone, as its read calls it; the parsed document is let
// go outside the timing (the whole read lets it go once the records are
// made, and is timed with it).
void BM_AppParse(benchmark::State &state)
{
    const auto document = readEachRound<std::unique_ptr<FastJsonDocument>>(
        state, [](QByteArray &bytes) { return FastJsonDocument::parse(bytes); });
    if (!document)
        state.SkipWithError("the app's parse did not take the reply");
}
BENCHMARK(BM_AppParse)->Apply(sizes);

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
    // The records outlive the read, as above.
    const auto user = readEachRound<std::optional<UserProfile>>(
        state, [](QByteArray &bytes) { return UserProfile::fromReply(std::move(bytes)); });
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
    return runBenchmarksWithRatios(argc, argv, "BM_BareParse",
        { { "BM_ReadUserFast", "BM_BareSimdjsonParse" }, { "BM_AppParse", "BM_BareSimdjsonParse" } });
}
