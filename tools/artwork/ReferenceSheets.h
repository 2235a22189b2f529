#pragma once
// What the bundled reference sheets say: the books of the Bible with their chapter counts, and
// the reading plan's year at a glance, as rows of text cells. Drawing them is the caller's.
#include <string>
#include <vector>

#include "platform/Result.h"

namespace lampstep {

struct ReferenceSheet {
    std::string file;                          // the *.LSR name
    std::string title;
    std::string subtitle;
    std::vector<std::string> header;           // column headings; none for a plain list
    std::vector<std::vector<std::string>> rows;  // texts in UTF-8
    int blocks = 1;                            // the rows flow into this many side-by-side blocks
};

struct Book {
    const char* name;
    const char* shortName;
    int chapters;
};

// The 66 books in their order, the Old Testament's 39 first.
const std::vector<Book>& BibleBooks();
inline constexpr std::size_t kOldTestamentBooks = 39;

// The Old and the New Testament's books, each with its chapter count.
ReferenceSheet OldTestamentSheet();
ReferenceSheet NewTestamentSheet();

// The plan's 365 days, "Morning: Genesis 1-2 / Evening: Matthew 1", grouped by month from a
// start on 1 January: where the mornings, the New Testament evenings and the Psalms run from and
// to in each month. An error names a day whose text it cannot read.
Result<ReferenceSheet> PlanYearSheet(const std::vector<std::string>& planDays);

}  // namespace lampstep
