// The same layout on the real Qt device context, drawn into an offscreen image.
#include "window/DayPainter.h"

#include "platform/gdi/TDC.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lampstep {
namespace {

// Passes every call on to the real context and notes where each line went.
class LineSpy : public DeviceContext {
public:
    explicit LineSpy(DeviceContext& dc) : dc_(dc) {}
    // One record per TextOut: where it went, the real font's line height, and the justification in
    // force when it was drawn.
    struct Drawn {
        int x, y, height, extra, count;
        std::string text;
    };
    FontPtr CreateFont(const LOGFONT& r) override { return dc_.CreateFont(r); }
    void SelectObject(FontPtr f) override { dc_.SelectObject(std::move(f)); }
    std::uint32_t GetTextExtent(std::string_view t) override { return dc_.GetTextExtent(t); }
    void SetTextJustification(int extra, int count) override {
        extra_ = extra;
        count_ = count;
        dc_.SetTextJustification(extra, count);
    }
    void TextOut(int x, int y, std::string_view t) override {
        // The height is the high word of GetTextExtent, which Drawn needs because it keeps no font
        // of its own.
        lines.push_back({x, y, HIWORD(dc_.GetTextExtent("x")), extra_, count_, std::string(t)});
        dc_.TextOut(x, y, t);
    }
    COLORREF SetTextColor(COLORREF c) override { return dc_.SetTextColor(c); }
    COLORREF SetBkColor(COLORREF c) override { return dc_.SetBkColor(c); }
    int SetBkMode(int m) override { return dc_.SetBkMode(m); }

    std::vector<Drawn> lines;

private:
    DeviceContext& dc_;
    int extra_ = 0;
    // Values recorded for lines drawn before any SetTextJustification call.
    int count_ = 1;
};

// Every image is this wide and the same width is passed as the layout's right edge, so with the 4
// px margins a justified line ends at kWidth - 4.
constexpr int kWidth = 420;

// A white window kWidth wide and `height` high, scrolled down by scrollY, as draw(dc) paints it.
template <typename Draw>
QImage ScrolledWindow(int scrollY, int height, Draw draw) {
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this scope, before the image is returned, so all drawing is
        // finished when it is copied out.
        QPainter painter(&image);
        painter.setClipRect(0, 0, kWidth, height);
        // Translating by -scrollY puts document row scrollY on the image's top row; with height
        // 240 and scrollY 90, rows 90 to 329 show.
        painter.translate(0, -scrollY);
        TDC dc(painter);
        draw(dc);
    }
    return image;
}

// Two text nodes long enough to wrap over several justified lines at kWidth in an 18 px font, with
// a right-aligned answer trailer of kind '\\'.
PackageEntry Verse() {
    PackageEntry e;
    e.Title = "Verse for the Day";
    e.Text = {{"In the beginning God created the heaven and the earth. And the earth was "
               "without form, and void; and darkness was upon the face of the deep. And the "},
              {"Spirit of God moved upon the face of the waters. And God said, Let there be "
               "light: and there was light."}};
    e.TrailerKind = '\\';
    e.Trailer = "Genesis 1:1-3";
    e.FontName = "DejaVu Sans";
    e.FontSize = 18;
    return e;
}

// Paints one Verse() package from y 0 through a LineSpy and keeps the image, the recorded lines
// and the bottom PaintDay returns.
struct Painted {
    QImage image{kWidth, 400, QImage::Format_RGB32};
    std::vector<LineSpy::Drawn> lines;
    int bottom = 0;

    // The image is filled with the window colour first, as a real window background would be.
    explicit Painted(const PaintOptions& options, QRgb background = qRgb(255, 255, 255)) {
        image.fill(background);
        QPainter painter(&image);
        TDC dc(painter);
        LineSpy spy(dc);
        bottom = PaintDay(spy, {Verse()}, options, kWidth);
        lines = spy.lines;
    }
    // A pixel counts as ink when its grey level is below half.
    bool Dark(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }
    // Scans columns from the right edge inward over the line's rows and returns the first column
    // with dark ink, or -1 when the line has none.
    int RightmostInk(const LineSpy::Drawn& line) const {
        for (int x = image.width() - 1; x >= 0; --x)
            for (int y = line.y; y < line.y + line.height; ++y)
                if (Dark(x, y)) return x;
        return -1;
    }
};

