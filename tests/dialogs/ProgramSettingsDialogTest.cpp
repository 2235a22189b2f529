// Program Settings and its nested screen saver chooser, headless through the harness.
#include <functional>

#include "dialogs/TProgramSettingsDialog.h"
#include "engine/SettingsStore.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/SettingsFaults.h"
#include "resources/ids/ProgramSettings.h"
#include "resources/ids/ScreenSaver.h"

namespace lampstep {
namespace {

namespace ctl = ids::ProgramSettings;
namespace saver = ids::ScreenSaver;

using ProgramSettingsDialog = DialogFixture;

// The boxes in the order the settings list them: SaveFile, JustifyText, EveryStartup,
// UpdateDaily, BlankLines, Topmost, ScreenSaver.
const int kBoxes[] = {ctl::SaveFile, ctl::JustifyText, ctl::EveryStartup, ctl::UpdateDaily,
                      ctl::BlankLines, ctl::Topmost, ctl::ScreenSaver};

// Builds a ten-entry vector in the same layout as Case::checks: first the three quote-method radio
// buttons (Date, Increment, Random), then the seven boxes in kBoxes order.
std::vector<bool> Checks(const DialogDriver& d) {
    std::vector<bool> checks;
    for (int id : {ctl::Date, ctl::Increment, ctl::Random}) checks.push_back(d.IsChecked(id));
    for (int id : kBoxes) checks.push_back(d.IsChecked(id));
    return checks;
}

TEST_F(ProgramSettingsDialog, OpensWithTheSettings) {
    struct Case {
        std::int16_t method;
        std::int16_t saveFile, justify, every, update, blank, topmost, saver;
        std::vector<bool> checks;  // Date, Increment, Random, then the boxes as kBoxes
    };
    // The third case stores SaveFile as 2 and EveryStartup as -1, and expects both boxes to show
    // checked.
    const Case cases[] = {
        {kQuoteDate, 0, 1, 1, 1, 0, 0, 0, {1, 0, 0, 0, 1, 1, 1, 0, 0, 0}},
        {kQuoteIncrement, 1, 0, 0, 0, 1, 1, 1, {0, 1, 0, 1, 0, 0, 0, 1, 1, 1}},
        {kQuoteRandom, 2, 0, -1, 0, 0, 0, 0, {0, 0, 1, 1, 0, 1, 0, 0, 0, 0}},  // any non-zero is on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Resets to defaults on each pass so that fields from the previous case cannot leak into
        // this one.
        state_.settings = Settings{};
        Settings& s = state_.settings;
        s.QuoteMethod = c.method;
        s.SaveFile = c.saveFile;
        s.JustifyText = c.justify;
        s.EveryStartup = c.every;
        s.UpdateDaily = c.update;
        s.BlankLines = c.blank;
        s.Topmost = c.topmost;
        s.ScreenSaver = c.saver;
        // Set to 1 before opening so the check inside the handler proves that opening the dialog
        // is what clears the flag to 0.
        state_.SettingsChanged = 1;
        TProgramSettingsDialog dialog(&parent_, state_);
        // The handler is registered before Execute and runs once the dialog built from this
        // template is up; clicking Cancel ends the run.
        harness_.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
            EXPECT_EQ(Checks(d), c.checks);
            EXPECT_EQ(state_.SettingsChanged, 0);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
    }
}

TEST_F(ProgramSettingsDialog, OkKeepsTheChoicesForTheRunAndWritesNothing) {
    TProgramSettingsDialog unchanged(&parent_, state_);
    harness_.OnDialog(ids::ProgramSettings::Template, [](DialogDriver& d) { d.Click(IDOK); });
    EXPECT_EQ(unchanged.Execute(), IDOK);
    // An empty settings text means OK wrote no file.
    EXPECT_EQ(SettingsText(), "");
    // Unlike Cancel and Save, which leave the flag at the 0 the opening set, OK leaves it at 1.
    EXPECT_EQ(state_.SettingsChanged, 1);
    EXPECT_EQ(SettingsAsText(state_.settings), SettingsAsText(Settings{}));

    // Putting one key in the file first gives 148 something to compare against, so it can prove
    // that OK leaves an existing file byte for byte.
    SetKey("QuoteMethod", "Date");
    const std::string before = SettingsText();
    TProgramSettingsDialog changed(&parent_, state_);
    harness_.OnDialog(ids::ProgramSettings::Template, [](DialogDriver& d) {
        // From the defaults, this picks Random, turns JustifyText from 1 to 0 and turns BlankLines
        // from 0 to 1.
        d.Click(ctl::Random);
        d.Click(ctl::JustifyText);
        d.Click(ctl::BlankLines);
        // Pressing Enter counts as OK, which is why Execute returns IDOK.
        d.PressEnter();
    });
    EXPECT_EQ(changed.Execute(), IDOK);
    EXPECT_EQ(SettingsText(), before);
    EXPECT_EQ(state_.settings.QuoteMethod, kQuoteRandom);
    EXPECT_EQ(state_.settings.JustifyText, 0);
    EXPECT_EQ(state_.settings.BlankLines, 1);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

TEST_F(ProgramSettingsDialog, CancelLeavesTheSettingsAsTheyWere) {
    // Cancel, Escape and closing from the system menu must each give IDCANCEL and the same
    // untouched state.
    for (const auto& leave : std::vector<std::function<void(DialogDriver&)>>{
             [](DialogDriver& d) { d.Click(IDCANCEL); }, [](DialogDriver& d) { d.PressEscape(); },
             [](DialogDriver& d) { d.CloseFromSystemMenu(); }}) {
        TProgramSettingsDialog dialog(&parent_, state_);
        harness_.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
            d.Click(ctl::Increment);
            d.Click(ctl::Topmost);
            d.Click(ctl::UpdateDaily);
            leave(d);
        });
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
        // The three changes made in the handler are dropped, and the in-memory settings compare
        // equal to the defaults.
        EXPECT_EQ(SettingsAsText(state_.settings), SettingsAsText(Settings{}));
        EXPECT_EQ(state_.SettingsChanged, 0);
    }
    // Checked once after all three exits: none of them created the settings file.
    EXPECT_EQ(SettingsText(), "");
}

TEST_F(ProgramSettingsDialog, SaveWritesAllEightKeysInOrderAndConfirms) {
    struct Case {
        const char* what;
        std::function<void(DialogDriver&)> act;
        std::string ini;
    };
    // The expected file text has eight keys in its own order (SaveFile, EveryStartup, UpdateDaily,
    // JustifyText, Topmost, BlankLines, ScreenSaver, QuoteMethod), which differs from the kBoxes
    // order.
    const Case cases[] = {
        {"no change", [](DialogDriver&) {},
         "[Lampstep]\r\nSaveFile=0\r\nEveryStartup=1\r\nUpdateDaily=1\r\nJustifyText=1\r\nTopmost=0\r\n"
         "BlankLines=0\r\nScreenSaver=0\r\nQuoteMethod=Date\r\n"},
        {"every option turned",
         [](DialogDriver& d) {
             d.Click(ctl::Increment);
             for (int id : kBoxes) {
                 // ScreenSaver is left alone because checking it opens the chooser, as the last
                 // test shows, and no handler is registered for the chooser here.
                 if (id != ctl::ScreenSaver) d.Click(id);
             }
         },
         "[Lampstep]\r\nSaveFile=1\r\nEveryStartup=0\r\nUpdateDaily=0\r\nJustifyText=0\r\nTopmost=1\r\n"
         "BlankLines=1\r\nScreenSaver=0\r\nQuoteMethod=Increment\r\n"},
        {"random", [](DialogDriver& d) { d.Click(ctl::Random); },
         "[Lampstep]\r\nSaveFile=0\r\nEveryStartup=1\r\nUpdateDaily=1\r\nJustifyText=1\r\nTopmost=0\r\n"
         "BlankLines=0\r\nScreenSaver=0\r\nQuoteMethod=Random\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed on each pass because c.ini is compared with the whole file, not just
        // the changed keys.
        std::filesystem::remove(state_.SettingsFile());
        harness_.ClearMessageBoxes();
        state_.settings = Settings{};
        state_.SettingsChanged = 1;
        TProgramSettingsDialog dialog(&parent_, state_);
        harness_.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
            c.act(d);
            d.Click(ctl::Save);
        });
        EXPECT_EQ(dialog.Execute(), IDOK);
        EXPECT_EQ(SettingsText(), c.ini);
        // Exactly one information box, owned by the dialog, confirms the save.
        EXPECT_EQ(harness_.MessageBoxes(), (std::vector<MessageBoxRequest>{Box(
                                               dialog, "Settings have been saved.", "Program Settings",
                                               MB_ICONINFORMATION | MB_TASKMODAL)}));
        EXPECT_EQ(state_.SettingsChanged, 0);  // Save leaves the flag as the opening set it
    }
    // A stored 2 is saved as what the box showed.
    state_.settings.SaveFile = 2;
    // Settings still hold the "random" case here; a stored 2 shows as checked, is written as 1 and
    // is also normalised to 1 in memory.
    TProgramSettingsDialog dialog(&parent_, state_);
    harness_.OnDialog(ids::ProgramSettings::Template, [](DialogDriver& d) { d.Click(ctl::Save); });
    dialog.Execute();
    EXPECT_EQ(Key("SaveFile"), "1");
    EXPECT_EQ(state_.settings.SaveFile, 1);
}

