// Package Settings: switching packages on and off, and fonts, headless through the harness.
#include <functional>

#include "dialogs/TPackageSettingsDialog.h"
#include "platform/Controls.h"
#include "platform/Hooks.h"
#include "platform/gdi/EnumFonts.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/SettingsFaults.h"
#include "resources/ids/PackageSettings.h"

namespace lampstep {
namespace {

namespace ctl = ids::PackageSettings;

TEST(FontSizeEntry, PadsWithAZeroSoThatTheSortedListIsNumeric) {
    const std::pair<int, const char*> cases[] = {{6, "06"}, {9, "09"}, {10, "10"}, {80, "80"},
                                                 {0, "00"}, {-5, "-5"}, {100, "100"}};
    for (const auto& [size, text] : cases) EXPECT_EQ(FontSizeEntry(size), text) << size;
}

// The faces the toolkit would name, tags and all: the list is made from these, not from what
// the machine has installed. The face a package without one is drawn in joins them.
const std::vector<std::string> kFaces = {
    "Zapf", "C059 [urw]", "alpha", "C059 [UKWN]", "D050000L [URW ]", "_Underscore", "[Bracket] Sans",
    "\xC3\x84rger",                 // Ärger in UTF-8, as the toolkit gives it
    "\xE6\x96\x87\xE6\x9C\xAC",  // no Windows-1252 bytes: left out
    "A Face Whose Name Is Too Long For The Field",
};

class PackageSettingsDialog : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        desktopFace_ = DrawnFontOf(SystemFont()).face;
        previousFaces_ = SetFontFamilySource([this] {
            std::vector<std::string> faces = kFaces;
            faces.push_back(desktopFace_);
            return faces;
        });
    }
    void TearDown() override {
        SetFontFamilySource(previousFaces_);
        DialogFixture::TearDown();
    }
    static LOGFONT SystemFont(int size = kDesktopFontSize) {
        LOGFONT font;
        font.lfHeight = static_cast<std::int16_t>(size);
        SetFaceName(font, kSystemFaceName);
        return font;
    }

    // Runs the dialog with the script; the close code.
    int Run(const std::function<void(DialogDriver&)>& script) {
        TPackageSettingsDialog dialog(&parent_, state_);
        dialog_ = &dialog;
        harness_.OnDialog(ids::PackageSettings::Template, script);
        const int result = dialog.Execute();
        dialog_ = nullptr;
        return result;
    }
    std::string Selected(const DialogDriver& d, int list) const {
        const int index = d.ListSelection(list);
        return index < 0 ? "<none>" : d.ListEntries(list).at(static_cast<std::size_t>(index));
    }
    MessageBoxRequest Oops(std::string text) const {
        return Box(*dialog_, std::move(text), "Oops...", MB_ICONSTOP | MB_TASKMODAL);
    }

    std::string desktopFace_;  // what "System" is drawn in here
    FontFamilySource previousFaces_;
    TPackageSettingsDialog* dialog_ = nullptr;
};

