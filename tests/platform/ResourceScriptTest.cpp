// The resource reader, and the built-in resources as the program relies on them.
#include <gtest/gtest.h>

#include <map>

#include "platform/Resources.h"
#include "platform/WinTypes.h"
#include "resources/ids/AboutLampstep.h"
#include "resources/ids/AboutPackages.h"
#include "resources/ids/Calendar.h"
#include "resources/ids/DdeSettings.h"
#include "resources/ids/Menu.h"
#include "resources/ids/PackageSettings.h"
#include "resources/ids/PlanStartDate.h"
#include "resources/ids/ProgramSettings.h"
#include "resources/ids/Reference.h"
#include "resources/ids/ScreenSaver.h"

namespace lampstep {
namespace {

using namespace ids;

// Parses one script holding a menu with a nested popup, an accelerator table and a dialog, then
// checks the parsed ResourceScript piece by piece; menus and dialogs are looked up by name,
// accelerator tables by number.
TEST(ResourceScript, ReadsMenusAcceleratorsAndDialogs) {
    ResourceScript script;
    // Each odd spot in the script tests one rule of the reader: the comment line, escaped quotes,
    // the tab escape and a text of only spaces. The parse fills script in place and reports
    // through the returned Result.
    const Result<void> read = ParseResourceScript(R"(
# comment
MENU M
  POPUP "&File"
    ITEM 1 "&New\tCtrl+N"
    SEPARATOR
    ITEM 2 "Say \"hi\"" GRAYED CHECKED
  END
  ITEM 3 "   "
END
ACCELERATORS 7
  "^N" 101
  VK_F4 102
  VK_LEFT 103 CONTROL SHIFT
END
DIALOG D 1 2 30 40 "Caption"
  STYLE POPUP CAPTION
  FONT 8 "MS Sans Serif"
  LISTBOX 101 "" 6 15 58 54 SORT NOTIFY
  CTEXT -1 "x" -1 -2 3 4
END
)",
                                                  script);
    // On failure this prints the first problem's line and message. ASSERT stops the test, because
    // the at() lookups below would throw on a script that did not parse.
    ASSERT_TRUE(read) << read.Error().Problems()[0].line << ": " << read.Error().Message();

    const MenuResource& menu = script.menus.at("M");
    // There are two top-level items, the File popup and the spaces-only ITEM 3, so each END closes
    // only the innermost open POPUP.
    ASSERT_EQ(menu.items.size(), 2u);
    const auto& file = menu.items[0];
    EXPECT_EQ(file.kind, MenuItemResource::Kind::Popup);
    ASSERT_EQ(file.items.size(), 3u);
    // Inside the raw string the script holds a backslash followed by t, while this literal holds a
    // real tab, so the reader turns the escape into a tab character.
    EXPECT_EQ(file.items[0].text, "&New\tCtrl+N");
    EXPECT_EQ(file.items[1].kind, MenuItemResource::Kind::Separator);
    // The script's backslash-quote becomes a bare quote in the text, and GRAYED and CHECKED after
    // the text set the two flags.
    EXPECT_EQ(file.items[2].text, "Say \"hi\"");
    EXPECT_TRUE(file.items[2].grayed);
    EXPECT_TRUE(file.items[2].checked);
    // Text made only of spaces is kept as written, not trimmed to empty.
    EXPECT_EQ(menu.items[1].text, "   ");

    const auto& keys = script.accelerators.at(7);
    ASSERT_EQ(keys.size(), 3u);
    // A caret key such as "^N" is not a virtual key; it is stored as the character code 14.
    EXPECT_FALSE(keys[0].virtualKey);
    EXPECT_EQ(keys[0].key, 14);
    EXPECT_TRUE(keys[1].virtualKey);
    // VK_F4 is checked as VK_F1 + 3, because function keys are counted up from VK_F1.
    EXPECT_EQ(keys[1].key, VK_F1 + 3);
    // Modifier words after the command set control and shift, and alt stays off because it is not
    // named.
    EXPECT_TRUE(keys[2].control && keys[2].shift && !keys[2].alt);

