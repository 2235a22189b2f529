#include "tools/lampstep-passage/TranslationCatalog.h"

#include <algorithm>
#include <optional>

#include "engine/Codepage.h"
#include "platform/text/Windows1252Case.h"

namespace lampstep {
namespace {

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = static_cast<char>(Windows1252ToUpper(static_cast<unsigned char>(c)));
    return folded;
}

// The UTF-8 name as a client can keep it, or nothing.
std::optional<std::string> ClientName(std::string_view utf8) {
    std::string name;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
        if (!c) return std::nullopt;
        const std::optional<unsigned char> byte = UnicodeToCodepage(Codepage::kWindows1252, *c);
        if (!byte || *byte == ' ' || !IsPrintableInCodepage(Codepage::kWindows1252, *byte)) {
            return std::nullopt;
        }
        name += static_cast<char>(*byte);
    }
    if (name.empty() || name.size() > kTranslationNameMax) return std::nullopt;
    return name;
}

}  // namespace

TranslationCatalog::TranslationCatalog(std::vector<BibleModule> modules) {
    for (BibleModule& module : modules) {
        std::optional<std::string> name = ClientName(module.abbreviation);
        if (!name) name = ClientName(module.name);
        if (!name || Find(*name)) continue;
        offered_.push_back(OfferedTranslation{std::move(*name), std::move(module)});
    }
    std::stable_sort(offered_.begin(), offered_.end(), [](const OfferedTranslation& a, const OfferedTranslation& b) {
        return Folded(a.abbreviation) < Folded(b.abbreviation);
    });
}

std::string TranslationCatalog::ListText() const {
    std::string list;
    for (const OfferedTranslation& t : offered_) {
        const std::size_t length = list.size() + (list.empty() ? 0 : 1) + t.abbreviation.size();
        if (length > kTranslationListMax) break;
        if (!list.empty()) list += ' ';
        list += t.abbreviation;
    }
    return list;
}

const OfferedTranslation* TranslationCatalog::Find(std::string_view name) const {
    const std::string wanted = Folded(name);
    for (const OfferedTranslation& t : offered_) {
        if (Folded(t.abbreviation) == wanted) return &t;
    }
    // Module names are ASCII; a name with other bytes matches none of them.
    for (const OfferedTranslation& t : offered_) {
        if (Folded(t.module.name) == wanted) return &t;
    }
    return nullptr;
}

const OfferedTranslation* TranslationCatalog::Default() const {
    if (const OfferedTranslation* kjv = Find("KJV")) return kjv;
    return offered_.empty() ? nullptr : &offered_.front();
}

}  // namespace lampstep
