// lampstep-passage as Lampstep meets it: the program started on a private bus with a SWORD
// library of the test's own (the installed KJV and WEB), driven over the DDE transport.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/shm.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/Ddeml.h"
#include "platform/dde/GlobalMemory.h"
#include "tests/platform/dde/DdeTestSupport.h"
#include "tests/platform/dde/ForeignSegment.h"
#include "tests/tools/passage/PassageProgram.h"
#include "tests/tools/passage/ScratchSword.h"
#include "tests/tools/passage/XiphosStandIn.h"

namespace lampstep {
namespace {

using testing::WaitFor;

// The text of a command block: the command, its NUL, zeros to the block's size.
std::string Block(const std::string& command, std::size_t size = 60) {
    // Pads with zeros to `size` but always keeps at least one NUL: "[Activate]" (10 bytes) becomes
    // 60 bytes, while a 70-byte command becomes 71.
    std::string block = command;
    block.resize(std::max(size, command.size() + 1), '\0');
    return block;
}

// Each test starts its own program on the private bus in bus_, reads the scratch library in sword_
// and keeps its settings under config_. It talks to the program as a DDE client through instance_
// and conversation_, and reads what the window shows through PassageReference and PassageText.
class PassageProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.Running()) << "dbus-daemon did not start";
        ASSERT_EQ(sword_.Problem(), "");
        ASSERT_TRUE(config_.isValid());
        // This is a client-only instance whose callback ignores every notification; each
        // transaction below is synchronous and has its own timeout.
        ASSERT_EQ(DdeInitialize(&instance_, [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) -> HDDEDATA {
                      return 0;
                  }, APPCMD_CLIENTONLY, 0),
                  DMLERR_NO_ERROR);
    }
    void TearDown() override {
        // The DDE instance is closed first, so its conversations end before the program is
        // stopped.
        if (instance_) DdeUninitialize(instance_);
        Stop();
    }

    // Starts the program and waits until it serves; its settings folder is the test's own.
    void Start(const QStringList& arguments = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // XDG_CONFIG_HOME points the program at the test's folder, so a LAMPSTEP.INI that a test
        // writes there is the one the program reads.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program_.setProcessEnvironment(env);
        ASSERT_TRUE(testing::StartPassage(program_, arguments));
        // Every test that starts the program also opens a conversation on the Verses topic, and
        // the Execute overloads that take no conversation use it.
        conversation_ = Connect("Verses");
        ASSERT_NE(conversation_, 0u);
    }
    void Stop() {
        if (program_.state() == QProcess::NotRunning) return;
        program_.terminate();
        // A program that has not ended within 5 s of terminate is killed, and the second wait
        // collects it in either case.
        if (!program_.waitForFinished(5000)) program_.kill();
        program_.waitForFinished(5000);
    }

    HCONV Connect(const std::string& topic, DWORD instance = 0) {
        // 0 stands for the fixture's own instance, which lets a test connect from a second client
        // instead.
        if (instance == 0) instance = instance_;
        const HSZ service = DdeCreateStringHandle(instance, "lampstep-passage", CP_WINANSI);
        const HSZ name = DdeCreateStringHandle(instance, topic, CP_WINANSI);
        const HCONV conversation = DdeConnect(instance, service, name, nullptr);
        // The string handles are needed only for the connect, so they are freed whether or not it
        // succeeded; a failed connect returns 0.
        DdeFreeStringHandle(instance, service);
        DdeFreeStringHandle(instance, name);
        return conversation;
    }
    bool Execute(HCONV conversation, const std::string& block) {
        // A nonzero result means the program accepted the execute; a refusal and a 5 s timeout
        // both give 0.
        return DdeClientTransaction(block.data(), static_cast<DWORD>(block.size()), conversation, 0, CF_TEXT,
                                    XTYP_EXECUTE, 5000, nullptr) != 0;
    }
    bool Execute(const std::string& block) { return Execute(conversation_, block); }
    // A literal command is sent padded to the usual 60-byte block.
    bool Execute(const char* command) { return Execute(Block(command)); }
    // A query block such as "[LoadTranslations(%u)]" naming `handle`.
    static std::string QueryBlock(const char* format, unsigned handle) {
        // The result is always 40 bytes: the formatted text followed by zeros. For example,
        // "[LoadTranslations(%u)]" with handle 7 gives 21 characters and 19 NULs, and snprintf
        // cuts any longer text.
        char command[40] = {};
        std::snprintf(command, sizeof command, format, handle);
        return std::string(command, sizeof command);
    }
    // A shared-block query such as "[LoadTranslations(%u)]": the text written into the block.
    std::string Query(const char* format, std::uint32_t size = 100) {
        // A zeroed shared block of `size` bytes, where 100 is the size the program answers into;
        // its handle goes into the command.
        const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, size);
        const bool done = Execute(QueryBlock(format, block));
        // The answer is read up to its first NUL only when the command was accepted; a refusal
        // gives "<refused>", and the block is freed in both cases.
        std::string text = done ? static_cast<const char*>(GlobalLock(block)) : "<refused>";
        GlobalUnlock(block);
        GlobalFree(block);
        return text;
    }

    std::string Reference() { return testing::PassageReference(); }
    std::string Text() { return testing::PassageText(); }

    // Because it is declared first, the bus is built before all the other members and destroyed
    // after them, the program included.
    testing::PrivateBus bus_;
    testing::ScratchSword sword_{{"KJV", "WEB"}};
    QTemporaryDir config_;
    QProcess program_;
    DWORD instance_ = 0;
    // Stays 0 until Start connects.
    HCONV conversation_ = 0;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(PassageProgramTest, AnswersItsVersionAndTheModulesOfTheLibrary) {
    Start();
    EXPECT_EQ(Query("[LoadProgVersion(%u)]"), LAMPSTEP_VERSION);
    // The module names, separated by single spaces.
    EXPECT_EQ(Query("[LoadTranslations(%u)]"), "KJV WEB");
    // A connect on any other topic is refused and returns 0.
    EXPECT_EQ(Connect("System"), 0u) << "only the Verses topic is served";
}

