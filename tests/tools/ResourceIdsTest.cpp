// The named-id headers made from resource files, and the resource files they refuse.
#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"
#include "tools/resource-ids/IdHeader.h"

namespace lampstep {
namespace {

// Parses the script text and builds the id header under namespace space, with "Sample.txt" as the
// source name written into the header's comment. On a parse error it fails the test with the first
// problem's line and returns an error, so the caller's ASSERT fails as well.
Result<std::string> Build(const char* text, const char* space = "Sample") {
    ResourceScript script;
    if (const Result<void> read = ParseResourceScript(text, script); !read) {
        ADD_FAILURE() << "line " << read.Error().Problems()[0].line << ": " << read.Error().Message();
        return Error("unreadable");
    }
    return BuildIdHeader(script, space, "Sample.txt");
}

// Named controls become constants in template order. IDOK and -1 produce none. Cell[0], Cell[1]
// and Cell[2] become one std::array ordered by index, even with another control between them and
// ids that are not consecutive (201, 202, 207).
TEST(ResourceIds, DialogHeaderNamesEveryControlInTemplateOrder) {
    const Result<std::string> header = Build(R"(DIALOG SAMPLE 0 0 10 10 "Sample"
  DEFPUSHBUTTON IDOK "&Ok" 1 1 1 1
  PUSHBUTTON Help=998 "&Help" 1 1 1 1
  CTEXT -1 "Day:" 1 1 1 1
  EDITTEXT Cell[0]=201 "" 1 1 1 1
  EDITTEXT Cell[1]=202 "" 1 1 1 1
  AUTORADIOBUTTON Random=112 "&Random" 1 1 1 1
  EDITTEXT Cell[2]=207 "" 1 1 1 1
END
)");
    ASSERT_TRUE(header) << header.Error().Message();
    // The generated header is compared whole, so any change to its layout or wording must be
    // matched here.
    EXPECT_EQ(*header, R"(#pragma once
// Control ids of the dialog template SAMPLE, generated from Sample.txt (edit that file, not this one).
#include <array>

namespace lampstep::ids::Sample {

inline constexpr const char* Template = "SAMPLE";

inline constexpr int Help = 998;
inline constexpr std::array<int, 3> Cell{201, 202, 207};
inline constexpr int Random = 112;

}  // namespace lampstep::ids::Sample
)");
}

// Items of every popup and top-level items come first, in menu order, then COMMAND ids. Separators
// and accelerators add no constants, and the accelerators name their commands rather than giving
// numbers. With no run, the header has no <array> include.
TEST(ResourceIds, MenuHeaderNamesItemsThenCommandsNoItemIssues) {
    const Result<std::string> header = Build(R"(MENU M
  POPUP "&File"
    ITEM New=101 "&New"
    SEPARATOR
    ITEM Exit=102 "E&xit"
  END
  ITEM DateCaption=501 "   "
END
COMMAND HelpIndex=401
ACCELERATORS 1
  "^N" New
  VK_F1 HelpIndex
END
)",
                          "Menu");
    ASSERT_TRUE(header) << header.Error().Message();
    EXPECT_EQ(*header, R"(#pragma once
// Command ids of the menus and accelerators, generated from Sample.txt (edit that file, not this one).

namespace lampstep::ids::Menu {

inline constexpr const char* MenuName = "M";

inline constexpr int New = 101;
inline constexpr int Exit = 102;
inline constexpr int DateCaption = 501;
inline constexpr int HelpIndex = 401;

}  // namespace lampstep::ids::Menu
)");
}

// Each source must be refused with exactly this message. The cases cover unnamed ids, accelerators
// by number, and a number or name used twice, including a framework name such as IDOK for 1. They
// also cover runs with a gap or mixed with a plain name, names clashing with Template or MenuName,
// more than one dialog or menu, a dialog together with menu content, a file with nothing in it,
// and a namespace containing a blank.
TEST(ResourceIds, RefusesWhatWouldLeaveAnIdUnnamedOrTwiceNamed) {
    struct Case {
        const char* what;
        const char* text;
        const char* space;
        const char* error;
    };
    const Case cases[] = {
        {"unnamed control", "DIALOG D 0 0 1 1 \"\"\n  PUSHBUTTON 4 \"&Retry\" 1 1 1 1\nEND\n", "D",
         "D: control 4 \"&Retry\" has no name"},
        {"unnamed menu item", "MENU M\n  ITEM New=101 \"&New\"\n  ITEM 102 \"E&xit\"\nEND\n", "Menu",
         "menu item 102 \"E&xit\" has no name"},
        {"accelerator by number", "MENU M\n  ITEM New=101 \"&New\"\nEND\nACCELERATORS 1\n  VK_F4 101\nEND\n", "Menu",
         "accelerator table 1 gives command 101 by number"},
        {"one number, two names",
         "DIALOG D 0 0 1 1 \"\"\n  PUSHBUTTON Save=9 \"\" 1 1 1 1\n  PUSHBUTTON Keep=9 \"\" 1 1 1 1\nEND\n",
         "D", "D: 9 is named both Save and Keep"},
        {"a framework name as well",
         "DIALOG D 0 0 1 1 \"\"\n  PUSHBUTTON IDOK \"\" 1 1 1 1\n  PUSHBUTTON Ok=1 \"\" 1 1 1 1\nEND\n",
         "D", "D: 1 is named both IDOK and Ok"},
        {"one name, two numbers",
         "DIALOG D 0 0 1 1 \"\"\n  PUSHBUTTON Help=998 \"\" 1 1 1 1\n  PUSHBUTTON Help=999 \"\" 1 1 1 1\nEND\n",
         "D", "D: Help is both 998 and 999"},
        {"a gap in a run",
         "DIALOG D 0 0 1 1 \"\"\n  CTEXT Cell[0]=201 \"\" 1 1 1 1\n  CTEXT Cell[2]=203 \"\" 1 1 1 1\nEND\n",
         "D", "D: Cell[2] is out of order: Cell[1] comes next"},
        {"a run and a plain name",
         "DIALOG D 0 0 1 1 \"\"\n  CTEXT Cell[0]=201 \"\" 1 1 1 1\n  CTEXT Cell=202 \"\" 1 1 1 1\nEND\n",
         "D", "D: Cell names both one id and a run of them"},
        {"a control named as the template",
         "DIALOG D 0 0 1 1 \"\"\n  PUSHBUTTON Template=9 \"&Go\" 1 1 1 1\nEND\n", "D",
         "D: Template names the resource itself; control 9 \"&Go\" needs another name"},
        {"a command named as the menu", "MENU M\n  ITEM MenuName=101 \"&New\"\nEND\n", "Menu",
         "MenuName names the resource itself; menu item 101 \"&New\" needs another name"},
        {"two menus",
         "MENU M\n  ITEM New=101 \"&New\"\nEND\nMENU N\n  ITEM Exit=102 \"E&xit\"\nEND\n", "Menu",
         "a resource file with named ids holds one menu"},
        {"two dialogs", "DIALOG D 0 0 1 1 \"\"\nEND\nDIALOG E 0 0 1 1 \"\"\nEND\n", "D",
         "a resource file with named ids holds one dialog, or menus, accelerators and commands"},
        {"a dialog and a menu", "DIALOG D 0 0 1 1 \"\"\nEND\nCOMMAND HelpIndex=401\n", "D",
         "a resource file with named ids holds one dialog, or menus, accelerators and commands"},
        {"nothing", "# empty\n", "D",
         "a resource file with named ids holds one dialog, or menus, accelerators and commands"},
        {"a namespace that is no identifier", "COMMAND HelpIndex=401\n", "Program Settings",
         "the namespace \"Program Settings\" is no identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<std::string> header = Build(c.text, c.space);
        ASSERT_FALSE(header);
        EXPECT_EQ(header.Error().Message(), c.error);
    }
}

}  // namespace
}  // namespace lampstep
