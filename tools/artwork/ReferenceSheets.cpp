/*
 * Builds reference sheets from a fixed table of Bible books: one per testament listing each book
 * with its chapter count, and a year sheet that reduces a 365-day reading plan to one row per
 * month. For the year sheet each day's text must read "Morning: … / Evening: …", each half a list
 * of pieces separated by "; ". ParsePiece turns each piece into a first and last chapter, and Span
 * keeps the first place seen and the last place added for the month's mornings, its evenings
 * outside Psalms and its Psalms, rendering each as a range.
 */
#include "tools/artwork/ReferenceSheets.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace lampstep {

namespace {

constexpr int kPlanDays = 365;
// The months total 365 days with a 28-day February, matching kPlanDays, so the year sheet reads
// exactly the first 365 plan days.
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A place in the Bible: the book's index in BibleBooks() and a chapter.
struct Place {
    std::size_t book = 0;
    int chapter = 0;
};

// Matching is exact and case-sensitive, except that "Psalm" is accepted for "Psalms"; a name not
// in the table gives nullopt.
std::optional<std::size_t> FindBook(std::string_view name) {
    if (name == "Psalm") name = "Psalms";
    const auto& books = BibleBooks();
    for (std::size_t i = 0; i < books.size(); ++i)
        if (name == books[i].name) return i;
    return std::nullopt;
}

// "Genesis 1-3", "Psalm 23", "Jude": the first and the last chapter read.
std::optional<std::pair<Place, Place>> ParsePiece(std::string_view piece) {
    int low = 0, high = 0;
    std::string_view name = piece;
    // The last blank is used so that names with blanks, such as "1 Samuel" or "Song of Solomon",
    // stay whole; when what follows it is not only digits and hyphens, the whole piece is taken as
    // the name.
    if (const auto blank = piece.rfind(' '); blank != std::string_view::npos) {
        const std::string numbers(piece.substr(blank + 1));
        if (!numbers.empty() && numbers.find_first_not_of("0123456789-") == std::string::npos) {
            char extra = 0;
            // One number is a single chapter and two make a range; a third match means text after
            // the range, as in "1-3-", and any count but one or two rejects the piece.
            const int n = std::sscanf(numbers.c_str(), "%d-%d%c", &low, &high, &extra);
            if (n == 1) high = low;
            if (n != 1 && n != 2) return std::nullopt;
            name = piece.substr(0, blank);
        }
    }
    const auto book = FindBook(name);
    if (!book) return std::nullopt;
    const int chapters = BibleBooks()[*book].chapters;
    if (low == 0) {  // a book of one chapter, named alone
        if (chapters != 1) return std::nullopt;
        low = high = 1;
    }
    // "Genesis 1-3" passes as chapters 1 to 3; "Genesis 51" fails, Genesis having 50.
    if (low < 1 || high < low || high > chapters) return std::nullopt;
    return std::make_pair(Place{*book, low}, Place{*book, high});
}

// Always returns at least one part: empty text gives one empty part, and neighbouring separators
// give an empty part that ParsePiece then rejects, no book having an empty name.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto stop = text.find(separator, start);
        parts.push_back(text.substr(start, stop == std::string_view::npos ? stop : stop - start));
        if (stop == std::string_view::npos) return parts;
        start = stop + separator.size();
    }
}

// Books of one chapter show only the short name, as "Jude"; others add the chapter, as "Gen 3".
std::string Short(const Place& place) {
    const Book& book = BibleBooks()[place.book];
    return book.chapters == 1 ? book.shortName : std::string(book.shortName) + " " + std::to_string(place.chapter);
}

// First and last place of a run of readings through one month.
struct Span {
    std::optional<Place> first, last;
    // Readings must arrive in plan order: first is set by the first call only and last by every
    // call.
    void Add(const Place& from, const Place& to) {
        if (!first) first = from;
        last = to;
    }
    std::string Text(bool psalms) const {
        if (!first) return "-";
        // The psalter span shows chapter numbers alone, so it relies on every piece it holds being
        // from Psalms, as PlanYearSheet routes them.
        if (psalms) {
            return first->chapter == last->chapter ? std::to_string(first->chapter)
                                                    : std::to_string(first->chapter) + "\xE2\x80\x93" + std::to_string(last->chapter);
        }
        return Short(*first) + "\xE2\x80\x93" + Short(*last);
    }
};

ReferenceSheet TestamentSheet(const char* file, const char* title, std::size_t from, std::size_t to) {
    // The subtitle stays empty until the loop has counted the chapters.
    ReferenceSheet sheet{file, title, "", {}, {}, 2};
    int chapters = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Book& book = BibleBooks()[i];
        sheet.rows.push_back({book.name, std::to_string(book.chapters)});
        chapters += book.chapters;
    }
    sheet.subtitle = std::to_string(to - from) + " books, " + std::to_string(chapters) + " chapters";
    return sheet;
}

}  // namespace