TEST_F(PassageProgramTest, PrintsItsTranslationsAndVersionWithoutServingOrAWindow) {
    const struct Case {
        const char* option;
        std::string out;
    } cases[] = {
        {"--translations", "KJV WEB\n"},
        {"--version", "lampstep-passage " LAMPSTEP_VERSION "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QProcess lister;
        // With no DISPLAY and an unknown Qt platform the program cannot open a window, so exit
        // code 0 and the right output show these options work without one.
        lister.setProcessEnvironment([] {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("DISPLAY"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
            return env;
        }());
        lister.start(QStringLiteral(LAMPSTEP_PASSAGE), {QString::fromLatin1(c.option)});
        ASSERT_TRUE(lister.waitForFinished(10000));
        EXPECT_EQ(lister.exitCode(), 0);
        EXPECT_EQ(lister.readAllStandardOutput().toStdString(), c.out);
    }
}

TEST_F(PassageProgramTest, ShowsEachPassageInTheChosenTranslation) {
    Start();
    // The title is empty here, not "<no reply>", because the program is serving but has no passage
    // yet.
    EXPECT_EQ(Reference(), "");
    // Before any Translation command: the KJV.
    ASSERT_TRUE(Execute("[GoTo(\" John 3:16\")]"));
    EXPECT_EQ(Reference(), "John 3:16");
    EXPECT_TRUE(Has(Text(), "King James Version (KJV)"));
    EXPECT_TRUE(Has(Text(), "For God so loved the world, that he gave his only begotten Son"));

    // The name is given in lower case and is still accepted as WEB.
    ASSERT_TRUE(Execute("[Translation(\"web\")]"));
    ASSERT_TRUE(Execute("[GoTo(\"Genesis 1-3\")]"));
    EXPECT_TRUE(Execute("[Activate]"));
    EXPECT_EQ(Reference(), "Genesis 1-3");
    const std::string text = Text();
    EXPECT_TRUE(Has(text, "World English Bible"));
    // Each chapter of a range gets its own heading line.
    EXPECT_TRUE(Has(text, "Genesis 1\n"));
    EXPECT_TRUE(Has(text, "1 In the beginning, God created the heavens and the earth."));
    EXPECT_TRUE(Has(text, "Genesis 3\n"));
    EXPECT_TRUE(Has(text, "to guard the way to the tree of life."));  // 3:24
    EXPECT_FALSE(Has(text, "Genesis 4"));
    EXPECT_FALSE(Has(text, "For God so loved")) << "the window shows one passage at a time";
}

TEST_F(PassageProgramTest, RefusesModulesNotInstalledAndReferencesThatDoNotParse) {
    Start();
    ASSERT_TRUE(Execute("[GoTo(\"Exodus 3:1-10\")]"));
    EXPECT_FALSE(Execute("[Translation(\"NIV\")]"));
    // An unknown book, a chapter past the end, a verse past the end and a blank reference; each
    // one is refused as a whole.
    for (const char* reference : {"[GoTo(\"Hello\")]", "[GoTo(\"John 99\")]", "[GoTo(\"Genesis 1:100\")]",
                                  "[GoTo(\"   \")]"}) {
        SCOPED_TRACE(reference);
        EXPECT_FALSE(Execute(reference));
    }
    // The refused translation chose nothing: the passage is still the KJV's, and still shown.
    EXPECT_EQ(Reference(), "Exodus 3:1-10");
    // The title alone does not show the translation, so going to a passage again reveals which one
    // is current.
    ASSERT_TRUE(Execute("[GoTo(\"Exodus 3:1\")]"));
    EXPECT_TRUE(Has(Text(), "King James Version"));
}

TEST_F(PassageProgramTest, RefusesEveryMalformedBlockAndGoesOnServing) {
    Start();
    // Each block breaks a different rule: it is empty, all zeros, missing its NUL or 64 KiB long,
    // or it has a missing bracket, an unquoted or empty argument, two commands at once, a handle
    // too big for 32 bits, handle 1, an unknown command, or bytes that are not text.
    const std::vector<std::string> blocks = {
        std::string(),
        std::string(60, '\0'),
        "[Activate]",  // no NUL
        std::string(65536, 'A'),
        Block("[GoTo(\"Genesis 1\")"),
        Block("[GoTo(Genesis 1)]"),
        Block("[GoTo(\"\")]"),
        Block("[Translation(\"KJV\")] [Activate]"),
        Block("[LoadTranslations(12345678901)]", 40),
        Block("[LoadTranslations(1)]", 40),  // not a block of this user's
        Block("[Quit]"),
        std::string("\xFF\xFE[\x01]\0", 6),
    };
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block.substr(0, 40));
        EXPECT_FALSE(Execute(block));
    }
    const HSZ item = DdeCreateStringHandle(instance_, "CurRef", CP_WINANSI);
    // Only executes are served, so a request and a poke on the Verses conversation both return 0.
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conversation_, item, CF_TEXT, XTYP_REQUEST, 5000, nullptr), 0u);
    EXPECT_EQ(DdeClientTransaction("John 1:1", 9, conversation_, item, CF_TEXT, XTYP_POKE, 5000, nullptr), 0u);
    DdeFreeStringHandle(instance_, item);

    // After all the refusals the program is still running and still goes to a good reference.
    EXPECT_EQ(program_.state(), QProcess::Running);
    EXPECT_TRUE(Execute("[GoTo(\"Genesis 1:1\")]"));
    EXPECT_EQ(Reference(), "Genesis 1:1");
}

