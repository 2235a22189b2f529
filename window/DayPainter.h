#pragma once
// Lays out and draws the day's collection: each package's centred title, its text as one
// paragraph (left-aligned or justified) and its trailer styled by kind, in the package's own
// font, one package below the other. Everything goes through a DeviceContext, so the line
// breaking can be checked against fixed metrics as well as against Qt.
#include "engine/DayCollection.h"
#include "platform/DeviceContext.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace lampstep {

enum class Align : int { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };

inline constexpr int kTextMargin = 4;       // left edge of left lines, inset of right lines
inline constexpr int kFillMargins = 8;      // both margins, taken off the width the lines fill
inline constexpr int kPackageGap = 10;      // between packages when BlankLines is on
inline constexpr int kScrollUnit = 4;       // pixels per vertical scroll unit
inline constexpr int kScrollRangeMax = 32767;
inline constexpr COLORREF kTitleColour = RGB(0, 0, 200);
inline constexpr COLORREF kTextColour = RGB(0, 0, 0);
inline constexpr COLORREF kAnswerBackground = RGB(0, 0, 0);
inline constexpr COLORREF kAnswerShownColour = RGB(255, 255, 255);
// This package's title is drawn in whatever font was current before its own.
inline constexpr std::string_view kGreekTextTitle = "Greek Text";

// The colours a day is drawn in; the defaults are those of a light window.
struct DayColours {
    COLORREF Title = kTitleColour;
    COLORREF Text = kTextColour;
    COLORREF AnswerBar = kAnswerBackground;  // the hidden answer is drawn in it too
    COLORREF AnswerShown = kAnswerShownColour;
};

// The least contrast a text keeps against what it is drawn on.
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours, 1 to 21, from their relative luminance (sRGB, as WCAG).
double ContrastRatio(COLORREF a, COLORREF b);

// The colours for a window of background `window` whose palette draws text in `windowText`.
// Every fixed colour that reads on the background is kept, so a light window gets exactly the
// colours above. On a dark one the text takes the palette's (or white), the answer bar is that
// ink with the shown answer cut out of it in the background's colour, and the title blue is
// drawn towards the text colour just as far as it takes to read.
DayColours ReadableColours(COLORREF window, COLORREF windowText);

struct PaintOptions {
    bool JustifyText = true;
    bool BlankLines = false;
    bool ShowAnswers = false;
    DayColours Colours;
};

// The band of document y that needs drawing: lines wholly outside it are laid out but not
// drawn. The whole document by default.
struct PaintClip {
    int top = std::numeric_limits<int>::min() / 2;
    int bottom = std::numeric_limits<int>::max() / 2;
};

class DayLayoutCache;

// The running state of one paint: the client's edges, the y of the next line and the
// bottom of what has been laid out so far.
class DayLayout {
public:
    DayLayout(DeviceContext& dc, int clientRight, bool justifyText, PaintClip clip = {});

    // One paragraph from the running y down; always at least one line. Only the blank
    // separates words.
    void DrawLines(std::string_view text, Align mode);
    // The chain's node texts joined into one paragraph.
    void DrawChain(const TextChain& chain, Align mode);
    // Moves the running y down without drawing, as the gap between packages does.
    void Skip(int pixels);

    int Top() const { return top_; }
    // Starts laying out at y, as a paint that skips what lies above its clip does.
    void MoveTo(int y) { top_ = layoutBottom_ = y; }
    // The tallest line laid out since the last call.
    int TakeTallest() { return std::exchange(tallest_, 0); }
    // The y below what has been laid out; as wide as an int, so that every package of a long
    // day can be scrolled to.
    int LayoutBottom() const { return layoutBottom_; }

    // Keeps every line laid out from here on in the cache.
    void RecordTo(DayLayoutCache* cache) { record_ = cache; }
    // Draws the paragraphs from the cache's lines, starting at its paragraph `first`, without
    // measuring them again: they must be the texts that were laid out, in the same order.
    void ReplayFrom(DayLayoutCache* cache, std::size_t first) {
        replay_ = cache;
        nextParagraph_ = first;
    }

private:
    void Replay(std::string_view text);

    // Whether a line at y of that height shows in the clip. A glyph may reach a little past
    // its cell, so a line within one line's height of the clip is drawn too.
    bool MeetsClip(int y, int height) const { return y + 2 * height > clip_.top && y - height < clip_.bottom; }

