/*
 * Flattens the loaded day into plain text for screen readers.
 */
#include "window/ReadingText.h"

namespace lampstep {

std::string BuildReadingText(const DayCollection& day, bool showAnswers) {
    std::string text;
    for (const PackageEntry& entry : day) {
        if (!text.empty()) text += "\n\n";
        if (!entry.Title.empty()) text += entry.Title + "\n";
        for (const TextNode& node : entry.Text) text += node.text;
        if (entry.Trailer.empty()) continue;
        // Only a trailer of answer kind is masked. Other trailers are always read, and a hidden
        // answer is replaced by words rather than dropped.
        const bool hidden = entry.TrailerKind == kTrailerAnswer && !showAnswers;
        text += ' ';
        text += hidden ? std::string(kHiddenAnswerText) : entry.Trailer;
    }
    return text;
}

}  // namespace lampstep
