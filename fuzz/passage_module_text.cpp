// What lampstep-passage takes from a SWORD library: a verse's raw text, made fit to read, and
// module names and abbreviations, made into the translation list a client reads. The input is
// split at its first NUL: the raw text before it, module lines after it ("name\tabbreviation").
#include <string>
#include <string_view>
#include <vector>

#include "concordance/ConcordanceReplies.h"
#include "engine/Codepage.h"
#include "fuzz/FuzzFile.h"
#include "tools/lampstep-passage/ModuleText.h"
#include "tools/lampstep-passage/TranslationCatalog.h"

using namespace lampstep;

namespace {

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ') out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view raw = input.substr(0, nul);

    // Notes only ever gain a blank after them.
    const std::string separated = SeparateNotes(raw);
    fuzz::Require(separated.size() >= raw.size());
    fuzz::Require(WithoutBlanks(separated) == WithoutBlanks(raw));
    const std::string collapsed = CollapseBlanks(separated);
    fuzz::Require(collapsed.find("  ") == std::string::npos);
    fuzz::Require(collapsed.empty() || (collapsed.front() != ' ' && collapsed.back() != ' '));

    if (nul == std::string_view::npos) return 0;
    std::vector<BibleModule> modules;
    std::string_view lines = input.substr(nul + 1);
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        const std::size_t tab = line.find('\t');
        modules.push_back({std::string(line.substr(0, tab)),
                           tab == std::string_view::npos ? "" : std::string(line.substr(tab + 1)), ""});
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
    const TranslationCatalog catalog(modules);
    const std::string list = catalog.ListText();
    fuzz::Require(list.size() <= kSharedTextMax);
    fuzz::Require(list.find("  ") == std::string::npos);
    for (const OfferedTranslation& t : catalog.Offered()) {
        fuzz::Require(!t.abbreviation.empty() && t.abbreviation.size() <= kTranslationMax);
        fuzz::Require(t.abbreviation.find(' ') == std::string::npos);
        fuzz::Require(catalog.Find(t.abbreviation) == &t);
    }
    return 0;
}
