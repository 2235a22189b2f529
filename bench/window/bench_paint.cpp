// Lays out and draws a day of 50 packages (about 30 KB of text) at 800 px width, through the
// device context and PaintDay, against Qt's own QTextLayout doing the same paragraphs in the
// same fonts into the same kind of image. Prints both and their ratio.
#include "platform/gdi/TDC.h"
#include "platform/text/Windows1252.h"
#include "window/DayPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace lampstep {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 9000;
constexpr int kPackages = 50;

DayCollection MakeDay() {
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
    for (int p = 0; p < kPackages; ++p) {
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
    static const DayCollection day = MakeDay();
    return day;
}

void BM_PaintDay(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    PaintOptions options;
    options.BlankLines = true;
    int bottom = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        TDC dc(painter);
        bottom = PaintDay(dc, Day(), options, kWidth);
        benchmark::DoNotOptimize(bottom);
    }
    state.counters["layout_px"] = bottom;
}

// One paragraph through QTextLayout, from the running y down; returns the new y.
qreal DrawParagraph(QPainter& painter, const QString& text, const QFont& font,
                    Qt::Alignment align, qreal y) {
    QTextLayout layout(text, font, painter.device());
    QTextOption option(align);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal top = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(kWidth - 8);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(4, y));
    return y + top;
}

void BM_QTextLayout(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The same faces at the same sizes as PaintDay draws them: a package's size is its
    // character cell, which the device context turns into a pixel size. Worked out once, so
    // that the baseline pays nothing for it.
    std::vector<QFont> fonts;
    for (const PackageEntry& e : Day()) {
        const TFont drawn(PackageFontRequest(e));
        QFont font(drawn.QtFont().family());
        font.setPixelSize(drawn.QtFont().pixelSize());
        fonts.push_back(font);
    }
    qreal bottom = 0;
    for (auto _ : state) {
        QPainter painter(&image);
        qreal y = 0;
        for (std::size_t i = 0; i < Day().size(); ++i) {
            const PackageEntry& e = Day()[i];
            const QFont& font = fonts[i];
            painter.setPen(QColor(0, 0, 200));
            y = DrawParagraph(painter, FromWindows1252(e.Title), font, Qt::AlignHCenter, y);
            std::string joined;
            for (const TextNode& node : e.Text) joined += node.text;
            painter.setPen(Qt::black);
            y = DrawParagraph(painter, FromWindows1252(joined), font, Qt::AlignJustify, y);
            if (e.TrailerKind != 0) {
                QFont trailerFont = font;
                trailerFont.setItalic(e.TrailerKind == '~');
                const bool right = e.TrailerKind == '-' || e.TrailerKind == '\\';
                y = DrawParagraph(painter, FromWindows1252(e.Trailer), trailerFont,
                                  right ? Qt::AlignRight : Qt::AlignLeft, y);
            }
            if (i + 1 < Day().size()) y += 10;
        }
        bottom = y;
        benchmark::DoNotOptimize(bottom);
    }
    state.counters["layout_px"] = bottom;
}

BENCHMARK(BM_PaintDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextLayout)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the figures end up in logs, where colour codes are noise.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0 && run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace
}  // namespace lampstep

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    lampstep::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.seconds.find("BM_PaintDay");
    const auto qt = reporter.seconds.find("BM_QTextLayout");
    if (ours != reporter.seconds.end() && qt != reporter.seconds.end() && qt->second > 0) {
        std::printf("PaintDay through TDC: %.3f ms, QTextLayout: %.3f ms, ratio %.2f "
                    "(below 1 is faster than QTextLayout)\n",
                    ours->second * 1e3, qt->second * 1e3, ours->second / qt->second);
    }
    benchmark::Shutdown();
    return 0;
}
