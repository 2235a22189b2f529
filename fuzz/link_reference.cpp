// The Links commands' reference cutting on arbitrary package texts: whatever the text, a
// reference is a non-empty piece of it of at most 39 characters that cannot break out of the
// quoted argument of a concordance command.
#include <cstdint>
#include <string>
#include <string_view>

#include "concordance/LinkReference.h"
#include "fuzz/FuzzFile.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const LinkKind kind : {LinkKind::Morning, LinkKind::Evening, LinkKind::Quiz, LinkKind::Verse}) {
        const auto reference = CutReference(text, kind);
        if (!reference) continue;
        fuzz::Require(!reference->empty() && reference->size() <= kReferenceMax);
        fuzz::Require(text.find(*reference) != std::string_view::npos);
        fuzz::Require(reference->find_first_of("\"[]") == std::string::npos);
    }
    return 0;
}
