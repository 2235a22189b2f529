/*
 * Maps a menu command id to whether it is enabled and checked, given a CommandState snapshot of
 * the day. Ids outside the switch get no status at all.
 */
#include "window/CommandEnablers.h"

#include "engine/Settings.h"
#include "resources/ids/Menu.h"

namespace lampstep {

using namespace ids;

std::optional<CommandStatus> QueryCommandStatus(int id, const CommandState& s) {
    // Day stepping applies to every quote method except random. A DayOffset of -2 enables and
    // checks DayBackward (when stepping), leaves DayForward unchecked, and enables DayReset.
    const bool stepping = s.QuoteMethod != kQuoteRandom;
    switch (id) {
        case Menu::StartDate: return CommandStatus{s.QuoteMethod == kQuoteDate, false};
        case Menu::DayBackward: return CommandStatus{stepping, s.DayOffset < 0};
        case Menu::DayForward: return CommandStatus{stepping, s.DayOffset > 0};
        case Menu::DayReset: return CommandStatus{s.DayOffset != 0, false};
        case Menu::References: return CommandStatus{true, false};
        case Menu::ShowAnswers: return CommandStatus{s.QuizPresent != 0, s.ShowAnswers != 0};
        case Menu::CopyText: return CommandStatus{s.HasEntries, false};
        case Menu::DateCaption: return CommandStatus{true, false};
        case Menu::LinkMorning:
        case Menu::LinkEvening:
        case Menu::LinkVerse: return CommandStatus{s.HasServer, false};
        case Menu::LinkQuiz: return CommandStatus{s.HasServer && s.QuizPresent != 0, false};
        default: return std::nullopt;
    }
}

}  // namespace lampstep
