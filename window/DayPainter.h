#pragma once
// Lays out and draws the day's collection: each package's centred title, its text as one
// paragraph (left-aligned or justified) and its trailer styled by kind, in the package's own
// font, one package below the other. Everything goes through a DeviceContext, so the line
// breaking can be checked against fixed metrics as well as against Qt.
#include "engine/DayCollection.h"
#include "platform/DeviceContext.h"

#include <cstdint>
#include <string_view>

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

// The running state of one paint: the client's edges, the y of the next line and the
// bottom of what has been laid out so far.
class DayLayout {
public:
    DayLayout(DeviceContext& dc, int clientRight, bool justifyText);

    // One paragraph from the running y down; always at least one line. Only the blank
    // separates words.
    void DrawLines(std::string_view text, Align mode);
    // The chain's node texts joined into one paragraph.
    void DrawChain(const TextChain& chain, Align mode);
    // Moves the running y down without drawing, as the gap between packages does.
    void Skip(int pixels);

    int Top() const { return top_; }
    // 16 bits, as the scroll range arithmetic expects; saturates rather than wrapping.
    std::int16_t LayoutBottom() const { return layoutBottom_; }

private:
    void SetBottom();

    DeviceContext& dc_;
    int left_ = 0;
    int right_;
    int top_ = 0;
    std::int16_t layoutBottom_ = 0;
    bool justifyText_;
};

// The font request of a package: its face (cut to the request's field) and its size as the
// cell height in pixels.
LOGFONT PackageFontRequest(const PackageEntry& entry);

// Lays out and draws the whole day in document coordinates from y = 0; `clientRight` is the
// client width. Returns LayoutBottom.
std::int16_t PaintDay(DeviceContext& dc, const DayCollection& day, const PaintOptions& options,
                      int clientRight);

// The vertical scroll range for a layout in a window of the given height, in scroll units,
// clamped as the scroller clamps it (0 when the text fits).
int VerticalScrollRange(int layoutBottom, int windowHeight);

}  // namespace lampstep
