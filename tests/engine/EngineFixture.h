#pragma once
// A ReadingState over its own temporary profile and package folders, on a fixed date, and
// helpers that build packages in code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PackageWriter.h"
#include "engine/ReadingState.h"
#include "platform/system/Clock.h"

namespace lampstep::testing {

// A package with the given titles and marker, every day one empty chunk.
inline PackageImage MakeImage(std::vector<std::string> titles, char marker = 0, std::uint8_t kind = 0) {
    PackageImage image;
    image.Kind = kind;
    image.TrailerMarker = marker;
    for (auto& t : titles) image.Titles.push_back({std::move(t), {}});
    return image;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lampstep-engine-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "packages");
        ::setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);  // nothing may land in the real one
        state_.profileDir = root_ / "config";
        state_.packageDir = root_ / "packages";
        SetDate(1997, 1, 5);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void SetDate(int year, int month, int day) {
        clock_ = FixedClock::OnDate(year, month, day);
        state_.clock = &clock_;
        state_.Today = clock_.LocalNow();
    }
    void WriteIni(const std::string& contents) { WriteFile(state_.SettingsFile(), contents); }
    std::filesystem::path AddPackage(const std::string& name, const PackageImage& image) {
        const auto path = state_.packageDir / name;
        const Result<void> written = WritePackageFile(path, image);
        EXPECT_TRUE(written) << written.Error().Message();
        return path;
    }

    std::filesystem::path root_;
    FixedClock clock_;
    ReadingState state_;
};

}  // namespace lampstep::testing
