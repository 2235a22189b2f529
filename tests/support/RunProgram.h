#pragma once
// A program run to its end in a child process, as a user runs it from a shell: in a folder of
// the test's, with some variables of the environment changed, its output caught in files.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lampstep::testing {

struct Outcome {
    int status = -1;  // the exit code; -1 when it did not exit (a signal)
    std::string out, err;
};

// Runs `program` with `args` in `dir`; stdout and stderr go through dir/.out and dir/.err.
// `env` is set in the child only, so the test's own environment stays as it was.
Outcome RunProgram(const std::filesystem::path& dir, const std::string& program, std::vector<std::string> args,
                   const std::vector<std::pair<std::string, std::filesystem::path>>& env = {});

}  // namespace lampstep::testing
