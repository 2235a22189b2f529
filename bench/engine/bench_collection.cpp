// Loading the day's collection from 250, 1000 and 2000 packages, against the floor of that work:
// list the folder, read LAMPSTEP.INI, and for each file open it, read the header, read the day's
// chunks and close it. Each count is loaded with a settings file of two font keys and with one of
// a font size key per package (what earlier first starts wrote, and users' files still hold), so
// that a lookup cost growing with the number of keys shows as a ratio growing with the count.
// Also times the batched settings write of such keys, which must grow in step with their number.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bench/BaselineRatio.h"
#include "engine/DayCollectionLoader.h"
#include "engine/DaySelection.h"
#include "engine/PackageWriter.h"
#include "platform/profile/Profile.h"
#include "platform/system/DosDirectory.h"

namespace lampstep {
namespace {

constexpr int kCounts[] = {250, 1000, 2000};
constexpr int kMostPackages = 2000;

enum SettingsKind { kTwoKeys = 0, kKeyPerPackage = 1 };

std::string PackageName(int p) {
    char name[32];
    std::snprintf(name, sizeof name, "PKG%04d.LSP", p);
    return name;
}

// The keys of a settings file with one font key per package of a folder of `count`: the
// placement and a font size for each package, in the folder's order.
std::vector<ProfileKey> FontKeyPerPackage(int count) {
    std::vector<ProfileKey> keys = {{"x", "752"}, {"y", "48"}, {"cx", "480"}, {"cy", "640"}};
    for (int p = 0; p < count; ++p) keys.push_back({LowerCaseName(PackageName(p)) + "_fontsize", "16"});
    return keys;
}

// Packages of realistic size (about 60 KB: 366 days of one to three chunks), written once and
// linked into one folder per count, each with a settings folder of either kind.
class PackageFolders {
public:
    PackageFolders() {
        char pattern[] = "/tmp/lampstep-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        const auto store = root_ / "store";
        std::filesystem::create_directory(store);
        for (int p = 0; p < kMostPackages; ++p) {
            PackageImage image;
            image.TrailerMarker = p % 3 == 0 ? '\\' : '-';
            image.Titles = {{"Package " + std::to_string(p), {}}, {"Second title", {}}};
            image.Description = "A package of the benchmark";
            for (std::size_t d = 0; d < kPackageDays; ++d) {
                for (std::size_t c = 0; c <= (d + static_cast<std::size_t>(p)) % 3; ++c)
                    image.Days[d].push_back(std::string(40 + (d * 7 + c * 13) % 120, static_cast<char>('a' + c)));
                image.Days[d].back() += "-Reference " + std::to_string(d);
            }
            // Timing a folder with missing packages would measure something else.
            if (const Result<void> written = WritePackageFile(store / PackageName(p), image); !written) Fail(written.Error().Message());
        }
        for (const int count : kCounts) {
            const auto dir = PackageDir(count);
            std::filesystem::create_directories(dir);
            for (int p = 0; p < count; ++p) std::filesystem::create_hard_link(store / PackageName(p), dir / PackageName(p));
            std::filesystem::create_directories(ProfileDir(count, kTwoKeys));
            std::ofstream(ProfileDir(count, kTwoKeys) / kSettingsFile)
                << "[Lampstep]\r\nEveryStartup=1\r\nJustifyText=1\r\nQuoteMethod=Date\r\n"
                   "pkg0001.lsp_fontname=Times New Roman\r\npkg0001.lsp_fontsize=12\r\n";
            std::filesystem::create_directories(ProfileDir(count, kKeyPerPackage));
            if (!WritePrivateProfileStrings(kSettingsSection, FontKeyPerPackage(count), ProfileDir(count, kKeyPerPackage) / kSettingsFile))
                Fail("cannot write the settings of one key per package");
        }
    }
    ~PackageFolders() { std::filesystem::remove_all(root_); }
    std::filesystem::path PackageDir(int count) const { return root_ / ("packages" + std::to_string(count)); }
    std::filesystem::path ProfileDir(int count, int kind) const {
        return root_ / ("profile" + std::to_string(count) + (kind == kKeyPerPackage ? "-per-package" : "-two"));
    }

private:
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "bench_collection: %s\n", why.c_str());
        std::exit(1);
    }
    std::filesystem::path root_;
};

const PackageFolders& Folders() {
    static PackageFolders folders;
    return folders;
}

