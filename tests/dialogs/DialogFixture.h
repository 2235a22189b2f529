#pragma once
// What the dialog tests share: a ReadingState whose settings and package folders are a fresh
// temporary folder, the harness that answers boxes and runs modal dialogs, and a parent window
// that records the sizes posted to it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PackageWriter.h"
#include "engine/ReadingState.h"
#include "platform/Window.h"
#include "platform/profile/Profile.h"
#include "platform/testing/Harness.h"

namespace lampstep {

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const std::filesystem::path root = dir_.path().toStdString();
        state_.profileDir = root / "config";
        state_.packageDir = root / "packages";
        std::filesystem::create_directories(state_.profileDir);
        std::filesystem::create_directories(state_.packageDir);
        parent_.Responses().Size([this](UINT type, TSize size) { parentSizes_.push_back({type, size}); });
        ASSERT_TRUE(parent_.Create());
    }
    void TearDown() override { parent_.Destroy(); }

    // The settings file as it stands; empty when it was never written.
    std::string SettingsText() const { return FileText(state_.SettingsFile()); }
    void SetKey(const std::string& key, const std::string& value) {
        WritePrivateProfileString(kSettingsSection, key, value, state_.SettingsFile());
    }
    std::string Key(const std::string& key) const {
        return GetPrivateProfileString(kSettingsSection, key, "<missing>", 100, state_.SettingsFile());
    }

    // A valid package with one title and a description; every day reads "Day".
    void AddPackage(const std::string& name, const std::string& title = "Title",
                    const std::string& description = "Description") {
        PackageImage image;
        image.Titles.push_back({title, {}});
        image.Description = description;
        for (auto& day : image.Days) day.push_back("Day");
        const Result<void> written = WritePackageFile(state_.packageDir / name, image);
        ASSERT_TRUE(written) << written.Error().Message();
    }
    void PutFile(const std::string& name, const std::string& contents) {
        std::ofstream(state_.packageDir / name, std::ios::binary) << contents;
    }
    static std::string FileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The package folder's names, sorted.
    std::vector<std::string> PackageFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(state_.packageDir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The box as the dialog should have shown it.
    static MessageBoxRequest Box(const TWindow& owner, std::string text, std::string caption, unsigned style) {
        return MessageBoxRequest{&owner, std::move(text), std::move(caption), style};
    }

    struct PostedSize {
        UINT type;
        TSize size;
    };

    QTemporaryDir dir_;
    ReadingState state_;
    Harness harness_;
    TWindow parent_;
    std::vector<PostedSize> parentSizes_;
};

}  // namespace lampstep
