// The About box and About Packages, headless through the harness.
#include <QLabel>

#include "dialogs/TAboutLampstepDialog.h"
#include "dialogs/TAboutPackagesDialog.h"
#include "tests/dialogs/DialogFixture.h"
#include "resources/ids/AboutLampstep.h"
#include "resources/ids/AboutPackages.h"

namespace lampstep {
namespace {

namespace about = ids::AboutLampstep;
namespace packages = ids::AboutPackages;

using AboutDialogs = DialogFixture;

// The harness runs the script once the dialog built from this template is showing, and the script
// has to close it, here with OK, for Execute to return that code. Both picture labels must hold a
// pixmap, and each failure is tagged with the control id.
TEST_F(AboutDialogs, AboutBoxNamesTheProgramItsVersionAndPlatform) {
    TAboutLampstepDialog dialog(&parent_);
    harness_.OnDialog(ids::AboutLampstep::Template, [](DialogDriver& d) {
        EXPECT_EQ(d.Dialog().GetTitle(), "About Lampstep for Linux");
        // LAMPSTEP_EXPECTED_VERSION has to be a string literal, since it is joined to "Version "
        // by literal concatenation.
        EXPECT_EQ(d.Text(about::Version), "Version " LAMPSTEP_EXPECTED_VERSION);
        EXPECT_EQ(d.Text(about::Platform), "for Linux");
        for (int icon : {about::LampIcon, about::BookIcon}) {
            const auto* label = qobject_cast<const QLabel*>(d.Dialog().Control(icon));
            ASSERT_NE(label, nullptr) << icon;
            EXPECT_FALSE(label->pixmap().isNull()) << icon;
        }
        d.Click(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(harness_.MessageBoxes().empty());
}

// Every case rebuilds the folder, always with notes.txt in it, which never appears in the list.
// Entries come out lower-cased and sorted across .lsp and .off alike, the first is selected, and
// the description reads "title: description" for it. In the 250-character case only the
// description is shown.
TEST_F(AboutDialogs, AboutPackagesListsEveryPackageAndDescribesTheFirst) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> packages;  // name, description
        std::vector<std::string> listed;
        std::string shown;
    };
    const Case cases[] = {
        {"no packages", {}, {}, "No Lampstep packages were found in the current directory."},
        {"only disabled ones", {{"Only.OFF", "Kept aside"}}, {"only.off"}, "Title: Kept aside"},
        {"both kinds sorted together", {{"b.lsp", "Bee"}, {"A.OFF", "Ay"}, {"c.LSP", "Sea"}},
         {"a.off", "b.lsp", "c.lsp"}, "Title: Ay"},
        {"title and description too long together", {{"long.lsp", std::string(250, 'd')}}, {"long.lsp"},
         std::string(250, 'd')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is cleared and recreated so that no package from an earlier case is listed.
        std::filesystem::remove_all(state_.packageDir);
        std::filesystem::create_directories(state_.packageDir);
        PutFile("notes.txt", "not a package");
        for (const auto& [name, description] : c.packages) AddPackage(name, "Title", description);
        TAboutPackagesDialog dialog(&parent_, state_);
        harness_.OnDialog(ids::AboutPackages::Template, [&](DialogDriver& d) {
            EXPECT_EQ(d.ListEntries(packages::Packages), c.listed);
            // A selection of -1 means none, and it is expected only when the list is empty.
            EXPECT_EQ(d.ListSelection(packages::Packages), c.listed.empty() ? -1 : 0);
            EXPECT_EQ(d.Text(packages::Description), c.shown);
            EXPECT_TRUE(d.IsEnabled(packages::Description));  // readable, not grayed
            EXPECT_TRUE(d.IsReadOnly(packages::Description));
            d.Click(IDOK);
        });
        EXPECT_EQ(dialog.Execute(), IDOK);
    }
}

TEST_F(AboutDialogs, AboutPackagesReadsTheHighlightedPackageAfresh) {
    AddPackage("Verse.LSP", "Verse", "One verse a day");
    AddPackage("quiz.off", "Quiz", "Questions");
    PutFile("broken.lsp", "not a package at all");
    TAboutPackagesDialog dialog(&parent_, state_);
    harness_.OnDialog(ids::AboutPackages::Template, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(packages::Description), "");  // broken.lsp comes first and says nothing
        d.SelectListEntry(packages::Packages, "verse.lsp");
        EXPECT_EQ(d.Text(packages::Description), "Verse: One verse a day");
        d.SelectListEntry(packages::Packages, "quiz.off");
        EXPECT_EQ(d.Text(packages::Description), "Quiz: Questions");
        AddPackage("Verse.LSP", "Verse", "Rewritten meanwhile");
        d.SelectListEntry(packages::Packages, "verse.lsp");
        EXPECT_EQ(d.Text(packages::Description), "Verse: Rewritten meanwhile");
        d.PressEscape();
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

}  // namespace
}  // namespace lampstep
