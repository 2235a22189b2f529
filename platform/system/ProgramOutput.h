#pragma once
// Asking a helper program a question: runs it from PATH with arguments (no shell, nothing on its
// standard input) and takes what it prints, when it ends well and in time. No Qt.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lampstep {

inline constexpr std::size_t kProgramOutputMax = 4096;

// The standard output of `name` (looked up in PATH; a name with a '/' is refused) run with
// `arguments`: nothing when it cannot be started, exits other than with 0, prints more than
// kProgramOutputMax bytes, or is still running after `limit` (it is then killed).
std::optional<std::string> ProgramOutput(std::string_view name, const std::vector<std::string>& arguments,
                                         std::chrono::milliseconds limit);

}  // namespace lampstep
