#pragma once
// Runs the registered benchmarks and prints, after the usual table, each measured figure as a
// ratio against its baseline from the same run (medians when repetitions are asked for). These
// machines are shared and noisy: the ratios are the figures worth reading.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratio {

struct Pair
{
    std::string measured;
    std::string baseline;
    double goal;  // the ratio the measured figure should stay under (0: none)
};

class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.benchmark_name();
            const double t = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median")
                    medians[r.run_name.str()] = t;
            } else {
                times[name] = t;
            }
        }
    }
    double time(const std::string &name) const
    {
        auto m = medians.find(name);
        if (m != medians.end())
            return m->second;
        auto t = times.find(name);
        return t == times.end() ? 0.0 : t->second;
    }
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

inline int run(int argc, char **argv, const std::vector<Pair> &pairs)
{
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\nratios (measured / baseline, same run):\n");
    for (const Pair &p : pairs) {
        const double m = collector.time(p.measured);
        const double b = collector.time(p.baseline);
        if (m <= 0 || b <= 0) {
            std::printf("  %-40s  not measured\n", p.measured.c_str());
            continue;
        }
        const double ratio = m / b;
        if (p.goal > 0) {
            std::printf("  %-40s / %-32s = %6.2fx  (goal <= %.1fx: %s)\n", p.measured.c_str(),
                        p.baseline.c_str(), ratio, p.goal, ratio <= p.goal ? "met" : "NOT met");
        } else {
            std::printf("  %-40s / %-32s = %6.2fx\n", p.measured.c_str(), p.baseline.c_str(), ratio);
        }
    }
    // The figures are out even if something crashes while the program ends.
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchratio
