#include "window/CommandEnablers.h"

#include "engine/Settings.h"
#include "window/CommandIds.h"

namespace lampstep {

std::optional<CommandStatus> QueryCommandStatus(int id, const CommandState& s) {
    const bool stepping = s.QuoteMethod != kQuoteRandom;
    switch (id) {
        case CM_START_DATE: return CommandStatus{s.QuoteMethod == kQuoteDate, false};
        case CM_DAY_BACKWARD: return CommandStatus{stepping, s.DayOffset < 0};
        case CM_DAY_FORWARD: return CommandStatus{stepping, s.DayOffset > 0};
        case CM_DAY_RESET: return CommandStatus{s.DayOffset != 0, false};
        case CM_REFERENCES: return CommandStatus{true, false};
        case CM_SHOW_ANSWERS: return CommandStatus{s.QuizPresent != 0, s.ShowAnswers != 0};
        case CM_COPY_TEXT: return CommandStatus{s.HasEntries, false};
        case CM_DATE_CAPTION: return CommandStatus{true, false};
        case CM_LINK_MORNING:
        case CM_LINK_EVENING:
        case CM_LINK_VERSE: return CommandStatus{s.HasServer, false};
        case CM_LINK_QUIZ: return CommandStatus{s.HasServer && s.QuizPresent != 0, false};
        default: return std::nullopt;
    }
}

}  // namespace lampstep
