// WinExec against programs placed on a PATH entry of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
    Script("testpeer", "echo $$ >> '" + File("pids") + "'\nexec '" + testing::PeerProgram() +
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
        File("victim"),        // must come from PATH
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
