// The resource reader, and the built-in resources as the program relies on them.
#include <gtest/gtest.h>

#include "platform/Resources.h"

namespace lampstep {
namespace {

TEST(ResourceScript, ReadsMenusAcceleratorsAndDialogs) {
    ResourceScript script;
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
    ASSERT_TRUE(read) << read.Error().Problems()[0].line << ": " << read.Error().Message();

    const MenuResource& menu = script.menus.at("M");
    ASSERT_EQ(menu.items.size(), 2u);
    const auto& file = menu.items[0];
    EXPECT_EQ(file.kind, MenuItemResource::Kind::Popup);
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].text, "&New\tCtrl+N");
    EXPECT_EQ(file.items[1].kind, MenuItemResource::Kind::Separator);
    EXPECT_EQ(file.items[2].text, "Say \"hi\"");
    EXPECT_TRUE(file.items[2].grayed);
    EXPECT_TRUE(file.items[2].checked);
    EXPECT_EQ(menu.items[1].text, "   ");

    const auto& keys = script.accelerators.at(7);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FALSE(keys[0].virtualKey);
    EXPECT_EQ(keys[0].key, 14);
    EXPECT_TRUE(keys[1].virtualKey);
    EXPECT_EQ(keys[1].key, VK_F1 + 3);
    EXPECT_TRUE(keys[2].control && keys[2].shift && !keys[2].alt);

    const DialogResource& dialog = script.dialogs.at("D");
    EXPECT_EQ(dialog.caption, "Caption");
    EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
    ASSERT_EQ(dialog.controls.size(), 2u);
    EXPECT_EQ(dialog.controls[0].kind, ControlKind::ListBox);
    EXPECT_TRUE(dialog.controls[0].Has("NOTIFY"));
    EXPECT_EQ(dialog.controls[1].x, -1);
    EXPECT_EQ(dialog.controls[1].y, -2);
    EXPECT_EQ(dialog.Find(-1), nullptr);  // id-less controls are not addressable
}

TEST(ResourceScript, ReportsTheLineOfAnError) {
    struct Case {
        const char* text;
        std::size_t line;
    };
    const Case cases[] = {
        {"MENU M\n  ITEM x \"a\"\nEND\n", 2},
        {"MENU M\n  ITEM 1 \"open\nEND\n", 2},
        {"MENU M\n  ITEM 1 \"a\"\n", 2},
        {"ACCELERATORS 1\n  \"^N\" 1 CONTROL\nEND\n", 2},
        {"ACCELERATORS 1\n  VK_NOPE 1\nEND\n", 2},
        {"DIALOG D 1 2 3 \"c\"\nEND\n", 1},
        {"DIALOG D 1 2 3 4 \"c\"\n  BUTTON 1 \"a\" 1 2 3 4\nEND\n", 2},
        {"\n\nWHATEVER\n", 3},
    };
    for (const auto& c : cases) {
        ResourceScript script;
        const Result<void> read = ParseResourceScript(c.text, script);
        ASSERT_FALSE(read) << c.text;
        ASSERT_EQ(read.Error().Problems().size(), 1u) << c.text;
        EXPECT_EQ(read.Error().Problems()[0].line, c.line) << c.text;
    }
}

TEST(BuiltInResources, MenuIsTheReadingWindowsMenu) {
    const MenuResource* menu = FindMenuResource("ddemenu");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> popups;
    for (const auto& item : menu->items) popups.push_back(item.text);
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Settings", "&Options", "&Links", "&Help", "   "}));
    EXPECT_EQ(menu->items.back().id, 501);

    const auto& settings = menu->items[1].items;
    ASSERT_EQ(settings.size(), 8u);
    EXPECT_EQ(settings[4].kind, MenuItemResource::Kind::Separator);
    EXPECT_EQ(settings[7].id, 206);
    EXPECT_EQ(settings[7].text, "Day &Reset\tCtrl+Home");
    EXPECT_TRUE(settings[7].grayed);
    int grayed = 0;
    for (const auto& popup : menu->items)
        for (const auto& item : popup.items) grayed += item.grayed ? 1 : 0;
    EXPECT_EQ(grayed, 1);
}

TEST(BuiltInResources, AcceleratorTableOne) {
    const auto* table = FindAcceleratorResource(1);
    ASSERT_NE(table, nullptr);
    std::vector<std::pair<int, int>> ascii;
    std::vector<std::pair<int, int>> virtualKeys;
    for (const auto& a : *table) (a.virtualKey ? virtualKeys : ascii).push_back({a.key, a.command});
    EXPECT_EQ(ascii, (std::vector<std::pair<int, int>>{
                         {14, 101}, {11, 201}, {7, 202}, {4, 203}, {18, 301}, {1, 302}, {3, 304}}));
    EXPECT_EQ(virtualKeys, (std::vector<std::pair<int, int>>{{VK_HOME, 206},
                                                             {VK_LEFT, 204},
                                                             {VK_RIGHT, 205},
                                                             {VK_F1 + 3, 101},
                                                             {VK_F1 + 6, 201},
                                                             {VK_F1 + 7, 202},
                                                             {VK_F1 + 8, 301}}));
}

TEST(BuiltInResources, EveryDialogTemplateWithItsKeyControls) {
    struct Case {
        const char* name;
        const char* caption;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"PACKAGESETTINGS", "Package Settings", {1, 11, 159, 998, 108, 101, 102, 103, 104}},
        {"PROGRAMSETTINGS", "Program Settings", {1, 2, 9, 998, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119}},
        {"STARTDATE", "Plan Start Date", {1, 2, 101, 102, 103, 104, 105, 106}},
        {"CALENDAR", "Calendar     ", {37, 38, 250, 201, 236, 237}},
        {"REFERENCE", "Lampstep Reference", {100, 102, 13, 2}},
        {"ABOUTPACKAGES", "About Packages", {101, 102, 1}},
        {"ABOUTLAMPSTEP", "About Lampstep for Windows", {400, 31944, 112, 102, 1}},
        {"SCREENSAVER", "ScreenSaver", {101, 1, 2, 998}},
        {"DDESETTINGS", "Dynamic Data Exchange Settings", {1, 2, 4, 998, 101, 102, 103, 104, 105, 120, 130, 106}},
    };
    for (const auto& c : cases) {
        const DialogResource* dialog = FindDialogResource(c.name);
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->caption, c.caption);
        for (int id : c.ids) EXPECT_NE(dialog->Find(id), nullptr) << c.name << " " << id;
    }
    // The calendar's 37 day cells and 5 blank ones sit on the 13-unit grid.
    const DialogResource* calendar = FindDialogResource("CALENDAR");
    const ControlResource* cell = calendar->Find(201 + 30);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->x, 5 + 13 * (30 % 7));
    EXPECT_EQ(cell->y, 30 + 13 * (30 / 7));
    EXPECT_EQ(FindDialogResource("PACKAGESETTINGS")->Find(11)->text, "On&/Off");
    EXPECT_EQ(FindDialogResource("SCREENSAVER")->controls.back().text, "loaded into the screensaver.");
}

}  // namespace
}  // namespace lampstep