    DeviceContext& dc_;
    int left_ = 0;
    int right_;
    int top_ = 0;
    int layoutBottom_ = 0;
    int tallest_ = 0;
    bool justifyText_;
    PaintClip clip_;
    DayLayoutCache* record_ = nullptr;
    DayLayoutCache* replay_ = nullptr;
    std::size_t nextParagraph_ = 0;
};

// What a paint that laid out the whole day learnt of it: where each package began and every
// line it drew or would have drawn. A later paint of the same day at the same width and
// setting, scrolling for one, then draws the lines near its clip without measuring anything.
// The day is known by its generation, which whoever changes the packages bumps: comparing the
// texts themselves cost more than drawing them.
class DayLayoutCache {
public:
    // One line as laid out: its text's place in the paragraph, where it goes, the
    // justification it was drawn with (none for 0 gaps), and what draws it again, once drawn.
    struct Line {
        std::uint32_t start;
        std::uint32_t end;
        int x;
        int top;
        int height;
        int extra;
        int gaps;
        KeptTextPtr kept;
    };
    // Lines that keep what draws them again; past this, all let it go and keep it anew as they
    // are drawn, so a day scrolled end to end holds no more than a few windows' worth.
    static constexpr std::size_t kMaxKept = 1024;

    void Clear() { valid_ = false; }

    // The inputs of a layout; a cache fits a paint whose inputs are equal.
    struct Key {
        std::uint64_t dayGeneration = 0;
        std::size_t packages = 0;  // a day miscounted is never drawn from another's lines
        std::uint64_t fontGeneration = 0;
        int clientRight = 0;
        bool blankLines = false;
        bool justifyText = false;
        bool operator==(const Key&) const = default;
    };

    bool Fits(const Key& key) const { return valid_ && key == key_; }
    // The packages [first, end) that may have lines near the clip.
    std::pair<std::size_t, std::size_t> PackagesNear(PaintClip clip) const;
    int Top(std::size_t package) const { return tops_[package]; }
    int Bottom() const { return bottom_; }
    // The first paragraph of a package: its title's.
    std::size_t FirstParagraph(std::size_t package) const { return firstParagraph_[package]; }

    void Begin(const Key& key);
    void StartPackage() { firstParagraph_.push_back(paragraphs_.size()); }
    void Package(int top, int tallest);
    void Finish(int bottom);

private:
    friend class DayLayout;
    void AddLine(Line line);
    void Keep(std::size_t line, KeptTextPtr kept);
    void EndParagraph(int bottom) { paragraphs_.push_back({static_cast<std::uint32_t>(lines_.size()), bottom}); }

    struct Paragraph {
        std::uint32_t end;  // past its last line; it starts where the one before ends
        int bottom;
    };

    Key key_;
    std::vector<int> tops_;
    std::vector<int> tallest_;
    std::vector<std::size_t> firstParagraph_;
    std::vector<Line> lines_;
    std::vector<Paragraph> paragraphs_;
    std::vector<std::size_t> kept_;  // the lines that keep what draws them
    int bottom_ = 0;
    bool valid_ = false;
};

// The font request of a package: its face (cut to the request's field) and its size as the
// cell height in pixels.
LOGFONT PackageFontRequest(const PackageEntry& entry);

// Lays out the whole day in document coordinates from y = 0 and draws the lines that meet the
// clip; `clientRight` is the client width. Returns LayoutBottom. With a cache that fits the day,
// only the packages near the clip are drawn, from the lines it learnt; without, the cache learns
// the layout. `dayGeneration` changes whenever the day's packages do.
int PaintDay(DeviceContext& dc, const DayCollection& day, const PaintOptions& options, int clientRight,
             PaintClip clip = {}, DayLayoutCache* cache = nullptr, std::uint64_t dayGeneration = 0);

// The vertical scroll range for a layout in a window of the given height: 4 pixels a unit, the
// overhang divided and truncated, 0 when the text fits. The scroller counts to 32767 units, so a
// longer overhang takes larger units, as few pixels each as reach its end.
struct VerticalScroll {
    int unit = kScrollUnit;
    int range = 0;
    bool operator==(const VerticalScroll&) const = default;
};
VerticalScroll VerticalScrollRange(int layoutBottom, int windowHeight);

}  // namespace lampstep
