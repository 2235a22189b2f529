/*
 * Draws a day's packages through a DeviceContext and records how it did so. PaintDay sets each
 * package's colours and fonts and hands its title, text chain and trailer to a DayLayout, which
 * either measures and draws the lines or replays lines a DayLayoutCache recorded. Each DrawLines
 * or DrawChain call is one paragraph, so replay stays in step only when the calls come in the same
 * order as in the recording pass. ReadableColours picks inks with enough contrast, and
 * VerticalScrollRange turns the laid-out height into scroll units.
 */
#include "window/DayPainter.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>
#include <string>

namespace lampstep {
namespace {

constexpr char kBlank = ' ';

// The text ends at its first NUL, as the stored strings did.
std::string_view UpToNul(std::string_view text) {
    // When there is no NUL, find gives npos, so the min keeps the whole text: "ab\0c" gives "ab".
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == kBlank) ++pos;
    return pos;
}

// Linearises each sRGB channel and weights it; the weights add up to 1, so white has luminance 1
// and black 0.
double Luminance(COLORREF c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
}

// Moves each channel in integer steps from `from` to `to`, reaching `to` exactly when step equals
// steps. For 200 towards 0 at step 16 of 32 it gives 200 - 200 * 16 / 32 = 100.
COLORREF Mix(COLORREF from, COLORREF to, int step, int steps) {
    const auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

}  // namespace

// Argument order does not matter, since the lighter colour always goes on top: white against black
// gives 1.05 / 0.05 = 21.
double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On a white window, black text gives 21 and the blue title about 11, so the defaults stay. The
// text colour changes only when the default fails, and the answer bar follows it. The title is
// then mixed towards the resulting text colour, stopping at the first of 32 steps that reads.
DayColours ReadableColours(COLORREF window, COLORREF windowText) {
    const auto reads = [window](COLORREF ink) { return ContrastRatio(ink, window) >= kReadableContrast; };
    DayColours colours;
    if (!reads(colours.Text)) {
        // Black or white always reads on one side of the middle grey.
        const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
        colours.Text = reads(windowText)                                         ? windowText
                       : ContrastRatio(white, window) >= ContrastRatio(black, window) ? white
                                                                                     : black;
        colours.AnswerBar = colours.Text;
        colours.AnswerShown = window;
    }
    // Still a blue for as long as one reads; the text colour itself at the last step.
    constexpr int kSteps = 32;
    for (int step = 1; step <= kSteps && !reads(colours.Title); ++step)
        colours.Title = Mix(kTitleColour, colours.Text, step, kSteps);
    return colours;
}

DayLayout::DayLayout(DeviceContext& dc, int clientRight, bool justifyText, PaintClip clip)
    : dc_(dc), right_(clientRight), justifyText_(justifyText), clip_(clip) {}

void DayLayout::Skip(int pixels) {
    top_ += pixels;
    layoutBottom_ = top_;
}

// Takes the next recorded paragraph, whose lines run from the previous paragraph's end up to its
// own. The index advances even past the recorded list, so later calls keep their place. Every line
// counts towards tallest_, drawn or not, so TakeTallest matches the recording pass. A line is
// drawn from its kept handle when DrawKept succeeds; otherwise it is drawn again with its recorded
// place and justification, and the new handle is kept.
void DayLayout::Replay(std::string_view text) {
    const std::size_t paragraph = nextParagraph_++;
    const auto& paragraphs = replay_->paragraphs_;
    if (paragraph >= paragraphs.size()) return;
    const std::size_t first = paragraph == 0 ? 0 : paragraphs[paragraph - 1].end;
    for (std::size_t i = first; i < paragraphs[paragraph].end; ++i) {
        const DayLayoutCache::Line& line = replay_->lines_[i];
        tallest_ = std::max(tallest_, line.height);
        if (!MeetsClip(line.top, line.height)) continue;
        if (line.kept != nullptr && dc_.DrawKept(*line.kept)) continue;
        if (line.gaps > 0) dc_.SetTextJustification(line.extra, line.gaps);
        // Cut to the text, should it be shorter than the one laid out: never past its end.
        const std::size_t start = std::min<std::size_t>(line.start, text.size());
        KeptTextPtr kept = dc_.TextOutKept(line.x, line.top, text.substr(start, line.end - line.start));
        dc_.SetTextJustification(0, 1);
        replay_->Keep(i, std::move(kept));
    }
    top_ = layoutBottom_ = paragraphs[paragraph].bottom;
}

// Breaks the text into lines no wider than the client less both margins, and draws those that meet
// the clip. While recording, every line goes to the cache whether drawn or not, and the
// paragraph's bottom closes it. Widths come from the low word of an extent and heights from the
// high word.
void DayLayout::DrawLines(std::string_view text, Align mode) {
    text = UpToNul(text);
    if (replay_ != nullptr) {
        Replay(text);
        return;
    }
    const int fillLimit = right_ - kFillMargins;
    // Widths add up (the context neither kerns nor joins), so a line is measured a word at a
    // time rather than from its start for every word; the sum stops where an extent does.
    const auto widthOf = [this](std::string_view part) { return static_cast<int>(LOWORD(dc_.GetTextExtent(part))); };
    const auto add = [](int a, int b) { return std::min(a + b, 0xFFFF); };

    std::size_t pos = 0;
    bool first = true;
    // Blanks left over after the last line make no line of their own.
    while (first || SkipBlanks(text, pos) < text.size()) {
        first = false;
        const std::size_t start = SkipBlanks(text, pos);
        std::size_t end = start;
        std::size_t lastWord = start;
        std::size_t blanksFrom = start;
        int gaps = 0;
        int width = 0;
        int widthBefore = 0;  // of the line up to the blanks before the last word
        // Each pass adds the blanks before a word and then the word, counting every blank as a
        // gap; a line that reaches fillLimit exactly is kept whole. With fillLimit 100, text "aa
        // bb cc" and each word with its blank 40 pixels wide, the third pass reaches 120.
        do {
            widthBefore = width;
            blanksFrom = end;
            while (end < text.size() && text[end] == kBlank) {
                ++end;
                ++gaps;
            }
            lastWord = end;
            while (end < text.size() && text[end] != kBlank) ++end;
            width = add(width, widthOf(text.substr(blanksFrom, end - blanksFrom)));
        } while (end < text.size() && width < fillLimit);

        int w = width;
        // Going past the limit drops the last word only when there is a gap to break at, so a
        // single word that is too wide stays and overruns. In the example, end moves back to the
        // blank before "cc", gaps falls from 2 to 1, and w becomes 80.
        if (width > fillLimit && gaps > 0) {
            end = lastWord - 1;  // drop the blank before the word that did not fit
            --gaps;
            w = add(widthBefore, widthOf(text.substr(blanksFrom, end - blanksFrom)));
        }
        const std::string_view line = text.substr(start, end - start);
        const int height = HIWORD(dc_.GetTextExtent(text.substr(start, 1)));
        tallest_ = std::max(tallest_, height);
        // Only the last line has no non-blank text after it, and it is never justified.
        const bool lastLine = SkipBlanks(text, end) >= text.size();
        int x = left_ + kTextMargin;
        int extra = 0, justifiedGaps = 0;
        switch (mode) {
            case Align::AlignCentre:
                x = (right_ - w) / 2;
                break;
            case Align::AlignRight:
                x = right_ - kTextMargin - w;
                break;
            case Align::AlignLeft:
                if (justifyText_ && gaps > 0 && !lastLine) {
                    // With right_ at 108, which is what the example's limit of 100 needs, extra is
                    // 108 - 8 - 80 = 20 pixels, spread over the one gap.
                    extra = right_ - left_ - kFillMargins - w;
                    justifiedGaps = gaps;
                }
                break;
        }
        KeptTextPtr kept;
        if (MeetsClip(top_, height)) {
            if (justifiedGaps > 0) dc_.SetTextJustification(extra, justifiedGaps);
            if (record_ != nullptr) kept = dc_.TextOutKept(x, top_, line);
            else dc_.TextOut(x, top_, line);
            dc_.SetTextJustification(0, 1);
        }
        if (record_ != nullptr)
            record_->AddLine({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end), x, top_, height, extra,
                              justifiedGaps, std::move(kept)});
        top_ += height;
        pos = end;
    }
    layoutBottom_ = top_;
    if (record_ != nullptr) record_->EndParagraph(top_);
}

