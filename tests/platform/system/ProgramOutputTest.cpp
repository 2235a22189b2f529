// Running a helper program and taking its answer: only a program that ends well and in time
// is believed. The helpers are scripts in a scratch folder put first on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/ProgramOutput.h"

namespace lampstep {
namespace {

using namespace std::chrono_literals;

class ProgramOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lampstep-helpers-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    void Script(const std::string& name, const std::string& body) {
        const std::filesystem::path file = dir_ / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        ::chmod(file.c_str(), 0755);
    }

    std::filesystem::path dir_;
    std::string oldPath_;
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

}  // namespace
}  // namespace lampstep
