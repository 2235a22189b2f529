// The passage window as a dock shows it: Lampstep's icon, and a desktop entry of its own that
// names it without putting it in the menus.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/Files.h"
#include "tools/lampstep-passage/PassageWindow.h"

namespace lampstep {
namespace {

TEST(PassageWindow, CarriesLampstepsIconAndADesktopEntryOfItsOwn) {
    PassageWindow window;
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());

    ASSERT_TRUE(std::filesystem::is_regular_file(PASSAGE_DESKTOP_ENTRY)) << PASSAGE_DESKTOP_ENTRY;
    const std::string entry = testing::ReadFile(PASSAGE_DESKTOP_ENTRY);
    for (const std::string line : {"NoDisplay=true\n", "Icon=" LAMPSTEP_APP_ID "\n", "StartupWMClass=lampstep-passage\n",
                                   "Name=Lampstep Passage\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    EXPECT_NE(entry.find("Exec=/"), std::string::npos);
    EXPECT_NE(entry.find("/lampstep-passage\n"), std::string::npos);
}

}  // namespace
}  // namespace lampstep
