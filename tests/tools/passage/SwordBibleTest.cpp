// Passages read from real SWORD modules (the public-domain KJV and WEB that scripts/deps
// installs) through a SWORD library of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/passage/ScratchSword.h"
#include "tools/lampstep-passage/SwordBible.h"

namespace lampstep {
namespace {

// Each test gets a fresh library holding only KJV and WEB, and the SwordBible each test builds is
// created after SWORD_PATH already points at it.
class SwordBibleTest : public ::testing::Test {
protected:
    // Stops the test when a module is missing: the names would then be fewer or shifted, and the
    // fixed indexes in Kjv() and Web() would name the wrong module or run past the end.
    void SetUp() override { ASSERT_EQ(sword_.Problem(), ""); }

    std::string Kjv() const { return sword_.ModuleNames()[0]; }
    std::string Web() const { return sword_.ModuleNames()[1]; }

    testing::ScratchSword sword_{{"KJV", "WEB"}};
};

// Formats a verse as "Book chapter:verse", such as "John 3:16", the form the expected first and
// last verses use.
std::string Place(const PassageVerse& v) {
    return v.place.book + " " + std::to_string(v.place.chapter) + ":" + std::to_string(v.place.verse);
}

TEST_F(SwordBibleTest, ListsTheBibleModulesOfItsLibraryOnly) {
    const SwordBible bible;
    const std::vector<BibleModule> modules = bible.Modules();
    // Exactly two, because the scratch library hides every other installed module.
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].name, Kjv());
    EXPECT_EQ(modules[0].abbreviation, "KJV");
    EXPECT_EQ(modules[0].description, "King James Version");
    EXPECT_EQ(modules[1].abbreviation, "WEB");
}

TEST_F(SwordBibleTest, ReadsChaptersRangesAndLists) {
    const SwordBible bible;
    struct Case {
        std::string reference;
        std::size_t verses;
        std::string first;
        std::string last;
    };
    // Counts are the KJV's: Genesis 1 to 3 have 31, 25 and 24 verses, so 80 in all; Psalm 23 has
    // six verses, and John 3:16 makes seven.
    const std::vector<Case> cases = {
        {"Genesis 1-3", 31 + 25 + 24, "Genesis 1:1", "Genesis 3:24"},
        {"Exodus 3:1-10", 10, "Exodus 3:1", "Exodus 3:10"},
        {"John 3:16", 1, "John 3:16", "John 3:16"},
        {"Matthew 1", 25, "Matthew 1:1", "Matthew 1:25"},
        {"Psalm 23; John 3:16", 7, "Psalms 23:1", "John 3:16"},
        {"John 3:16,18", 2, "John 3:16", "John 3:18"},
        {"Gen 50:26-Exodus 1:2", 3, "Genesis 50:26", "Exodus 1:2"},
        {"Malachi 4:6-Matthew 1:1", 2, "Malachi 4:6", "Matthew 1:1"},
        {"Jude 5", 1, "Jude 1:5", "Jude 1:5"},  // a book of one chapter counts verses
        {"1 Cor 13:13", 1, "I Corinthians 13:13", "I Corinthians 13:13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const Result<Passage> passage = bible.Read(Kjv(), c.reference);
        ASSERT_TRUE(passage) << passage.Error().Message();
        ASSERT_EQ(passage->verses.size(), c.verses);
        EXPECT_EQ(Place(passage->verses.front()), c.first);
        EXPECT_EQ(Place(passage->verses.back()), c.last);
        // None of these reaches the verse cap, so none is cut.
        EXPECT_FALSE(passage->shortened);
    }
    const Result<Passage> john = bible.Read(Kjv(), "John 3:16");
    EXPECT_EQ(john->verses[0].text,
              "\xC2\xB6 For God so loved the world, that he gave his only begotten Son, that whosoever believeth in "
              "him should not perish, but have everlasting life.");
    EXPECT_EQ(bible.Read(Kjv(), "Genesis 1-3")->verses[0].text,
              "In the beginning God created the heaven and the earth.");
    // A psalm's superscription is the verse's heading, not the start of its text.
    for (const auto& [module, heading] : {std::pair{Kjv(), "A Psalm of David, when he fled from Absalom his son."},
                                          std::pair{Web(), "A Psalm by David, when he fled from Absalom his son."}}) {
        SCOPED_TRACE(module);
        const Result<Passage> psalm = bible.Read(module, "Psalm 3:1-2");
        ASSERT_TRUE(psalm) << psalm.Error().Message();
        EXPECT_EQ(psalm->verses[0].heading, heading);
        EXPECT_EQ(psalm->verses[0].text.find("Absalom"), std::string::npos) << psalm->verses[0].text;
        // Verse 2 carries no heading; only the psalm's first verse gets the superscription.
        EXPECT_EQ(psalm->verses[1].heading, "");
    }
    // The WEB's notes are taken out without joining the words around them.
    EXPECT_EQ(bible.Read(Web(), "Genesis 1:1")->verses[0].text,
              "In the beginning, God created the heavens and the earth.");
}

TEST_F(SwordBibleTest, RefusesWhatNamesNoVerseOfTheModule) {
    const SwordBible bible;
    // A reference SWORD would read only in part is refused rather than shown cut.
    for (const std::string reference : {"Hello", "Moses", "John 99", "Genesis 1:100", "Genesis 0", "John 3:16-14",
                                        "Tobit 1", "John 3:16 and Rom 5:8", "John 3:16; Hello 5:8",
                                        "Jonh 3:16"}) {
        // Each reference has a part that cannot be placed: an unknown or misspelt book, a chapter
        // or verse past the end, chapter 0, a backward range, a book outside the KJV's
        // versification, or words joining two references.
        SCOPED_TRACE(reference);
        EXPECT_FALSE(bible.Read(Kjv(), reference));
        EXPECT_FALSE(bible.Ranges(Kjv(), reference)) << "refused alike without reading";
    }
    // Ranges counts parts without reading: Psalm 23 is one range and John 3:16,18 is two, so
    // three.
    EXPECT_EQ(*bible.Ranges(Kjv(), "Psalm 23; John 3:16,18"), 3u);
    EXPECT_FALSE(bible.Read("NoSuchModule", "John 3:16"));
    // An empty module name is refused like an unknown one.
    EXPECT_FALSE(bible.Read("", "John 3:16"));
    // The WEB's own versification has the deuterocanonical books.
    const Result<Passage> tobit = bible.Read(Web(), "Tobit 1:1");
    ASSERT_TRUE(tobit) << tobit.Error().Message();
    EXPECT_EQ(Place(tobit->verses[0]), "Tobit 1:1");
}

TEST_F(SwordBibleTest, CutsAPassageLongerThanAnyBook) {
    const SwordBible bible;
    // A range running to the end of the Bible is longer than the cap, so it is cut to exactly
    // kPassageVersesMax verses and marked shortened.
    const Result<Passage> rest = bible.Read(Kjv(), "Matthew 1:1-");  // to the end of the Bible
    ASSERT_TRUE(rest) << rest.Error().Message();
    EXPECT_TRUE(rest->shortened);
    EXPECT_EQ(rest->verses.size(), kPassageVersesMax);
    const Result<Passage> psalms = bible.Read(Kjv(), "Psalms");
    ASSERT_TRUE(psalms) << psalms.Error().Message();
    EXPECT_FALSE(psalms->shortened);
    // All 2461 verses of the KJV Psalms come back uncut, so the cap lies above this book's length.
    EXPECT_EQ(psalms->verses.size(), 2461u);
}

}  // namespace
}  // namespace lampstep
