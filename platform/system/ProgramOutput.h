#pragma once
// Asking a helper program a question: runs it from PATH with arguments (no shell, nothing on its
// standard input) and takes what it prints, when it ends well and in time. No Qt. The answer can
// be waited for, or taken later by a program that must not stop for it.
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

// The same question, answered later: the program starts at once and Poll takes what it has
// printed so far, never waiting. The answer follows the rules of ProgramOutput, the limit
// counting from the start. Ending the object ends a program still running.
class ProgramQuery {
public:
    ProgramQuery(std::string_view name, const std::vector<std::string>& arguments, std::chrono::milliseconds limit);
    ~ProgramQuery();
    ProgramQuery(const ProgramQuery&) = delete;
    ProgramQuery& operator=(const ProgramQuery&) = delete;

    // Takes the output waiting and looks whether the program has ended; true once the answer
    // is settled (at once when the program could not be started).
    bool Poll();
    bool Done() const { return done_; }
    // The program's output once Done(); nothing when it was refused.
    const std::optional<std::string>& Answer() const { return answer_; }
    // Readable when there is output or its end to take; -1 once that end is taken.
    int Descriptor() const { return done_ || outputClosed_ ? -1 : out_; }
    std::chrono::steady_clock::time_point Deadline() const { return deadline_; }

private:
    void Finish(std::optional<std::string> answer);

    int out_ = -1;
    int pid_ = -1;
    bool outputClosed_ = false;
    bool done_ = false;
    std::string text_;
    std::optional<std::string> answer_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace lampstep