void DayLayout::DrawChain(const TextChain& chain, Align mode) {
    // Joins the nodes, each cut at its own first NUL, into one paragraph. The reserve counts the
    // uncut sizes plus one, which is always enough.
    std::string joined;
    try {
        std::size_t size = 1;
        for (const TextNode& node : chain) size += node.text.size();
        joined.reserve(size);
        for (const TextNode& node : chain) joined += UpToNul(node.text);
    } catch (const std::bad_alloc&) {
        // No room for the paragraph: the package is drawn without its text, and an empty
        // paragraph stands for it among the cache's lines.
        if (replay_ != nullptr) ++nextParagraph_;
        if (record_ != nullptr) record_->EndParagraph(top_);
        return;
    }
    DrawLines(joined, mode);
}

LOGFONT PackageFontRequest(const PackageEntry& entry) {
    LOGFONT request;  // the defaults are the package request: weight 400, upright, TT, draft
    request.lfHeight = entry.FontSize;
    SetFaceName(request, UpToNul(entry.FontName));
    return request;
}

// Returns the smallest range holding every package whose band passes the test, so any package
// lying between two that pass is included too. With clip 100 to 200, tops 0, 150 and 400, tallest
// 20 each and bottom 600, the third fails because 380 is not below 200, giving [0, 2). When none
// passes, the range is empty.
std::pair<std::size_t, std::size_t> DayLayoutCache::PackagesNear(PaintClip clip) const {
    std::size_t first = tops_.size(), end = 0;
    for (std::size_t i = 0; i < tops_.size(); ++i) {
        // Every line of package i starts within [top, next top) and is at most its tallest
        // high: the test DayLayout applies to each line, for all of them at once.
        const int next = i + 1 < tops_.size() ? tops_[i + 1] : bottom_;
        if (next + 2 * tallest_[i] > clip.top && tops_[i] - tallest_[i] < clip.bottom) {
            first = std::min(first, i);
            end = i + 1;
        }
    }
    return {first, std::max(first, end)};
}

