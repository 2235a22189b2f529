#include "tools/lsptool/SwordDevotionals.h"

#include <listkey.h>
#include <markupfiltmgr.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "tools/lsptool/DevotionalMarkup.h"

namespace lampstep {
namespace {

std::string ConfigEntry(const sword::SWModule& module, const char* key) {
    const char* value = module.getConfigEntry(key);
    return value ? value : "";
}

bool IsDevotional(const sword::SWModule& module) {
    return module.getConfig().has("Feature", "DailyDevotion") || ConfigEntry(module, "Category") == "Daily Devotional";
}

DevotionalModule Describe(const std::string& name, const sword::SWModule& module) {
    return DevotionalModule{name,
                            module.getDescription() ? module.getDescription() : "",
                            module.getLanguage() ? module.getLanguage() : "",
                            ConfigEntry(module, "Version"),
                            ConfigEntry(module, "DistributionLicense"),
                            ConfigEntry(module, "About")};
}

bool Exists(const sword::VerseKey& key) {
    return key.getChapter() >= 1 && key.getChapter() <= key.getChapterMax() && key.getVerse() >= 1 &&
           key.getVerse() <= key.getVerseMax();
}

// The reference as a trailer names it, in English book names: a whole chapter by the chapter
// ("Psalms 23"), anything else by its first verse ("Romans 8:28"), since the trailer of a
// package whose marker is the hyphen cannot hold a range's hyphen. Empty when SWORD cannot read
// it or it names a verse the Bible does not have.
std::string TrailerReference(const std::string& text, const std::string& language) {
    for (const std::string& locale : {language, std::string("en")}) {
        if (locale.empty()) continue;
        sword::VerseKey parser;
        parser.setLocale(locale.c_str());
        // Left alone, SWORD reads "Jude 3" as a third chapter and rolls it over into Revelation.
        parser.setAutoNormalize(false);
        sword::ListKey list = parser.parseVerseList(text.c_str(), nullptr, true);
        if (list.getCount() == 0) continue;
        const auto* range = dynamic_cast<const sword::VerseKey*>(list.getElement(0));
        if (!range) continue;
        sword::VerseKey low(range->isBoundSet() ? range->getLowerBound() : *range);
        const sword::VerseKey high(range->isBoundSet() ? range->getUpperBound() : *range);
        if (!Exists(low) || !Exists(high) || low.compare(high) > 0) continue;
        low.setLocale("en");
        std::string reference = std::string(low.getBookName()) + ' ' + std::to_string(low.getChapter());
        const bool wholeChapter = low.getVerse() == 1 && (high.getBook() != low.getBook() || high.getTestament() != low.getTestament() ||
                                                          high.getChapter() > low.getChapter() || high.getVerse() == low.getVerseMax());
        if (!wholeChapter) reference += ':' + std::to_string(low.getVerse());
        return reference;
    }
    return {};
}

}  // namespace

SwordDevotionals::SwordDevotionals() {
    // SWORD reports tags its filters skip on standard error; lsptool's output is its own.
    sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
    // The manager takes the filter manager over and deletes it with itself.
    auto filters = std::make_unique<sword::MarkupFilterMgr>(sword::FMT_PLAIN);
    manager_ = std::make_unique<sword::SWMgr>(filters.release());
}

SwordDevotionals::~SwordDevotionals() = default;

std::vector<DevotionalModule> SwordDevotionals::List() const {
    std::vector<DevotionalModule> modules;
    for (const auto& [name, module] : manager_->Modules)
        if (module && IsDevotional(*module)) modules.push_back(Describe(name.c_str(), *module));
    return modules;
}

Result<ImportedDevotional> SwordDevotionals::Read(const std::string& name) const {
    std::string moduleName = name;
    sword::SWModule* module = manager_->getModule(name.c_str());
    // People know Bibles by their abbreviation (KJV) rather than their module name.
    for (const auto& [otherName, other] : manager_->Modules) {
        if (module || !other || ConfigEntry(*other, "Abbreviation") != name) continue;
        module = other;
        moduleName = otherName.c_str();
    }
    if (!module) return Error("no SWORD module " + name + " is installed ('lsptool import --list' names the daily devotionals)");
    if (!IsDevotional(*module)) {
        const std::string type = module->getType() ? module->getType() : "";
        return Error(name + " is not a daily devotional" + (type.empty() ? "" : " but " + type) +
                     ": its configuration has no Feature=DailyDevotion");
    }
    ImportedDevotional devotional;
    devotional.module = Describe(moduleName, *module);
    for (std::size_t d = 0; d < kPackageDays; ++d) {
        const std::string key = DevotionalKey(DayDates()[d]);
        module->setKey(key.c_str());
        // A dictionary settles on the nearest key it has; only the day's own entry counts.
        const std::string raw = module->getRawEntry();
        if (module->getKeyText() != key) continue;
        DevotionalDay day;
        day.paragraphs = PlainParagraphs(module->stripText(MarkParagraphs(raw).c_str()));
        if (day.paragraphs.empty()) continue;
        for (const std::string& reference : ReferenceTexts(raw)) {
            day.reference = TrailerReference(reference, devotional.module.language);
            if (!day.reference.empty()) break;
        }
        devotional.days[d] = std::move(day);
    }
    return devotional;
}

}  // namespace lampstep
