// Which entry each Links command uses and the reference it cuts out of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "concordance/LinkReference.h"

namespace lampstep {
namespace {

// This builds an entry with a single text node holding `text` and the given trailer.
PackageEntry Entry(std::string title, std::string text = "text", std::string trailer = {}) {
    PackageEntry entry;
    entry.Title = std::move(title);
    entry.Text = {{std::move(text)}};
    entry.Trailer = std::move(trailer);
    return entry;
}

// Morning and Evening look for their label followed by a blank, Quiz for '(', and Verse for '-'.
// Only the first occurrence counts. A reference of 40 characters or more is refused, and blanks
// that are kept are counted: 38 letters plus 2 blanks fail like 40 letters. A quote or bracket is
// refused anywhere in it.
TEST(LinkReference, CutsEachKindOfReference) {
    struct Case {
        const char* name;
        LinkKind kind;
        std::string searched;
        std::optional<std::string> reference;  // nothing: "Unable to parse Scripture reference."
    };
    // One plan line carries both readings, with the Morning one ending at the slash.
    const std::string plan = "Morning: Genesis 1-3 / Evening: Matthew 1";
    const Case cases[] = {
        {"morning", LinkKind::Morning, plan, "Genesis 1-3"},
        {"evening", LinkKind::Evening, plan, "Matthew 1"},
        {"quiz", LinkKind::Quiz, "Moses (Exodus 3:1-10)", "Exodus 3:1-10"},
        {"verse keeps the blank after the dash", LinkKind::Verse, "- John 3:16", " John 3:16"},
        {"morning loses the blanks before the slash", LinkKind::Morning, "Morning:   Ruth 1   / Evening: x", "Ruth 1"},
        {"evening keeps blanks at the end", LinkKind::Evening, "Morning: x / Evening: Mark 2  ", "Mark 2  "},
        {"label anywhere in the text", LinkKind::Evening, "Today. Evening: Luke 3", "Luke 3"},
        {"first label counts", LinkKind::Morning, "Morning: A 1 / Morning: B 2", "A 1"},
        {"morning without a slash runs to the end", LinkKind::Morning, "Morning: Job 1  ", "Job 1"},
        {"quiz keeps a blank after the parenthesis", LinkKind::Quiz, "Moses ( Exodus 3 )", " Exodus 3"},
        {"quiz without a closing parenthesis", LinkKind::Quiz, "Moses (Exodus 3", "Exodus 3"},
        {"verse trailer with blanks at its end", LinkKind::Verse, "-Psalm 23   ", "Psalm 23"},
        {"first dash counts", LinkKind::Verse, "- 1 Kings 8-9", " 1 Kings 8-9"},
        {"searches are case-sensitive", LinkKind::Morning, "morning: Genesis 1", std::nullopt},
        {"no label", LinkKind::Evening, "Morning: Genesis 1", std::nullopt},
        {"no blank after the label", LinkKind::Morning, "Morning:Genesis", std::nullopt},
        {"only blanks after the label", LinkKind::Evening, "Evening:   ", std::nullopt},
        {"empty morning reading", LinkKind::Morning, "Morning:  / Evening: Acts 1", std::nullopt},
        {"no parenthesis", LinkKind::Quiz, "Moses", std::nullopt},
        {"empty parentheses", LinkKind::Quiz, "Moses (  )", std::nullopt},
        {"no dash", LinkKind::Verse, "John 3:16", std::nullopt},
        {"nothing after the dash", LinkKind::Verse, "-   ", std::nullopt},
        {"empty text", LinkKind::Verse, "", std::nullopt},
        {"39 characters", LinkKind::Evening, "Evening: " + std::string(39, 'x'), std::string(39, 'x')},
        {"40 characters", LinkKind::Evening, "Evening: " + std::string(40, 'x'), std::nullopt},
        {"40 with the blanks kept", LinkKind::Evening, "Evening: " + std::string(38, 'x') + "  ", std::nullopt},
        {"a quote would end the command's argument", LinkKind::Verse, "- John 3:16\")][Exit(\"", std::nullopt},
        {"a bracket", LinkKind::Quiz, "Moses (Exodus 3][Exit)", std::nullopt},
    };
    // Each case gives either the expected reference or std::nullopt, meaning the reference could
    // not be parsed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutReference(c.searched, c.kind), c.reference);
    }
}

// The plan kinds read only the first text node, so an Evening label in the second node is not
// found. Quiz and Verse read only the trailer, so a '-' in the text does not count for Verse.
TEST(LinkReference, SearchesTheFirstTextNodeForThePlanAndTheTrailerOtherwise) {
    PackageEntry plan = Entry("Through the Bible", "Morning: Genesis 1 /");
    plan.Text.push_back({"Evening: Matthew 1"});
    EXPECT_EQ(CutReference(plan, LinkKind::Morning), "Genesis 1");
    EXPECT_EQ(CutReference(plan, LinkKind::Evening), std::nullopt) << "only the first node is searched";

    const PackageEntry quiz = Entry("Bible Quiz", "Who? (not here)", "Moses (Exodus 3)");
    EXPECT_EQ(CutReference(quiz, LinkKind::Quiz), "Exodus 3");
    const PackageEntry verse = Entry("King James Version", "A-B", "");
    EXPECT_EQ(CutReference(verse, LinkKind::Verse), std::nullopt) << "the text's dash is not the trailer's";
    PackageEntry empty = Entry("Through the Bible");
    // An entry with no text nodes yields no reference rather than failing.
    empty.Text.clear();
    EXPECT_EQ(CutReference(empty, LinkKind::Morning), std::nullopt);
}

// A plan title must begin with "Through the Bible", a quiz title with "Bible Quiz", and a verse
// title must contain one of five translation names anywhere. All matches are case-sensitive, and
// the earliest matching entry wins: entry 2 beats entry 3 for both plan kinds, and entry 1 beats
// entry 4 for Verse.
TEST(LinkReference, FindsTheFirstMatchingEntryInCollectionOrder) {
    const DayCollection day = {
        Entry("Bible Quiz for Kids"),                   // 0
        Entry("Verse (New King James Version)"),        // 1
        Entry("Through the Bible"),                     // 2
        Entry("Through the Bible in a Year"),           // 3
        Entry("The Living Bible verse"),                // 4
    };
    EXPECT_EQ(FindLinkEntry(day, LinkKind::Morning), &day[2]);
    EXPECT_EQ(FindLinkEntry(day, LinkKind::Evening), &day[2]);
    EXPECT_EQ(FindLinkEntry(day, LinkKind::Quiz), &day[0]);
    EXPECT_EQ(FindLinkEntry(day, LinkKind::Verse), &day[1]);

    struct Miss {
        LinkKind kind;
        const char* title;
    };
    const Miss misses[] = {
        {LinkKind::Morning, "Through the Bibl"},  // shorter than the 17 characters
        {LinkKind::Morning, "A Through the Bible"},
        {LinkKind::Morning, "through the bible"},
        {LinkKind::Quiz, "Bible quiz"},
        {LinkKind::Verse, "King James"},
        {LinkKind::Verse, "Amplified bible"},
    };
    for (const Miss& m : misses) {
        // Each title here fails: it is too short, not at the start, differs in case, or is an
        // incomplete name.
        EXPECT_EQ(FindLinkEntry({Entry(m.title)}, m.kind), nullptr) << m.title;
    }
    EXPECT_EQ(FindLinkEntry({}, LinkKind::Verse), nullptr);
    for (const char* name : {"New International Version", "New American Standard", "King James Version",
                             "Living Bible", "Amplified Bible"}) {
        // The "Daily " prefix shows that a translation name can appear anywhere in the title.
        EXPECT_NE(FindLinkEntry({Entry(std::string("Daily ") + name)}, LinkKind::Verse), nullptr) << name;
    }
}

}  // namespace
}  // namespace lampstep
