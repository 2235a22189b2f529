#pragma once
// The daily devotionals of the user's SWORD library (modules whose configuration says
// Feature=DailyDevotion, or whose category is "Daily Devotional"), found as every SWORD program
// finds its library (SWORD_PATH, ~/.sword, /usr/share/sword), and their days read with SWORD's
// own filters.
#include <memory>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "tools/lsptool/DevotionalPackage.h"

namespace sword {
class SWMgr;
}

namespace lampstep {

struct ImportedDevotional {
    DevotionalModule module;
    DevotionalDays days;  // empty where the module has no text for the date
};

class SwordDevotionals {
public:
    SwordDevotionals();
    ~SwordDevotionals();
    SwordDevotionals(const SwordDevotionals&) = delete;
    SwordDevotionals& operator=(const SwordDevotionals&) = delete;

    // Name, description and language of each devotional, by name.
    std::vector<DevotionalModule> List() const;

    // Every day of the devotional `name`. Refused when there is no such module, or when it is
    // not a daily devotional.
    Result<ImportedDevotional> Read(const std::string& name) const;

private:
    std::unique_ptr<sword::SWMgr> manager_;
};

}  // namespace lampstep
