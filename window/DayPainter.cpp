#include "window/DayPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

namespace lampstep {
namespace {

constexpr char kBlank = ' ';

// The text ends at its first NUL, as the stored strings did.
std::string_view UpToNul(std::string_view text) {
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == kBlank) ++pos;
    return pos;
}

double Luminance(COLORREF c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
}

COLORREF Mix(COLORREF from, COLORREF to, int step, int steps) {
    const auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

}  // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

DayLayout::DayLayout(DeviceContext& dc, int clientRight, bool justifyText)
    : dc_(dc), right_(clientRight), justifyText_(justifyText) {}

void DayLayout::SetBottom() {
    layoutBottom_ = static_cast<std::int16_t>(std::clamp<int>(
        top_, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

void DayLayout::Skip(int pixels) {
    top_ += pixels;
    SetBottom();
}

void DayLayout::DrawLines(std::string_view text, Align mode) {
    text = UpToNul(text);
    const int fillLimit = right_ - kFillMargins;
    const auto widthOf = [this](std::string_view part) { return LOWORD(dc_.GetTextExtent(part)); };

    std::size_t pos = 0;
    bool first = true;
    // Blanks left over after the last line make no line of their own.
    while (first || SkipBlanks(text, pos) < text.size()) {
        first = false;
        const std::size_t start = SkipBlanks(text, pos);
        std::size_t end = start;
        std::size_t lastWord = start;
        int gaps = 0;
        int width = 0;
        do {
            while (end < text.size() && text[end] == kBlank) {
                ++end;
                ++gaps;
            }
            lastWord = end;
            while (end < text.size() && text[end] != kBlank) ++end;
            width = widthOf(text.substr(start, end - start));
        } while (end < text.size() && width < fillLimit);

        if (width > fillLimit && gaps > 0) {
            end = lastWord - 1;  // drop the blank before the word that did not fit
            --gaps;
        }
        const std::string_view line = text.substr(start, end - start);
        const int w = widthOf(line);
        const bool lastLine = SkipBlanks(text, end) >= text.size();

        int x = left_ + kTextMargin;
        switch (mode) {
            case Align::AlignCentre:
                x = (right_ - w) / 2;
                break;
            case Align::AlignRight:
                x = right_ - kTextMargin - w;
                break;
            case Align::AlignLeft:
                if (justifyText_ && gaps > 0 && !lastLine) {
                    dc_.SetTextJustification(right_ - left_ - kFillMargins - w, gaps);
                }
                break;
        }
        dc_.TextOut(x, top_, line);
        dc_.SetTextJustification(0, 1);
        top_ += HIWORD(dc_.GetTextExtent(text.substr(start, 1)));
        pos = end;
    }
    SetBottom();
}

void DayLayout::DrawChain(const TextChain& chain, Align mode) {
    std::string joined;
    try {
        std::size_t size = 1;
        for (const TextNode& node : chain) size += node.text.size();
        joined.reserve(size);
        for (const TextNode& node : chain) joined += UpToNul(node.text);
    } catch (const std::bad_alloc&) {
        return;  // no room for the paragraph: the package is drawn without its text
    }
    DrawLines(joined, mode);
}

LOGFONT PackageFontRequest(const PackageEntry& entry) {
    LOGFONT request;  // the defaults are the package request: weight 400, upright, TT, draft
    request.lfHeight = entry.FontSize;
    SetFaceName(request, UpToNul(entry.FontName));
    return request;
}

std::int16_t PaintDay(DeviceContext& dc, const DayCollection& day, const PaintOptions& options,
                      int clientRight) {
    DayLayout layout(dc, clientRight, options.JustifyText);
    for (std::size_t i = 0; i < day.size(); ++i) {
        const PackageEntry& entry = day[i];
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(options.Colours.Title);
        LOGFONT request = PackageFontRequest(entry);
        FontPtr font = dc.CreateFont(request);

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

        if (options.BlankLines && i + 1 < day.size()) {
            int gap = kPackageGap;
            if (entry.TrailerKind == kTrailerNone) gap += HIWORD(dc.GetTextExtent("x"));
            layout.Skip(gap);
        }
        // The context keeps the selected font alive until the next selection.
    }
    return layout.LayoutBottom();
}

int VerticalScrollRange(int layoutBottom, int windowHeight) {
    return std::clamp((layoutBottom - windowHeight) / kScrollUnit, 0, kScrollRangeMax);
}

}  // namespace lampstep