TEST_F(PassageProgramTest, WritesOnlyIntoTheAskersOwnBlockOfTheProtocolsSize) {
    Start();
    // Another program's segment, of the right size and mode, named by a client on the bus.
    const int foreign = testing::ForeignSegment(100);
    ASSERT_GE(foreign, 0);
    for (const char* format : {"[LoadTranslations(%u)]", "[LoadProgVersion(%u)]"}) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(Execute(QueryBlock(format, static_cast<unsigned>(foreign))));
    }
    // The segment's text is unchanged, so neither query wrote into it.
    EXPECT_EQ(testing::SegmentText(foreign), testing::kForeignData);
    shmctl(foreign, IPC_RMID, nullptr);
    // The asker's own block, but not of the protocol's 100 bytes.
    for (const std::uint32_t size : {40u, 99u, 101u, 4096u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Query("[LoadTranslations(%u)]", size), "<refused>");
    }
    EXPECT_EQ(Query("[LoadTranslations(%u)]"), "KJV WEB");
}

TEST_F(PassageProgramTest, EachConversationKeepsItsOwnTranslation) {
    Start();
    DWORD other = 0;
    // A second, separate DDE client, so conversation b belongs to a different instance.
    ASSERT_EQ(DdeInitialize(&other, [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) -> HDDEDATA {
                  return 0;
              }, APPCMD_CLIENTONLY, 0),
              DMLERR_NO_ERROR);
    const HCONV b = Connect("Verses", other);
    ASSERT_NE(b, 0u);
    ASSERT_TRUE(Execute("[Translation(\"WEB\")]"));
    // b chooses KJV just after the first conversation chose WEB; if the choice were shared, the
    // first conversation would now show KJV.
    ASSERT_TRUE(Execute(b, Block("[Translation(\"KJV\")]")));
    struct Step {
        HCONV conversation;
        const char* shows;
    };
    // A new conversation of the same client starts at the KJV, which shows the choice belongs to
    // each conversation, not to the client.
    const HCONV fresh = Connect("Verses");  // a second conversation of the first client
    ASSERT_NE(fresh, 0u);
    for (const Step& step : {Step{conversation_, "World English Bible"}, Step{b, "King James Version"},
                             Step{fresh, "King James Version"}, Step{conversation_, "World English Bible"}}) {
        ASSERT_TRUE(Execute(step.conversation, Block("[GoTo(\"John 3:16\")]")));
        EXPECT_TRUE(Has(Text(), step.shows)) << step.shows;
    }
    DdeUninitialize(other);
}

