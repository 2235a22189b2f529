// Every reference the Links menu sends from the bundled packages, on every day of the year,
// names verses of the installed KJV as lampstep-passage reads it: none is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "concordance/LinkReference.h"
#include "engine/PackageReader.h"
#include "engine/ReadingState.h"
#include "tests/tools/passage/ScratchSword.h"
#include "tools/lampstep-passage/PassageReference.h"
#include "tools/lampstep-passage/SwordBible.h"

namespace lampstep {
namespace {

const std::filesystem::path kContent = CONTENT_DIR;

PackageEntry Read(const char* file, int day) {
    ReadingState state;
    state.packageDir = kContent;
    state.DayIndex = static_cast<std::int16_t>(day);
    PackageEntry entry;
    ReadDayEntry(state, kContent / file, entry, nullptr);
    return entry;
}

TEST(BundledPassages, EveryLinkReferenceOfTheYearNamesVersesOfTheKjv) {
    testing::ScratchSword sword({"KJV"});
    ASSERT_EQ(sword.Problem(), "");
    const SwordBible bible;
    const std::pair<const char*, LinkKind> links[] = {{"PLAN.LSP", LinkKind::Morning},
                                                      {"PLAN.LSP", LinkKind::Evening},
                                                      {"QUIZ.LSP", LinkKind::Quiz},
                                                      {"VERSES.LSP", LinkKind::Verse}};
    int refused = 0;
    for (int day = 0; day < 366; ++day) {
        for (const auto& [file, kind] : links) {
            // The plan has 365 days; its last repeats.
            const PackageEntry entry = Read(file, kind == LinkKind::Morning || kind == LinkKind::Evening ? std::min(day, 364) : day);
            const std::optional<std::string> reference = CutReference(entry, kind);
            ASSERT_TRUE(reference) << file << " day " << day;
            const Result<Passage> passage = bible.Read(sword.ModuleNames()[0], *ReferenceForParsing(*reference));
            if (!passage) {
                ADD_FAILURE() << file << " day " << day << ": " << passage.Error().Message();
                if (++refused > 20) return;
            }
        }
    }
}

}  // namespace
}  // namespace lampstep
