// lampstep-passage as Lampstep's concordance: the real reading window, headless, sends the Links
// commands and runs the DDE settings dialog; WinExec starts lampstep-passage from PATH on a
// private bus, with a SWORD library of the test's own holding the installed KJV and WEB.
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>
#include <vector>

#include "concordance/LinkReference.h"
#include "resources/ids/DdeSettings.h"
#include "resources/ids/Menu.h"
#include "tests/concordance/ConcordanceAppFixture.h"
#include "tests/tools/passage/PassageProgram.h"
#include "tests/tools/passage/ScratchSword.h"
#include "tests/tools/passage/XiphosStandIn.h"

namespace lampstep {
namespace {

namespace fs = std::filesystem;
namespace Menu = ids::Menu;
using testing::PassageReference;
using testing::PassageText;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PassageLinksTest : public testing::ConcordanceAppTest {
protected:
    void SetUp() override {
        ConcordanceAppTest::SetUp();
        ASSERT_EQ(sword_.Problem(), "");
        ASSERT_TRUE(path_.Valid());
        // As installed: on PATH under its own name. Its pid is noted so that it is ended after the test.
        path_.Script("lampstep-passage", "echo $$ >> '" + path_.File("pids") + "'\nexec '" LAMPSTEP_PASSAGE "'");
    }
    void TearDown() override {
        ConcordanceAppTest::TearDown();
        if (running_.state() != QProcess::NotRunning) {
            running_.terminate();
            running_.waitForFinished(10000);
        }
    }

    // The bundled packages, as a first start puts them into the package folder.
    void AddBundledPackages() {
        for (const char* file : {"VERSES.LSP", "PLAN.LSP", "QUIZ.LSP"})
            fs::copy_file(fs::path(CONTENT_DIR) / file, State().packageDir / file);
    }
    // Runs a Links command; the boxes it showed.
    std::vector<MessageBoxRequest> Link(int id) {
        harness_.ClearMessageBoxes();
        Command(id);
        return harness_.MessageBoxes();
    }
    std::string ModuleName(std::size_t i) const { return sword_.ModuleNames()[i]; }

    testing::ScratchSword sword_{{"KJV", "WEB"}};
    testing::PathFolder path_;
    QProcess running_;
};

// Each Links command goes to the passage its package names, and the window's title and text show
// that passage only.
TEST_F(PassageLinksTest, EachLinkShowsItsPassageInThePassageWindow) {
    AddLinkPackages();  // Genesis 1-3, Matthew 1, Exodus 3:1-10 and " John 3:16"
    Start("lampstep-passage", "KJV");
    // "<no reply>" means nothing answers on the bus yet, so the program is only launched by the
    // first Links command.
    ASSERT_EQ(PassageReference(), "<no reply>") << "not running before the first command";

    ASSERT_EQ(Link(Menu::LinkMorning), std::vector<MessageBoxRequest>{});
    EXPECT_EQ(PassageReference(), "Genesis 1-3");
    std::string text = PassageText();
    EXPECT_TRUE(Has(text, "King James Version (KJV)"));
    EXPECT_TRUE(Has(text, "1 In the beginning God created the heaven and the earth."));
    EXPECT_TRUE(Has(text, "to keep the way of the tree of life."));  // 3:24
    // With no Genesis 4 heading, the range is shown to stop at the end of chapter 3.
    EXPECT_FALSE(Has(text, "Genesis 4"));

    ASSERT_EQ(Link(Menu::LinkEvening), std::vector<MessageBoxRequest>{});
    EXPECT_EQ(PassageReference(), "Matthew 1");
    EXPECT_TRUE(Has(PassageText(), "The book of the generation of Jesus Christ"));

    ASSERT_EQ(Link(Menu::LinkQuiz), std::vector<MessageBoxRequest>{});
    EXPECT_EQ(PassageReference(), "Exodus 3:1-10");
    text = PassageText();
    EXPECT_TRUE(Has(text, "Now Moses kept the flock of Jethro his father in law"));
    // Verse lines begin with the number and a space, so the absence of "11 " shows that the range
    // 1-10 ends at verse 10.
    EXPECT_FALSE(Has(text, "11 "));

    ASSERT_EQ(Link(Menu::LinkVerse), std::vector<MessageBoxRequest>{});
    // The package's reference " John 3:16" has a leading space, but the title is expected without
    // it.
    EXPECT_EQ(PassageReference(), "John 3:16");
    text = PassageText();
    EXPECT_TRUE(Has(text, "16 \xC2\xB6 For God so loved the world, that he gave his only begotten Son"));
    // Moses comes from the Exodus passage, so its absence shows the window replaced that passage
    // rather than adding to it.
    EXPECT_FALSE(Has(text, "Moses"));
}

// The bundled packages, on the test's date: each command opens the passage it cut, in the KJV.
TEST_F(PassageLinksTest, EachLinkOfTheBundledPackagesOpensItsPassage) {
    AddBundledPackages();
    Start("lampstep-passage", "KJV");
    const std::pair<int, LinkKind> links[] = {{Menu::LinkMorning, LinkKind::Morning},
                                              {Menu::LinkEvening, LinkKind::Evening},
                                              {Menu::LinkQuiz, LinkKind::Quiz},
                                              {Menu::LinkVerse, LinkKind::Verse}};
    // Each menu id is paired with the kind that FindLinkEntry and CutReference use, so the
    // expected title comes from the same cut the command makes.
    for (const auto& [id, kind] : links) {
        SCOPED_TRACE(id);
        const PackageEntry* entry = FindLinkEntry(State().collection, kind);
        ASSERT_NE(entry, nullptr);
        const std::optional<std::string> reference = CutReference(*entry, kind);
        ASSERT_TRUE(reference);
        ASSERT_EQ(Link(id), std::vector<MessageBoxRequest>{});
        // Leading spaces are dropped before comparing, so " John 3:16" is expected as "John 3:16";
        // a reference of spaces only would make substr throw.
        EXPECT_EQ(PassageReference(), reference->substr(reference->find_first_not_of(' ')));
        EXPECT_TRUE(Has(PassageText(), "King James Version (KJV)"));
    }
}

TEST_F(PassageLinksTest, ATranslationThatIsNotInstalledIsReported) {
    AddLinkPackages();
    Start("lampstep-passage", "NIV");
    EXPECT_EQ(Link(Menu::LinkVerse),
              (std::vector<MessageBoxRequest>{Box(&Verse(),
                                                  "Unable to load the NIV translation. Please check your current "
                                                  "settings in the DDE Settings dialog.",
                                                  "DDE Error", MB_ICONEXCLAMATION)}));
    // An empty title, rather than "<no reply>", shows the program was launched and answered but
    // never received a passage.
    EXPECT_EQ(PassageReference(), "") << "nothing was shown";
}

TEST_F(PassageLinksTest, AReferenceThatDoesNotParseIsReported) {
    // Hezekiah is not a book and John has no chapter 99, so neither reference parses; the verse
    // package still holds a good one.
    AddPackage("PLAN.LSP", "Through the Bible", "Morning: Hezekiah 3 / Evening: John 99");
    AddPackage("VERSE.LSP", "Verse (King James Version)", "For God so loved the world.", '-', "John 3:16");
    Start("lampstep-passage", "KJV");
    EXPECT_EQ(Link(Menu::LinkMorning), (std::vector<MessageBoxRequest>{Box(&Verse(), "Unable to go to Hezekiah 3.",
                                                                            "DDE Error", MB_ICONEXCLAMATION)}));
    EXPECT_EQ(Link(Menu::LinkEvening), (std::vector<MessageBoxRequest>{Box(&Verse(), "Unable to go to John 99.",
                                                                            "DDE Error", MB_ICONEXCLAMATION)}));
    EXPECT_EQ(PassageReference(), "") << "nothing was shown";
    // The two failures leave the program serving, and the next good reference still opens.
    ASSERT_EQ(Link(Menu::LinkVerse), std::vector<MessageBoxRequest>{});
    EXPECT_EQ(PassageReference(), "John 3:16");
}

TEST_F(PassageLinksTest, TheDdeDialogListsTheModulesAndOkChoosesOne) {
    AddLinkPackages();
    // Starting with an empty server and translation makes the dialog the only source of the
    // settings checked below.
    Start("", "");
    std::vector<std::string> listed;
    // This handler runs inside Command(Menu::Dde) when the dialog opens. It picks Other, types the
    // server name and presses Retry, so the list is filled from that server before WEB is chosen.
    harness_.OnDialog(ids::DdeSettings::Template, [&](DialogDriver& d) {
        d.Click(ids::DdeSettings::Other);
        d.Type(ids::DdeSettings::DdeId, "lampstep-passage");
        d.Click(ids::DdeSettings::Retry);
        listed = d.ListEntries(ids::DdeSettings::Translations);
        d.SelectListEntry(ids::DdeSettings::Translations, "WEB");
        d.Click(IDOK);
    });
    Command(Menu::Dde);
    EXPECT_EQ(harness_.MessageBoxes(), std::vector<MessageBoxRequest>{});
    EXPECT_EQ(listed, (std::vector<std::string>{"KJV", "WEB"}));
    // After OK, both choices are stored as settings keys, and the Verse link below uses them.
    EXPECT_EQ(Key("ConcordanceServer"), "lampstep-passage");
    EXPECT_EQ(Key("ConcordanceTranslation"), "WEB");

    ASSERT_EQ(Link(Menu::LinkVerse), std::vector<MessageBoxRequest>{});
    EXPECT_EQ(PassageReference(), "John 3:16");
    EXPECT_TRUE(Has(PassageText(), "World English Bible"));
    EXPECT_TRUE(Has(PassageText(), "For God so loved the world, that he gave his only born Son"));
}

TEST_F(PassageLinksTest, WithXiphosForwardingTheLinksGoToXiphos) {
    testing::XiphosStandIn xiphos;
    ASSERT_TRUE(xiphos.Ready());
    // This copy is started with --xiphos before Start, so it is already serving on the bus before
    // any Links command is sent.
    ASSERT_TRUE(testing::StartPassage(running_, {QStringLiteral("--xiphos")}));
    AddLinkPackages();
    Start("lampstep-passage", "WEB");
    ASSERT_EQ(Link(Menu::LinkQuiz), std::vector<MessageBoxRequest>{});
    ASSERT_EQ(Link(Menu::LinkVerse), std::vector<MessageBoxRequest>{});
    // The addresses may arrive after the commands return, so the test waits until both are in.
    ASSERT_TRUE(testing::WaitFor([&] { return xiphos.References().size() >= 2; }));
    const QString web = QString::fromStdString(ModuleName(1));
    EXPECT_EQ(xiphos.References(),
              (QStringList{QStringLiteral("sword://%1/Exodus 3:1").arg(web), QStringLiteral("sword://%1/John 3:16").arg(web)}));
}

}  // namespace
}  // namespace lampstep