// A save that could not be written says so and where, instead of confirming; nothing of it is
// written, not even the keys that would have fitted on the disk; the choices still hold for the run.
TEST_F(ProgramSettingsDialog, AFailedSaveIsReportedAndLeavesTheFileAsItWas) {
    // Each fault in the shared list is tried against the same two choices and the same Save click.
    for (const testing::SettingsFault& fault : testing::kSettingsFaults) {
        SCOPED_TRACE(fault.name);
        harness_.ClearMessageBoxes();
        state_.settings = Settings{};
        TProgramSettingsDialog dialog(&parent_, state_);
        harness_.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
            d.Click(ctl::Random);
            d.Click(ctl::SaveFile);
            // The fault scope is made inside the handler after the two clicks, so only the Save
            // click meets it, and it ends when the lambda returns.
            testing::SettingsFaultScope faulty(fault, state_.SettingsFile(), 30);
            d.Click(ctl::Save);
        });
        EXPECT_EQ(dialog.Execute(), IDOK);
        EXPECT_TRUE(testing::SettingsUntouched(fault, state_.SettingsFile()));
        // A stop box replaces the confirmation, and its text names the settings file and the
        // fault's reason.
        EXPECT_EQ(harness_.MessageBoxes(),
                  (std::vector<MessageBoxRequest>{Box(dialog, testing::SettingsNotSavedMessage(state_.SettingsFile(), fault.why),
                                                      "Program Settings", MB_ICONSTOP | MB_TASKMODAL)}));
        // Random and SaveFile still hold in memory even though nothing reached the disk.
        EXPECT_EQ(state_.settings.QuoteMethod, kQuoteRandom);
        EXPECT_EQ(state_.settings.SaveFile, 1);
        // remove_all clears whatever entry sits at the path, so the next fault starts from
        // nothing.
        std::filesystem::remove_all(state_.SettingsFile());
    }
}