TEST_F(PackageSettingsDialog, OpensWithBothPackageListsEveryFaceAndTheSizes) {
    AddPackage("Verse.LSP");
    AddPackage("b.lsp");
    AddPackage("quiz.off");
    PutFile("notes.txt", "x");
    state_.SettingsChanged = 1;
    SetFontFamilySource([] { return kFaces; });
    EXPECT_EQ(Run([&](DialogDriver& d) {
                  EXPECT_EQ(state_.SettingsChanged, 0);
                  EXPECT_EQ(d.ListEntries(ctl::Enabled), (std::vector<std::string>{"b.lsp", "verse.lsp"}));
                  EXPECT_EQ(d.ListEntries(ctl::Disabled), std::vector<std::string>{"quiz.off"});
                  // One entry per family, without the foundry; sorted as the list sorts, by the
                  // letters folded to lower case, so '[' and '_' come before the letters.
                  EXPECT_EQ(d.ListEntries(ctl::Fonts),
                            (std::vector<std::string>{"[Bracket] Sans", "_Underscore", "alpha", "C059", "D050000L",
                                                      "Zapf", "\xC4rger"}));
                  const auto sizes = d.ListEntries(ctl::Sizes);
                  ASSERT_EQ(sizes.size(), 75u);
                  EXPECT_EQ(sizes.front(), "06");
                  EXPECT_EQ(sizes[4], "10");
                  EXPECT_EQ(sizes.back(), "80");
                  for (int list : {ctl::Enabled, ctl::Disabled, ctl::Fonts, ctl::Sizes})
                      EXPECT_EQ(d.ListSelection(list), -1) << list;
                  d.Click(IDOK);
              }),
              IDOK);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

TEST_F(PackageSettingsDialog, PickingAPackageSelectsItsStoredFontAndSize) {
    AddPackage("a.lsp");
    AddPackage("b.lsp");
    AddPackage("c.lsp");
    AddPackage("d.off");
    AddPackage("e.lsp");
    AddPackage("f.lsp");
    AddPackage("g.lsp");
    // The face is found by a prefix in any case; the size with a zero in front.
    SetKey("a.lsp_fontname", "ZAP");
    SetKey("a.lsp_fontsize", "8");
    SetKey("b.lsp_fontname", "No such face");
    SetKey("b.lsp_fontsize", "81");
    SetKey("e.lsp_fontname", "C059 [urw]");  // stored while the list showed foundries
    SetKey("f.lsp_fontname", "System");
    SetKey("f.lsp_fontsize", "12");
    SetKey("g.lsp_fontsize", "14");
    const std::string desktopSize = FontSizeEntry(DrawnFontOf(SystemFont()).cellHeight);
    Run([&](DialogDriver& d) {
        d.SelectListEntry(ctl::Disabled, "d.off");
        d.SelectListEntry(ctl::Enabled, "a.lsp");
        EXPECT_EQ(d.ListSelection(ctl::Disabled), -1);
        EXPECT_EQ(Selected(d, ctl::Fonts), "Zapf");
        EXPECT_EQ(Selected(d, ctl::Sizes), "08");
        // Nothing begins with what b.lsp stored: the lists keep a.lsp's choice.
        d.SelectListEntry(ctl::Enabled, "b.lsp");
        EXPECT_EQ(Selected(d, ctl::Fonts), "Zapf");
        EXPECT_EQ(Selected(d, ctl::Sizes), "08");

        struct Case {
            const char* package;
            std::string face, size;
        };
        const Case cases[] = {
            {"c.lsp", desktopFace_, desktopSize},  // no keys: the desktop's font at its size
            {"e.lsp", "C059", "10"},
            {"f.lsp", desktopFace_, "12"},
            {"g.lsp", desktopFace_, "14"},
        };
        for (const Case& c : cases) {
            // From a package whose choice would otherwise stay.
            d.SelectListEntry(ctl::Enabled, "a.lsp");
            d.SelectListEntry(ctl::Enabled, c.package);
            EXPECT_EQ(Selected(d, ctl::Fonts), c.face) << c.package;
            EXPECT_EQ(Selected(d, ctl::Sizes), c.size) << c.package;
        }
        d.Click(IDOK);
    });
    EXPECT_TRUE(harness_.MessageBoxes().empty());  // picking a package asks nothing at OK
}

TEST_F(PackageSettingsDialog, AFontOrSizeNeedsAnEnabledPackage) {
    AddPackage("on.lsp");
    AddPackage("off.off");
    Run([&](DialogDriver& d) {
        d.SelectListEntry(ctl::Fonts, 0);  // no package yet
        EXPECT_EQ(d.ListSelection(ctl::Fonts), -1);
        d.SelectListEntry(ctl::Disabled, "off.off");
        d.SelectListEntry(ctl::Sizes, "12");
        EXPECT_EQ(d.ListSelection(ctl::Sizes), -1);
        d.SelectListEntry(ctl::Fonts, 0);
        EXPECT_EQ(d.ListSelection(ctl::Fonts), -1);
        d.SelectListEntry(ctl::Enabled, "on.lsp");
        d.SelectListEntry(ctl::Sizes, "12");
        EXPECT_EQ(Selected(d, ctl::Sizes), "12");
        d.PressEscape();  // Escape never asks about the unassigned size
    });
    EXPECT_TRUE(harness_.MessageBoxes().empty());
    EXPECT_EQ(SettingsText(), "");
}

TEST_F(PackageSettingsDialog, OnOffRenamesAtOnceAndRefillsTheLists) {
    AddPackage("Verse.LSP");
    AddPackage("quiz.off");
    AddPackage("name.lsp", "New");
    AddPackage("name.off", "Old");
    const std::string renamed = FileText(state_.packageDir / "name.lsp");
    const int result = Run([&](DialogDriver& d) {
        d.SelectListEntry(ctl::Enabled, "verse.lsp");
        d.Click(ctl::OnOff);
        EXPECT_EQ(d.ListEntries(ctl::Enabled), std::vector<std::string>{"name.lsp"});
        EXPECT_EQ(d.ListEntries(ctl::Disabled), (std::vector<std::string>{"name.off", "quiz.off", "verse.off"}));
        for (int list : {ctl::Enabled, ctl::Disabled, ctl::Fonts, ctl::Sizes})
            EXPECT_EQ(d.ListSelection(list), -1) << list;
        EXPECT_EQ(state_.SettingsChanged, 1);

        d.DoubleClickListEntry(ctl::Disabled, 1);  // quiz.off, at once
        d.DoubleClickListEntry(ctl::Enabled, 0);   // name.lsp replaces the old name.off
        EXPECT_EQ(d.ListEntries(ctl::Enabled), std::vector<std::string>{"quiz.lsp"});
        EXPECT_EQ(d.ListEntries(ctl::Disabled), (std::vector<std::string>{"name.off", "verse.off"}));
        d.PressEscape();
    });
    EXPECT_EQ(result, IDCANCEL);
    // What was renamed stays renamed, whatever way the dialog was left.
    EXPECT_EQ(PackageFolder(), (std::vector<std::string>{"Verse.OFF", "name.off", "quiz.LSP"}));
    EXPECT_EQ(FileText(state_.packageDir / "name.off"), renamed);
    EXPECT_EQ(state_.SettingsChanged, 1);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

// Switching verses.lsp off over a different verses.off keeps the list to one entry, and the
// other package goes to the desktop's trash rather than being lost.
TEST_F(PackageSettingsDialog, OnOffMovesTheFileItReplacesToTheTrash) {
    AddPackage("verses.lsp", "New");
    AddPackage("verses.off", "Other");
    const std::string other = FileText(state_.packageDir / "verses.off");
    std::vector<std::filesystem::path> trashed;
    const TrashMover before = SetTrashMover([&](const std::filesystem::path& file) {
        trashed.push_back(file);
        std::filesystem::rename(file, state_.profileDir / "trashed");
        return true;
    });
    Run([&](DialogDriver& d) {
        d.SelectListEntry(ctl::Enabled, "verses.lsp");
        d.Click(ctl::OnOff);
        EXPECT_EQ(d.ListEntries(ctl::Disabled), std::vector<std::string>{"verses.off"});
        d.Click(IDOK);
    });
    SetTrashMover(before);
    EXPECT_EQ(trashed, std::vector<std::filesystem::path>{state_.packageDir / "verses.off"});
    EXPECT_EQ(FileText(state_.profileDir / "trashed"), other);
    EXPECT_EQ(PackageFolder(), std::vector<std::string>{"verses.off"});
    EXPECT_NE(FileText(state_.packageDir / "verses.off"), other);
}

TEST_F(PackageSettingsDialog, OnOffAndAssignWithoutAChoiceSayOops) {
    Run([&](DialogDriver& d) {
        EXPECT_TRUE(d.ListEntries(ctl::Enabled).empty());
        EXPECT_TRUE(d.ListEntries(ctl::Disabled).empty());
        d.Click(ctl::OnOff);
        d.Click(ctl::Assign);
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(harness_.MessageBoxes(),
                  (std::vector<MessageBoxRequest>{Oops("First highlight a package to turn on or off."),
                                                  Oops("First choose a Package, Font, and Size.")}));
        d.Click(IDOK);
    });
    AddPackage("a.lsp");
    harness_.ClearMessageBoxes();
    Run([&](DialogDriver& d) {
        d.SelectListEntry(ctl::Enabled, "a.lsp");
        TListBox(&d.Dialog(), ctl::Fonts).SetSelIndex(-1);  // a package and a size, but no face
        d.Click(ctl::Assign);
        EXPECT_EQ(harness_.MessageBoxes(),
                  (std::vector<MessageBoxRequest>{Oops("First choose a Package, Font, and Size.")}));
        d.Click(IDOK);
    });
    EXPECT_EQ(state_.SettingsChanged, 0);
    EXPECT_EQ(SettingsText(), "");
}

TEST_F(PackageSettingsDialog, AssignStoresTheFontChangesTheDayAndAsksForARelayout) {
    AddPackage("verse.lsp");
    AddPackage("other.lsp");
    state_.collection.resize(2);
    state_.collection[0].FileName = "other.lsp";
    state_.collection[0].FontName = "System";
    state_.collection[1].FileName = "verse.lsp";
    state_.collection[1].FontName = "System";
    std::string face;
    EXPECT_EQ(Run([&](DialogDriver& d) {
                  d.SelectListEntry(ctl::Enabled, "verse.lsp");
                  d.SelectListEntry(ctl::Fonts, 0);
                  face = Selected(d, ctl::Fonts);
                  d.SelectListEntry(ctl::Sizes, "06");
                  d.Click(ctl::Assign);
                  EXPECT_EQ(Selected(d, ctl::Fonts), face);  // the choices stay
                  EXPECT_EQ(Selected(d, ctl::Sizes), "06");
                  // The reading window lays out again behind the dialog.
                  ASSERT_FALSE(parentSizes_.empty());
                  EXPECT_EQ(parentSizes_.back().type, 99u);
                  EXPECT_EQ(parentSizes_.back().size, (TSize{0, 0}));
                  d.Click(IDOK);  // assigned: no question
              }),
              IDOK);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
    EXPECT_EQ(Key("verse.lsp_fontname"), face);
    EXPECT_EQ(Key("verse.lsp_fontsize"), "6");
    EXPECT_EQ(state_.collection[1].FontName, face);
    EXPECT_EQ(state_.collection[1].FontSize, 6);
    EXPECT_EQ(state_.collection[0].FontName, "System");
    EXPECT_EQ(state_.collection[0].FontSize, 10);
    EXPECT_EQ(state_.SettingsChanged, 1);
}

// A font that could not be stored is shown for the run, and the user is told that it will not
// last; the dialog stays open, and the file stays as it was: both keys or neither.
TEST_F(PackageSettingsDialog, AnAssignThatCannotBeStoredIsReported) {
    AddPackage("verse.lsp");
    for (const testing::SettingsFault& fault : testing::kSettingsFaults) {
        SCOPED_TRACE(fault.name);
        harness_.ClearMessageBoxes();
        state_.collection.assign(1, PackageEntry{});
        state_.collection[0].FileName = "verse.lsp";
        Run([&](DialogDriver& d) {
            d.SelectListEntry(ctl::Enabled, "verse.lsp");
            d.SelectListEntry(ctl::Fonts, 0);
            d.SelectListEntry(ctl::Sizes, "06");
            {
                testing::SettingsFaultScope faulty(fault, state_.SettingsFile(), 10);
                d.Click(ctl::Assign);
            }
            EXPECT_TRUE(d.IsRunning());
            EXPECT_EQ(harness_.MessageBoxes(),
                      (std::vector<MessageBoxRequest>{Box(*dialog_, testing::SettingsNotSavedMessage(state_.SettingsFile(), fault.why),
                                                          "Package Settings", MB_ICONSTOP | MB_TASKMODAL)}));
            d.Click(IDOK);
        });
        EXPECT_TRUE(testing::SettingsUntouched(fault, state_.SettingsFile()));
        EXPECT_EQ(state_.collection[0].FontSize, 6);
        std::filesystem::remove_all(state_.SettingsFile());
    }
}

TEST_F(PackageSettingsDialog, OkAsksAboutAFontChoiceNeverAssigned) {
    AddPackage("verse.lsp");
    MessageBoxRequest question{nullptr,
                               "Font settings were changed for verse.lsp. Do you want to go back and assign "
                                     "the new font before exiting?",
                                     "PackageSettings", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL};
    harness_.AnswerNextMessageBox(IDYES);
    harness_.AnswerNextMessageBox(IDNO);
    EXPECT_EQ(Run([&](DialogDriver& d) {
                  question.owner = dialog_;
                  d.SelectListEntry(ctl::Enabled, "verse.lsp");
                  d.SelectListEntry(ctl::Sizes, "20");
                  d.Click(IDOK);  // Yes: back to the dialog as it was
                  EXPECT_TRUE(d.IsRunning());
                  EXPECT_EQ(Selected(d, ctl::Sizes), "20");
                  d.Click(IDOK);  // No: closes
                  EXPECT_EQ(harness_.MessageBoxes(), (std::vector<MessageBoxRequest>{question, question}));
              }),
              IDOK);
    EXPECT_EQ(SettingsText(), "");
}

TEST_F(PackageSettingsDialog, NamesInUtf8ShowAsWrittenAndKeepTheirBytes) {
    const std::string fuer = "f\xC3\xBCr";  // the user's name, UTF-8 as the folder has it
    AddPackage(fuer + ".lsp");
    MessageBoxRequest question{nullptr,
                               "Font settings were changed for f\xFCr.lsp. Do you want to go back and assign "
                               "the new font before exiting?",
                               "PackageSettings", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL};
    harness_.AnswerNextMessageBox(IDNO);
    Run([&](DialogDriver& d) {
        question.owner = dialog_;
        // Shown as "für.lsp", not as its bytes read one by one ("fÃ¼r.lsp").
        EXPECT_EQ(d.ListEntries(ctl::Enabled), std::vector<std::string>{"f\xFCr.lsp"});
        d.DoubleClickListEntry(ctl::Enabled, 0);
        EXPECT_EQ(d.ListEntries(ctl::Disabled), std::vector<std::string>{"f\xFCr.off"});
        EXPECT_EQ(PackageFolder(), std::vector<std::string>{fuer + ".OFF"});
        d.DoubleClickListEntry(ctl::Disabled, 0);
        EXPECT_EQ(PackageFolder(), std::vector<std::string>{fuer + ".LSP"});

        d.SelectListEntry(ctl::Enabled, "f\xFCr.lsp");
        d.SelectListEntry(ctl::Fonts, "Zapf");
        d.SelectListEntry(ctl::Sizes, "12");
        d.Click(ctl::Assign);
        d.SelectListEntry(ctl::Sizes, "14");
        d.Click(IDOK);
    });
    EXPECT_EQ(harness_.MessageBoxes(), std::vector<MessageBoxRequest>{question});
    // The keys are formed from the name's bytes, as before.
    EXPECT_EQ(Key(fuer + ".lsp_fontname"), "Zapf");
    EXPECT_EQ(Key(fuer + ".lsp_fontsize"), "12");
}

TEST_F(PackageSettingsDialog, HelpExplainsOnOffAndAssign) {
    Run([&](DialogDriver& d) {
        d.Click(ctl::Help);
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(harness_.MessageBoxes(),
                  (std::vector<MessageBoxRequest>{
                      Box(*dialog_,
                          "Highlight packages and then click [On/Off] to enable or disable them. Once a package is "
                          "enabled, you may highlight it, choose a font and size, and click [Assign Font].",
                          "Package Settings Help", MB_ICONINFORMATION | MB_TASKMODAL)}));
        d.Click(IDOK);
    });
}

TEST_F(PackageSettingsDialog, FontEnumerationStopsWhenTheListRefuses) {
    LOGFONT font;
    SetFaceName(font, "Face");
    TPackageSettingsDialog dialog(&parent_, state_);
    TListBox fonts(&dialog, ctl::Fonts);
    EXPECT_EQ(ENUMERATEFONT(font, fonts), 0);  // no window: the list takes nothing
    ASSERT_TRUE(dialog.Create());
    const int before = fonts.GetCount();
    EXPECT_EQ(ENUMERATEFONT(font, fonts), 1);
    EXPECT_EQ(fonts.GetCount(), before + 1);
    dialog.CloseWindow(IDCANCEL);
}

}  // namespace
}  // namespace lampstep
