#pragma once
// The program's resources (menus, accelerator tables, dialog templates, icons) are kept as
// text in resources/ and compiled into the program. This is their reader; it needs no Qt.
//
//   MENU DDEMENU                              ACCELERATORS 1
//     POPUP "&File"                             "^N" New         (Ctrl+N: character code 14)
//       ITEM New=101 "&New\tCtrl+N"             VK_HOME DayReset CONTROL
//       SEPARATOR                               VK_F4 New
//       ITEM DayReset=206 "Day &Reset" GRAYED  END
//     END
//     ITEM DateCaption=501 "   "             COMMAND HelpIndex=401
//   END
//
//   DIALOG STARTDATE 48 15 72 57 "Plan Start Date"
//     STYLE POPUP CAPTION SYSMENU MODALFRAME
//     FONT 8 "MS Sans Serif"
//     PUSHBUTTON IDOK "&Ok" 4 41 30 12
//     EDITTEXT Month=101 "" 13 13 13 12 DISABLED BORDER CENTER
//     CTEXT -1 "Month:" 7 4 26 8
//   END
//
// Ids. A control or menu item id is written with the name the code knows it by, `Name=101`
// (a name is a C identifier; `Cell[0]=201`, `Cell[1]=202`... name a run of ids as one
// array), or as one of the framework's names IDOK and IDCANCEL, or as a bare number (-1 for
// a control the code never addresses). The names of menu items, and those of COMMAND lines
// (commands that no item issues), are the command names; accelerators name their command
// by its name or its number. tools/resource-ids turns the names of one file into a header
// (namespace lampstep::ids::...), so the code and the tests use the same names as the data,
// and it refuses a built-in resource file with an id left unnamed.
//
// Strings take \t, \n, \" and \\ escapes; # starts a comment.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace lampstep {

struct MenuItemResource {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    int id = 0;
    std::string name;  // of the id, empty when written as a number
    std::string text;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItemResource> items;  // of a popup
};

struct MenuResource {
    std::string name;
    std::vector<MenuItemResource> items;
};

// Virtual keys the accelerator tables use.
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F1 = 0x70;

struct AcceleratorResource {
    bool virtualKey = false;
    int key = 0;  // the character code, or the virtual key
    bool control = false;
    bool shift = false;
    bool alt = false;
    int command = 0;
    std::string commandName;  // as written, empty when written as a number
};

enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,     // AUTOCHECKBOX
    RadioButton,  // AUTORADIOBUTTON
    LeftText,     // LTEXT
    CenterText,   // CTEXT
    RightText,    // RTEXT
    GroupBox,
    ListBox,
    Edit,         // EDITTEXT
    Icon,         // text: the icon resource id
};

struct ControlResource {
    ControlKind kind = ControlKind::LeftText;
    int id = -1;
    std::string name;  // of the id ("Random", "Cell[3]", "IDOK"), empty when written as a number
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::vector<std::string> styles;   // SORT NOTIFY BORDER VSCROLL HSCROLL DISABLED ...
    bool Has(std::string_view style) const;
};

struct DialogResource {
    std::string name;
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::vector<std::string> styles;
    int fontSize = 0;  // 0: the desktop's dialog font
    std::string fontFace;
    std::vector<ControlResource> controls;
    const ControlResource* Find(int id) const;
};

struct ResourceScript {
    std::map<std::string, MenuResource, std::less<>> menus;
    std::map<int, std::vector<AcceleratorResource>> accelerators;
    std::map<std::string, DialogResource, std::less<>> dialogs;
    std::map<std::string, int, std::less<>> commands;  // command names: menu items and COMMAND lines
};

// The framework's own control names the templates may use: IDOK and IDCANCEL.
std::optional<int> FrameworkControlId(std::string_view name);

// Adds the resources of `text` to `script`; the first mistake stops the reading and is the error,
// with its line.
Result<void> ParseResourceScript(std::string_view text, ResourceScript& script);

// Every resource built into the program (parsed once). Names compare case-insensitively,
// as resource names do on Windows.
const ResourceScript& BuiltInResources();
const MenuResource* FindMenuResource(std::string_view name);
const DialogResource* FindDialogResource(std::string_view name);
const std::vector<AcceleratorResource>* FindAcceleratorResource(int id);

}  // namespace lampstep
