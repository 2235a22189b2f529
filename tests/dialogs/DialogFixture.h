#pragma once
// What the dialog tests share: a ReadingState whose settings and package folders are a fresh
// temporary folder, and the harness that answers boxes and runs modal dialogs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ReadingState.h"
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
    }

    // The settings file as it stands; empty when it was never written.
    std::string SettingsText() const {
        std::ifstream in(state_.SettingsFile(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    QTemporaryDir dir_;
    ReadingState state_;
    Harness harness_;
};

}  // namespace lampstep
