#include "tools/lampstep-passage/TranslationCatalog.h"

#include <algorithm>
#include <optional>

#include "concordance/ConcordanceReplies.h"
#include "engine/SettingsStore.h"
#include "platform/text/Windows1252Case.h"

namespace lampstep {

TranslationCatalog::TranslationCatalog(std::vector<BibleModule> modules) {
    for (BibleModule& module : modules) {
        std::optional<std::string> name = TranslationSettingFromUtf8(module.abbreviation);
        if (!name) name = TranslationSettingFromUtf8(module.name);
        if (!name || Find(*name)) continue;
        offered_.push_back(OfferedTranslation{std::move(*name), std::move(module)});
    }
    std::stable_sort(offered_.begin(), offered_.end(), [](const OfferedTranslation& a, const OfferedTranslation& b) {
        return Windows1252UpperCase(a.abbreviation) < Windows1252UpperCase(b.abbreviation);
    });
}

std::string TranslationCatalog::ListText() const {
    std::string list;
    for (const OfferedTranslation& t : offered_) {
        const std::size_t length = list.size() + (list.empty() ? 0 : 1) + t.abbreviation.size();
        if (length > kSharedTextMax) break;
        if (!list.empty()) list += ' ';
        list += t.abbreviation;
    }
    return list;
}

const OfferedTranslation* TranslationCatalog::Find(std::string_view name) const {
    const std::string wanted = Windows1252UpperCase(name);
    for (const OfferedTranslation& t : offered_) {
        if (Windows1252UpperCase(t.abbreviation) == wanted) return &t;
    }
    // Module names are ASCII; a name with other bytes matches none of them.
    for (const OfferedTranslation& t : offered_) {
        if (Windows1252UpperCase(t.module.name) == wanted) return &t;
    }
    return nullptr;
}

const OfferedTranslation* TranslationCatalog::Default() const {
    if (const OfferedTranslation* kjv = Find("KJV")) return kjv;
    return offered_.empty() ? nullptr : &offered_.front();
}

}  // namespace lampstep
