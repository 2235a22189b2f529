#pragma once
// The Bible modules of the user's SWORD library and the verses of a reference in one of them,
// read with SWORD's own verse-key parser. SWORD finds its library as every SWORD program does
// (SWORD_PATH, ~/.sword, /usr/share/sword). No Qt.
#include <memory>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "tools/lampstep-passage/PassageReference.h"
#include "tools/lampstep-passage/TranslationCatalog.h"

namespace sword {
class SWMgr;
}

namespace lampstep {

class SwordBible {
public:
    SwordBible();
    ~SwordBible();
    SwordBible(const SwordBible&) = delete;
    SwordBible& operator=(const SwordBible&) = delete;

    // The modules of the kind "Biblical Texts", by their names.
    std::vector<BibleModule> Modules() const;

    // The verses `reference` (UTF-8, English book names) names in `module`. Refused when there
    // is no such Bible module, when SWORD cannot parse the reference or would read only part of
    // it, when it names a chapter or verse that the module's versification does not have, or a
    // range that runs backwards.
    Result<Passage> Read(const std::string& module, const std::string& reference) const;
    // How many ranges `reference` names in `module`, refused as Read refuses it, without reading
    // any text: what the fuzzer drives SWORD's parser through.
    Result<std::size_t> Ranges(const std::string& module, const std::string& reference) const;

private:
    std::unique_ptr<sword::SWMgr> manager_;
};

}  // namespace lampstep