void BM_LoadDayCollection(benchmark::State& bench, int count, int kind) {
    const FixedClock clock = FixedClock::OnDate(1997, 6, 15);
    ReadingState state;
    state.profileDir = Folders().ProfileDir(count, kind);
    state.packageDir = Folders().PackageDir(count);
    state.clock = &clock;
    BuildDateCaption(state);
    for (auto _ : bench) {
        LoadDayCollection(state, nullptr);
        benchmark::DoNotOptimize(state.collection.data());
    }
    if (state.collection.size() != static_cast<std::size_t>(count)) bench.SkipWithError("not every package loaded");
    if (kind == kKeyPerPackage && state.collection.back().FontSize != 16) bench.SkipWithError("font keys not read");
}

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// The floor: the system calls a load cannot do without, with no work around them. One listing
// of the folder, one read of the settings file, then per package one open, one read of the
// header, one read of the day's chunks and one close.
void BM_Floor(benchmark::State& bench, int count, int kind) {
    const FixedClock clock = FixedClock::OnDate(1997, 6, 15);
    ReadingState state;
    state.clock = &clock;
    BuildDateCaption(state);
    const std::size_t day = static_cast<std::size_t>(DateDayIndex(state));
    const std::string dir = Folders().PackageDir(count).string();
    const std::string ini = (Folders().ProfileDir(count, kind) / kSettingsFile).string();
    std::vector<unsigned char> chunks(1 << 16);
    std::vector<char> settings(1 << 20);
    std::vector<std::string> paths;
    for (auto _ : bench) {
        paths.clear();
        DIR* listing = ::opendir(dir.c_str());
        while (const dirent* entry = ::readdir(listing))
            if (entry->d_name[0] != '.') paths.push_back(dir + "/" + entry->d_name);
        ::closedir(listing);
        std::size_t total = 0;
        const int settingsFd = ::open(ini.c_str(), O_RDONLY | O_CLOEXEC);
        for (ssize_t got; (got = ::read(settingsFd, settings.data(), settings.size())) > 0;) total += static_cast<std::size_t>(got);
        ::close(settingsFd);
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
    if (paths.size() != static_cast<std::size_t>(count)) bench.SkipWithError("listing incomplete");
}

// A font key per package set in the file's text: into an empty file, and again into the file
// that holds them (every key then replaced in place).
void BM_SetKeys(benchmark::State& bench, int count) {
    const std::vector<ProfileKey> keys = FontKeyPerPackage(count);
    const std::string empty;
    const std::string written = profile_detail::SetProfileValues(empty, kSettingsSection, keys);
    for (auto _ : bench) {
        std::string first = profile_detail::SetProfileValues(empty, kSettingsSection, keys);
        std::string again = profile_detail::SetProfileValues(written, kSettingsSection, keys);
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(again.data());
    }
}

// Each load beside its floor, so that the machine's slow and quiet spells fall on both; the
// write of 2000 keys against that of 1000, which a linear write takes twice as long as.
void Register(bench::BaselineRatio& ratio) {
    for (const int kind : {kTwoKeys, kKeyPerPackage}) {
        for (const int count : kCounts) {
            const std::string args = "/" + std::to_string(count) + "/" + std::to_string(kind);
            ratio.Add("BM_LoadDayCollection" + args, [count, kind](benchmark::State& s) { BM_LoadDayCollection(s, count, kind); });
            ratio.Add("BM_Floor" + args, [count, kind](benchmark::State& s) { BM_Floor(s, count, kind); });
            ratio.Compare("LoadDayCollection of " + std::to_string(count) + " packages, " +
                              (kind == kKeyPerPackage ? "one font key per package" : "two font keys") + ", against its floor",
                          "BM_LoadDayCollection" + args, "BM_Floor" + args);
        }
    }
    for (const int count : {1000, 2000})
        ratio.Add("BM_SetKeys/" + std::to_string(count), [count](benchmark::State& s) { BM_SetKeys(s, count); });
    ratio.Compare("Batched write of 2000 keys against 1000 (2.00x is linear)", "BM_SetKeys/2000",
                  "BM_SetKeys/1000");
}

}  // namespace
}  // namespace lampstep

int main(int argc, char** argv) {
    lampstep::Folders();
    lampstep::bench::BaselineRatio ratio;
    lampstep::Register(ratio);
    return ratio.Main(argc, argv);
}
