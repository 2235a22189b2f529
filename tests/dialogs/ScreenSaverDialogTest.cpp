// The screen saver chooser, headless through the harness.
#include <functional>

#include "dialogs/TScreenSaverDialog.h"
#include "tests/dialogs/DialogFixture.h"
#include "resources/ids/ScreenSaver.h"

namespace lampstep {
namespace {

namespace ctl = ids::ScreenSaver;

class ScreenSaverDialog : public DialogFixture {
protected:
    // Three packages, one with a mixed-case name and one ending in .off, plus a prior choice of
    // old.lsp in both the stored key and the settings; no listed package carries that name.
    void SetUp() override {
        DialogFixture::SetUp();
        AddPackage("a.lsp");
        AddPackage("Bible.LSP");
        AddPackage("off.off");
        SetKey("SaverTitle", "old.lsp");
        state_.settings.SaverTitle = "old.lsp";
    }
};

TEST_F(ScreenSaverDialog, ListsEnabledPackagesAndKeepsTheChoiceAtOnce) {
    // The flag is set to 1 beforehand so two checks can follow: the one inside the dialog shows
    // that opening it clears the flag, and the one after Execute shows that OK sets it again.
    state_.SettingsChanged = 1;
    TScreenSaverDialog dialog(&parent_, state_);
    harness_.OnDialog(ids::ScreenSaver::Template, [&](DialogDriver& d) {
        EXPECT_EQ(state_.SettingsChanged, 0);
        EXPECT_EQ(d.ListEntries(ctl::Packages), (std::vector<std::string>{"a.lsp", "bible.lsp"}));
        // No entry is highlighted at first, even though a choice is already stored.
        EXPECT_EQ(d.ListSelection(ctl::Packages), -1);
        d.SelectListEntry(ctl::Packages, "bible.lsp");
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    // The choice reaches the settings and the stored key once OK closes the dialog, in the
    // lower-case form the list shows.
    EXPECT_EQ(state_.settings.SaverTitle, "bible.lsp");
    EXPECT_EQ(Key("SaverTitle"), "bible.lsp");
    EXPECT_EQ(state_.SettingsChanged, 1);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

TEST_F(ScreenSaverDialog, WaysOutAndMessages) {
    struct Case {
        const char* what;
        std::function<void(DialogDriver&)> act;
        int result;
        std::string saverTitle;
        std::vector<MessageBoxRequest> boxes;  // owner filled in below
    };
    const MessageBoxRequest oops{nullptr,
                                 "First highlight a package to load into the screen saver, then choose [OK].",
                                 "Oops...", MB_ICONSTOP | MB_TASKMODAL};
    const MessageBoxRequest help{nullptr,
                                 "In order for Lampstep to use the Windows \"Marquee\" screen saver, you will need "
                                 "to highlight one package that you would like loaded into it and then choose [OK].",
                                 "Screen Saver Help", MB_ICONINFORMATION | MB_TASKMODAL};
    const Case cases[] = {
        {"OK without a highlight stays open",
         [](DialogDriver& d) {
             // OK with nothing highlighted raises the oops box and keeps the dialog open; Enter
             // does the same, which gives the two boxes this case expects.
             d.Click(IDOK);
             EXPECT_TRUE(d.IsRunning());
             d.PressEnter();  // Enter is OK too
             EXPECT_TRUE(d.IsRunning());
             d.Click(IDCANCEL);
         },
         IDCANCEL, "old.lsp", {oops, oops}},
        {"a double click accepts", [](DialogDriver& d) { d.DoubleClickListEntry(ctl::Packages, 0); }, IDOK, "a.lsp", {}},
        {"cancel after a highlight",
         [](DialogDriver& d) {
             d.SelectListEntry(ctl::Packages, 0);
             d.PressEscape();
         },
         IDCANCEL, "old.lsp", {}},
        {"help stays open",
         [](DialogDriver& d) {
             d.Click(ctl::Help);
             EXPECT_TRUE(d.IsRunning());
             d.Click(IDCANCEL);
         },
         IDCANCEL, "old.lsp", {help}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness_.ClearMessageBoxes();
        TScreenSaverDialog dialog(&parent_, state_);
        harness_.OnDialog(ids::ScreenSaver::Template, c.act);
        EXPECT_EQ(dialog.Execute(), c.result);
        EXPECT_EQ(state_.settings.SaverTitle, c.saverTitle);
        EXPECT_EQ(Key("SaverTitle"), c.saverTitle);
        // SettingsChanged ends at 1 only when the dialog closed with OK; Cancel, Escape and the
        // help path leave it at 0.
        EXPECT_EQ(state_.SettingsChanged, c.result == IDOK ? 1 : 0);
        std::vector<MessageBoxRequest> expected = c.boxes;
        // A box is owned by the dialog that raised it, and each pass builds a new dialog object,
        // so the owner is filled in here rather than in the table.
        for (auto& box : expected) box.owner = &dialog;
        EXPECT_EQ(harness_.MessageBoxes(), expected);
        // Restore the prior choice so the next case starts from old.lsp again; the double-click
        // case changed it to a.lsp.
        SetKey("SaverTitle", "old.lsp");
        state_.settings.SaverTitle = "old.lsp";
    }
}

}  // namespace
}  // namespace lampstep
