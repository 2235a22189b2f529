#pragma once
// The Links commands' reading of the day: which package entry each one uses and how the
// Scripture reference is cut out of it. Plain code on the day's collection, so that every day
// of every package can be walked through exactly what the reading window sends.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DayCollection.h"

namespace lampstep {

// The four Links commands, in menu order.
enum class LinkKind { Morning, Evening, Quiz, Verse };

// The longest reference sent.
inline constexpr std::size_t kReferenceMax = 39;

// The first entry in collection order that the command uses, or nullptr.
const PackageEntry* FindLinkEntry(const DayCollection& collection, LinkKind kind);

// The text the command cuts its reference from: the first text node for the reading plan,
// the trailer for the quiz and the verse.
std::string_view LinkSearchedText(const PackageEntry& entry, LinkKind kind);

// The reference in `searched`, or nothing when the text has no reference to send: the label,
// "(" or "-" is missing, the reference is empty or longer than kReferenceMax, or it holds a
// character that would break out of the quoted argument of a concordance command.
std::optional<std::string> CutReference(std::string_view searched, LinkKind kind);

inline std::optional<std::string> CutReference(const PackageEntry& entry, LinkKind kind) {
    return CutReference(LinkSearchedText(entry, kind), kind);
}

}  // namespace lampstep
