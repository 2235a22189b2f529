#pragma once
// The Bible translations lampstep-passage offers: one name for each SWORD Bible module, the
// module's abbreviation where a client can hold it, and the list a client asks for, within the
// sizes it reads. No Qt, no SWORD.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Settings.h"

namespace lampstep {

// A Bible module as SWORD describes it (UTF-8).
struct BibleModule {
    std::string name;          // the module's own name, such as engKJV2006eb
    std::string abbreviation;  // its Abbreviation entry, such as KJV; may be empty
    std::string description;   // such as King James Version
};

struct OfferedTranslation {
    std::string abbreviation;  // Windows-1252, at most kTranslationMax characters, no blanks
    BibleModule module;
};

class TranslationCatalog {
public:
    // Each module is offered under its abbreviation, or under its own name when the abbreviation
    // is missing, longer than kTranslationMax, has blanks or control characters, or has
    // characters outside Windows-1252. A module with neither usable, or whose name is already
    // offered (ignoring case), is left out. The offer is in the order of the names, ignoring case.
    explicit TranslationCatalog(std::vector<BibleModule> modules);

    const std::vector<OfferedTranslation>& Offered() const { return offered_; }

    // The names separated by blanks, in the offer's order, as many whole names as fit in a
    // shared block (kSharedTextMax). When not all fit, the default and the translations named
    // in `kept` (the user's earlier choices; unknown names are passed over) are listed first
    // of all, then the others in order while they fit.
    std::string ListText(const std::vector<std::string>& kept = {}) const;

    // The translation called `name` (Windows-1252): its abbreviation or its module's name,
    // ignoring case. nullptr when there is none.
    const OfferedTranslation* Find(std::string_view name) const;

    // What a passage is shown in before a client chose: KJV when it is there, else the first.
    const OfferedTranslation* Default() const;

private:
    std::vector<OfferedTranslation> offered_;
};

}  // namespace lampstep
