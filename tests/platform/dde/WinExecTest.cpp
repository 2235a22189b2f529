// WinExec against programs placed on a PATH entry of the test's own.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dde/Ddeml.h"
#include "platform/dde/WinExec.h"
#include "tests/platform/dde/DdeTestSupport.h"

namespace lampstep {
namespace {

class WinExecTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.Running());
        ASSERT_TRUE(dir_.isValid());
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (Dir() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        const std::vector<std::string> pid = testing::ReadLines(File("pid"));
        if (!pid.empty()) kill(std::stoi(pid.front()), SIGTERM);
    }
    std::string Dir() const { return dir_.path().toStdString(); }
    std::string File(const std::string& name) const { return Dir() + "/" + name; }
    void Script(const std::string& name, const std::string& body, mode_t mode = 0755) {
        const std::string path = File(name);
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), mode);
    }

    testing::PrivateBus bus_;
    QTemporaryDir dir_;
    std::string savedPath_;
};

TEST_F(WinExecTest, StartsTheLowerCaseProgramAndReturnsOnceItServes) {
    Script("testpeer", "echo $$ > '" + File("pid") + "'\nexec '" + testing::PeerProgram() +
                           "' --service TestPeer --protocol parsons > /dev/null");
    EXPECT_GT(WinExec("TestPeer", SW_SHOWMINNOACTIVE), 31u);
    DWORD instance = 0;
    ASSERT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    const HCONV conversation = DdeConnect(instance, DdeCreateStringHandle(instance, "TestPeer", CP_WINANSI),
                                          DdeCreateStringHandle(instance, "Verses", CP_WINANSI), nullptr);
    EXPECT_NE(conversation, 0u) << "the service is there as soon as WinExec returns";
    DdeUninitialize(instance);
}

TEST_F(WinExecTest, RunsTheNameAsGivenBeforeItsLowerCaseWithoutArguments) {
    Script("Tool", "echo \"given $#\" > '" + File("ran") + "'");
    Script("tool", "echo lower > '" + File("ran") + "'");
    EXPECT_GT(WinExec("Tool", SW_SHOWMINNOACTIVE), 31u) << "a program that exits at once";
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
        Dir() + "/victim",     // must come from PATH
        "./victim",
        "victim; true",        // no shell: this is one (missing) name
        "victim --flag",
    };
    for (const std::string& name : refused) EXPECT_EQ(WinExec(name, SW_SHOWMINNOACTIVE), 2u) << name;
    testing::Settle();
    EXPECT_TRUE(testing::ReadLines(File("touched")).empty());
    struct stat info {};
    EXPECT_NE(stat(File("touched").c_str(), &info), 0) << "nothing ran";
}

}  // namespace
}  // namespace lampstep
