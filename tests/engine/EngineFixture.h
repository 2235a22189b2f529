#pragma once
// A ReadingState over its own temporary profile and package folders, on a fixed date, and
// helpers that build packages in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PackageWriter.h"
#include "engine/ReadingState.h"
#include "platform/system/Clock.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"

namespace lampstep::testing {

// A package with the given titles and marker, every day one empty chunk.
inline PackageImage MakeImage(std::vector<std::string> titles, char marker = 0, std::uint8_t kind = 0) {
    PackageImage image;
    image.Kind = kind;
    image.TrailerMarker = marker;
    for (auto& t : titles) image.Titles.push_back({std::move(t), {}});
    return image;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.Valid());
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "packages");
        state_.profileDir = root_ / "config";
        state_.packageDir = root_ / "packages";
        SetDate(1997, 1, 5);
    }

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

    TempDir root_{"lampstep-engine"};
    ScopedEnv xdg_{"XDG_CONFIG_HOME", (root_ / "xdg").string()};  // nothing may land in the real one
    FixedClock clock_;
    ReadingState state_;
};

}  // namespace lampstep::testing