void DayLayoutCache::AddLine(Line line) {
    KeptTextPtr kept = std::move(line.kept);
    lines_.push_back(std::move(line));
    Keep(lines_.size() - 1, std::move(kept));
}

// A replaced handle keeps the line's single place in kept_. Once kMaxKept lines hold handles,
// keeping another frees them all first, so the 1025th line kept becomes the only entry.
void DayLayoutCache::Keep(std::size_t line, KeptTextPtr kept) {
    if (kept == nullptr) return;
    if (lines_[line].kept != nullptr) {
        lines_[line].kept = std::move(kept);  // the font changed under it
        return;
    }
    if (kept_.size() >= kMaxKept) {
        for (const std::size_t old : kept_) lines_[old].kept.reset();
        kept_.clear();
    }
    lines_[line].kept = std::move(kept);
    kept_.push_back(line);
}

// The cache stays unfit from here until Finish has counted one Package call for each package in
// the key.
void DayLayoutCache::Begin(const Key& key) {
    valid_ = false;
    key_ = key;
    kept_.clear();
    tops_.clear();
    tallest_.clear();
    firstParagraph_.clear();
    lines_.clear();
    paragraphs_.clear();
}

void DayLayoutCache::Package(int top, int tallest) {
    tops_.push_back(top);
    tallest_.push_back(tallest);
}

void DayLayoutCache::Finish(int bottom) {
    bottom_ = bottom;
    valid_ = tops_.size() == key_.packages;
}

