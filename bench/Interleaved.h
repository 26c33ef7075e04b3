#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <vector>

// Initializes the benchmark library with the repetitions of all benchmarks
// run in a random order, interleaved, unless the command line or the
// environment says otherwise: a baseline measured apart from what it is held
// against meets another load on a shared machine.
inline void initializeInterleaved(int argc, char **argv)
{
    // First, so that the command line's own flag comes after it and wins.
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    static std::vector<char *> args;
    args.assign(argv, argv + argc);
    if (!qEnvironmentVariableIsSet("BENCHMARK_ENABLE_RANDOM_INTERLEAVING"))
        args.insert(args.begin() + 1, interleaved);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
}
