// Loading the day's collection from 1000 packages, against the floor of that work: for each
// file, open it, read the header, read the day's chunks and close it. Prints both and the ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "engine/DayCollectionLoader.h"
#include "engine/DaySelection.h"
#include "engine/PackageWriter.h"
#include "platform/system/DosDirectory.h"

namespace lampstep {
namespace {

constexpr int kPackages = 1000;

// 1000 packages of realistic size (about 60 KB: 366 days of one to three chunks).
class PackageFolder {
public:
    PackageFolder() {
        char pattern[] = "/tmp/lampstep-bench-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        for (int p = 0; p < kPackages; ++p) {
            PackageImage image;
            image.TrailerMarker = p % 3 == 0 ? '\\' : '-';
            image.Titles = {{"Package " + std::to_string(p), {}}, {"Second title", {}}};
            image.Description = "A package of the benchmark";
            for (std::size_t d = 0; d < kPackageDays; ++d) {
                for (std::size_t c = 0; c <= (d + static_cast<std::size_t>(p)) % 3; ++c)
                    image.Days[d].push_back(std::string(40 + (d * 7 + c * 13) % 120, static_cast<char>('a' + c)));
                image.Days[d].back() += "-Reference " + std::to_string(d);
            }
            char name[32];
            std::snprintf(name, sizeof name, "PKG%04d.LSP", p);
            // Timing a folder with missing packages would measure something else.
            if (const Result<void> written = WritePackageFile(dir_ / name, image); !written) {
                std::fprintf(stderr, "bench_collection: %s\n", written.Error().Message().c_str());
                std::exit(1);
            }
        }
        std::ofstream(dir_ / "LAMPSTEP.INI") << "[Lampstep]\r\nEveryStartup=1\r\nJustifyText=1\r\nQuoteMethod=Date\r\n"
                                                "pkg0001.lsp_fontname=Times New Roman\r\npkg0001.lsp_fontsize=12\r\n";
    }
    ~PackageFolder() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

const PackageFolder& Folder() {
    static PackageFolder folder;
    return folder;
}

void BM_LoadDayCollection(benchmark::State& bench) {
    const FixedClock clock = FixedClock::OnDate(1997, 6, 15);
    ReadingState state;
    state.profileDir = Folder().Dir();
    state.packageDir = Folder().Dir();
    state.clock = &clock;
    BuildDateCaption(state);
    for (auto _ : bench) {
        LoadDayCollection(state, nullptr);
        benchmark::DoNotOptimize(state.collection.data());
    }
    if (state.collection.size() != kPackages) bench.SkipWithError("not every package loaded");
}

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// The floor: the names known beforehand, then per file one open, one read of the header, one
// read of the day's chunks and one close.
void BM_Floor(benchmark::State& bench) {
    const FixedClock clock = FixedClock::OnDate(1997, 6, 15);
    ReadingState state;
    state.clock = &clock;
    BuildDateCaption(state);
    const std::size_t day = static_cast<std::size_t>(DateDayIndex(state));
    std::vector<std::string> paths;
    for (const auto& name : ListNormalFiles(Folder().Dir(), "*.LSP")) paths.push_back((Folder().Dir() / name).string());
    std::vector<unsigned char> chunks(1 << 16);
    for (auto _ : bench) {
        std::size_t total = 0;
        for (const auto& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            unsigned char header[kLargestHeader];
            const ssize_t got = ::pread(fd, header, sizeof header, 0);
            const std::size_t table = OffsetTablePosition(header[3]);
            if (got < static_cast<ssize_t>(HeaderSize(header[3]))) bench.SkipWithError("short header");
            const std::uint32_t start = Le32(header + table + 4 * day), end = Le32(header + table + 4 * (day + 1));
            total += static_cast<std::size_t>(::pread(fd, chunks.data(), end - start, start));
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_LoadDayCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the figures end up in logs, where colour codes are noise.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    std::map<std::string, std::pair<double, double>> times_;  // real and CPU time per iteration
};

}  // namespace
}  // namespace lampstep

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    lampstep::Folder();
    lampstep::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto load = reporter.times_.find("BM_LoadDayCollection"), floor = reporter.times_.find("BM_Floor");
    if (load != reporter.times_.end() && floor != reporter.times_.end() && floor->second.first > 0 &&
        floor->second.second > 0) {
        const auto [loadReal, loadCpu] = load->second;
        const auto [floorReal, floorCpu] = floor->second;
        std::printf("LoadDayCollection of %d packages: %.3f ms (CPU %.3f ms); floor %.3f ms (CPU %.3f ms); "
                    "ratio %.2fx real, %.2fx CPU\n",
                    lampstep::kPackages, loadReal, loadCpu, floorReal, floorCpu, loadReal / floorReal, loadCpu / floorCpu);
    }
    benchmark::Shutdown();
    return 0;
}
