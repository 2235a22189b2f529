// Line breaking, justification and the styling of the day's packages, on fixed fake metrics:
// every character 10 px wide, lines as high as the font.
#include "window/DayPainter.h"

#include "tests/window/FakeDeviceContext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lampstep {
namespace {

using testing::DrawnText;
using testing::FakeDeviceContext;
using testing::kCharWidth;
using testing::kDefaultFace;
using testing::kDefaultFontHeight;

constexpr int kRight = 208;  // fill limit 200: twenty characters
// Font height used by Layout; each line then moves y down by 10.
constexpr int kHeight = 10;

// One drawn line as expectations state it; extra and count default to 0 and 1, so only justified
// lines spell them out.
struct Line {
    int x;
    int y;
    std::string text;
    int extra = 0;
    int count = 1;
    bool operator==(const Line&) const = default;
};

// Lets gtest print a mismatching Line as {x,y,"text",extra,count}.
std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "{" << l.x << "," << l.y << ",\"" << l.text << "\"," << l.extra << ","
               << l.count << "}";
}

std::vector<Line> Lines(const FakeDeviceContext& dc) {
    std::vector<Line> lines;
    for (const DrawnText& d : dc.drawn)
        lines.push_back({d.x, d.y, d.text, d.justifyExtra, d.justifyCount});
    return lines;
}

LOGFONT FontOfHeight(int height) {
    LOGFONT font;
    font.lfHeight = static_cast<std::int16_t>(height);
    return font;
}

// Lays text out from y 0 in a 10 px font and checks that the running top and bottom agree and
// equal 10 per drawn line; two lines leave both at 20.
std::vector<Line> Layout(std::string_view text, Align mode, bool justify = true,
                         int right = kRight) {
    FakeDeviceContext dc;
    dc.SelectObject(dc.CreateFont(FontOfHeight(kHeight)));
    DayLayout layout(dc, right, justify);
    layout.DrawLines(text, mode);
    EXPECT_EQ(layout.LayoutBottom(), layout.Top());
    EXPECT_EQ(layout.Top(), static_cast<int>(dc.drawn.size()) * kHeight);
    return Lines(dc);
}

