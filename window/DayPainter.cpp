#include "window/DayPainter.h"

#include <algorithm>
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

}  // namespace

DayLayout::DayLayout(DeviceContext& dc, int clientRight, bool justifyText, PaintClip clip)
    : dc_(dc), right_(clientRight), justifyText_(justifyText), clip_(clip) {}

void DayLayout::Skip(int pixels) {
    top_ += pixels;
    layoutBottom_ = top_;
}

void DayLayout::DrawLines(std::string_view text, Align mode) {
    text = UpToNul(text);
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
        if (width > fillLimit && gaps > 0) {
            end = lastWord - 1;  // drop the blank before the word that did not fit
            --gaps;
            w = add(widthBefore, widthOf(text.substr(blanksFrom, end - blanksFrom)));
        }
        const std::string_view line = text.substr(start, end - start);
        const int height = HIWORD(dc_.GetTextExtent(text.substr(start, 1)));
        if (MeetsClip(top_, height)) {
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
        }
        top_ += height;
        pos = end;
    }
    layoutBottom_ = top_;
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

int PaintDay(DeviceContext& dc, const DayCollection& day, const PaintOptions& options, int clientRight,
             PaintClip clip) {
    DayLayout layout(dc, clientRight, options.JustifyText, clip);
    for (std::size_t i = 0; i < day.size(); ++i) {
        const PackageEntry& entry = day[i];
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kTitleColour);
        LOGFONT request = PackageFontRequest(entry);
        FontPtr font = dc.CreateFont(request);

        const bool greek = entry.Title == kGreekTextTitle;
        if (!greek) dc.SelectObject(font);
        layout.DrawLines(entry.Title, Align::AlignCentre);
        if (greek) dc.SelectObject(font);

        dc.SetTextColor(kTextColour);
        layout.DrawChain(entry.Text, Align::AlignLeft);

        switch (entry.TrailerKind) {
            case kTrailerNone:
                break;
            case kTrailerAnswer:
                dc.SetTextColor(options.ShowAnswers ? kAnswerShownColour : kTextColour);
                dc.SetBkColor(kAnswerBackground);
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

VerticalScroll VerticalScrollRange(int layoutBottom, int windowHeight) {
    const long long overhang = static_cast<long long>(layoutBottom) - windowHeight;
    if (overhang / kScrollUnit <= kScrollRangeMax) return {kScrollUnit, static_cast<int>(std::max(0LL, overhang / kScrollUnit))};
    // Rounded up, so that the last unit reaches the end rather than stopping short of it.
    const long long unit = (overhang + kScrollRangeMax - 1) / kScrollRangeMax;
    return {static_cast<int>(unit), static_cast<int>((overhang + unit - 1) / unit)};
}

}  // namespace lampstep
