#pragma once
// What the benchmarks share to time two sides in the same run: the process's processor time
// (a loaded machine disturbs it far less than wall time; it counts every thread of ours), the
// minor page faults so far, and the statistics "min" and "max" beside Google Benchmark's mean,
// median and deviation when a benchmark is run with --benchmark_repetitions.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace benchclock {

inline double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

inline long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// BENCHMARK(Name)->Apply(benchclock::MinMax)
inline void MinMax(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", [](const std::vector<double>& v) {
         return *std::min_element(v.begin(), v.end());
     })->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });
}

} // namespace benchclock
