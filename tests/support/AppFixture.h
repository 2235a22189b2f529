#pragma once
// The program headless, for the tests of the dialogs and of the reading window: a ReadingState
// whose settings and package folders are a fresh scratch folder, packages written in code, the
// harness that answers boxes and runs modal dialogs, and the application object started as the
// program's entry starts it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ReadingState.h"
#include "platform/system/Clock.h"
#include "platform/testing/Harness.h"
#include "tests/support/Files.h"
#include "window/FirstStart.h"
#include "window/TLSApp.h"
#include "window/TVerseWindow.h"

namespace lampstep::testing {

class StateFixture : public ::testing::Test {
protected:
    void SetUp() override;

    void SetKey(const std::string& key, const std::string& value);
    std::string Key(const std::string& key) const;
    // The settings file as it stands; empty when it was never written.
    std::string SettingsText() const { return ReadFile(state_.SettingsFile()); }

    // A package of one title in the package folder, whose day d holds entryOf(d) cut into
    // nodes. The description is the title unless one is given.
    void AddPackage(const std::string& name, const std::string& title, char marker,
                    const std::function<std::string(int)>& entryOf,
                    const std::optional<std::string>& description = std::nullopt);

    // The box as the harness records it.
    static MessageBoxRequest Box(const TWindow* owner, std::string text, std::string caption, unsigned style) {
        return MessageBoxRequest{owner, std::move(text), std::move(caption), style};
    }

    TempDir dir_{"lampstep-state"};
    ReadingState state_;
    Harness harness_;
};

class AppFixture : public StateFixture {
protected:
    explicit AppFixture(const FixedClock& clock);
    ~AppFixture() override;

    void SetUp() override;
    // Closes the main window as a user would, lets the application end, and drops it.
    void TearDown() override;

    // Starts as the program's entry does, up to the shown main window; the question to
    // lampstep-passage is that of a first start.
    void StartApp(std::unique_ptr<PassageQuestion> passage = nullptr);

    TVerseWindow& Verse() const;
    // The menu command, posted to the reading window and run.
    void Command(int id);

    FixedClock clock_;
    std::unique_ptr<TLSApp> app_;
};

}  // namespace lampstep::testing
