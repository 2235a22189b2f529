// LoadSettings: defaults, corrections and the quote method's fallback; the window's state.
#include "engine/SettingsStore.h"

#include <functional>

#include "tests/engine/EngineFixture.h"
#include "tests/support/FullDisk.h"

namespace lampstep {
namespace {

using testing::EngineTest;
using testing::ReadFile;

// The text SettingsAsText gives for settings loaded without a file. QuoteMethod=Date depends on
// the year: the cases below give Increment as the default before 1994.
constexpr const char* kDefaults1995 =
    "EveryStartup=1\nHideMenu=0\nJustifyText=1\nSaveFile=0\nUpdateDaily=1\nTopmost=0\nBlankLines=0\n"
    "ScreenSaver=0\nConcordanceServer=\nConcordanceTranslation=\nSaverTitle=\nPlanOffset=0\nQuoteMethod=Date\n";

// No INI is written first, so LoadSettings finds no file.
TEST_F(EngineTest, SettingsWithoutAFileAreTheDefaults) {
    LoadSettings(state_);
    EXPECT_EQ(SettingsAsText(state_.settings), kDefaults1995);
}

TEST_F(EngineTest, SettingsReadEveryKeyWithItsCorrections) {
    // Each case names one member, through text or through number; the other stays null and is not
    // checked. The year is set because the quote method's default depends on it.
    struct Case {
        const char* name;
        int year;
        std::string ini;
        std::string Settings::*text = nullptr;
        std::int16_t Settings::*number = nullptr;
        std::string expectedText;
        int expectedNumber = 0;
    } cases[] = {
        {"default method before 1994", 1993, "", nullptr, &Settings::QuoteMethod, "", kQuoteIncrement},
        {"default method in 1994", 1994, "", nullptr, &Settings::QuoteMethod, "", kQuoteDate},
        {"lower-case method falls back", 1993, "QuoteMethod=date", nullptr, &Settings::QuoteMethod, "", kQuoteIncrement},
        {"Date", 1993, "QuoteMethod=Date", nullptr, &Settings::QuoteMethod, "", kQuoteDate},
        {"Increment", 1997, "QuoteMethod=Increment", nullptr, &Settings::QuoteMethod, "", kQuoteIncrement},
        {"Random", 1997, "QuoteMethod=Random", nullptr, &Settings::QuoteMethod, "", kQuoteRandom},
        {"method too long to be read whole", 1993, "QuoteMethod=IncrementIncrementXXX", nullptr,
         &Settings::QuoteMethod, "", kQuoteIncrement},
        {"PlanOffset 364", 1997, "PlanOffset=364", nullptr, &Settings::PlanOffset, "", 364},
        {"PlanOffset 365", 1997, "PlanOffset=365", nullptr, &Settings::PlanOffset, "", 0},
        {"PlanOffset -1", 1997, "PlanOffset=-1", nullptr, &Settings::PlanOffset, "", 0},
        {"PlanOffset 65536+3 is out of range", 1997, "PlanOffset=65539", nullptr, &Settings::PlanOffset, "", 0},
        {"SaveFile 2 is on", 1997, "SaveFile=2", nullptr, &Settings::SaveFile, "", 2},
        {"a flag of 65536 stays on", 1997, "Topmost=65536", nullptr, &Settings::Topmost, "", 32767},
        {"EveryStartup 0", 1997, "everystartup=0", nullptr, &Settings::EveryStartup, "", 0},
        {"ScreenSaver without title", 1997, "ScreenSaver=1", nullptr, &Settings::ScreenSaver, "", 0},
        {"ScreenSaver with title", 1997, "ScreenSaver=1\r\nSaverTitle=verses.lsp", nullptr, &Settings::ScreenSaver, "", 1},
        {"SaverTitle cut to 49", 1997, "SaverTitle=" + std::string(60, 's'), &Settings::SaverTitle, nullptr,
         std::string(49, 's'), 0},
        {"server cut to 19", 1997, "ConcordanceServer=QuickVerseForWindowsDeluxe", &Settings::ConcordanceServer,
         nullptr, "QuickVerseForWindow", 0},
        {"translation", 1997, "ConcordanceTranslation= \"KJV\" ", &Settings::ConcordanceTranslation, nullptr, "KJV", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDate(c.year, 6, 1);
        WriteIni("[Lampstep]\r\n" + c.ini + "\r\n");
        // Each case starts from default settings, not from the last case's values.
        state_.settings = Settings{};
        LoadSettings(state_);
        if (c.text) {
            EXPECT_EQ(state_.settings.*c.text, c.expectedText);
        }
        if (c.number) {
            // Only the exact spellings Date, Increment and Random are taken; other text gives the
            // year's default. A PlanOffset outside 0 to 364 becomes 0, 65539 included, rather than
            // wrapping to 3. A flag above 32767 is held at 32767 and so stays on. Keys match
            // without regard to case, ScreenSaver stays 0 without a SaverTitle, and the
            // translation loses its blanks and quotes.
            EXPECT_EQ(state_.settings.*c.number, c.expectedNumber);
        }
    }
}

// What the window keeps comes back as written, in the file's own spelling of the keys; without a
// frame the saved rectangle is left as it was.
TEST_F(EngineTest, WindowStateIsSavedAndReadBack) {
    // Before anything is saved, the frame fills the given screen size at the origin and no last
    // startup is known.
    EXPECT_EQ(ReadFramePlacement(state_, 1024, 768), (FrameRect{0, 0, 1024, 768}));
    EXPECT_EQ(ReadLastStartup(state_), "");

    state_.DateCaption = "Sun Jan 5, 1997";
    state_.settings.HideMenu = 1;
    SaveWindowState(state_, FrameRect{-3, 20, 640, 480});
    // One section, keys in this order, CR LF endings, and the negative x kept as written.
    EXPECT_EQ(ReadFile(state_.SettingsFile()),
              "[Lampstep]\r\nx=-3\r\ny=20\r\ncx=640\r\ncy=480\r\nHideMenu=1\r\nLastStartup=Sun Jan 5, 1997\r\n");

    state_.DateCaption = "Mon Jan 6, 1997";
    state_.settings.HideMenu = 0;
    SaveWindowState(state_, std::nullopt);
    EXPECT_EQ(ReadFramePlacement(state_, 1024, 768), (FrameRect{-3, 20, 640, 480}));
    EXPECT_EQ(ReadLastStartup(state_), "Mon Jan 6, 1997");
    // The second save also stored HideMenu=0, which LoadSettings reads back.
    LoadSettings(state_);
    EXPECT_EQ(state_.settings.HideMenu, 0);
}

// On a disk that takes a few more bytes, a save key by key would store some keys and lose the
// rest: the program would start with a mix of old and new settings. Each save is whole or none.
TEST_F(EngineTest, SavesAreWrittenWholeOrNotAtAll) {
    const std::string before = "[Lampstep]\r\nSaveFile=0\r\n";
    struct Case {
        const char* name;
        std::function<std::error_code()> save;
    } cases[] = {
        {"Program Settings", [&] { return SaveProgramSettings(state_); }},
        {"the window at exit", [&] { return SaveWindowState(state_, FrameRect{1, 2, 300, 400}); }},
    };
    // These values differ from the file's, so a save that succeeds must change it.
    state_.settings.SaveFile = 1;
    state_.settings.QuoteMethod = kQuoteRandom;
    state_.DateCaption = "Sun Jan 5, 1997";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(before);
        std::error_code failed;
        {
            // The disk takes only 16 bytes beyond the old file, less than either save needs. The
            // limit ends with this scope, before the checks.
            testing::FullDisk full(before.size() + 16);
            failed = c.save();
        }
        EXPECT_EQ(failed, std::make_error_code(std::errc::file_too_large));
        EXPECT_EQ(ReadFile(state_.SettingsFile()), before);
        // Once the limit is gone, the same save succeeds with an empty error code and the file
        // changes.
        EXPECT_FALSE(c.save());
        EXPECT_NE(ReadFile(state_.SettingsFile()), before);
    }
}

TEST_F(EngineTest, TheSaveFailureNamesTheFileAndTheReason) {
    const std::error_code full = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_EQ(SettingsNotSavedText(state_, full), "The settings could not be saved to " + state_.SettingsFile().string() +
                                                      ": " + full.message() + ". They apply until Lampstep is closed.");
    // A folder name the message box cannot show in its code page is shown with question marks.
    state_.profileDir = "/home/\xC3\xA9l\xC3\xA8ve/\xE2\x82\xAC\xE4\xB8\x80/\xFF";
    // Characters with a Windows-1252 form become that one byte; the rest, and the byte that is not
    // UTF-8, become '?'. Only the start is compared, up to the reason, whose words come from the
    // platform.
    const std::string shown = "The settings could not be saved to /home/\xE9l\xE8ve/\x80?/?/LAMPSTEP.INI: ";
    EXPECT_EQ(SettingsNotSavedText(state_, full).substr(0, shown.size()), shown);
}

}  // namespace
}  // namespace lampstep