TEST(DayPainterOnQt, JustifiedLinesEndAtTheRightMargin) {
    Painted painted(PaintOptions{});
    int justified = 0;
    for (const auto& line : painted.lines) {
        // Lines with no extra spacing, or ending in kept blanks, do not reach the margin with ink
        // and are skipped.
        if (line.extra == 0 || line.text.back() == ' ') continue;
        ++justified;
        // The last glyph's ink ends at the margin, less at most its right side bearing.
        EXPECT_LE(painted.RightmostInk(line), kWidth - 4) << line.text;
        EXPECT_GE(painted.RightmostInk(line), kWidth - 4 - 3) << line.text;
        EXPECT_EQ(line.x, 4);
    }
    EXPECT_GE(justified, 2);
    // The paragraph's last line keeps its natural spacing and stops short.
    const auto& last = painted.lines[painted.lines.size() - 2];
    EXPECT_EQ(last.extra, 0);
    EXPECT_LT(painted.RightmostInk(last), kWidth - 40);
    // Nothing follows the answer: the bottom is its top plus its height.
    EXPECT_EQ(painted.bottom, painted.lines.back().y + painted.lines.back().height);
}

TEST(DayPainterOnQt, HiddenAnswerIsABlackBarAndShownAnswerIsWhiteOnBlack) {
    for (const bool shown : {false, true}) {
        PaintOptions options;
        options.ShowAnswers = shown;
        Painted painted(options);
        const auto& answer = painted.lines.back();
        ASSERT_EQ(answer.text, "Genesis 1:1-3");
        int white = 0, black = 0;
        // Pure black pixels in the answer's band belong to the bar; near-white ones are the shown
        // text.
        for (int x = answer.x; x < kWidth - 4; ++x) {
            for (int y = answer.y; y < answer.y + answer.height; ++y) {
                const QRgb p = painted.image.pixel(x, y);
                if (p == qRgb(0, 0, 0)) ++black;
                if (qGray(p) > 200) ++white;
            }
        }
        EXPECT_GT(black, 0) << shown;
        // White appears only when answers are shown; hidden, the text is covered in black.
        EXPECT_EQ(white > 0, shown);
        // The bar starts where the right-aligned text starts.
        EXPECT_EQ(painted.image.pixel(answer.x + 1, answer.y + 1), qRgb(0, 0, 0)) << shown;
        // Two pixels left of the text is background, so the bar starts at the text and not before
        // it.
        EXPECT_EQ(painted.image.pixel(answer.x - 2, answer.y + 1), qRgb(255, 255, 255)) << shown;
    }
}

// Converts a Qt pixel to a COLORREF so ContrastRatio can compare it.
COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// The pixel of the area that stands out most from `against`, and its contrast.
std::pair<QRgb, double> StrongestInk(const QImage& image, const QRect& area, QRgb against) {
    // Starts at the background and 1.0, and only a strictly greater ratio replaces it, so an area
    // with nothing standing out returns exactly that pair.
    std::pair<QRgb, double> best{against, 1.0};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double contrast = ContrastRatio(ToColorRef(image.pixel(x, y)), ToColorRef(against));
            if (contrast > best.second) best = {image.pixel(x, y), contrast};
        }
    return best;
}