TEST_F(PassageProgramTest, ACutTranslationListKeepsTheDefaultAndTheUsersChoice) {
    // Thirty more Bibles, whose names sort before KJV and WEB.
    std::vector<std::string> more;
    // AAA10 to AAA39: thirty names of five characters each.
    for (int i = 10; i < 40; ++i) more.push_back("AAA" + std::to_string(i));
    // These are copies of module 0 under the new names.
    sword_.AddCopies(0, more);
    QDir(config_.path()).mkpath(QStringLiteral("lampstep"));
    // The settings file names WEB as the user's translation, so WEB has to stay in the list.
    std::ofstream(config_.filePath(QStringLiteral("lampstep/LAMPSTEP.INI")).toStdString())
        << "[Lampstep]\r\nConcordanceServer=lampstep-passage\r\nConcordanceTranslation=WEB\r\n";
    Start();
    const std::string list = Query("[LoadTranslations(%u)]");
    // Thirty names with their spaces take 180 bytes, so the list must be cut; a limit of 99 bytes
    // leaves room for the NUL in the 100-byte block.
    EXPECT_LE(list.size(), 99u);
    EXPECT_EQ(list.substr(0, 6), "AAA10 ") << "then the others in order";
    // The cut drops some of the copies but keeps KJV, the default, and WEB, the user's choice, at
    // the end.
    EXPECT_TRUE(Has(list, " KJV WEB")) << list;

    QProcess lister;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    lister.setProcessEnvironment(env);
    // --translations, run with the same settings folder, prints the same cut list followed by a
    // newline.
    lister.start(QStringLiteral(LAMPSTEP_PASSAGE), {QStringLiteral("--translations")});
    ASSERT_TRUE(lister.waitForFinished(10000));
    EXPECT_EQ(lister.readAllStandardOutput().toStdString(), list + "\n");
}

TEST_F(PassageProgramTest, RefusesAReferenceReadOnlyInPartAndTakesTheEnDash) {
    Start();
    // Only "John 3:16" can be read, and the rest of the text makes the whole reference refused.
    EXPECT_FALSE(Execute("[GoTo(\"John 3:16 and Rom 5:8\")]"));
    EXPECT_EQ(Reference(), "") << "nothing shown under a title that names more";
    // The literal is split so the hex escape ends at "\x96"; written as one string, the digits 1
    // and 8 after it would be read as part of the escape.
    ASSERT_TRUE(Execute("[GoTo(\"John 3:16\x96" "18\")]"));
    // The en dash byte is read as a range and shown as a hyphen.
    EXPECT_EQ(Reference(), "John 3:16-18");
    const std::string text = Text();
    EXPECT_TRUE(Has(text, "For God so loved the world"));
    EXPECT_TRUE(Has(text, "He that believeth on him is not condemned"));  // 3:18
    // The absence of 3:19 shows the range stops at verse 18.
    EXPECT_FALSE(Has(text, "And this is the condemnation"));                // 3:19
}

