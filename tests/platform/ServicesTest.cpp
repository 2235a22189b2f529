// Clipboard, help and screen metrics.
#include <gtest/gtest.h>

#include <QStorageInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Services.h"
#include "platform/testing/Harness.h"
#include "tests/support/ScopedEnv.h"

namespace lampstep {
namespace {

// Allocates a block one byte longer than text and copies in the text with its terminating zero.
// The block is unlocked before returning so it can be handed to the clipboard, and the caller owns
// the handle.
HGLOBAL BlockWith(const std::string& text) {
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE, static_cast<std::uint32_t>(text.size() + 1));
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

TEST(Clipboard, TextBlockBecomesUtf8Text) {
    Harness harness;
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // already open
    ASSERT_TRUE(EmptyClipboard());
    // CR LF pairs and trailing blank lines pass through to the clipboard unchanged, while the two
    // high bytes come out as the UTF-8 characters in the expectation.
    const HGLOBAL block = BlockWith("Verse\r\nIn beginning \x93quoted\x94 \r\n\r\n");
    ASSERT_NE(block, 0u);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(harness.ClipboardText(), "Verse\r\nIn beginning \u201cquoted\u201d \r\n\r\n");
    EXPECT_EQ(GlobalSize(block), 0u);  // the clipboard took it
}

// Each refused call answers false or 0, and the clipboard and the block stay as they were.
TEST(Clipboard, RefusalsLeaveItAlone) {
    Harness harness;
    EXPECT_FALSE(EmptyClipboard());  // not open
    const HGLOBAL block = BlockWith("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), 0u);
    EXPECT_FALSE(CloseClipboard());
    // While the harness marks the clipboard unavailable, OpenClipboard fails.
    harness.SetClipboardAvailable(false);
    EXPECT_FALSE(OpenClipboard(nullptr));
    harness.SetClipboardAvailable(true);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(2, block), 0u);  // only CF_TEXT
    EXPECT_TRUE(CloseClipboard());
    // The refused block still has its size, so the caller still owns it and must free it.
    EXPECT_NE(GlobalSize(block), 0u);
    GlobalFree(block);
}

// WinHelp maps the .hlp name to an HTML file in LAMPSTEP_HELP_DIR and finds it even though the
// file's name is upper case.
TEST(Help, OpensTheHelpDocumentWhateverItsCase) {
    Harness harness;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const testing::ScopedEnv helpDir("LAMPSTEP_HELP_DIR", dir.path().toStdString());
    // With no matching file, WinHelp fails and opens nothing.
    EXPECT_FALSE(WinHelp(nullptr, "Lampstep.hlp", HELP_INDEX, 0));
    EXPECT_TRUE(harness.OpenedUrls().empty());
    std::ofstream((dir.path() + "/LAMPSTEP.HTML").toStdString()) << "<p>help</p>";
    EXPECT_TRUE(WinHelp(nullptr, "Lampstep.hlp", HELP_INDEX, 0));
    ASSERT_EQ(harness.OpenedUrls().size(), 1u);
    // The opened URL is a file URL naming the file as it is spelled on disk.
    EXPECT_EQ(harness.OpenedUrls()[0], "file://" + dir.path().toStdString() + "/LAMPSTEP.HTML");
}

// The desktop's trash keeps the file, under its name, where a file manager finds it: the
// trash of the user's data folder, or the one at the top of the file's own disk.
TEST(Trash, MoveToTrashKeepsTheFileInTheDesktopsTrash) {
    // XDG_DATA_HOME must be set in the test's environment, since the trash and the data folder are
    // both built from it.
    const std::filesystem::path data = std::getenv("XDG_DATA_HOME");
    const auto folder = data / "lampstep";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "VERSES.OFF") << "the other package";
    ASSERT_TRUE(MoveToTrash(folder / "VERSES.OFF"));
    EXPECT_FALSE(std::filesystem::exists(folder / "VERSES.OFF"));
    // rootPath is the top of the mount that holds the folder, where a disk's own trash would live.
    const std::string top = QStorageInfo(QString::fromStdString(folder.string())).rootPath().toStdString();
    // Three places are searched: the trash under the data folder, a .Trash-uid folder at the top
    // of the disk, and a uid subfolder of a shared .Trash there.
    const std::filesystem::path places[] = {data / "Trash" / "files",
                                            std::filesystem::path(top) / (".Trash-" + std::to_string(::getuid())) / "files",
                                            std::filesystem::path(top) / ".Trash" / std::to_string(::getuid()) / "files"};
    bool found = false;
    for (const auto& place : places) {
        if (!std::filesystem::exists(place / "VERSES.OFF")) continue;
        found = true;
        std::ifstream in(place / "VERSES.OFF");
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "the other package");
        // The trashed copy is removed so a later run cannot find a stale file.
        std::filesystem::remove(place / "VERSES.OFF");
    }
    EXPECT_TRUE(found);
    // A file that does not exist cannot be moved to the trash.
    EXPECT_FALSE(MoveToTrash(folder / "missing.off"));
}

// Without the harness the document goes to xdg-open, whose exit status says whether a viewer
// took it; a stand-in on PATH plays each desktop.
TEST(Help, XdgOpenThatFindsNoViewerIsAFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/Lampstep.html") << "<p>help</p>";
    const testing::ScopedEnv helpDir("LAMPSTEP_HELP_DIR", folder);
    const struct Case {
        const char* name;
        const char* script;  // xdg-open's body; none: not installed
        bool opened;
    } cases[] = {
        {"a viewer took it", "exit 0", true},
        {"no viewer", "echo no method >&2; exit 3", false},
        {"a viewer still showing it", "sleep 30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own bin folder, named by the case's index in cases, so each script
        // stays separate.
        const std::string bin = folder + "/bin-" + std::to_string(&c - cases);
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\n" << c.script << "\n";
        // owner_all lets the owner run the script.
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        // The case's folder comes first on PATH, so its xdg-open is found before any other.
        const testing::ScopedEnv path("PATH", bin + ":/usr/bin:/bin");
        // An xdg-open that exits 0 or is still running counts as opened. One that exits with
        // status 3 does not.
        EXPECT_EQ(WinHelp(nullptr, "Lampstep.hlp", HELP_INDEX, 0), c.opened);
    }
}

TEST(SystemMetrics, ScreenSize) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    // An index with no metric answers 0.
    EXPECT_EQ(GetSystemMetrics(99), 0);
}

}  // namespace
}  // namespace lampstep
