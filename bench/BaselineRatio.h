#pragma once
// Times each benchmark against its baseline in the same run and prints the ratio. Every
// benchmark runs once per round, the rounds one after the other, so that a case and its baseline
// run side by side each round and a slow spell of the shared machine falls on both; the ratio
// printed is the median of the rounds' ratios, robust to the odd round that a spell spoilt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lampstep::bench {

// The median of a non-empty list (the mean of the middle two for an even count).
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class BaselineRatio {
public:
    using Body = std::function<void(benchmark::State&)>;

    // A benchmark, run once in every round, in the order added.
    void Add(std::string name, Body body) { benchmarks_.push_back({std::move(name), std::move(body)}); }

    // A line of the summary: the time of `target` over that of `baseline`, both names added.
    void Compare(std::string label, std::string target, std::string baseline) {
        comparisons_.push_back({std::move(label), std::move(target), std::move(baseline)});
    }

    // Runs every round and prints the summary; --rounds=N (5 by default) sets their number, the
    // other arguments are Google Benchmark's. Returns main's exit status.
    int Main(int argc, char** argv) {
        int rounds = 5;
        std::vector<char*> args;
        for (int i = 0; i < argc; ++i) {
            if (std::strncmp(argv[i], "--rounds=", 9) == 0)
                rounds = std::max(1, std::atoi(argv[i] + 9));
            else
                args.push_back(argv[i]);
        }
        int count = static_cast<int>(args.size());
        args.push_back(nullptr);
        benchmark::Initialize(&count, args.data());
        if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
        for (int round = 0; round < rounds; ++round)
            for (const auto& [name, body] : benchmarks_)
                benchmark::RegisterBenchmark(RoundName(name, round).c_str(), body)->Unit(benchmark::kMillisecond);
        Reporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const auto& c : comparisons_) PrintComparison(c, reporter.times, rounds);
        benchmark::Shutdown();
        return 0;
    }

private:
    struct Comparison {
        std::string label, target, baseline;
    };
    struct Times {
        double real = 0, cpu = 0;  // seconds per iteration
    };

    static std::string RoundName(const std::string& name, int round) { return name + "/round:" + std::to_string(round); }

    // Keeps each run's time per iteration; prints the table as usual, without colour codes,
    // since the figures end up in logs.
    class Reporter : public benchmark::ConsoleReporter {
    public:
        Reporter() : ConsoleReporter(OO_Tabular) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs)
                if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                    times[run.benchmark_name()] = {run.real_accumulated_time / static_cast<double>(run.iterations),
                                                   run.cpu_accumulated_time / static_cast<double>(run.iterations)};
        }
        std::map<std::string, Times> times;
    };

    // "label: 4.512 ms against 3.604 ms, ratio 1.25x (median of 5 rounds, 1.21x to 1.31x; CPU 1.27x)"
    static void PrintComparison(const Comparison& c, const std::map<std::string, Times>& times, int rounds) {
        std::vector<double> target, baseline, real, cpu;
        for (int round = 0; round < rounds; ++round) {
            const auto t = times.find(RoundName(c.target, round)), b = times.find(RoundName(c.baseline, round));
            if (t == times.end() || b == times.end() || b->second.real <= 0 || b->second.cpu <= 0) continue;
            target.push_back(t->second.real);
            baseline.push_back(b->second.real);
            real.push_back(t->second.real / b->second.real);
            cpu.push_back(t->second.cpu / b->second.cpu);
        }
        if (real.empty()) return;  // filtered out, or failed: the table says which
        const auto [lowest, highest] = std::minmax_element(real.begin(), real.end());
        std::printf("%s: %.3f ms against %.3f ms, ratio %.2fx (median of %zu rounds, %.2fx to %.2fx; CPU %.2fx)\n",
                    c.label.c_str(), Median(target) * 1e3, Median(baseline) * 1e3, Median(real), real.size(), *lowest,
                    *highest, Median(cpu));
    }

    std::vector<std::pair<std::string, Body>> benchmarks_;
    std::vector<Comparison> comparisons_;
};

}  // namespace lampstep::bench
