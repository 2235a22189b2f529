#include "tools/lampstep-passage/SwordBible.h"

#include <listkey.h>
#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/Codepage.h"
#include "tools/lampstep-passage/ModuleText.h"

namespace lampstep {
namespace {

constexpr const char* kBibleType = "Biblical Texts";

std::string ConfigEntry(const sword::SWModule& module, const char* key) {
    const char* value = module.getConfigEntry(key);
    return value ? value : "";
}

bool Exists(const sword::VerseKey& key) {
    return key.getChapter() >= 1 && key.getChapter() <= key.getChapterMax() && key.getVerse() >= 1 &&
           key.getVerse() <= key.getVerseMax();
}

}  // namespace

SwordBible::SwordBible() {
    // The manager takes the filter manager over and deletes it with itself.
    auto filters = std::make_unique<sword::MarkupFilterMgr>(sword::FMT_PLAIN);
    manager_ = std::make_unique<sword::SWMgr>(filters.release());
}

SwordBible::~SwordBible() = default;

std::vector<BibleModule> SwordBible::Modules() const {
    std::vector<BibleModule> modules;
    for (const auto& [name, module] : manager_->Modules) {
        if (!module || std::strcmp(module->getType(), kBibleType) != 0) continue;
        modules.push_back(BibleModule{name.c_str(), ConfigEntry(*module, "Abbreviation"),
                                      module->getDescription() ? module->getDescription() : ""});
    }
    return modules;
}

namespace {

struct VerseRange {
    sword::VerseKey low;
    sword::VerseKey high;
};

// The ranges `reference` names in `module`, each checked against its versification.
Result<std::vector<VerseRange>> ParseRanges(sword::SWModule& module, const std::string& moduleName,
                                            const std::string& reference) {
    // A key of the module's own versification, so that its books and chapters count.
    std::unique_ptr<sword::SWKey> key(module.createKey());
    auto* parser = dynamic_cast<sword::VerseKey*>(key.get());
    if (!parser) return Error(moduleName + " has no verse keys");
    parser->setLocale("en");  // clients send English book names, whatever the desktop's language
    // Left alone, SWORD rolls "John 99" over into Galatians; kept as written, it can be refused.
    parser->setAutoNormalize(false);
    // SWORD passes over what it cannot read; a reference it reads only in part is refused, so
    // that no passage is shown under a title that names more.
    const Result<std::size_t> pieces = ReferencePieces(reference);
    if (!pieces) return pieces.Error();
    sword::ListKey list = parser->parseVerseList(reference.c_str(), nullptr, true, true);
    if (list.getCount() == 0) return Error("\"" + reference + "\" does not parse");
    if (static_cast<std::size_t>(list.getCount()) != *pieces) {
        return Error("\"" + reference + "\" is read only in part");
    }
    std::vector<VerseRange> ranges;
    for (int i = 0; i < list.getCount(); ++i) {
        const auto* range = dynamic_cast<const sword::VerseKey*>(list.getElement(i));
        if (!range) return Error("\"" + reference + "\" names no verses");
        VerseRange r{sword::VerseKey(range->isBoundSet() ? range->getLowerBound() : *range),
                     sword::VerseKey(range->isBoundSet() ? range->getUpperBound() : *range)};
        if (!Exists(r.low) || !Exists(r.high)) return Error("\"" + reference + "\" names a verse that does not exist");
        if (r.low.compare(r.high) > 0) return Error("\"" + reference + "\" runs backwards");
        ranges.push_back(std::move(r));
    }
    return ranges;
}

sword::SWModule* Bible(sword::SWMgr& manager, const std::string& name) {
    sword::SWModule* module = manager.getModule(name.c_str());
    return module && std::strcmp(module->getType(), kBibleType) == 0 ? module : nullptr;
}

}  // namespace

Result<std::size_t> SwordBible::Ranges(const std::string& moduleName, const std::string& reference) const {
    sword::SWModule* module = Bible(*manager_, moduleName);
    if (!module) return Error("no Bible module " + moduleName);
    Result<std::vector<VerseRange>> ranges = ParseRanges(*module, moduleName, reference);
    if (!ranges) return ranges.Error();
    return ranges->size();
}

Result<Passage> SwordBible::Read(const std::string& moduleName, const std::string& reference) const {
    sword::SWModule* module = Bible(*manager_, moduleName);
    if (!module) return Error("no Bible module " + moduleName);
    Result<std::vector<VerseRange>> ranges = ParseRanges(*module, moduleName, reference);
    if (!ranges) return ranges.Error();

    Passage passage;
    for (VerseRange& range : *ranges) {
        range.low.setAutoNormalize(true);  // stepping crosses chapters and books
        for (sword::VerseKey verse(range.low); verse.compare(range.high) <= 0 && !verse.popError(); verse.increment()) {
            if (passage.verses.size() == kPassageVersesMax) {
                passage.shortened = true;
                return passage;
            }
            module->setKey(verse);
            // A psalm's superscription is a title in verse 1's entry; it is shown above the verse.
            const TitledEntry entry = SplitTitles(module->getRawEntry());
            std::string heading = entry.titles.empty() ? std::string() : CollapseBlanks(module->stripText(entry.titles.c_str()));
            std::string text = CollapseBlanks(module->stripText(SeparateNotes(entry.rest).c_str()));
            if (text.empty() && heading.empty()) continue;  // not in this module
            passage.verses.push_back(PassageVerse{VersePlace{verse.getBookName(), verse.getChapter(), verse.getVerse()},
                                                  std::move(text), std::move(heading)});
        }
    }
    if (passage.verses.empty()) return Error(moduleName + " has no text for \"" + reference + "\"");
    return passage;
}

}  // namespace lampstep
