#pragma once
// What the dialog tests share beyond the program's state in a scratch folder: a parent window
// that records the sizes posted to it, and packages and files of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"

namespace lampstep {

class DialogFixture : public testing::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        parent_.Responses().Size([this](UINT type, TSize size) { parentSizes_.push_back({type, size}); });
        ASSERT_TRUE(parent_.Create());
    }
    void TearDown() override { parent_.Destroy(); }

    // A valid package with one title and a description; every day reads "Day".
    void AddPackage(const std::string& name, const std::string& title = "Title",
                    const std::string& description = "Description") {
        StateFixture::AddPackage(name, title, 0, [](int) { return std::string("Day"); }, description);
    }
    void PutFile(const std::string& name, const std::string& contents) {
        testing::WriteFile(state_.packageDir / name, contents);
    }
    static std::string FileText(const std::filesystem::path& path) { return testing::ReadFile(path); }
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
        return StateFixture::Box(&owner, std::move(text), std::move(caption), style);
    }

    struct PostedSize {
        UINT type;
        TSize size;
    };

    TWindow parent_;
    std::vector<PostedSize> parentSizes_;
};

}  // namespace lampstep