// The table is built once, on the first call; its order fixes the indices that Place.book,
// kOldTestamentBooks and the Psalms lookup rely on.
const std::vector<Book>& BibleBooks() {
    static const std::vector<Book> books = {
        {"Genesis", "Gen", 50}, {"Exodus", "Exod", 40}, {"Leviticus", "Lev", 27}, {"Numbers", "Num", 36},
        {"Deuteronomy", "Deut", 34}, {"Joshua", "Josh", 24}, {"Judges", "Judg", 21}, {"Ruth", "Ruth", 4},
        {"1 Samuel", "1 Sam", 31}, {"2 Samuel", "2 Sam", 24}, {"1 Kings", "1 Kgs", 22}, {"2 Kings", "2 Kgs", 25},
        {"1 Chronicles", "1 Chr", 29}, {"2 Chronicles", "2 Chr", 36}, {"Ezra", "Ezra", 10}, {"Nehemiah", "Neh", 13},
        {"Esther", "Esth", 10}, {"Job", "Job", 42}, {"Psalms", "Ps", 150}, {"Proverbs", "Prov", 31},
        {"Ecclesiastes", "Eccl", 12}, {"Song of Solomon", "Song", 8}, {"Isaiah", "Isa", 66}, {"Jeremiah", "Jer", 52},
        {"Lamentations", "Lam", 5}, {"Ezekiel", "Ezek", 48}, {"Daniel", "Dan", 12}, {"Hosea", "Hos", 14},
        {"Joel", "Joel", 3}, {"Amos", "Amos", 9}, {"Obadiah", "Obad", 1}, {"Jonah", "Jonah", 4},
        {"Micah", "Mic", 7}, {"Nahum", "Nah", 3}, {"Habakkuk", "Hab", 3}, {"Zephaniah", "Zeph", 3},
        {"Haggai", "Hag", 2}, {"Zechariah", "Zech", 14}, {"Malachi", "Mal", 4},
        {"Matthew", "Matt", 28}, {"Mark", "Mark", 16}, {"Luke", "Luke", 24}, {"John", "John", 21},
        {"Acts", "Acts", 28}, {"Romans", "Rom", 16}, {"1 Corinthians", "1 Cor", 16}, {"2 Corinthians", "2 Cor", 13},
        {"Galatians", "Gal", 6}, {"Ephesians", "Eph", 6}, {"Philippians", "Phil", 4}, {"Colossians", "Col", 4},
        {"1 Thessalonians", "1 Thess", 5}, {"2 Thessalonians", "2 Thess", 3}, {"1 Timothy", "1 Tim", 6},
        {"2 Timothy", "2 Tim", 4}, {"Titus", "Titus", 3}, {"Philemon", "Phlm", 1}, {"Hebrews", "Heb", 13},
        {"James", "Jas", 5}, {"1 Peter", "1 Pet", 5}, {"2 Peter", "2 Pet", 3}, {"1 John", "1 John", 5},
        {"2 John", "2 John", 1}, {"3 John", "3 John", 1}, {"Jude", "Jude", 1}, {"Revelation", "Rev", 22},
    };
    return books;
}

ReferenceSheet OldTestamentSheet() {
    return TestamentSheet("OTBOOKS.LSR", "The Old Testament", 0, kOldTestamentBooks);
}

ReferenceSheet NewTestamentSheet() {
    return TestamentSheet("NTBOOKS.LSR", "The New Testament", kOldTestamentBooks, BibleBooks().size());
}

Result<ReferenceSheet> PlanYearSheet(const std::vector<std::string>& planDays) {
    // Days past the 365th are ignored.
    if (planDays.size() < static_cast<std::size_t>(kPlanDays)) return Error("the plan has fewer than 365 days");
    // Psalms is in the table, so the lookup holds a value.
    const std::size_t psalms = *FindBook("Psalms");
    ReferenceSheet sheet{"PLANYEAR.LSR", "Through the Bible: the year",
                         "For a plan started on 1 January",
                         {"", "Mornings", "Evenings", "Psalms"}, {}, 1};
    int day = 0;
    for (int month = 0; month < 12; ++month) {
        Span mornings, evenings, psalter;
        // day runs on across months, so each month reads the next kMonthDays entries; errors
        // report this zero-based index.
        for (int end = day + kMonthDays[month]; day < end; ++day) {
            const std::string_view text = planDays[static_cast<std::size_t>(day)];
            const auto halves = Split(text, " / Evening: ");
            if (halves.size() != 2 || !halves[0].starts_with("Morning: "))
                return Error(static_cast<std::size_t>(day), "not a day of the plan: " + std::string(text));
            for (int half = 0; half < 2; ++half) {
                // substr(9) drops "Morning: ", whose nine characters starts_with checked above.
                const auto portion = half == 0 ? halves[0].substr(9) : halves[1];
                for (const auto piece : Split(portion, "; ")) {
                    const auto places = ParsePiece(piece);
                    if (!places) return Error(static_cast<std::size_t>(day), "not a reading: " + std::string(piece));
                    // Morning pieces all count as mornings, Psalms included; an evening piece goes
                    // to the psalter when its book is Psalms and to the evenings otherwise.
                    Span& span = half == 0 ? mornings : places->first.book == psalms ? psalter : evenings;
                    span.Add(places->first, places->second);
                }
            }
        }
        // A column with no pieces in the month shows "-".
        sheet.rows.push_back({kMonths[month], mornings.Text(false), evenings.Text(false), psalter.Text(true)});
    }
    return sheet;
}

}  // namespace lampstep