    const DialogResource& dialog = script.dialogs.at("D");
    EXPECT_EQ(dialog.caption, "Caption");
    EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
    ASSERT_EQ(dialog.controls.size(), 2u);
    EXPECT_EQ(dialog.controls[0].kind, ControlKind::ListBox);
    // Has looks up the style words written after the coordinates, here NOTIFY from SORT NOTIFY.
    EXPECT_TRUE(dialog.controls[0].Has("NOTIFY"));
    // Negative coordinates are read as signed numbers.
    EXPECT_EQ(dialog.controls[1].x, -1);
    EXPECT_EQ(dialog.controls[1].y, -2);
    EXPECT_EQ(dialog.Find(-1), nullptr);  // id-less controls are not addressable
}

// An id can be written as Name=number. The reader keeps the name beside the number and collects
// names from menus and COMMAND lines into script.commands, so later lines can refer to them by
// name alone.
TEST(ResourceScript, IdsTakeTheNamesTheCodeUses) {
    ResourceScript script;
    const Result<void> read = ParseResourceScript(R"(
MENU M
  POPUP "&File"
    ITEM New=101 "&New"
    ITEM 102 "E&xit"
  END
END
COMMAND HelpIndex=401
ACCELERATORS 1
  "^N" New
  VK_F1 HelpIndex
  VK_F4 102
END
DIALOG D 1 2 30 40 "Caption"
  DEFPUSHBUTTON IDOK "&Ok" 1 1 1 1
  PUSHBUTTON IDCANCEL "&Cancel" 1 1 1 1
  AUTORADIOBUTTON Random=112 "&Random" 1 1 1 1
  EDITTEXT Cell[0]=201 "" 1 1 1 1
  CTEXT -1 "x" 1 1 1 1
END
)",
                                                  script);
    ASSERT_TRUE(read) << read.Error().Problems()[0].line << ": " << read.Error().Message();

    const auto& file = script.menus.at("M").items[0].items;
    EXPECT_EQ(file[0].id, 101);
    EXPECT_EQ(file[0].name, "New");
    EXPECT_EQ(file[1].id, 102);
    // An id given as a bare number leaves the name empty.
    EXPECT_EQ(file[1].name, "");
    // commands holds only the named ids: New from the menu and HelpIndex from the COMMAND line.
    // The unnamed 102 is not in it. std::less<> makes the map's lookups transparent.
    EXPECT_EQ(script.commands, (std::map<std::string, int, std::less<>>{{"New", 101}, {"HelpIndex", 401}}));

    // Key pairs the number with the name, so one comparison checks both. The defaulted operator==
    // compares them member by member.
    struct Key {
        int command;
        std::string name;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    for (const auto& a : script.accelerators.at(1)) keys.push_back({a.command, a.commandName});
    // "New" and "HelpIndex" resolve to 101 and 401 through commands, and each keeps its name. The
    // plain 102 gets no name.
    EXPECT_EQ(keys, (std::vector<Key>{{101, "New"}, {401, "HelpIndex"}, {102, ""}}));

