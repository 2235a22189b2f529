// The packages that ship with Lampstep, read back through the engine as the program reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/PackageReader.h"
#include "engine/ReadingState.h"

namespace lampstep {
namespace {

constexpr int kDays = 366;
constexpr int kPlanDays = 365;
constexpr std::size_t kReferenceMax = 39;  // the longest reference the Links menu sends

const std::filesystem::path kContent = CONTENT_DIR;

struct Bundled {
    const char* file;
    const char* title;
    char marker;
};

const Bundled kVerses{"VERSES.LSP", "Verse for the Day (King James Version)", '-'};
const Bundled kPlan{"PLAN.LSP", "Through the Bible (KJV)", 0};
const Bundled kQuiz{"QUIZ.LSP", "Bible Quiz", '\\'};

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

// The Links menu's cut of a reading-plan portion: after the label's blanks, up to the end mark.
std::string Portion(const std::string& text, const std::string& label, char end) {
    auto at = text.find(label);
    if (at == std::string::npos) return {};
    at = text.find_first_not_of(' ', text.find(' ', at));
    const auto stop = end ? text.find(end, at) : text.size();
    auto cut = text.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
    cut.erase(cut.find_last_not_of(' ') + 1);
    return cut;
}

TEST(BundledPackages, PassThePackageCheck) {
    const std::string command = std::string(LSPTOOL_PATH) + " check " + (kContent / kVerses.file).string() +
                                " " + (kContent / kPlan.file).string() + " " + (kContent / kQuiz.file).string() +
                                " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    for (const auto* package : {&kVerses, &kPlan, &kQuiz})
        EXPECT_NE(out.find(std::string(package->file) + ": ok"), std::string::npos) << out;
}

TEST(BundledPackages, EveryDayHasOneNodeOfTextUnderItsTitle) {
    for (const auto* package : {&kVerses, &kPlan, &kQuiz}) {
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
        const auto morning = Portion(text, "Morning:", '/');
        const auto evening = Portion(text, "Evening:", 0);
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
        for (const auto& portion : {Portion(text, "Morning:", '/'), Portion(text, "Evening:", 0)}) {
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

}  // namespace
}  // namespace lampstep
