#pragma once
// What every benchmark program's main does around its own reporting: a flag
// of its own put first (so that one given on the command line still wins),
// the run through a reporter that keeps the figures to print afterwards.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// False when the command line has arguments the library does not know.
inline bool RunBenchmarks(int Argc, char** Argv, const char* DefaultFlag,
                          benchmark::BenchmarkReporter& Reporter) {
    std::vector<char*> args(Argv, Argv + Argc);
    std::string flag(DefaultFlag);
    args.insert(args.begin() + 1, flag.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return true;
}