TEST(DayPainterOnQt, TitlesTextAndAnswersReadOnLightAndDarkPalettes) {
    struct Palette {
        const char* name;
        QRgb window, text;
    };
    const Palette palettes[] = {
        {"light", qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {"qt6ct darker", qRgb(0x3D, 0x3D, 0x3D), qRgb(255, 255, 255)},
        {"qt6ct dusk: black text on mid grey", qRgb(0x7F, 0x7F, 0x7F), qRgb(0, 0, 0)},
        {"dark with light grey text", qRgb(0, 0, 0), qRgb(0xC0, 0xC0, 0xC0)},
        {"dark whose own text does not read", qRgb(0x20, 0x20, 0x20), qRgb(0x50, 0x50, 0x50)},
    };
    for (const Palette& palette : palettes) {
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(std::string(palette.name) + (shown ? ", answers shown" : ", answer hidden"));
            PaintOptions options;
            options.ShowAnswers = shown;
            // The colours are the ones ReadableColours picks for this window and text colour.
            options.Colours = ReadableColours(ToColorRef(palette.window), ToColorRef(palette.text));
            const Painted painted(options, palette.window);
            ASSERT_GE(painted.lines.size(), 3u);
            // A line's area spans the full width and the height recorded for it.
            const auto area = [](const LineSpy::Drawn& line) { return QRect(0, line.y, kWidth, line.height); };

            const auto [title, titleContrast] = StrongestInk(painted.image, area(painted.lines.front()), palette.window);
            EXPECT_GE(titleContrast, kReadableContrast);
            // A blue where one reads: the stronger blue stays the title's hue.
            EXPECT_GT(qBlue(title), qRed(title) + 15);
            EXPECT_EQ(qRed(title), qGreen(title));
            // Every line between the title and the answer, that is the verse text, must read
            // against the window.
            for (std::size_t i = 1; i + 1 < painted.lines.size(); ++i)
                EXPECT_GE(StrongestInk(painted.image, area(painted.lines[i]), palette.window).second, kReadableContrast)
                    << painted.lines[i].text;

            // The answer's bar stands out from the window; hidden, nothing stands out from the bar.
            const LineSpy::Drawn& answer = painted.lines.back();
            // One pixel inside the answer's top-left corner is taken as the bar's colour.
            const QRgb bar = painted.image.pixel(answer.x + 1, answer.y + 1);
            EXPECT_GE(ContrastRatio(ToColorRef(bar), ToColorRef(palette.window)), kReadableContrast);
            const QRect barArea(answer.x, answer.y, kWidth - 4 - answer.x, answer.height);
            const double inBar = StrongestInk(painted.image, barArea, bar).second;
            if (shown) {
                EXPECT_GE(inBar, kReadableContrast);
            } else {
                // Hidden, no pixel in the bar differs from it, so the ratio stays at the starting
                // 1.0.
                EXPECT_EQ(inBar, 1.0);
            }

            if (palette.window == qRgb(255, 255, 255)) {
                // A light window keeps the fixed colours exactly.
                EXPECT_EQ(title, qRgb(0, 0, 200));
                EXPECT_EQ(StrongestInk(painted.image, area(painted.lines[1]), palette.window).first, qRgb(0, 0, 0));
                EXPECT_EQ(bar, qRgb(0, 0, 0));
                if (shown) {
                    EXPECT_EQ(StrongestInk(painted.image, barArea, bar).first, qRgb(255, 255, 255));
                }
            }
        }
    }
}