TEST_F(ProgramSettingsDialog, HelpExplainsTheButtonsAndStaysOpen) {
    TProgramSettingsDialog dialog(&parent_, state_);
    harness_.OnDialog(ids::ProgramSettings::Template, [](DialogDriver& d) {
        d.Click(ctl::Help);
        // The help box must not end the dialog, so the test still has to click Cancel itself.
        EXPECT_TRUE(d.IsRunning());
        d.Click(IDCANCEL);
    });
    dialog.Execute();
    EXPECT_EQ(harness_.MessageBoxes(),
              (std::vector<MessageBoxRequest>{
                  Box(dialog,
                      "Select or deselect options as desired and then click the button of your choice.\n"
                      "[OK] will make the changes last until you exit.\n[SAVE] will make the changes permanent.\n"
                      "[CANCEL] will undo any changes you have made.",
                      "Changing Program Settings", MB_ICONINFORMATION | MB_TASKMODAL)}));
}

TEST_F(ProgramSettingsDialog, ScreenSaverBoxOpensTheChooserWhenChecked) {
    // The single package becomes entry 0 of the chooser's list, which the accepting case
    // double-clicks.
    AddPackage("verse.lsp");
    struct Case {
        const char* what;
        std::int16_t screenSaverBefore;
        bool chooserAccepts;
        int leave;                   // IDOK or IDCANCEL
        bool checkedAfterChooser;
        std::size_t runs;            // dialogs run, the chooser included
        std::string saverTitle;      // in memory and in the file
        std::int16_t screenSaverAfter;
    };
    // In the third case the chooser's own write of SaverTitle survives Cancel on Program Settings,
    // while the ScreenSaver flag goes back to 0.
    const Case cases[] = {
        {"chooser cancelled takes the check back", 0, false, IDOK, false, 2, "old.lsp", 0},
        {"chooser accepted keeps it", 0, true, IDOK, true, 2, "verse.lsp", 1},
        {"the choice stays when Program Settings is cancelled", 0, true, IDCANCEL, true, 2, "verse.lsp", 0},
        {"unchecking opens nothing", 1, false, IDOK, false, 1, "old.lsp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // File and memory are both reset on each pass, since an accepted case changes both to
        // verse.lsp.
        SetKey("SaverTitle", "old.lsp");
        state_.settings.SaverTitle = "old.lsp";
        state_.settings.ScreenSaver = c.screenSaverBefore;
        // DialogRuns accumulates across passes, so the count is taken as a difference from this
        // snapshot.
        const std::size_t runsBefore = harness_.DialogRuns().size();
        TProgramSettingsDialog dialog(&parent_, state_);
        harness_.OnDialog(ids::ProgramSettings::Template, [&](DialogDriver& d) {
            d.Click(ctl::ScreenSaver);
            EXPECT_EQ(d.IsChecked(ctl::ScreenSaver), c.checkedAfterChooser);
            d.Click(c.leave);
        });
        // The chooser handler is registered only when the chooser is expected to run; the fourth
        // case starts checked, so its click unchecks the box and opens nothing.
        if (c.runs == 2) {
            harness_.OnDialog(ids::ScreenSaver::Template, [&](DialogDriver& d) {
                // The chooser must be parented to the Program Settings dialog, not to the test's
                // parent window.
                EXPECT_EQ(d.Dialog().GetParent(), &dialog);
                if (c.chooserAccepts) d.DoubleClickListEntry(saver::Packages, 0);
                else d.Click(IDCANCEL);
            });
        }
        EXPECT_EQ(dialog.Execute(), c.leave);
        // One run is Program Settings alone; two means the chooser ran as well.
        EXPECT_EQ(harness_.DialogRuns().size() - runsBefore, c.runs);
        EXPECT_EQ(state_.settings.SaverTitle, c.saverTitle);
        EXPECT_EQ(Key("SaverTitle"), c.saverTitle);
        EXPECT_EQ(state_.settings.ScreenSaver, c.screenSaverAfter);
    }
}

}  // namespace
}  // namespace lampstep
