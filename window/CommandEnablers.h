#pragma once
// Which of the reading window's commands are enabled and checked, from the day's state.
#include <cstdint>
#include <optional>

namespace lampstep {

struct CommandState {
    std::int16_t QuoteMethod = 0;
    std::int16_t DayOffset = 0;
    std::int16_t QuizPresent = 0;
    std::int16_t ShowAnswers = 0;
    bool HasEntries = false;       // the day's collection is not empty
    bool HasServer = false;        // a concordance server is configured
};

struct CommandStatus {
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandStatus&) const = default;
};

// The status of a command that has an enabler; nothing for commands that are always enabled
// and never checked through one.
std::optional<CommandStatus> QueryCommandStatus(int id, const CommandState& state);

}  // namespace lampstep