// A window onto a long day draws only the lines near its band of the document, and what it
// shows is pixel for pixel what drawing the whole day through the same window shows.
TEST(DayPainterOnQt, DrawingOnlyTheClipShowsWhatTheWholeDrawShows) {
    DayCollection day;
    // Twelve packages cycle through every trailer kind and font sizes 12 to 24, and package 5's
    // "Greek Text" title takes the font current before it.
    for (int p = 0; p < 12; ++p) {
        PackageEntry e = Verse();
        e.TrailerKind = "\\-~|"[p % 4];
        e.Title = p == 5 ? "Greek Text" : "Package " + std::to_string(p);
        e.FontSize = static_cast<std::int16_t>(12 + p % 5 * 3);
        day.push_back(e);
    }
    constexpr int kHeight = 240;
    DayLayoutCache cache;
    // Paints one window at scrollY; clipped passes the window's band as the PaintClip, and lines
    // receives how many lines the spy saw.
    const auto paint = [&](int scrollY, bool clipped, int* lines, DayLayoutCache* withCache = nullptr) {
        int bottom = 0;
        const QImage image = ScrolledWindow(scrollY, kHeight, [&](TDC& dc) {
            LineSpy spy(dc);
            PaintOptions options;
            options.BlankLines = true;
            bottom = PaintDay(spy, day, options, kWidth, clipped ? PaintClip{scrollY, scrollY + kHeight} : PaintClip{},
                              withCache);
            *lines = static_cast<int>(spy.lines.size());
        });
        return std::make_pair(image, bottom);
    };
    int allLines = 0;
    // This first, unclipped paint fills the cache that later cached paints draw from.
    const int bottom = paint(0, false, &allLines, &cache).second;
    // The day must span more than six windows, so that a clipped paint can draw under a quarter of
    // the lines.
    ASSERT_GT(bottom, 6 * kHeight);
    // Positions include the top, one pixel down, inside the day, and the end, where bottom - 5
    // leaves only 5 px of text in view.
    for (const int scrollY : {0, 1, kHeight / 2, bottom / 3, bottom / 2 + 7, bottom - kHeight, bottom - 5}) {
        SCOPED_TRACE(scrollY);
        int wholeLines = 0, clippedLines = 0;
        const auto [whole, wholeBottom] = paint(scrollY, false, &wholeLines);
        const auto [clipped, clippedBottom] = paint(scrollY, true, &clippedLines);
        // Drawing only the lines near the clip must give the same pixels as drawing every line
        // through the same clip.
        EXPECT_TRUE(clipped == whole);
        EXPECT_EQ(clippedBottom, wholeBottom);
        EXPECT_LT(clippedLines * 4, allLines) << "only the window's lines and their neighbours";
        int cachedLines = 0;
        const auto [cached, cachedBottom] = paint(scrollY, true, &cachedLines, &cache);
        EXPECT_TRUE(cached == whole) << "laid out from the packages near the window";
        EXPECT_EQ(cachedBottom, wholeBottom);
    }
}

// Scrolling draws lines again from what the context kept of them at earlier paints: at every
// scroll position that shows what drawing them anew shows, in the colours of the paint at hand,
// the answers shown or not, and after the fonts are forgotten.
TEST(DayPainterOnQt, LinesDrawnAgainFromWhatWasKeptShowWhatDrawingThemAnewShows) {
    DayCollection day;
    for (int p = 0; p < 12; ++p) {
        PackageEntry e = Verse();
        // Every fourth package gets the short answer "Noah", so answer bars differ in width
        // between packages.
        e.TrailerKind = "\\-~\\"[p % 4];
        e.Trailer = p % 4 == 0 ? "Noah" : e.Trailer;
        e.FontSize = static_cast<std::int16_t>(12 + p % 5 * 3);
        day.push_back(e);
    }
    constexpr int kHeight = 240;
    const auto paint = [&](int scrollY, bool showAnswers, DayLayoutCache* cache) {
        return ScrolledWindow(scrollY, kHeight, [&](TDC& dc) {
            PaintOptions options;
            options.BlankLines = true;
            options.ShowAnswers = showAnswers;
            PaintDay(dc, day, options, kWidth, {scrollY, scrollY + kHeight}, cache);
        });
    };
    DayLayoutCache cache;
    // The steps go back and forth, switch answers between paints of one place and forget fonts
    // once, so kept lines meet changed colours and fonts made anew.
    const struct {
        int scrollY;
        bool showAnswers;
        bool forgetFonts;
    } steps[] = {{0, false, false},   {0, true, false},    {90, true, false},   {45, false, false},
                 {700, false, false}, {640, true, false},  {700, true, true},   {660, false, false},
                 {0, false, false},   {1400, true, false}, {1380, false, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.scrollY) + (step.showAnswers ? " answers shown" : "") +
                     (step.forgetFonts ? " fonts forgotten" : ""));
        // Fonts are forgotten just before this step's paints, and the kept lines must still draw
        // the same.
        if (step.forgetFonts) TDC::ForgetFonts();
        const QImage kept = paint(step.scrollY, step.showAnswers, &cache);
        // The same position and answers painted with no cache give the expected image.
        EXPECT_TRUE(kept == paint(step.scrollY, step.showAnswers, nullptr));
    }
}

}  // namespace
}  // namespace lampstep
