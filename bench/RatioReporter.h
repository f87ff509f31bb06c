#pragma once
// Runs the registered benchmarks, then prints one line per goal:
//   ratio <name> <value> (goal <comparison> <value>)
// A goal compares two runs measured in the same process (or reads one run's figure alone).
// With --benchmark_repetitions each figure is the median of the repetitions; on a loaded
// machine add --benchmark_enable_random_interleaving so both sides of a ratio share the load.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchRatios {

struct Goal {
    std::string name;
    std::string numerator;   // run name, e.g. "BM_Raise/64"
    std::string denominator; // empty: the numerator's figure itself
    std::string comparison;  // "<=", ">=", "<", ">"
    double target;
    // "time" = real time per iteration in ns, else the name of a user counter.
    std::string metric = "time";
};

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto& figures = samples[run.benchmark_name()];
            figures["time"].push_back(run.GetAdjustedRealTime() /
                                      benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9);
            for (const auto& [key, counter] : run.counters)
                figures[key].push_back(counter.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median of a run's repetitions, false when it was not measured.
    bool Figure(const std::string& run, const std::string& metric, double& out) const {
        auto r = samples.find(run);
        if (r == samples.end()) return false;
        auto m = r->second.find(metric);
        if (m == r->second.end() || m->second.empty()) return false;
        std::vector<double> v = m->second;
        std::sort(v.begin(), v.end());
        const size_t mid = v.size() / 2;
        out = v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
        return true;
    }
    std::map<std::string, std::map<std::string, std::vector<double>>> samples;
};

inline bool Holds(double value, const std::string& cmp, double target) {
    if (cmp == "<=") return value <= target;
    if (cmp == ">=") return value >= target;
    if (cmp == "<") return value < target;
    return value > target;
}

// Returns 0 when every figure was measured (goals missed are reported, not failed).
inline int RunAndReport(int argc, char** argv, const std::vector<Goal>& goals) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The console table leaves a colour reset after its last newline; start the ratios on a clean line.
    std::fflush(stdout);
    std::printf("\n");
    int missing = 0;
    auto figure = [&](const std::string& run, const std::string& metric, double& out) {
        return reporter.Figure(run, metric, out);
    };
    for (const auto& g : goals) {
        double num = 0, den = 1;
        if (!figure(g.numerator, g.metric, num) ||
            (!g.denominator.empty() && !figure(g.denominator, g.metric, den))) {
            std::printf("ratio %s unmeasured (goal %s %g)\n", g.name.c_str(), g.comparison.c_str(), g.target);
            ++missing;
            continue;
        }
        double value = g.denominator.empty() ? num : (den != 0 ? num / den : 0.0);
        std::printf("ratio %s %.3f (goal %s %g)\n", g.name.c_str(), value, g.comparison.c_str(), g.target);
        if (!Holds(value, g.comparison, g.target)) std::fprintf(stderr, "goal missed: %s\n", g.name.c_str());
    }
    return missing == 0 ? 0 : 1;
}

} // namespace BenchRatios
