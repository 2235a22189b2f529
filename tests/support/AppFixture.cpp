/*
 * Builds the headless program for tests. StateFixture makes a scratch settings folder and package
 * folder, then writes settings keys and packages in code. AppFixture points that state at its
 * fixed clock, starts the application in the same order as the program's entry, and tears it down
 * by closing the main window, running what the harness still holds, and ending the instance. SetUp
 * must run before SetKey or AddPackage, and StartApp before Verse or Command.
 */
#include "tests/support/AppFixture.h"

#include <filesystem>

#include "engine/DaySelection.h"
#include "engine/PackageWriter.h"
#include "engine/SettingsStore.h"
#include "platform/profile/Profile.h"
#include "window/FirstStart.h"
#include "window/TLSApp.h"
#include "window/TVerseWindow.h"

namespace lampstep::testing {

void StateFixture::SetUp() {
    ASSERT_TRUE(dir_.Valid());
    state_.profileDir = dir_ / "config";
    state_.packageDir = dir_ / "packages";
    std::filesystem::create_directories(state_.profileDir);
    std::filesystem::create_directories(state_.packageDir);
}

void StateFixture::SetKey(const std::string& key, const std::string& value) {
    WritePrivateProfileString(kSettingsSection, key, value, state_.SettingsFile());
}

std::string StateFixture::Key(const std::string& key) const {
    // The "<missing>" default lets a test tell an absent key from one set to an empty value.
    return GetPrivateProfileString(kSettingsSection, key, "<missing>", 100, state_.SettingsFile());
}

void StateFixture::AddPackage(const std::string& name, const std::string& title, char marker,
                              const std::function<std::string(int)>& entryOf,
                              const std::optional<std::string>& description) {
    PackageImage image;
    image.Titles.push_back({title, {}});
    image.TrailerMarker = marker;
    image.Description = description.value_or(title);
    // Each day's text is cut into nodes of at most kNodeTextMax bytes. A text 2.5 times that long
    // gives three nodes, the last one half full. An empty text gives a day with no nodes.
    for (int d = 0; d < kDayCount; ++d) {
        const std::string chunk = entryOf(d);
        auto& chunks = image.Days[static_cast<std::size_t>(d)];
        for (std::size_t at = 0; at < chunk.size(); at += kNodeTextMax) {
            chunks.push_back(chunk.substr(at, kNodeTextMax));
        }
    }
    const Result<void> written = WritePackageFile(state_.packageDir / name, image);
    ASSERT_TRUE(written) << written.Error().Message();
}

AppFixture::AppFixture(const FixedClock& clock) : clock_(clock) {}

AppFixture::~AppFixture() = default;

void AppFixture::SetUp() {
    StateFixture::SetUp();
    // The clock is set after the base SetUp, and state_ points at the fixture's own clock_ for as
    // long as the fixture lives.
    state_.clock = &clock_;
}

void AppFixture::TearDown() {
    // A test that never called StartApp has nothing to tear down.
    if (!app_) return;
    if (TWindow* main = app_->GetMainWindow(); main != nullptr && main->IsWindow()) main->Destroy();
    // Work queued by destroying the window runs here, before the instance is ended and dropped.
    harness_.RunPending();
    app_->TermInstance(0);
    app_.reset();
}

void AppFixture::StartApp(std::unique_ptr<PassageQuestion> passage) {
    // The caption and settings go into state_ before the application is built from it. The passage
    // question is handed over before InitInstance shows the main window.
    BuildDateCaption(state_);
    LoadSettings(state_);
    app_ = std::make_unique<TLSApp>(state_);
    app_->AskPassage(std::move(passage));
    app_->InitInstance();
    harness_.RunPending();
}

TVerseWindow& AppFixture::Verse() const { return *app_->GetVerseWindow(); }

void AppFixture::Command(int id) {
    // Running the pending work right after posting means the command's effects are done when
    // Command returns.
    harness_.PostCommand(Verse(), id);
    harness_.RunPending();
}

}  // namespace lampstep::testing
