// Switching packages on and off by renaming them, on real files of a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "dialogs/PackageFiles.h"
#include "tests/support/Files.h"

namespace lampstep {
namespace {

namespace fs = std::filesystem;

TEST(PackageFiles, ToggledNameAndDisabledState) {
    struct Case {
        const char* name;
        const char* toggled;
        bool disabled;
    };
    const Case cases[] = {
        {"verse.lsp", "verse.OFF", false},
        {"Verse.LSP", "Verse.OFF", false},
        {"quiz.off", "quiz.LSP", true},
        {"QUIZ.OFF", "QUIZ.LSP", true},
        {"my.plan.lsp", "my.plan.OFF", false},  // only the last extension changes
        {"odd.xyz", "odd.LSP", false},
        {"nodot", "nodot.LSP", false},
        {"trailing.", "trailing.LSP", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToggledPackageName(c.name), c.toggled) << c.name;
        EXPECT_EQ(IsDisabledPackageName(c.name), c.disabled) << c.name;
    }
}

using Files = std::map<std::string, std::string>;  // name -> contents; "/" marks a folder

// Each object owns a fresh temporary folder. Put and Read use the same Files form, so a case's
// before and after folders compare directly with ==.
class ScratchFolder {
public:
    const fs::path& Dir() const { return dir_.Path(); }

    void Put(const Files& files) const {
        for (const auto& [name, contents] : files) {
            if (contents == "/") fs::create_directory(dir_ / name);
            else testing::WriteFile(dir_ / name, contents);
        }
    }
    Files Read() const {
        Files files;
        // Only the top level is read, so a subfolder's contents are never compared.
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            const std::string name = entry.path().filename().string();
            files[name] = entry.is_directory() ? "/" : testing::ReadFile(entry.path());
        }
        return files;
    }

private:
    testing::TempDir dir_{"lampstep-toggle"};
};

// A system whose rename refuses an existing target, and one where every rename fails.
std::error_code RefusingExistingTargets(const fs::path& from, const fs::path& to) {
    // Imitates a system whose rename will not replace: an existing target gives file_exists before
    // anything is moved. Otherwise the real rename runs, and its error, possibly none, is
    // returned.
    if (fs::exists(to)) return std::make_error_code(std::errc::file_exists);
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}
std::error_code Denying(const fs::path&, const fs::path&) { return std::make_error_code(std::errc::permission_denied); }

// The listed name is lower-case, as the dialog shows it, and the file is found whatever its case
// on disk. The stem keeps its spelling and the new extension is upper-case, unless a file already
// holds the target name in some case; then that spelling is kept. An empty rename uses the
// default. A folder at the target or a denied rename leaves every file in place. Only a
// file_exists refusal leads to the target being deleted and the rename succeeding.
TEST(PackageFiles, ToggleRenamesTheRealFileAndNeverLosesOne) {
    struct Case {
        const char* what;
        Files before;
        const char* listed;
        RenameFn rename;
        ToggleOutcome outcome;
        Files after;
    };
    const Case cases[] = {
        {"switched off", {{"verse.lsp", "V"}}, "verse.lsp", {}, ToggleOutcome::Renamed, {{"verse.OFF", "V"}}},
        {"switched on", {{"quiz.off", "Q"}}, "quiz.off", {}, ToggleOutcome::Renamed, {{"quiz.LSP", "Q"}}},
        {"mixed-case name keeps its stem", {{"Verse.Lsp", "V"}, {"other.lsp", "O"}}, "verse.lsp", {},
         ToggleOutcome::Renamed, {{"Verse.OFF", "V"}, {"other.lsp", "O"}}},
        {"replaces an existing .off", {{"name.lsp", "new"}, {"name.off", "old"}}, "name.lsp", {},
         ToggleOutcome::Renamed, {{"name.off", "new"}}},
        {"replaces it in any case", {{"name.lsp", "new"}, {"NAME.OFF", "old"}}, "name.lsp", {},
         ToggleOutcome::Renamed, {{"NAME.OFF", "new"}}},
        {"no such file", {{"verse.off", "V"}}, "verse.lsp", {}, ToggleOutcome::Missing, {{"verse.off", "V"}}},
        {"a folder holds the new name", {{"x.lsp", "X"}, {"x.OFF", "/"}}, "x.lsp", {}, ToggleOutcome::Failed,
         {{"x.lsp", "X"}, {"x.OFF", "/"}}},
        {"refused target is deleted, then renamed", {{"a.lsp", "new"}, {"a.off", "old"}}, "a.lsp",
         RefusingExistingTargets, ToggleOutcome::Renamed, {{"a.off", "new"}}},
        {"any other failure deletes nothing", {{"a.lsp", "new"}, {"a.off", "old"}}, "a.lsp", Denying,
         ToggleOutcome::Failed, {{"a.lsp", "new"}, {"a.off", "old"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        // An empty path means the temporary folder was not made, and the case stops there.
        ASSERT_FALSE(folder.Dir().empty());
        folder.Put(c.before);
        EXPECT_EQ(TogglePackage(folder.Dir(), c.listed, c.rename), c.outcome);
        EXPECT_EQ(folder.Read(), c.after);
    }
}

// The file a switch replaces is another package of that name: it goes to the trash, where the
// user can get it back; only without a trash is it overwritten.
TEST(PackageFiles, TheFileReplacedGoesToTheTrash) {
    struct Case {
        const char* what;
        Files before;
        const char* listed;
        bool trashTakes;
        Files after;
        Files trashed;
    };
    // When trashTakes is false the mover reports failure, and the rename then overwrites the
    // target. When there is no target, nothing reaches the trash.
    const Case cases[] = {
        {"switched off over another .off", {{"verses.lsp", "new"}, {"VERSES.OFF", "other"}}, "verses.lsp", true,
         {{"VERSES.OFF", "new"}}, {{"VERSES.OFF", "other"}}},
        {"switched on over another .lsp", {{"quiz.off", "new"}, {"quiz.lsp", "other"}}, "quiz.off", true,
         {{"quiz.lsp", "new"}}, {{"quiz.lsp", "other"}}},
        {"no trash: overwritten", {{"verses.lsp", "new"}, {"verses.off", "other"}}, "verses.lsp", false,
         {{"verses.off", "new"}}, {}},
        {"nothing to replace", {{"verses.lsp", "new"}}, "verses.lsp", true, {{"verses.OFF", "new"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ScratchFolder trash;
        folder.Put(c.before);
        // The mover takes the replaced file to the second folder under its own name, so the
        // trashed map shows that name as it was, such as VERSES.OFF.
        const TrashFn toTrash = [&](const fs::path& file) {
            if (!c.trashTakes) return false;
            fs::rename(file, trash.Dir() / file.filename());
            return true;
        };
        // An empty RenameFn again means the default rename, and every case here ends Renamed.
        EXPECT_EQ(TogglePackage(folder.Dir(), c.listed, {}, toTrash), ToggleOutcome::Renamed);
        EXPECT_EQ(folder.Read(), c.after);
        EXPECT_EQ(trash.Read(), c.trashed);
    }
}

}  // namespace
}  // namespace lampstep
