// Painting a day through the device context and PaintDay, against the floor of that work: the
// same glyph runs and backgrounds that the paint drew, recorded once and drawn again, with no
// layout. Two cases: a day of 50 packages (about 30 KB of text) drawn whole into an 800 px wide
// image, and a day of 1000 packages in a 480 x 640 window scrolled to its middle, where nearly
// all of the day lies outside the window: scrolling's paint, which a paint of the whole day went
// before, and the first paint after a change, which lays the whole day out. Prints each paint
// against its floor.
#include "bench/BaselineRatio.h"
#include "platform/gdi/TDC.h"
#include "platform/text/Windows1252.h"
#include "window/DayPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lampstep {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 9000;
constexpr int kPackages = 50;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 640;
constexpr int kWindowPackages = 1000;

DayCollection MakeDay(int packages) {
    static const char* const words[] = {
        "and", "the", "LORD", "said", "unto", "Moses,", "behold", "I", "will", "rain",
        "bread", "from", "heaven", "for", "you;", "people", "shall", "go", "out", "gather",
        "a", "certain", "rate", "every", "day,", "that", "may", "prove", "them,", "whether",
        "they", "walk", "in", "my", "law,", "or", "no.", "\x93" "Blessed\x94", "caf\xE9", "\x96",
        "na\xEF" "ve", "wilderness", "righteousness", "everlasting", "\x97", "Israel;"};
    constexpr int wordCount = sizeof(words) / sizeof(words[0]);
    const char kinds[] = {'-', '\\', '~', 0, '|'};
    DayCollection day;
    unsigned seed = 12345;
    for (int p = 0; p < packages; ++p) {
        PackageEntry e;
        e.Title = "Package " + std::to_string(p + 1) + " for the Day";
        std::string text;
        while (text.size() < 600) {
            seed = seed * 1103515245u + 12345u;
            if (!text.empty()) text += ' ';
            text += words[(seed >> 16) % wordCount];
        }
        for (std::size_t i = 0; i < text.size(); i += kNodeTextMax)
            e.Text.push_back({text.substr(i, kNodeTextMax)});
        e.TrailerKind = kinds[p % 5];
        e.Trailer = e.TrailerKind ? "Exodus 16:" + std::to_string(p + 1) : "";
        e.FontName = p % 2 ? "DejaVu Serif" : "DejaVu Sans";
        e.FontSize = static_cast<std::int16_t>(12 + p % 9);
        day.push_back(std::move(e));
    }
    return day;
}

const DayCollection& Day() {
    static const DayCollection day = MakeDay(kPackages);
    return day;
}

const DayCollection& LongDay() {
    static const DayCollection day = MakeDay(kWindowPackages);
    return day;
}

PaintOptions Options() {
    PaintOptions options;
    options.BlankLines = true;
    return options;
}

// A paint as the window makes it: the view scrolled down by `scrollY`, the painter clipped to
// the window and the layout told the band of the document that shows.
struct View {
    int width;
    int height;
    int scrollY;
    bool clipped;
};

int Paint(QImage& image, const DayCollection& day, const View& view, std::vector<DrawnRun>* record = nullptr,
          DayLayoutCache* cache = nullptr) {
    QPainter painter(&image);
    PaintClip clip;
    if (view.clipped) {
        painter.setClipRect(0, 0, view.width, view.height);
        painter.translate(0, -view.scrollY);
        clip = {view.scrollY, view.scrollY + view.height};
    }
    TDC dc(painter);
    dc.RecordTo(record);
    return PaintDay(dc, day, Options(), view.width, clip, cache);
}

// The floor: what the paint drew, drawn again the same way.
void Draw(QImage& image, const std::vector<DrawnRun>& runs, const View& view) {
    QPainter painter(&image);
    if (view.clipped) {
        painter.setClipRect(0, 0, view.width, view.height);
        painter.translate(0, -view.scrollY);
    }
    for (const DrawnRun& r : runs) {
        if (r.background) {
            painter.fillRect(r.rect, r.color);
        } else {
            painter.setPen(r.color);
            painter.drawGlyphRun(QPointF(0, 0), r.run);
        }
    }
}

const View& WholeDayView() {
    static const View view{kWidth, kHeight, 0, false};
    return view;
}

// Scrolled to the middle of the long day.
const View& WindowView() {
    static const View view = [] {
        QImage scratch(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
        const int bottom = Paint(scratch, LongDay(), {kWindowWidth, kWindowHeight, 0, true});
        return View{kWindowWidth, kWindowHeight, bottom / 2, true};
    }();
    return view;
}

// With `cached`, as the window paints when it scrolls: a paint of the whole day went before.
void PaintCase(benchmark::State& state, const DayCollection& day, const View& view, bool cached) {
    QImage image(view.width, view.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    DayLayoutCache cache;
    if (cached) Paint(image, day, view, nullptr, &cache);
    int bottom = 0;
    for (auto _ : state) {
        bottom = Paint(image, day, view, nullptr, cached ? &cache : nullptr);
        benchmark::DoNotOptimize(bottom);
    }
    state.counters["layout_px"] = bottom;
}

void DrawCase(benchmark::State& state, const DayCollection& day, const View& view) {
    QImage image(view.width, view.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<DrawnRun> runs;
    Paint(image, day, view, &runs);
    if (runs.empty()) state.SkipWithError("nothing drawn");
    for (auto _ : state) {
        Draw(image, runs, view);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}

void BM_PaintDay(benchmark::State& state) { PaintCase(state, Day(), WholeDayView(), false); }
void BM_DrawDay(benchmark::State& state) { DrawCase(state, Day(), WholeDayView()); }
void BM_PaintWindow(benchmark::State& state) { PaintCase(state, LongDay(), WindowView(), true); }
void BM_DrawWindow(benchmark::State& state) { DrawCase(state, LongDay(), WindowView()); }
// The first paint after the day or the window changed: the whole day is laid out.
void BM_PaintWindowRelayout(benchmark::State& state) { PaintCase(state, LongDay(), WindowView(), false); }

// The cases and their floors, each run once per round.
void Register(bench::BaselineRatio& ratio) {
    ratio.Add("BM_PaintDay", BM_PaintDay);
    ratio.Add("BM_DrawDay", BM_DrawDay);
    ratio.Add("BM_PaintWindow", BM_PaintWindow);
    ratio.Add("BM_DrawWindow", BM_DrawWindow);
    ratio.Add("BM_PaintWindowRelayout", BM_PaintWindowRelayout);
    ratio.Compare("50 packages drawn whole at 800 px, against its runs drawn alone", "BM_PaintDay", "BM_DrawDay");
    ratio.Compare("1000 packages in a 480 x 640 window scrolled to the middle, against its runs drawn alone",
                  "BM_PaintWindow", "BM_DrawWindow");
    ratio.Compare("The same, the first paint after a change (whole layout), against its runs drawn alone",
                  "BM_PaintWindowRelayout", "BM_DrawWindow");
}

}  // namespace
}  // namespace lampstep

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lampstep::bench::BaselineRatio ratio;
    lampstep::Register(ratio);
    return ratio.Main(argc, argv);
}
