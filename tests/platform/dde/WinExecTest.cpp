// WinExec against programs placed on a PATH entry of the test's own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/dde/Ddeml.h"
#include "platform/dde/WinExec.h"
#include "platform/system/Waits.h"
#include "tests/platform/dde/DdeTestSupport.h"

namespace lampstep {
namespace {

// Each test gets its own bus and PATH folder. Members are destroyed in reverse order, so the
// processes listed in the pids file are signalled before the bus is stopped.
class WinExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assert in SetUp ends the test before its body runs.
        ASSERT_TRUE(bus_.Running());
        ASSERT_TRUE(path_.Valid());
    }
    std::string File(const std::string& name) const { return path_.File(name); }
    void Script(const std::string& name, const std::string& body, mode_t mode = 0755) {
        path_.Script(name, body, mode);
    }

    testing::PrivateBus bus_;
    testing::PathFolder path_;
};

TEST_F(WinExecTest, StartsTheLowerCaseProgramAndReturnsOnceItServes) {
    // The script records its shell pid for PathFolder to stop, then exec replaces the shell with
    // the peer, so that pid becomes the peer's. The script's name is the lower-case form of the
    // "TestPeer" passed to WinExec.
    Script("testpeer", "echo $$ >> '" + File("pids") + "'\nexec '" + testing::PeerProgram() +
                           "' --service TestPeer --protocol parsons > /dev/null");
    // As with Windows WinExec, a result above 31 means success.
    EXPECT_GT(WinExec("TestPeer", SW_SHOWMINNOACTIVE), 31u);
    DWORD instance = 0;
    ASSERT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    // Connects at once, with no wait, after WinExec returns.
    const HCONV conversation = DdeConnect(instance, DdeCreateStringHandle(instance, "TestPeer", CP_WINANSI),
                                          DdeCreateStringHandle(instance, "Verses", CP_WINANSI), nullptr);
    EXPECT_NE(conversation, 0u) << "the service is there as soon as WinExec returns";
    DdeUninitialize(instance);
}

TEST_F(WinExecTest, RunsTheNameAsGivenBeforeItsLowerCaseWithoutArguments) {
    // The "given" script writes how many arguments it got ($#), so "given 0" shows that the
    // exact-case name ran with no arguments.
    Script("Tool", "echo \"given $#\" > '" + File("ran") + "'");
    Script("tool", "echo lower > '" + File("ran") + "'");
    EXPECT_GT(WinExec("Tool", SW_SHOWMINNOACTIVE), 31u) << "a program that exits at once";
    // The program exits at once and WinExec does not wait for its file, so the test polls until
    // the file has a line.
    ASSERT_TRUE(testing::WaitFor([&] { return !testing::ReadLines(File("ran")).empty(); }));
    EXPECT_EQ(testing::ReadLines(File("ran")).front(), "given 0");
}

TEST_F(WinExecTest, RefusesWhatIsNotAProgramOnThePath) {
    Script("plainfile", "true", 0644);
    Script("victim", "touch '" + File("touched") + "'");
    const std::string refused[] = {
        "",
        "nosuchprogram",
        "plainfile",           // not executable
        File("victim"),        // must come from PATH
        "./victim",
        "victim; true",        // no shell: this is one (missing) name
        "victim --flag",
    };
    // Every refusal gives 2, Windows' file-not-found result. An absolute or ./ path is refused
    // even though it names the executable victim script, and a name with a ';' or a space is
    // looked up whole.
    for (const std::string& name : refused) EXPECT_EQ(WinExec(name, SW_SHOWMINNOACTIVE), 2u) << name;
    // Gives any program that was wrongly started time to create the marker before the checks.
    testing::Settle();
    EXPECT_TRUE(testing::ReadLines(File("touched")).empty());
    struct stat info {};
    EXPECT_NE(stat(File("touched").c_str(), &info), 0) << "nothing ran";
}

TEST_F(WinExecTest, TheProgramGetsNoneOfOurStreams) {
    // A program that talks instead of serving would fill our terminal or log.
    Script("chatty", "s0=$(readlink /proc/$$/fd/0); s1=$(readlink /proc/$$/fd/1); s2=$(readlink /proc/$$/fd/2)\n"
                     "printf '%s\\n' \"$s0\" \"$s1\" \"$s2\" > '" + File("streams") + ".tmp'\n"
                     "mv '" + File("streams") + ".tmp' '" + File("streams") + "'\necho noise; echo noise >&2");
    EXPECT_GT(WinExec("chatty", SW_SHOWMINNOACTIVE), 31u);
    ASSERT_TRUE(testing::WaitFor([&] { return testing::ReadLines(File("streams")).size() == 3; }));
    EXPECT_EQ(testing::ReadLines(File("streams")),
              (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
}

TEST_F(WinExecTest, EmptyPathEntriesDoNotMeanTheWorkingFolder) {
    // The working folder is the package folder, where anyone's files may lie.
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    const std::string here = cwd.path().toStdString();
    const std::string marker = here + "/ran";
    {
        // The planted executable sits in the working folder and nowhere on the test's PATH.
        std::ofstream script(here + "/planted");
        script << "#!/bin/sh\ntouch '" << marker << "'\n";
    }
    ASSERT_EQ(chmod((here + "/planted").c_str(), 0755), 0);
    char previous[4096] = {};
    // The previous working folder is saved so it can be restored after the loop.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(here.c_str()), 0);
    const std::string named = File("");
    // Each PATH holds an empty entry: leading, trailing, doubled, or PATH empty as a whole. A
    // lookup that read an empty entry as the working folder would find the planted program.
    for (const std::string& path : {":" + named, named + ":", named + "::/usr/bin", std::string()}) {
        SCOPED_TRACE("PATH=" + path);
        // The override lasts for one round of the loop only.
        testing::ScopedEnv env("PATH", path);
        EXPECT_EQ(WinExec("planted", SW_SHOWMINNOACTIVE), 2u);
    }
    testing::Settle();
    EXPECT_EQ(chdir(previous), 0);
    struct stat info {};
    EXPECT_NE(stat(marker.c_str(), &info), 0) << "the planted program ran";
}

TEST_F(WinExecTest, TheWaitForTheServiceKeepsTheEventLoopGoing) {
    // A program that never offers its service: WinExec waits for it to end. Meanwhile timers
    // (and so repaints) run; only the user's input waits.
    Script("slowstart", "sleep 1");
    // A timer with a 0 ms interval fires on every pass of the event loop. A tick counts only while
    // Waiting() is true, so the count rises only if WinExec's wait handles events.
    int ticksDuringTheWait = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (Waiting()) ++ticksDuringTheWait;
    });
    tick.start(0);
    EXPECT_GT(WinExec("slowstart", SW_SHOWMINNOACTIVE), 31u);
    EXPECT_GT(ticksDuringTheWait, 0);
    // Once WinExec returns, the waiting state has been cleared.
    EXPECT_FALSE(Waiting());
}

}  // namespace
}  // namespace lampstep
