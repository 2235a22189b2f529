/*
 * Builds the list of offered translations once, in the constructor, from SWORD's Bible modules.
 * ListText, Find and Default only read that list afterwards, and the constructor itself uses Find
 * to drop taken names. Every comparison goes through Windows1252UpperCase, so names match ignoring
 * case.
 */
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
        // Find runs against the entries pushed so far and matches module names as well as
        // abbreviations, so of two modules with clashing names the earlier one in `modules` is
        // kept.
        if (!name || Find(*name)) continue;
        offered_.push_back(OfferedTranslation{std::move(*name), std::move(module)});
    }
    std::stable_sort(offered_.begin(), offered_.end(), [](const OfferedTranslation& a, const OfferedTranslation& b) {
        return Windows1252UpperCase(a.abbreviation) < Windows1252UpperCase(b.abbreviation);
    });
}

// A priority pass marks the default and the kept names, and an ordered pass marks the rest. The
// text is then built from the marks in offer order. With ASV, KJV, WEB and a limit of 7, KJV is
// marked (3), ASV fits (3 + 1 + 3 = 7) and WEB would need 11, giving "ASV KJV".
std::string TranslationCatalog::ListText(const std::vector<std::string>& kept) const {
    std::vector<bool> listed(offered_.size(), false);
    std::size_t length = 0;
    auto fits = [&](std::size_t i) {
        const std::size_t more = (length == 0 ? 0 : 1) + offered_[i].abbreviation.size();
        if (length + more > kSharedTextMax) return false;
        length += more;
        listed[i] = true;
        return true;
    };
    // What a client most likely looks for comes first, so that a long list never loses it.
    std::vector<const OfferedTranslation*> first{Default()};
    for (const std::string& name : kept) first.push_back(Find(name));
    for (const OfferedTranslation* t : first) {
        if (!t) continue;
        // Find and Default return pointers into offered_, so the difference is the index.
        const auto i = static_cast<std::size_t>(t - offered_.data());
        if (!listed[i]) fits(i);
    }
    for (std::size_t i = 0; i < offered_.size(); ++i) {
        // The first name that does not fit ends the pass, even when a shorter later one would fit.
        if (!listed[i] && !fits(i)) break;
    }
    std::string list;
    for (std::size_t i = 0; i < offered_.size(); ++i) {
        if (!listed[i]) continue;
        if (!list.empty()) list += ' ';
        list += offered_[i].abbreviation;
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