TEST_F(PassageProgramTest, EndsInOrderOnSigterm) {
    Start();
    ASSERT_TRUE(Execute("[GoTo(\"John 3:16\")]"));
    ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
    ASSERT_TRUE(program_.waitForFinished(10000));
    // A normal exit with code 0 means the program handled the signal rather than being ended by
    // it.
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    // The service name has left the bus, so a new connect fails.
    EXPECT_EQ(Connect("Verses"), 0u) << "its service left the bus";
}

TEST_F(PassageProgramTest, ForwardsEachPassageToXiphosAsTheAddressOfItsFirstVerse) {
    testing::XiphosStandIn xiphos;
    ASSERT_TRUE(xiphos.Ready());
    Start({QStringLiteral("--xiphos")});
    // Each GoTo forwards in the translation current at that moment: Exodus goes in WEB (module 1)
    // and John in KJV (module 0).
    ASSERT_TRUE(Execute("[Translation(\"WEB\")]"));
    ASSERT_TRUE(Execute("[GoTo(\"Exodus 3:1-10\")]"));
    ASSERT_TRUE(Execute("[Translation(\"KJV\")]"));
    ASSERT_TRUE(Execute("[GoTo(\" John 3:16\")]"));
    EXPECT_TRUE(Execute("[Activate]"));
    // A reference that does not parse is refused before anything is forwarded, so only two
    // addresses are expected.
    EXPECT_FALSE(Execute("[GoTo(\"Hello\")]")) << "still refused before anything goes to Xiphos";
    ASSERT_TRUE(WaitFor([&] { return xiphos.References().size() >= 2; }));
    EXPECT_EQ(xiphos.References(),
              (QStringList{QStringLiteral("sword://%1/Exodus 3:1").arg(QString::fromStdString(sword_.ModuleNames()[1])),
                           QStringLiteral("sword://%1/John 3:16").arg(QString::fromStdString(sword_.ModuleNames()[0]))}));
    // Forwarded passages are not shown in the window, so the title stays empty.
    EXPECT_EQ(Reference(), "");
}

TEST_F(PassageProgramTest, ShowsThePassageItselfWhenXiphosIsNotThereOrRefuses) {
    // Forwarding chosen in the settings file rather than on the command line.
    std::ofstream(config_.filePath(QStringLiteral("lampstep/LAMPSTEP.INI")).toStdString());
    QDir(config_.path()).mkpath(QStringLiteral("lampstep"));
    // The [Passage] section turns forwarding on from the file, with no --xiphos argument.
    std::ofstream(config_.filePath(QStringLiteral("lampstep/LAMPSTEP.INI")).toStdString())
        << "[Lampstep]\r\nConcordanceServer=lampstep-passage\r\n[Passage]\r\nXiphos=1\r\n";
    Start();
    ASSERT_TRUE(Execute("[GoTo(\"Genesis 1-3\")]"));
    // No listener is running yet, so the program shows the passage itself; the wait covers the
    // title appearing after the command returns.
    ASSERT_TRUE(WaitFor([&] { return Reference() == "Genesis 1-3"; }));

    testing::XiphosStandIn refusing(true);
    ASSERT_TRUE(refusing.Ready());
    ASSERT_TRUE(Execute("[GoTo(\"Matthew 1\")]"));
    ASSERT_TRUE(WaitFor([&] { return Reference() == "Matthew 1"; }));
    // The refusing listener still records the address of the first verse, and the window shows
    // Matthew 1 as well.
    EXPECT_EQ(refusing.References(), QStringList{QStringLiteral("sword://%1/Matthew 1:1")
                                                     .arg(QString::fromStdString(sword_.ModuleNames()[0]))});
}

}  // namespace
}  // namespace lampstep