TEST(DrawLines, BreaksAndJustifiesLeftAlignedParagraphs) {
    const std::string wide(25, 'w');
    struct Case {
        const char* name;
        std::string text;
        std::vector<Line> lines;
    };
    // Worked numbers: "aaaa bbbb cccc dddd" is 190 px against the 200 limit, so 10 px go over its
    // three blanks; "aaa  bbb" leaves 120 px over two blanks; the line keeping two trailing blanks
    // is 170 px, so 30 px over five.
    const std::vector<Case> cases = {
        {"breaks before the word that crosses the limit; the last line is natural",
         "aaaa bbbb cccc dddd eeee",
         {{4, 0, "aaaa bbbb cccc dddd", 10, 3}, {4, 10, "eeee"}}},
        {"a line exactly as wide as the limit stays whole",
         "aaaa bbbb cccc ddddd fff",
         {{4, 0, "aaaa bbbb cccc ddddd", 0, 3}, {4, 10, "fff"}}},
        {"two blanks count as two gaps",
         "aaa  bbb cccccccccccccc",
         {{4, 0, "aaa  bbb", 120, 2}, {4, 10, "cccccccccccccc"}}},
        {"broken after a run of blanks: one blank is cut, the others stay and count",
         "aaa bbb ccc ddd   eeeeee",
         {{4, 0, "aaa bbb ccc ddd  ", 30, 5}, {4, 10, "eeeeee"}}},
        {"a word wider than the limit stands alone and is not justified",
         "aa " + wide + " cc",
         {{4, 0, "aa"}, {4, 10, wide}, {4, 20, "cc"}}},
        {"a paragraph of one line is not justified", "aa bb cc", {{4, 0, "aa bb cc"}}},
        {"leading blanks are skipped", "   aa bb", {{4, 0, "aa bb"}}},
        {"an empty paragraph still takes a line", "", {{4, 0, ""}}},
        {"blanks alone take one empty line", "    ", {{4, 0, ""}}},
        {"blanks after the last line make no line of their own",
         "aaaa bbbb cccc dddd" + std::string(5, ' '),
         {{4, 0, "aaaa bbbb cccc dddd" + std::string(4, ' ')}}},
        {"only the blank breaks a line", "aaaa-bbbb-cccc-dddd-eeee\tff gg",
         {{4, 0, "aaaa-bbbb-cccc-dddd-eeee\tff"}, {4, 10, "gg"}}},
        {"the text ends at a NUL", std::string("aa bb\0cc dd", 11), {{4, 0, "aa bb"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Layout(c.text, Align::AlignLeft), c.lines) << c.name;
    }
}

TEST(DrawLines, WithoutJustifyTextLinesKeepNaturalSpacing) {
    const std::vector<Line> expected = {{4, 0, "aaaa bbbb cccc dddd"}, {4, 10, "eeee"}};
    // The same text as the first case keeps its break but gets no extra spacing.
    EXPECT_EQ(Layout("aaaa bbbb cccc dddd eeee", Align::AlignLeft, false), expected);
}

TEST(DrawLines, CentresAndRightAlignsEachLine) {
    const std::string wide(25, 'w');
    struct Case {
        Align mode;
        int right;
        std::string text;
        std::vector<Line> lines;
    };
    // A centred line starts at (right - width) / 2, so (208 - 190) / 2 = 9; a right-aligned one at
    // right - 4 - width, so 208 - 4 - 30 = 174, and it goes negative when the text is wider than
    // the window.
    const std::vector<Case> cases = {
        {Align::AlignCentre, 207, "abc", {{88, 0, "abc"}}},           // 177 / 2
        {Align::AlignCentre, 207, wide, {{-21, 0, wide}}},            // -43 / 2 truncates
        {Align::AlignCentre, 208, "", {{104, 0, ""}}},
        {Align::AlignCentre, 208, "aaaa bbbb cccc dddd eeee",         // wrapped, each centred
         {{9, 0, "aaaa bbbb cccc dddd"}, {84, 10, "eeee"}}},
        {Align::AlignRight, 208, "abc", {{174, 0, "abc"}}},
        {Align::AlignRight, 208, "aaaa bbbb cccc dddd eeee",          // never justified
         {{14, 0, "aaaa bbbb cccc dddd"}, {164, 10, "eeee"}}},
        {Align::AlignRight, 208, wide, {{-46, 0, wide}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Layout(c.text, c.mode, true, c.right), c.lines)
            << static_cast<int>(c.mode) << " " << c.text;
    }
}

// The second paragraph starts at 12 + 7 = 19, and its two 20 px lines end at 59; each line
// advances by the height of the font selected when it is drawn.
TEST(DrawLines, LinesFollowOnFromTheRunningY) {
    FakeDeviceContext dc;
    dc.SelectObject(dc.CreateFont(FontOfHeight(12)));
    DayLayout layout(dc, kRight, true);
    layout.DrawLines("one", Align::AlignLeft);
    layout.Skip(7);
    dc.SelectObject(dc.CreateFont(FontOfHeight(20)));
    layout.DrawLines("aaaa bbbb cccc dddd eeee", Align::AlignLeft);
    const std::vector<Line> expected = {
        {4, 0, "one"}, {4, 19, "aaaa bbbb cccc dddd", 10, 3}, {4, 39, "eeee"}};
    EXPECT_EQ(Lines(dc), expected);
    EXPECT_EQ(layout.LayoutBottom(), 59);
}

TEST(DrawChain, JoinsTheNodesWithNothingBetween) {
    FakeDeviceContext dc;
    dc.SelectObject(dc.CreateFont(FontOfHeight(kHeight)));
    DayLayout layout(dc, kRight, true);
    // Nodes are joined as they stand, so "bb" and "bb" form the word "bbbb" and the lines match
    // one joined paragraph.
    layout.DrawChain({{"aaaa bb"}, {"bb cccc d"}, {"ddd eeee"}}, Align::AlignLeft);
    const std::vector<Line> expected = {{4, 0, "aaaa bbbb cccc dddd", 10, 3}, {4, 10, "eeee"}};
    EXPECT_EQ(Lines(dc), expected);
}

// A long day reaches past 16 bits of pixels; its bottom does too, so that it can be scrolled to.
TEST(DayLayout, LayoutBottomGoesPastSixteenBits) {
    FakeDeviceContext dc;
    dc.SelectObject(dc.CreateFont(FontOfHeight(30000)));
    DayLayout layout(dc, kRight, true);
    layout.DrawLines("a", Align::AlignLeft);
    layout.DrawLines("b", Align::AlignLeft);
    layout.Skip(10);
    // Two 30000 px lines plus a 10 px skip make 60010, more than 16 bits hold.
    EXPECT_EQ(layout.LayoutBottom(), 60010);
    EXPECT_EQ(dc.drawn.back().y, 30000);
}

// Builds a package with one text node; kind 0 means no trailer, and the defaults give the 10 px
// "Face" font most expectations assume.
PackageEntry Package(std::string title, std::string text, char kind = 0,
                     std::string trailer = "", std::string face = "Face", int size = 10) {
    PackageEntry e;
    e.Title = std::move(title);
    e.Text = {{std::move(text)}};
    e.TrailerKind = kind;
    e.Trailer = std::move(trailer);
    e.FontName = std::move(face);
    e.FontSize = static_cast<std::int16_t>(size);
    return e;
}

TEST(PaintDay, RequestsEachPackageFontAsTheTableSays) {
    FakeDeviceContext dc;
    const DayCollection day = {Package("T", "x", 0, "", "DejaVu Sans", 14),
                               Package("T", "x", 0, "", std::string(40, 'F'), 9)};
    PaintDay(dc, day, {}, kRight);
    // Two packages without trailers create exactly two fonts.
    ASSERT_EQ(dc.created.size(), 2u);
    const LOGFONT& f = dc.created[0];
    EXPECT_EQ(f.lfHeight, 14);
    EXPECT_EQ(f.lfWidth, 0);
    EXPECT_EQ(f.lfEscapement, 0);
    EXPECT_EQ(f.lfOrientation, 0);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfItalic, 0);
    EXPECT_EQ(f.lfUnderline, 0);
    EXPECT_EQ(f.lfStrikeOut, 0);
    EXPECT_EQ(f.lfCharSet, 1);
    EXPECT_EQ(f.lfOutPrecision, 4);
    EXPECT_EQ(f.lfClipPrecision, 0);
    EXPECT_EQ(f.lfQuality, 1);
    EXPECT_EQ(f.lfPitchAndFamily, 0);
    EXPECT_STREQ(f.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(std::string(dc.created[1].lfFaceName), std::string(31, 'F'));  // cut to the field
}

TEST(PaintDay, DrawsTitleTextAndTrailerByKind) {
    struct Case {
        char kind;
        bool showAnswers;
        Line trailer;
        COLORREF textColor;
        int bkMode;
        bool italic;
    };
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // Kinds '-' and '\\' right-align the trailer at 208 - 4 - 30 = 174; '~', '|' and the unknown
    // '*' keep it at the left margin; only '\\' is opaque, with white text when answers are shown,
    // and only '~' is italic.
    const Case cases[] = {
        {'-', false, {174, 20, "ref"}, black, TRANSPARENT, false},
        {'\\', false, {174, 20, "ref"}, black, OPAQUE, false},
        {'\\', true, {174, 20, "ref"}, white, OPAQUE, false},
        {'~', false, {4, 20, "ref"}, black, TRANSPARENT, true},
        {'|', false, {4, 20, "ref"}, black, TRANSPARENT, false},
        {'*', false, {4, 20, "ref"}, black, TRANSPARENT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + (c.showAnswers ? " shown" : ""));
        FakeDeviceContext dc;
        PaintOptions options;
        options.ShowAnswers = c.showAnswers;
        const DayCollection day = {Package("Title", "Body", c.kind, "ref"),
                                   Package("Next", "More")};
        // The first package takes three 10 px lines and the second, with no trailer, two: 30 + 20
        // = 50.
        EXPECT_EQ(PaintDay(dc, day, options, kRight), 50);
        ASSERT_EQ(dc.drawn.size(), 5u);

        const DrawnText& title = dc.drawn[0];
        // The title is centred: (208 - 50) / 2 = 79.
        EXPECT_EQ((Line{title.x, title.y, title.text}), (Line{79, 0, "Title"}));
        EXPECT_EQ(title.textColor, kTitleColour);
        EXPECT_EQ(title.bkMode, TRANSPARENT);
        EXPECT_STREQ(title.font.lfFaceName, "Face");

        const DrawnText& body = dc.drawn[1];
        EXPECT_EQ((Line{body.x, body.y, body.text}), (Line{4, 10, "Body"}));
        EXPECT_EQ(body.textColor, black);
        EXPECT_EQ(body.bkMode, TRANSPARENT);

        const DrawnText& trailer = dc.drawn[2];
        EXPECT_EQ((Line{trailer.x, trailer.y, trailer.text}), c.trailer);
        EXPECT_EQ(trailer.textColor, c.textColor);
        EXPECT_EQ(trailer.bkMode, c.bkMode);
        if (c.bkMode == OPAQUE) {
            EXPECT_EQ(trailer.bkColor, black);
        }
        EXPECT_EQ(trailer.font.lfItalic, c.italic ? 1 : 0);
        EXPECT_STREQ(trailer.font.lfFaceName, "Face");
        EXPECT_EQ(trailer.font.lfHeight, 10);

        // The next package starts transparent, blue, upright, whatever the trailer left.
        const DrawnText& next = dc.drawn[3];
        EXPECT_EQ(next.y, 30);
        EXPECT_EQ(next.textColor, kTitleColour);
        EXPECT_EQ(next.bkMode, TRANSPARENT);
        EXPECT_EQ(next.font.lfItalic, 0);
    }
}

TEST(PaintDay, TrailersTakeSpaceUnlessThereIsNone) {
    FakeDeviceContext dc;
    // An empty trailer of a real kind still leaves a line; kind none takes nothing.
    const DayCollection day = {Package("A", "a", '-', ""), Package("B", "b", 0, "ignored")};
    // A takes title, text and an empty trailer, 30 px; B takes only title and text, 20 px; its
    // "ignored" trailer is never drawn.
    EXPECT_EQ(PaintDay(dc, day, {}, kRight), 50);
    ASSERT_EQ(dc.drawn.size(), 5u);
    EXPECT_EQ(dc.drawn[2].text, "");
    EXPECT_EQ(dc.drawn[4].text, "b");
}

TEST(PaintDay, QuizAnswerBarIsAsWideAsEachOfItsLines) {
    FakeDeviceContext dc;
    const DayCollection day = {Package("Q", "Which?", '\\', "aaaa bbbb cccc dddd eeee")};
    PaintDay(dc, day, {}, kRight);
    ASSERT_EQ(dc.drawn.size(), 4u);
    // Right-aligned lines are never justified, so the black bar covers just the text.
    EXPECT_EQ((Line{dc.drawn[2].x, dc.drawn[2].y, dc.drawn[2].text, dc.drawn[2].justifyExtra,
                    dc.drawn[2].justifyCount}),
              (Line{14, 20, "aaaa bbbb cccc dddd"}));
    // The short second line is right-aligned on its own: 208 - 4 - 40 = 164, still on the opaque
    // bar.
    EXPECT_EQ(dc.drawn[3].x, 164);
    EXPECT_EQ(dc.drawn[3].bkMode, OPAQUE);
}

// A title exactly "Greek Text" is drawn in the font current before its package's font is selected:
// the default face first, then the italic trailer font of the package before.
TEST(PaintDay, GreekTextTitleIsDrawnInTheFontCurrentBeforeIt) {
    const DayCollection day = {
        Package("Greek Text", "alpha", 0, "", "Greek", 20),
        Package("Plain", "beta", '~', "note", "Serif", 12),
        Package("Greek Text", "gamma", 0, "", "Greek", 20),
        Package("greek text", "delta", 0, "", "Greek", 20),  // the rule is case-sensitive
    };
    FakeDeviceContext dc;
    PaintDay(dc, day, {}, kRight);
    struct Expect {
        std::string text;
        std::string face;
        int height;
        int italic;
    };
    const std::vector<Expect> expected = {
        {"Greek Text", kDefaultFace, kDefaultFontHeight, 0},
        {"alpha", "Greek", 20, 0},
        {"Plain", "Serif", 12, 0},
        {"beta", "Serif", 12, 0},
        {"note", "Serif", 12, 1},
        {"Greek Text", "Serif", 12, 1},  // the italic trailer font of the package before
        {"gamma", "Greek", 20, 0},
        {"greek text", "Greek", 20, 0},
        {"delta", "Greek", 20, 0},
    };
    ASSERT_EQ(dc.drawn.size(), expected.size());
    // Each line's y is the sum of the heights before it, so the borrowed font's height also moves
    // the text below the Greek title.
    int y = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DrawnText& d = dc.drawn[i];
        EXPECT_EQ(d.text, expected[i].text);
        EXPECT_STREQ(d.font.lfFaceName, expected[i].face.c_str()) << d.text;
        EXPECT_EQ(d.font.lfHeight, expected[i].height) << d.text;
        EXPECT_EQ(d.font.lfItalic, expected[i].italic) << d.text;
        EXPECT_EQ(d.y, y) << d.text;
        y += expected[i].height;
    }
}

TEST(PaintDay, BlankLinesPutGapsBetweenPackagesButNotAfterTheLast) {
    const DayCollection day = {
        Package("A", "a", 0, "", "F", 10),         // no trailer: gap 10 + one line of 10
        Package("B", "b", '-', "r", "F", 14),      // trailer: gap 10
        Package("C", "c", 0, "", "F", 12),         // last: no gap
    };
    struct Case {
        bool blankLines;
        std::vector<int> titleYs;
        int bottom;
    };
    // Without gaps, A ends at 20, B's three 14 px lines end at 62 and C's two 12 px lines at 86;
    // with them A takes 20 more, so B runs from 40 to 82 and C, 10 later, from 92 to 116.
    const Case cases[] = {
        {false, {0, 20, 62}, 86},
        {true, {0, 40, 92}, 116},
    };
    for (const Case& c : cases) {
        FakeDeviceContext dc;
        PaintOptions options;
        options.BlankLines = c.blankLines;
        EXPECT_EQ(PaintDay(dc, day, options, kRight), c.bottom) << c.blankLines;
        std::vector<int> titleYs;
        for (const DrawnText& d : dc.drawn)
            if (d.text == "A" || d.text == "B" || d.text == "C") titleYs.push_back(d.y);
        EXPECT_EQ(titleYs, c.titleYs) << c.blankLines;
    }
}

// Lines are laid out whatever the clip, so the bottom and every line's place stay as they are;
// drawn are exactly the lines within a line's height of the clip.
TEST(PaintDay, DrawsOnlyTheLinesNearTheClip) {
    DayCollection day;
    // Six packages in fonts of 10 to 15 px, each wrapping to two lines with a trailer, give lines
    // of several heights.
    for (int p = 0; p < 6; ++p) day.push_back(Package("Title", "aaaa bbbb cccc dddd eeee ffff", '-', "Ref", "Face", 10 + p));
    FakeDeviceContext whole;
    const int bottom = PaintDay(whole, day, {}, kRight);
    const struct {
        int top;
        int bottom;
    } clips[] = {{0, 40}, {95, 96}, {100, 250}, {bottom - 10, bottom + 100}, {-50, -1}, {bottom + 40, bottom + 90}};
    for (const auto& clip : clips) {
        SCOPED_TRACE(std::to_string(clip.top) + ".." + std::to_string(clip.bottom));
        FakeDeviceContext dc;
        EXPECT_EQ(PaintDay(dc, day, {}, kRight, {clip.top, clip.bottom}), bottom);
        std::vector<Line> expected;
        for (const DrawnText& d : whole.drawn) {
            const int h = d.font.lfHeight;
            // A line is expected when y + 2h > top and y - h < bottom; the first 10 px line at y 0
            // therefore still shows for the clip -50..-1, since -10 < -1.
            if (d.y + 2 * h > clip.top && d.y - h < clip.bottom) expected.push_back(Line{d.x, d.y, d.text, d.justifyExtra, d.justifyCount});
        }
        EXPECT_EQ(Lines(dc), expected);
    }
}

// A paint that follows one of the whole day lays out only the packages near its clip, and draws
// what a paint laying out everything draws; a day changed in any way is laid out whole again.
TEST(PaintDay, CachedLayoutDrawsWhatAWholeLayoutDraws) {
    DayCollection day;
    for (int p = 0; p < 8; ++p) day.push_back(Package("Title", "aaaa bbbb cccc dddd eeee ffff gg", "-~\\|"[p % 4], "Ref", "Face", 10 + p));
    day[6].Title = std::string(kGreekTextTitle);  // after an italic trailer: its title in that font
    PaintOptions options;
    options.BlankLines = true;
    DayLayoutCache cache;
    FakeDeviceContext learning;
    // This unclipped first paint teaches the cache every package's place; later paints with the
    // cache lay out only the packages near their clip.
    const int bottom = PaintDay(learning, day, options, kRight, {}, &cache);
    const auto uncached = [&](PaintClip clip) {
        FakeDeviceContext dc;
        PaintDay(dc, day, options, kRight, clip);
        return dc;
    };
    const struct {
        int top;
        int bottom;
    } clips[] = {{0, 40}, {150, 151}, {300, 360}, {bottom - 10, bottom + 100}, {-50, -1}, {bottom + 40, bottom + 90},
                 // The Greek package first: its title, in the italic font before it, still sets
                 // where its text goes.
                 {cache.Top(6) + 30, cache.Top(6) + 31}};
    for (const auto& clip : clips) {
        SCOPED_TRACE(std::to_string(clip.top) + ".." + std::to_string(clip.bottom));
        FakeDeviceContext dc;
        EXPECT_EQ(PaintDay(dc, day, options, kRight, {clip.top, clip.bottom}, &cache), bottom);
        const FakeDeviceContext expected = uncached({clip.top, clip.bottom});
        EXPECT_EQ(Lines(dc), Lines(expected));
        for (std::size_t i = 0; i < dc.drawn.size() && i < expected.drawn.size(); ++i)
            EXPECT_EQ(dc.drawn[i].font.lfItalic, expected.drawn[i].font.lfItalic) << dc.drawn[i].text;
        EXPECT_LT(dc.created.size(), expected.created.size()) << "packages far from the clip are not laid out";
    }

    // The same lengths, other words, in the next generation: the cache no longer fits.
    day[0].Text[0].text = "aaaaaaaaaaaaaaaaaaaa bbbb cccc dddd e";
    // The text is cut to 32 characters, the length of the old text, so the lengths alone do not
    // show the change.
    day[0].Text[0].text.resize(32, 'x');
    FakeDeviceContext changed;
    PaintDay(changed, day, options, kRight, {0, 40}, &cache, 1);
    EXPECT_EQ(Lines(changed), Lines(uncached({0, 40})));
    // A package fewer under the same generation, as a writer that forgot to bump it leaves the
    // day: laid out again rather than drawn from another day's lines.
    DayCollection shorter(day.begin(), day.end() - 1);
    shorter[0].Text[0].text = "a";
    FakeDeviceContext miscounted;
    PaintDay(miscounted, shorter, options, kRight, {0, 40}, &cache, 1);
    FakeDeviceContext miscountedWhole;
    PaintDay(miscountedWhole, shorter, options, kRight, {0, 40});
    EXPECT_EQ(Lines(miscounted), Lines(miscountedWhole));
    FakeDeviceContext narrower;
    // A narrower right edge changes the breaks, so lines learnt at kRight must not be drawn.
    PaintDay(narrower, day, options, kRight - 50, {0, 40}, &cache, 1);
    FakeDeviceContext narrowerWhole;
    PaintDay(narrowerWhole, day, options, kRight - 50, {0, 40});
    EXPECT_EQ(Lines(narrower), Lines(narrowerWhole));
    // Lines learnt justified are not drawn again once justification is off.
    options.JustifyText = false;
    FakeDeviceContext ragged;
    PaintDay(ragged, day, options, kRight - 50, {100, 300}, &cache, 1);
    FakeDeviceContext raggedWhole;
    PaintDay(raggedWhole, day, options, kRight - 50, {100, 300});
    EXPECT_EQ(Lines(ragged), Lines(raggedWhole));
}

TEST(PaintDay, AnEmptyDayDrawsNothing) {
    FakeDeviceContext dc;
    PaintOptions options;
    options.BlankLines = true;
    EXPECT_EQ(PaintDay(dc, {}, options, kRight), 0);
    EXPECT_TRUE(dc.drawn.empty());
    // With nothing to scroll, the range is 0 in the smallest 4 px unit.
    EXPECT_EQ(VerticalScrollRange(0, 300), (VerticalScroll{4, 0}));
}

// Units of four pixels while the scroller's 32767 units reach the end; beyond, the fewest
// pixels a unit that do, the last unit reaching past the end rather than short of it.
TEST(VerticalScrollRange, IsTheOverhangInUnitsOfFourTruncatedUntilLargerUnitsAreNeeded) {
    struct Case {
        int bottom;
        int height;
        VerticalScroll scroll;
    };
    // 1000 - 300 = 700 px over, 700 / 4 = 175, while 3 px over truncates to 0; from 131072 px
    // over, units of four would need more than 32767, so the unit grows to 5 and the range rounds
    // up: 5 x 26215 = 131075 reaches past 131072.
    const Case cases[] = {
        {300, 300, {4, 0}}, {303, 300, {4, 0}}, {304, 300, {4, 1}}, {1000, 300, {4, 175}}, {1003, 300, {4, 175}},
        {100, 300, {4, 0}},  // text shorter than the window
        {32767, 0, {4, 8191}},
        {131071 + 640, 640, {4, 32767}},       // the most that units of four reach
        {131072 + 640, 640, {5, 26215}},       // one pixel more: 5 x 26215 = 131075
        {163835 + 640, 640, {5, 32767}},
        {163836 + 640, 640, {6, 27306}},
        {2000000000, 0, {61038, 32767}},
    };
    for (const Case& c : cases) {
        const VerticalScroll scroll = VerticalScrollRange(c.bottom, c.height);
        EXPECT_EQ(scroll, c.scroll) << c.bottom << " " << c.height;
        EXPECT_LE(scroll.range, 32767);
        // Truncated 4 px units may fall up to 3 px short of the overhang, and larger units reach
        // past it, so unit x range + 3 covers it in each case listed.
        EXPECT_GE(static_cast<long long>(scroll.unit) * scroll.range + 3, static_cast<long long>(c.bottom) - c.height);
    }
}

}  // namespace
}  // namespace lampstep