// The key holds only what moves lines; colours and ShowAnswers are not in it, so changing them
// still replays. A fitting cache starts drawing at the first package near the clip, from its
// recorded top and paragraph, and returns the recorded bottom, because layout stops early.
int PaintDay(DeviceContext& dc, const DayCollection& day, const PaintOptions& options, int clientRight,
             PaintClip clip, DayLayoutCache* cache, std::uint64_t dayGeneration) {
    DayLayout layout(dc, clientRight, options.JustifyText, clip);
    std::size_t first = 0, end = day.size();
    const DayLayoutCache::Key key{dayGeneration, day.size(), dc.FontGeneration(), clientRight, options.BlankLines,
                                  options.JustifyText};
    const bool cached = cache != nullptr && cache->Fits(key);
    if (cached) std::tie(first, end) = cache->PackagesNear(clip);
    if (cached) {
        if (first < end) {
            layout.MoveTo(cache->Top(first));
            layout.ReplayFrom(cache, cache->FirstParagraph(first));
            // The font the package before left selected, which a "Greek Text" title uses.
            if (first > 0) {
                LOGFONT before = PackageFontRequest(day[first - 1]);
                before.lfItalic = day[first - 1].TrailerKind == kTrailerItalic ? 1 : 0;
                dc.SelectObject(dc.CreateFont(before));
            }
        }
    } else if (cache != nullptr) {
        cache->Begin(key);
        layout.RecordTo(cache);
    }
    for (std::size_t i = first; i < end; ++i) {
        const int packageTop = layout.Top();
        if (cache != nullptr && !cached) cache->StartPackage();
        const PackageEntry& entry = day[i];
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(options.Colours.Title);
        LOGFONT request = PackageFontRequest(entry);
        FontPtr font = dc.CreateFont(request);

        // For "Greek Text" the package font is selected only after the title, so the title is
        // drawn in whatever font was current before it.
        const bool greek = entry.Title == kGreekTextTitle;
        if (!greek) dc.SelectObject(font);
        layout.DrawLines(entry.Title, Align::AlignCentre);
        if (greek) dc.SelectObject(font);

        dc.SetTextColor(options.Colours.Text);
        layout.DrawChain(entry.Text, Align::AlignLeft);

        switch (entry.TrailerKind) {
            case kTrailerNone:
                break;
            case kTrailerAnswer:
                // A hidden answer is drawn in the bar's own colour over an opaque bar of that
                // colour, so it shows as a solid block.
                dc.SetTextColor(options.ShowAnswers ? options.Colours.AnswerShown : options.Colours.AnswerBar);
                dc.SetBkColor(options.Colours.AnswerBar);
                dc.SetBkMode(OPAQUE);
                layout.DrawLines(entry.Trailer, Align::AlignRight);
                dc.SetBkMode(TRANSPARENT);
                break;
            case kTrailerItalic:
                request.lfItalic = 1;
                font = dc.CreateFont(request);
                dc.SelectObject(font);
                layout.DrawLines(entry.Trailer, Align::AlignLeft);
                request.lfItalic = 0;
                break;
            case kTrailerReference:
                layout.DrawLines(entry.Trailer, Align::AlignRight);
                break;
            default:
                layout.DrawLines(entry.Trailer, Align::AlignLeft);
                break;
        }

        // No gap follows the last package. A package without a trailer also gets the height of an
        // "x" in the font then selected.
        if (options.BlankLines && i + 1 < day.size()) {
            int gap = kPackageGap;
            if (entry.TrailerKind == kTrailerNone) gap += HIWORD(dc.GetTextExtent("x"));
            layout.Skip(gap);
        }
        // The context keeps the selected font alive until the next selection.
        const int tallest = layout.TakeTallest();
        if (cache != nullptr && !cached) cache->Package(packageTop, tallest);
    }
    if (cached) return cache->Bottom();
    if (cache != nullptr) cache->Finish(layout.LayoutBottom());
    return layout.LayoutBottom();
}

VerticalScroll VerticalScrollRange(int layoutBottom, int windowHeight) {
    const long long overhang = static_cast<long long>(layoutBottom) - windowHeight;
    // A negative overhang divides to at most 0, which gives range 0. A bottom of 1000 in a window
    // of 600 leaves 400 pixels, which is 100 units of 4. An overhang of 200000 would need 50000
    // units, so the unit becomes 232766 / 32767 = 7 and the range 200006 / 7 = 28572, whose 200004
    // pixels reach the end.
    if (overhang / kScrollUnit <= kScrollRangeMax) return {kScrollUnit, static_cast<int>(std::max(0LL, overhang / kScrollUnit))};
    // Rounded up, so that the last unit reaches the end rather than stopping short of it.
    const long long unit = (overhang + kScrollRangeMax - 1) / kScrollRangeMax;
    return {static_cast<int>(unit), static_cast<int>((overhang + unit - 1) / unit)};
}

}  // namespace lampstep