    std::vector<std::pair<int, std::string>> controls;
    for (const auto& c : script.dialogs.at("D").controls) controls.push_back({c.id, c.name});
    // IDOK and IDCANCEL take their predefined values and keep their own spelling as the name.
    // Cell[0] shows the bracketed run form, and -1 stays nameless.
    EXPECT_EQ(controls, (std::vector<std::pair<int, std::string>>{
                            {IDOK, "IDOK"}, {IDCANCEL, "IDCANCEL"}, {112, "Random"}, {201, "Cell[0]"}, {-1, ""}}));
}

// Every bad script must fail with exactly one problem, reported on the 1-based line where the
// fault lies.
TEST(ResourceScript, ReportsTheLineOfAnError) {
    struct Case {
        const char* text;
        std::size_t line;
    };
    // The faults are reported on these lines. An unclosed quote or a missing END is reported on
    // the last line that holds text. Blank lines before WHATEVER still count toward its line
    // number. A name used twice is reported where it is used the second time. A COMMAND line needs
    // a new name, not a bare number or IDOK. Named ids are rejected for a negative number, a badly
    // bracketed index, or an accelerator command that nothing declared.
    const Case cases[] = {
        {"MENU M\n  ITEM x \"a\"\nEND\n", 2},
        {"MENU M\n  ITEM 1 \"open\nEND\n", 2},
        {"MENU M\n  ITEM 1 \"a\"\n", 2},
        {"ACCELERATORS 1\n  \"^N\" 1 CONTROL\nEND\n", 2},
        {"ACCELERATORS 1\n  VK_NOPE 1\nEND\n", 2},
        {"DIALOG D 1 2 3 \"c\"\nEND\n", 1},
        {"DIALOG D 1 2 3 4 \"c\"\n  BUTTON 1 \"a\" 1 2 3 4\nEND\n", 2},
        {"\n\nWHATEVER\n", 3},
        // Names of ids: Name=number with a C identifier, or a run member Name[k]=number.
        {"MENU M\n  ITEM New=x \"a\"\nEND\n", 2},
        {"MENU M\n  ITEM =101 \"a\"\nEND\n", 2},
        {"MENU M\n  ITEM 1New=101 \"a\"\nEND\n", 2},
        {"MENU M\n  ITEM New=-5 \"a\"\nEND\n", 2},
        {"MENU M\n  ITEM New \"a\"\nEND\n", 2},
        {"MENU M\n  ITEM New=101 \"a\"\n  ITEM New=102 \"b\"\nEND\n", 3},  // one name, two numbers
        {"MENU M\n  ITEM New=101 \"a\"\nEND\nCOMMAND New=102\n", 4},
        {"COMMAND 401\n", 1},
        {"COMMAND IDOK\n", 1},
        {"ACCELERATORS 1\n  \"^N\" New\nEND\n", 2},  // a command nobody named
        {"DIALOG D 1 2 3 4 \"c\"\n  CTEXT Text=-1 \"a\" 1 2 3 4\nEND\n", 2},
        {"DIALOG D 1 2 3 4 \"c\"\n  CTEXT Cell[]=1 \"a\" 1 2 3 4\nEND\n", 2},
        {"DIALOG D 1 2 3 4 \"c\"\n  CTEXT Cell[x]=1 \"a\" 1 2 3 4\nEND\n", 2},
        {"DIALOG D 1 2 3 4 \"c\"\n  CTEXT Cell[1=1 \"a\" 1 2 3 4\nEND\n", 2},
        {"DIALOG D 1 2 3 4 \"c\"\n  CTEXT IDYES \"a\" 1 2 3 4\nEND\n", 2},
    };
    // Each case reads into a fresh script, so names declared in one case cannot clash with another
    // case's.
    for (const auto& c : cases) {
        ResourceScript script;
        const Result<void> read = ParseResourceScript(c.text, script);
        ASSERT_FALSE(read) << c.text;
        // Exactly one problem is expected each time, so a single fault must not also produce
        // follow-on reports.
        ASSERT_EQ(read.Error().Problems().size(), 1u) << c.text;
        EXPECT_EQ(read.Error().Problems()[0].line, c.line) << c.text;
    }
}

// Finds the built-in menu ddemenu and checks its top-level popups in order. The last item has
// spaces-only text and carries Menu::DateCaption.
TEST(BuiltInResources, MenuIsTheReadingWindowsMenu) {
    const MenuResource* menu = FindMenuResource("ddemenu");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> popups;
    for (const auto& item : menu->items) popups.push_back(item.text);
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Settings", "&Options", "&Links", "&Help", "   "}));
    EXPECT_EQ(menu->items.back().id, Menu::DateCaption);

    const auto& settings = menu->items[1].items;
    // Settings has eight entries, with a separator at index 4 and Day Reset last. Day Reset is
    // grayed and has its shortcut after a tab.
    ASSERT_EQ(settings.size(), 8u);
    EXPECT_EQ(settings[4].kind, MenuItemResource::Kind::Separator);
    EXPECT_EQ(settings[7].id, Menu::DayReset);
    EXPECT_EQ(settings[7].text, "Day &Reset\tCtrl+Home");
    EXPECT_TRUE(settings[7].grayed);
    // Only the second-level items of each popup are counted; the total of one means Day Reset is
    // the only grayed item there.
    int grayed = 0;
    for (const auto& popup : menu->items)
        for (const auto& item : popup.items) grayed += item.grayed ? 1 : 0;
    EXPECT_EQ(grayed, 1);
}

// Splits built-in table 1 into character keys and virtual keys, keeping each group in table order,
// and checks the command of every key.
TEST(BuiltInResources, AcceleratorTableOne) {
    const auto* table = FindAcceleratorResource(1);
    ASSERT_NE(table, nullptr);
    std::vector<std::pair<int, int>> ascii;
    std::vector<std::pair<int, int>> virtualKeys;
    // The conditional chooses which vector gets the pair, so one loop fills both.
    for (const auto& a : *table) (a.virtualKey ? virtualKeys : ascii).push_back({a.key, a.command});
    // Character keys are stored as codes such as 14, the same code the first test gets from "^N".
    EXPECT_EQ(ascii, (std::vector<std::pair<int, int>>{{14, Menu::New},
                                                       {11, Menu::Packages},
                                                       {7, Menu::Program},
                                                       {4, Menu::StartDate},
                                                       {18, Menu::References},
                                                       {1, Menu::ShowAnswers},
                                                       {3, Menu::CopyText}}));
    // VK_F1 + 3, + 6, + 7 and + 8 are F4, F7, F8 and F9. Menu::New is reached both from F4 and
    // from the 14 key above, and Menu::Packages, Menu::Program and Menu::References each have two
    // keys as well.
    EXPECT_EQ(virtualKeys, (std::vector<std::pair<int, int>>{{VK_HOME, Menu::DayReset},
                                                             {VK_LEFT, Menu::DayBackward},
                                                             {VK_RIGHT, Menu::DayForward},
                                                             {VK_F1, Menu::HelpIndex},
                                                             {VK_F1 + 3, Menu::New},
                                                             {VK_F1 + 6, Menu::Packages},
                                                             {VK_F1 + 7, Menu::Program},
                                                             {VK_F1 + 8, Menu::References}}));
}

// For each built-in dialog, checks the exact caption and that every listed id finds a control. The
// lists are key controls, not every control.
TEST(BuiltInResources, EveryDialogTemplateWithItsKeyControls) {
    struct Case {
        const char* name;
        const char* caption;
        std::vector<int> ids;
    };
    // The CALENDAR caption is compared with its trailing spaces included.
    const Case cases[] = {
        {"PACKAGESETTINGS",
         "Package Settings",
         {IDOK, PackageSettings::OnOff, PackageSettings::Assign, PackageSettings::Help, PackageSettings::EnabledLabel,
          PackageSettings::Enabled, PackageSettings::Disabled, PackageSettings::Fonts, PackageSettings::Sizes}},
        {"PROGRAMSETTINGS",
         "Program Settings",
         {IDOK, IDCANCEL, ProgramSettings::Save, ProgramSettings::Help, ProgramSettings::Date,
          ProgramSettings::Increment, ProgramSettings::Random, ProgramSettings::SaveFile, ProgramSettings::JustifyText,
          ProgramSettings::UpdateDaily, ProgramSettings::Topmost, ProgramSettings::ScreenSaver,
          ProgramSettings::EveryStartup, ProgramSettings::BlankLines}},
        {"STARTDATE",
         "Plan Start Date",
         {IDOK, IDCANCEL, PlanStartDate::Month, PlanStartDate::MonthDown, PlanStartDate::MonthUp, PlanStartDate::Day,
          PlanStartDate::DayDown, PlanStartDate::DayUp}},
        {"CALENDAR",
         "Calendar     ",
         {Calendar::PreviousMonth, Calendar::NextMonth, Calendar::MonthCaption, Calendar::Cell.front(),
          Calendar::Cell.back()}},
        {"REFERENCE", "Lampstep Reference", {Reference::Picture, Reference::References, Reference::Show, IDCANCEL}},
        {"ABOUTPACKAGES", "About Packages", {AboutPackages::Packages, AboutPackages::Description, IDOK}},
        {"ABOUTLAMPSTEP",
         "About Lampstep for Linux",
         {AboutLampstep::LampIcon, AboutLampstep::BookIcon, AboutLampstep::Platform, AboutLampstep::Version, IDOK}},
        {"SCREENSAVER", "ScreenSaver", {ScreenSaver::Packages, IDOK, IDCANCEL, ScreenSaver::Help}},
        {"DDESETTINGS",
         "Dynamic Data Exchange Settings",
         {IDOK, IDCANCEL, DdeSettings::Retry, DdeSettings::Help, DdeSettings::Logos, DdeSettings::QuickVerse,
          DdeSettings::SeedMaster, DdeSettings::Other, DdeSettings::NoServer, DdeSettings::Translations,
          DdeSettings::DdeId, DdeSettings::ServerGroup}},
    };
    for (const auto& c : cases) {
        const DialogResource* dialog = FindDialogResource(c.name);
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->caption, c.caption);
        // Find answers null for an id that has no control, so a missing control fails here and
        // reports the dialog name and the id.
        for (int id : c.ids) EXPECT_NE(dialog->Find(id), nullptr) << c.name << " " << id;
    }
    // The calendar's 37 day cells sit on the 13-unit grid, a week to a row.
    const DialogResource* calendar = FindDialogResource("CALENDAR");
    // The grid loop below depends on Cell holding exactly 37 ids.
    ASSERT_EQ(Calendar::Cell.size(), 37u);
    for (std::size_t k = 0; k < Calendar::Cell.size(); ++k) {
        const ControlResource* cell = calendar->Find(Calendar::Cell[k]);
        ASSERT_NE(cell, nullptr) << k;
        // Cell k sits in column k % 7 and row k / 7. For example, k = 9 gives x = 5 + 13 * 2 = 31
        // and y = 30 + 13 * 1 = 43.
        EXPECT_EQ(cell->x, static_cast<int>(5 + 13 * (k % 7))) << k;
        EXPECT_EQ(cell->y, static_cast<int>(30 + 13 * (k / 7))) << k;
    }
    // The text keeps its ampersand and slash exactly as written in the template.
    EXPECT_EQ(FindDialogResource("PACKAGESETTINGS")->Find(PackageSettings::OnOff)->text, "On&/Off");
    // controls keeps the order of the template, so back() is the last control written in
    // SCREENSAVER.
    EXPECT_EQ(FindDialogResource("SCREENSAVER")->controls.back().text, "loaded into the screensaver.");
}

}  // namespace
}  // namespace lampstep
