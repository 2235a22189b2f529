#include "platform/gdi/TDC.h"

#include "platform/gdi/Windows1252.h"

#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace lampstep {
namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

std::uint32_t PackExtent(qreal width, int height) {
    // A width beyond 16 bits would wrap into a small one and fool the line breaker.
    const auto w = static_cast<std::uint32_t>(std::clamp<qreal>(std::round(width), 0, 0xFFFF));
    const auto h = static_cast<std::uint32_t>(std::clamp(height, 0, 0xFFFF));
    return w | (h << 16);
}

QFont FontFor(const LOGFONT& request) {
    const std::size_t faceLength = strnlen(request.lfFaceName, LF_FACESIZE);
    const QString face = FromWindows1252(std::string_view(request.lfFaceName, faceLength));
    QFont font = QGuiApplication::font();
    if (!face.isEmpty() && QFontDatabase::hasFamily(face)) {
        font.setFamily(face);
    }
    if (request.lfHeight != 0) {
        font.setPixelSize(std::abs(static_cast<int>(request.lfHeight)));
    }
    const int weight = request.lfWeight == 0 ? 400 : std::clamp<int>(request.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(request.lfItalic != 0);
    font.setUnderline(request.lfUnderline != 0);
    font.setStrikeOut(request.lfStrikeOut != 0);
    return font;
}

}  // namespace

TFont::TFont(const LOGFONT& request) : Font(request), font_(FontFor(request)) {}

TDC::TDC(QPainter& painter)
    : painter_(painter),
      savedFont_(painter.font()),
      metrics_(painter.font(), painter.device()),
      metricsF_(painter.font(), painter.device()) {
    blankAdvance_ = metricsF_.horizontalAdvance(QLatin1Char(' '));
}

TDC::~TDC() { painter_.setFont(savedFont_); }

FontPtr TDC::CreateFont(const LOGFONT& request) { return std::make_shared<const TFont>(request); }

void TDC::SelectObject(FontPtr font) {
    if (!font) {
        return;
    }
    if (const auto* ours = dynamic_cast<const TFont*>(font.get())) {
        UseFont(ours->QtFont());
        selected_ = std::move(font);
    } else {
        auto made = std::make_shared<const TFont>(font->Request());
        UseFont(made->QtFont());
        selected_ = std::move(made);
    }
}

void TDC::UseFont(const QFont& font) {
    painter_.setFont(font);
    metrics_ = QFontMetrics(font, painter_.device());
    metricsF_ = QFontMetricsF(font, painter_.device());
    blankAdvance_ = metricsF_.horizontalAdvance(QLatin1Char(' '));
}

std::uint32_t TDC::GetTextExtent(std::string_view text) {
    return PackExtent(metricsF_.horizontalAdvance(FromWindows1252(text)), metrics_.height());
}

void TDC::SetTextJustification(int extra, int count) {
    if (extra == 0 || count <= 0) {
        justifyExtra_ = 0;
        justifyCount_ = 0;
        return;
    }
    justifyExtra_ = extra;
    justifyCount_ = count;
}

void TDC::TextOut(int x, int y, std::string_view text) {
    const QString line = FromWindows1252(text);
    const int height = metrics_.height();
    const qreal baseline = y + metrics_.ascent();
    painter_.setPen(ToQColor(textColor_));

    if (justifyCount_ == 0 || !line.contains(QLatin1Char(' '))) {
        if (bkMode_ == OPAQUE) {
            painter_.fillRect(QRectF(x, y, metricsF_.horizontalAdvance(line), height),
                              ToQColor(bkColor_));
        }
        painter_.drawText(QPointF(x, baseline), line);
        return;
    }

    // Draw word by word, each blank widened by its share of the extra pixels.
    const int base = justifyExtra_ / justifyCount_;
    const int remainder = std::abs(justifyExtra_ % justifyCount_);
    const int step = justifyExtra_ < 0 ? -1 : 1;
    struct Run {
        qreal x;
        QString text;
    };
    std::vector<Run> runs;
    qreal pen = x;
    int blank = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != QLatin1Char(' ')) {
            continue;
        }
        if (i > start) {
            QString word = line.mid(start, i - start);
            const qreal advance = metricsF_.horizontalAdvance(word);
            runs.push_back({pen, std::move(word)});
            pen += advance;
        }
        if (i < line.size()) {
            pen += blankAdvance_;
            if (blank < justifyCount_) {
                pen += base + (blank < remainder ? step : 0);
            }
            ++blank;
        }
        start = i + 1;
    }
    if (bkMode_ == OPAQUE) {
        painter_.fillRect(QRectF(x, y, std::max<qreal>(0, pen - x), height), ToQColor(bkColor_));
    }
    for (const Run& run : runs) {
        painter_.drawText(QPointF(run.x, baseline), run.text);
    }
}

COLORREF TDC::SetTextColor(COLORREF color) { return std::exchange(textColor_, color); }

COLORREF TDC::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color); }

int TDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        return 0;  // as Windows: an unknown mode is refused and changes nothing
    }
    return std::exchange(bkMode_, mode);
}

}  // namespace lampstep
