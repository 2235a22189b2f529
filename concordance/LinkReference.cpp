#include "concordance/LinkReference.h"

#include <array>

namespace lampstep {

namespace {

constexpr char kBlank = ' ';
constexpr std::string_view kPlanTitle = "Through the Bible";
constexpr std::string_view kQuizTitle = "Bible Quiz";
// Tested in this order; the name only finds the package, the translation sent is the user's.
constexpr std::array<std::string_view, 6> kVersionNames{
    "New International Version", "New American Standard", "New King James Version",
    "King James Version",        "Living Bible",          "Amplified Bible",
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool Matches(const PackageEntry& entry, LinkKind kind) {
    const std::string_view title = entry.Title;
    switch (kind) {
    case LinkKind::Morning:
    case LinkKind::Evening: return title.starts_with(kPlanTitle);
    case LinkKind::Quiz: return Contains(title, kQuizTitle);
    case LinkKind::Verse:
        for (const std::string_view name : kVersionNames)
            if (Contains(title, name)) return true;
        return false;
    }
    return false;
}

// End of [start, end) without the blanks at its end.
std::size_t TrimBlanks(std::string_view text, std::size_t start, std::size_t end) {
    while (end > start && text[end - 1] == kBlank) --end;
    return end;
}

// The reference text[start, end), when it is one the concordance can be sent.
std::optional<std::string> Reference(std::string_view text, std::size_t start, std::size_t end) {
    if (start >= end || end - start > kReferenceMax) return std::nullopt;
    const std::string_view reference = text.substr(start, end - start);
    // The reference goes inside [GoTo("...")]: a quote or bracket from a package would end the
    // argument and let the package write commands of its own.
    if (reference.find_first_of("\"[]") != std::string_view::npos) return std::nullopt;
    return std::string(reference);
}

// Where a reading-plan portion starts: after the label, its first blank and all blanks that
// follow. The end of the text when there is no blank after the label.
std::optional<std::size_t> PortionStart(std::string_view text, std::string_view label) {
    const std::size_t at = text.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t blank = text.find(kBlank, at);
    if (blank == std::string_view::npos) return text.size();
    const std::size_t start = text.find_first_not_of(kBlank, blank);
    return start == std::string_view::npos ? text.size() : start;
}

}  // namespace

const PackageEntry* FindLinkEntry(const DayCollection& collection, LinkKind kind) {
    for (const PackageEntry& entry : collection)
        if (Matches(entry, kind)) return &entry;
    return nullptr;
}

std::string_view LinkSearchedText(const PackageEntry& entry, LinkKind kind) {
    if (kind == LinkKind::Morning || kind == LinkKind::Evening) {
        return entry.Text.empty() ? std::string_view() : std::string_view(entry.Text.front().text);
    }
    return entry.Trailer;
}

std::optional<std::string> CutReference(std::string_view text, LinkKind kind) {
    switch (kind) {
    case LinkKind::Morning: {
        const auto start = PortionStart(text, "Morning:");
        if (!start) return std::nullopt;
        const std::size_t slash = text.find('/', *start);
        const std::size_t end = slash == std::string_view::npos ? text.size() : slash;
        return Reference(text, *start, TrimBlanks(text, *start, end));
    }
    case LinkKind::Evening: {
        // To the end of the text, blanks and all.
        const auto start = PortionStart(text, "Evening:");
        if (!start) return std::nullopt;
        return Reference(text, *start, text.size());
    }
    case LinkKind::Quiz: {
        // Right after the parenthesis: blanks there are part of the reference.
        const std::size_t open = text.find('(');
        if (open == std::string_view::npos) return std::nullopt;
        const std::size_t close = text.find(')', open + 1);
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        return Reference(text, open + 1, TrimBlanks(text, open + 1, end));
    }
    case LinkKind::Verse: {
        // The blank after the dash of a reference line stays the reference's first character.
        const std::size_t dash = text.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        return Reference(text, dash + 1, TrimBlanks(text, dash + 1, text.size()));
    }
    }
    return std::nullopt;
}

}  // namespace lampstep
