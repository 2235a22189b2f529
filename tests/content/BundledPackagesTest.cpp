// The packages that ship with Lampstep, read back through the engine as the program reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "concordance/LinkReference.h"
#include "engine/PackageCheck.h"
#include "engine/PackageReader.h"
#include "engine/ReadingState.h"
#include "platform/bmp/BmpFile.h"
#include "tools/artwork/ReferenceSheets.h"

namespace lampstep {
namespace {

constexpr int kDays = 366;
constexpr int kPlanDays = 365;

const std::filesystem::path kContent = CONTENT_DIR;

struct Bundled {
    const char* file;
    const char* title;
    char marker;
};

const Bundled kVerses{"VERSES.LSP", "Verse for the Day (King James Version)", '-'};
const Bundled kPlan{"PLAN.LSP", "Through the Bible (KJV)", 0};
const Bundled kQuiz{"QUIZ.LSP", "Bible Quiz", '\\'};
const Bundled kWebVerses{"WEBVERSE.OFF", "Verse for the Day (World English Bible)", '-'};
const Bundled kPsalter{"PSALTER.OFF", "The Psalter for the Day", '|'};
const Bundled kProverbs{"PROVERBS.LSP", "Proverb for the Day (KJV)", '~'};
const Bundled* const kAll[] = {&kVerses, &kPlan, &kQuiz, &kWebVerses, &kPsalter, &kProverbs};

PackageEntry Read(const Bundled& package, int day, std::int16_t method = kQuoteDate,
                  std::int16_t* quizPresent = nullptr) {
    ReadingState state;
    state.packageDir = kContent;
    state.settings.QuoteMethod = method;
    state.DayIndex = static_cast<std::int16_t>(day);
    PackageEntry entry;
    ReadDayEntry(state, kContent / package.file, entry, nullptr);
    if (quizPresent) *quizPresent = state.QuizPresent;
    return entry;
}

// A reading-plan portion as the Links menu cuts it; empty when it would refuse the text.
std::string Portion(const std::string& text, LinkKind kind) { return CutReference(text, kind).value_or(""); }

TEST(BundledPackages, PassThePackageCheck) {
    std::string command = std::string(LSPTOOL_PATH) + " check";
    for (const auto* package : kAll) command += " " + (kContent / package->file).string();
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    for (const auto* package : kAll)
        EXPECT_NE(out.find(std::string(package->file) + ": ok"), std::string::npos) << out;
}

TEST(BundledPackages, TheDayReaderAgreesWithTheStrictReader) {
    for (const auto* package : kAll) {
        SCOPED_TRACE(package->file);
        std::ifstream in(kContent / package->file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const Result<PackageImage> image = InspectPackage(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(ReaderDisagreement(kContent / package->file, *image), "");
    }
}

TEST(BundledPackages, EveryDayHasOneNodeOfTextUnderItsTitle) {
    for (const auto* package : kAll) {
        EXPECT_EQ(ReadPackageDescription(kContent / package->file).rfind(std::string(package->title) + ": ", 0), 0u)
            << package->file;
        for (int day = 0; day < kDays; ++day) {
            const auto entry = Read(*package, day);
            ASSERT_TRUE(HasDayText(entry)) << package->file << " day " << day;
            // One node: the Links menu only searches the first one.
            EXPECT_EQ(entry.Text.size(), 1u) << package->file << " day " << day;
            EXPECT_EQ(entry.Title, package->title);
            EXPECT_EQ(entry.TrailerKind, package->marker);
        }
    }
}

// Every day of the year, each Links command finds its package and a reference it can send.
// Every bundled package switched on, in the order their files list: PLAN, PROVERBS, PSALTER,
// QUIZ, VERSES, WEBVERSE. Each command finds its own package and cuts a reference from it.
TEST(BundledPackages, EveryDayGivesEachLinksCommandAReference) {
    const std::pair<LinkKind, const Bundled*> kinds[] = {
        {LinkKind::Morning, &kPlan}, {LinkKind::Evening, &kPlan}, {LinkKind::Quiz, &kQuiz}, {LinkKind::Verse, &kVerses}};
    for (int day = 0; day < kDays; ++day) {
        const DayCollection collection = {Read(kPlan, std::min(day, kPlanDays - 1)), Read(kProverbs, day), Read(kPsalter, day),
                                          Read(kQuiz, day), Read(kVerses, day), Read(kWebVerses, day)};
        for (const auto& [kind, owner] : kinds) {
            const PackageEntry* entry = FindLinkEntry(collection, kind);
            ASSERT_NE(entry, nullptr) << "day " << day;
            EXPECT_EQ(entry->Title, owner->title) << "day " << day;
            const auto reference = CutReference(*entry, kind);
            EXPECT_TRUE(reference.has_value()) << "day " << day << " kind " << static_cast<int>(kind) << ": "
                                               << LinkSearchedText(*entry, kind);
        }
        // The World English verse has the same reference layout, should it be the one sent.
        EXPECT_EQ(CutReference(collection.back(), LinkKind::Verse), CutReference(collection[4], LinkKind::Verse)) << "day " << day;
    }
}

TEST(BundledPackages, VersesEndInAReferenceTheLinksMenuCanSend) {
    const std::regex reference(R"(- [1-3]?[ A-Za-z]+ \d+:\d+)");
    std::set<std::string> seen;
    for (int day = 0; day < kDays; ++day) {
        const auto entry = Read(kVerses, day);
        EXPECT_TRUE(std::regex_match(entry.Trailer, reference)) << "day " << day << ": " << entry.Trailer;
        EXPECT_LE(entry.Trailer.size() - 1, kReferenceMax) << entry.Trailer;
        const auto& text = entry.Text[0].text;
        EXPECT_TRUE(!text.empty() && std::string(".?!:;)").find(text.back()) != std::string::npos)
            << "day " << day << " ends oddly: " << text;
        seen.insert(entry.Trailer);
    }
    EXPECT_GT(seen.size(), 300u) << "the year repeats too many verses";
}

// The same verse a day in the World English Bible: the King James package's reference, and a
// text of its own.
TEST(BundledPackages, WorldEnglishVersesFollowTheKingJamesDays) {
    int differing = 0;
    for (int day = 0; day < kDays; ++day) {
        const auto kjv = Read(kVerses, day);
        const auto web = Read(kWebVerses, day);
        const auto& text = web.Text[0].text;
        EXPECT_EQ(web.Trailer, kjv.Trailer) << "day " << day;
        EXPECT_EQ(text.find("  "), std::string::npos) << "day " << day << ": " << text;
        // A verse that runs on into the next one ends in an ellipsis (0x85).
        EXPECT_NE(std::string(".?!:;)\x85\x94\x92").find(text.back()), std::string::npos) << "day " << day << ": " << text;
        differing += text != kjv.Text[0].text;
    }
    EXPECT_GT(differing, 300) << "the translations read the same";
}

// With every bundled package switched on, each Links command still finds its own package first:
// only the verse names a version the Daily Verse looks for, only the plan starts "Through the
// Bible", only the quiz says "Bible Quiz".
TEST(BundledPackages, OnlyTheirOwnPackageAnswersEachLinksCommand) {
    const char* const versions[] = {"New International Version", "New American Standard", "New King James Version",
                                    "King James Version", "Living Bible", "Amplified Bible"};
    for (const auto* package : kAll) {
        const std::string title = package->title;
        bool namesVersion = false;
        for (const char* version : versions) namesVersion |= title.find(version) != std::string::npos;
        EXPECT_EQ(namesVersion, package == &kVerses) << title;
        EXPECT_EQ(title.rfind("Through the Bible", 0) == 0, package == &kPlan) << title;
        EXPECT_EQ(title.find("Bible Quiz") != std::string::npos, package == &kQuiz) << title;
    }
}

// A saying of Solomon with its reference, and a note of its own every day.
TEST(BundledPackages, ProverbsCarryTheirReferenceAndANote) {
    const std::regex reference(R"(.+[.?!] \(Proverbs (\d+):\d+\))");
    std::set<std::string> notes;
    for (int day = 0; day < kDays; ++day) {
        const auto entry = Read(kProverbs, day);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(entry.Text[0].text, m, reference)) << "day " << day << ": " << entry.Text[0].text;
        EXPECT_GE(std::stoi(m[1]), 10);
        EXPECT_LE(std::stoi(m[1]), 22);
        EXPECT_FALSE(entry.Trailer.empty()) << "day " << day;
        notes.insert(entry.Trailer);
    }
    EXPECT_GT(notes.size(), 360u) << "the notes repeat";
}

// The Psalter starts again on the first of every month and ends on the 30th and 31st with
// Psalms 147 to 150; February reads only to its 28th day.
TEST(BundledPackages, PsalterGoesThroughThePsalmsEveryMonth) {
    struct Case { int day; const char* text; const char* trailer; };
    const Case cases[] = {
        {0, "Morning Prayer: Psalms 1 to 5. Evening Prayer: Psalms 6 to 8.", "Day 1 of the month"},
        {29, "Morning Prayer: Psalms 144 to 146. Evening Prayer: Psalms 147 to 150.", "Day 30 of the month"},
        {30, "Morning Prayer: Psalms 144 to 146. Evening Prayer: Psalms 147 to 150.",
         "Day 31 of the month, with the 30th day's psalms again"},
        {58, "Morning Prayer: Psalms 132 to 135. Evening Prayer: Psalms 136 to 138.", "Day 28 of the month"},
        {59, "Morning Prayer: Psalms 1 to 5. Evening Prayer: Psalms 6 to 8.", "Day 1 of the month"},  // 1 March
        {84, "Morning Prayer: Psalm 119, verses 105 to 144. Evening Prayer: Psalm 119, verses 145 to 176.",
         "Day 26 of the month"},  // 26 March
        {364, "Morning Prayer: Psalms 144 to 146. Evening Prayer: Psalms 147 to 150.",
         "Day 31 of the month, with the 30th day's psalms again"},
    };
    for (const Case& c : cases) {
        const auto entry = Read(kPsalter, c.day);
        EXPECT_EQ(entry.Text[0].text, c.text) << "day " << c.day;
        EXPECT_EQ(entry.Trailer, c.trailer) << "day " << c.day;
    }
}

TEST(BundledPackages, QuizAnswersAreHiddenTrailersWithAReference) {
    for (int day = 0; day < kDays; ++day) {
        std::int16_t quizPresent = 0;
        const auto entry = Read(kQuiz, day, kQuoteDate, &quizPresent);
        EXPECT_EQ(quizPresent, 1);
        const auto& question = entry.Text[0].text;
        EXPECT_EQ(question.back(), '?') << "day " << day << ": " << question;
        const auto open = entry.Trailer.find('(');
        ASSERT_NE(open, std::string::npos) << "day " << day << ": " << entry.Trailer;
        EXPECT_GT(open, 1u) << "no answer before the reference: " << entry.Trailer;
        EXPECT_EQ(entry.Trailer.back(), ')') << entry.Trailer;
        EXPECT_LE(entry.Trailer.size() - open - 2, kReferenceMax) << entry.Trailer;
    }
}

TEST(BundledPackages, PlanIsReadOnlyByDateAndGivesBothPortions) {
    EXPECT_FALSE(HasDayText(Read(kPlan, 0, kQuoteIncrement)));
    EXPECT_FALSE(HasDayText(Read(kPlan, 0, kQuoteRandom)));
    for (int day = 0; day < kPlanDays; ++day) {
        const auto text = Read(kPlan, day).Text[0].text;
        const auto morning = Portion(text, LinkKind::Morning);
        const auto evening = Portion(text, LinkKind::Evening);
        EXPECT_EQ(text, "Morning: " + morning + " / Evening: " + evening) << "day " << day;
        EXPECT_FALSE(morning.empty() || evening.empty()) << text;
        EXPECT_LE(morning.size(), kReferenceMax) << text;
        EXPECT_LE(evening.size(), kReferenceMax) << text;
    }
}

// Every chapter of the Bible once, each book from its first chapter to its last without a gap.
TEST(BundledPackages, PlanReadsTheWholeBibleOnceInTheYear) {
    const std::regex part(R"(([1-3]? ?[A-Za-z ]+?)(?: (\d+)(?:-(\d+))?)?)");
    std::map<std::string, std::vector<int>> chapters;
    for (int day = 0; day < kPlanDays; ++day) {
        const auto text = Read(kPlan, day).Text[0].text;
        for (const auto& portion : {Portion(text, LinkKind::Morning), Portion(text, LinkKind::Evening)}) {
            std::size_t start = 0;
            while (start <= portion.size()) {
                auto stop = portion.find("; ", start);
                if (stop == std::string::npos) stop = portion.size();
                const auto piece = portion.substr(start, stop - start);
                std::smatch m;
                ASSERT_TRUE(std::regex_match(piece, m, part)) << piece;
                std::string book = m[1];
                if (book == "Psalm") book = "Psalms";
                const int low = m[2].matched ? std::stoi(m[2]) : 1;
                const int high = m[3].matched ? std::stoi(m[3]) : low;
                for (int c = low; c <= high; ++c) chapters[book].push_back(c);
                start = stop + 2;
            }
        }
    }
    int total = 0;
    for (const auto& [book, list] : chapters) {
        for (std::size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(list[i], static_cast<int>(i) + 1) << book << " skips, repeats or reorders a chapter";
        total += static_cast<int>(list.size());
    }
    EXPECT_EQ(chapters.size(), 66u);
    EXPECT_EQ(total, 1189);
    EXPECT_EQ(chapters["Psalms"].size(), 150u);
    EXPECT_EQ(chapters["Revelation"].size(), 22u);
}

// The year at a glance: each month's mornings, New Testament evenings and Psalms start where the
// month before ended, from Genesis, Matthew and Psalm 1 to Malachi, Revelation and Psalm 150.
TEST(ReferenceSheets, PlanYearFollowsThePlanMonthByMonth) {
    std::vector<std::string> days;
    for (int day = 0; day < kPlanDays; ++day) days.push_back(Read(kPlan, day).Text[0].text);
    const auto sheet = PlanYearSheet(days);
    ASSERT_TRUE(sheet) << sheet.Error().Message();
    ASSERT_EQ(sheet->rows.size(), 12u);
    const std::string dash = "\xE2\x80\x93";
    const auto split = [&](const std::string& cell) {
        const auto at = cell.find(dash);
        return at == std::string::npos ? std::pair{cell, cell} : std::pair{cell.substr(0, at), cell.substr(at + dash.size())};
    };
    EXPECT_EQ(sheet->rows.front(), (std::vector<std::string>{"Jan", "Gen 1" + dash + "Exod 16", "Matt 1" + dash + "Matt 22", "1" + dash + "12"}));
    EXPECT_EQ(split(sheet->rows.back()[1]).second, "Mal 4");
    EXPECT_EQ(split(sheet->rows.back()[2]).second, "Rev 22");
    EXPECT_EQ(split(sheet->rows.back()[3]).second, "150");
    for (std::size_t m = 1; m < 12; ++m) {
        for (std::size_t column = 1; column <= 3; ++column) {
            // The next month begins one chapter (or psalm) on, or with the next book.
            const auto previous = split(sheet->rows[m - 1][column]).second;
            const auto next = split(sheet->rows[m][column]).first;
            const auto number = [](const std::string& place) { return std::stoi(place.substr(place.find_last_of(' ') + 1)); };
            const auto book = [](const std::string& place) { return place.substr(0, place.find_last_of(' ')); };
            if (column == 3 || book(previous) == book(next))
                EXPECT_EQ(number(next), number(previous) + 1) << sheet->rows[m][0] << ": " << previous << " then " << next;
            else
                EXPECT_EQ(number(next), 1) << sheet->rows[m][0] << ": " << previous << " then " << next;
        }
    }
    EXPECT_FALSE(PlanYearSheet({days.begin(), days.begin() + 300}));
    days[40] = "Morning: Genesis 99x / Evening: Matthew 1";
    const auto broken = PlanYearSheet(days);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.Error().Problems().front().line, 40u);
}

TEST(ReferenceSheets, BooksAndTheirChapters) {
    const auto oldTestament = OldTestamentSheet();
    const auto newTestament = NewTestamentSheet();
    EXPECT_EQ(oldTestament.subtitle, "39 books, 929 chapters");
    EXPECT_EQ(newTestament.subtitle, "27 books, 260 chapters");
    EXPECT_EQ(oldTestament.rows.front(), (std::vector<std::string>{"Genesis", "50"}));
    EXPECT_EQ(newTestament.rows.back(), (std::vector<std::string>{"Revelation", "22"}));
}

// The sheets as the build drew them: bitmaps the reference viewer accepts, the size it shows, and
// with something drawn on them.
TEST(ReferenceSheets, AreBitmapsTheViewerShows) {
#ifndef BUNDLED_SHEETS
    GTEST_SKIP() << "the reference sheets are drawn only in a build with Qt";
#else
    std::string names = BUNDLED_SHEETS;
    std::size_t start = 0;
    int checked = 0;
    while (start < names.size()) {
        const auto stop = std::min(names.find(',', start), names.size());
        const std::string name = names.substr(start, stop - start);
        start = stop + 1;
        SCOPED_TRACE(name);
        const auto file = ReadBmpFile(kContent / name);
        ASSERT_TRUE(file) << file.Error().Message();
        EXPECT_FALSE(file->layout.core);
        EXPECT_EQ(file->layout.width, 325);
        EXPECT_EQ(file->layout.height, 325);
        EXPECT_EQ(file->layout.bitCount, 24);
        EXPECT_EQ(file->layout.compression, kBmpRgb);
        std::size_t dark = 0;
        for (std::size_t i = file->layout.bitsOffset; i < file->bytes.size(); ++i)
            if (static_cast<unsigned char>(file->bytes[i]) < 100) ++dark;
        EXPECT_GT(dark, 2000u) << "hardly anything is drawn";
        ++checked;
    }
    EXPECT_EQ(checked, 3);
#endif
}

}  // namespace
}  // namespace lampstep
