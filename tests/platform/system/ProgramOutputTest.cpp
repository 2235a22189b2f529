// Running a helper program and taking its answer: only a program that ends well and in time
// is believed. The helpers are scripts in a scratch folder put first on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/ProgramOutput.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"

namespace lampstep {
namespace {

using namespace std::chrono_literals;

class ProgramOutputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.Valid()); }
    void Script(const std::string& name, const std::string& body) {
        const std::filesystem::path file = dir_ / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        ::chmod(file.c_str(), 0755);
    }

    static std::string PathAfter(const std::filesystem::path& first) {
        const char* path = std::getenv("PATH");
        return first.string() + ":" + (path ? path : "");
    }

    testing::TempDir dir_{"lampstep-helpers"};
    testing::ScopedEnv path_{"PATH", PathAfter(dir_)};
};

TEST_F(ProgramOutputTest, TakesWhatAProgramPrintsWhenItEndsWell) {
    Script("helper", "printf '%s|' \"$@\"; echo oops >&2; read line && echo \"stdin: $line\"; exit 0");
    EXPECT_EQ(ProgramOutput("helper", {"--translations", "two words", "$HOME"}, 5s),
              "--translations|two words|$HOME|");
    Script("quiet", "exit 0");
    EXPECT_EQ(ProgramOutput("quiet", {}, 5s), "");
}

TEST_F(ProgramOutputTest, RefusesEveryOtherEnd) {
    Script("failing", "echo KJV; exit 3");
    Script("talkative", "head -c 5000 /dev/zero");
    Script("slow", "echo KJV; exec sleep 30");
    Script("lingering", "exec >/dev/null; exec sleep 30");
    Script("killed", "echo KJV; kill -9 $$");
    for (const char* name : {"failing", "talkative", "slow", "lingering", "killed", "no-such-helper"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ProgramOutput(name, {}, 300ms), std::nullopt);
    }
    EXPECT_EQ(ProgramOutput("/bin/echo", {"x"}, 5s), std::nullopt) << "only PATH decides what runs";
    EXPECT_EQ(ProgramOutput("", {}, 5s), std::nullopt);
}

// Polls until the query is settled, waiting on its output between looks; the bound only stops a
// broken run.
bool Settle(ProgramQuery& query) {
    for (int i = 0; i < 3000 && !query.Poll(); ++i) ::usleep(10000);
    return query.Done();
}

// A query answered later never waits: it is asked while its program cannot yet answer.
TEST_F(ProgramOutputTest, QueryTakesTheAnswerWhenItComesWithoutWaiting) {
    const auto release = dir_ / "release";
    Script("waiting", "while [ ! -e '" + release.string() + "' ]; do sleep 0.01; done; echo KJV WEB");
    ProgramQuery query("waiting", {}, 60s);
    for (int look = 0; look < 3; ++look) EXPECT_FALSE(query.Poll());
    EXPECT_FALSE(query.Done());
    std::ofstream(release) << "";
    ASSERT_TRUE(Settle(query));
    EXPECT_EQ(query.Answer(), "KJV WEB\n");
    EXPECT_TRUE(query.Poll()) << "settled stays settled";

    ProgramQuery missing("no-such-helper", {}, 5s);
    EXPECT_TRUE(missing.Done()) << "settled at once";
    EXPECT_EQ(missing.Answer(), std::nullopt);
    Script("failing", "echo KJV; exit 3");
    ProgramQuery failing("failing", {}, 5s);
    ASSERT_TRUE(Settle(failing));
    EXPECT_EQ(failing.Answer(), std::nullopt);
}

// A program still running when its query ends is ended with it, not left behind.
TEST_F(ProgramOutputTest, EndingAQueryEndsItsProgram) {
    const auto pidFile = dir_ / "pid";
    Script("sleeper", "echo $$ > '" + pidFile.string() + ".new'; mv '" + pidFile.string() + ".new' '" + pidFile.string() +
                          "'; exec sleep 30");
    pid_t pid = 0;
    {
        ProgramQuery query("sleeper", {}, 60s);
        for (int i = 0; i < 3000 && !std::filesystem::exists(pidFile); ++i) ::usleep(10000);
        std::ifstream(pidFile) >> pid;
        ASSERT_GT(pid, 0);
        EXPECT_FALSE(query.Poll());
        EXPECT_EQ(::kill(pid, 0), 0) << "running while asked";
    }
    EXPECT_EQ(::kill(pid, 0), -1) << "ended and reaped";
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace lampstep
