// The Links commands on arbitrary packages: the package reader gives the day's entry (the first
// three bytes choose the day and the plan's start, the rest is the package), FindLinkEntry and
// LinkSearchedText pick what each command reads, and the reference is cut out of it. Whatever
// the package, a reference is a non-empty piece of the searched text of at most 39 characters
// that cannot break out of the quoted argument of a concordance command. The whole input is also
// cut as a text of its own.
#include <cstdint>
#include <string>
#include <string_view>

#include "concordance/LinkReference.h"
#include "engine/PackageReader.h"
#include "fuzz/FuzzFile.h"

using namespace lampstep;

namespace {

constexpr LinkKind kKinds[] = {LinkKind::Morning, LinkKind::Evening, LinkKind::Quiz, LinkKind::Verse};

void CheckCut(std::string_view searched, LinkKind kind) {
    const auto reference = CutReference(searched, kind);
    if (!reference) return;
    fuzz::Require(!reference->empty() && reference->size() <= kReferenceMax);
    fuzz::Require(searched.find(*reference) != std::string_view::npos);
    fuzz::Require(reference->find_first_of("\"[]") == std::string::npos);
}

bool Within(std::string_view part, const std::string& whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const LinkKind kind : kKinds) CheckCut(std::string_view(reinterpret_cast<const char*>(data), size), kind);
    if (size < 3) return 0;

    static fuzz::MemoryFile file;
    ReadingState state;
    state.DayIndex = static_cast<std::int16_t>((data[0] | data[1] << 8) % 366);
    state.settings.PlanOffset = static_cast<std::int16_t>(data[2] * 364 / 255);
    const std::string& path = file.Hold(data + 3, size - 3);
    // The same package twice, as when a package is also installed under another name: the
    // first in collection order is the one a command uses.
    PackageEntry entry;
    ReadDayEntry(state, path, entry, nullptr);
    if (!HasDayText(entry)) return 0;
    const DayCollection collection{entry, entry};

    for (const LinkKind kind : kKinds) {
        const PackageEntry* used = FindLinkEntry(collection, kind);
        if (!used) continue;
        fuzz::Require(used == &collection.front());
        const std::string_view searched = LinkSearchedText(*used, kind);
        const bool inText = !used->Text.empty() && Within(searched, used->Text.front().text);
        fuzz::Require(inText || Within(searched, used->Trailer));
        CheckCut(searched, kind);
    }
    return 0;
}
