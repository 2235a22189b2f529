#include "platform/gdi/TDC.h"

#include "platform/text/Windows1252.h"

#include <QColor>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace lampstep {
namespace {

constexpr quint32 kGlyphUnknown = 0xFFFFFFFF;

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

std::uint32_t PackExtent(qreal width, int height) {
    // A width beyond 16 bits would wrap into a small one and fool the line breaker.
    const auto w = static_cast<std::uint32_t>(std::clamp<qreal>(std::round(width), 0, 0xFFFF));
    const auto h = static_cast<std::uint32_t>(std::clamp(height, 0, 0xFFFF));
    return w | (h << 16);
}

QFont Unshaped(QFont font) {
    font.setKerning(false);
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// Asking fontconfig costs more than laying out a whole package, and every paint asks again
// for each package, so the answers are kept for the run.
bool Installed(const QString& face) {
    static std::mutex mutex;
    static QHash<QString, bool> known;
    const std::lock_guard lock(mutex);
    const auto found = known.constFind(face);
    if (found != known.constEnd()) {
        return *found;
    }
    const bool installed = QFontDatabase::hasFamily(face);
    known.insert(face, installed);
    return installed;
}

// The largest pixel (em) size whose character cell, ascent plus descent, is at most
// cellHeight pixels: what a positive font height asks for. The smallest size when none fits.
// Measuring takes a font engine per size tried, so the answers are kept for the run.
int PixelSizeForCell(const QFont& font, int cellHeight) {
    static std::mutex mutex;
    static QHash<QString, int> known;
    const QString key = font.family() + QChar(0) + QString::number(font.weight()) +
                        (font.italic() ? u'i' : u'n') + QString::number(cellHeight);
    const std::lock_guard lock(mutex);
    const auto found = known.constFind(key);
    if (found != known.constEnd()) {
        return *found;
    }
    const auto cellOf = [&font](int pixelSize) {
        QFont sized(font);
        sized.setPixelSize(pixelSize);
        return QFontMetrics(sized).height();
    };
    // The cell grows with the em size (a little faster, for the leading), so a binary search
    // over 1..cellHeight finds the boundary.
    int low = 1, high = cellHeight;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (cellOf(mid) <= cellHeight) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    known.insert(key, low);
    return low;
}

QFont FontFor(const LOGFONT& request) {
    const std::size_t faceLength = strnlen(request.lfFaceName, LF_FACESIZE);
    const QString face = FromWindows1252(std::string_view(request.lfFaceName, faceLength));
    QFont font = QGuiApplication::font();
    const bool system = face.compare(FromWindows1252(kSystemFaceName), Qt::CaseInsensitive) == 0;
    if (!face.isEmpty() && !system && Installed(face)) {
        font.setFamily(face);
    }
    const int weight = request.lfWeight == 0 ? 400 : std::clamp<int>(request.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(request.lfItalic != 0);
    // A negative height is the em size, a positive one the whole character cell (internal
    // leading included), as GDI reads them.
    if (request.lfHeight < 0) {
        font.setPixelSize(-static_cast<int>(request.lfHeight));
    } else if (request.lfHeight > 0) {
        font.setPixelSize(PixelSizeForCell(font, request.lfHeight));
    }
    font.setUnderline(request.lfUnderline != 0);
    font.setStrikeOut(request.lfStrikeOut != 0);
    return Unshaped(font);
}

}  // namespace

TFont::TFont(const LOGFONT& request) : Font(request), font_(FontFor(request)) {}

TDC::FontState::FontState(const QFont& f, QPaintDevice* device)
    : font(f),
      metrics(f, device),
      metricsF(f, device),
      height(metrics.height()),
      ascent(metrics.ascent()),
      // Glyphs at the device's resolution, the one the metrics above were taken at.
      raw(device ? QRawFont::fromFont(QFont(f, device)) : QRawFont::fromFont(f)) {
    advances.fill(-1);
    glyphs.fill(kGlyphUnknown);
}

TDC::TDC(QPainter& painter) : painter_(painter), savedFont_(painter.font()) { UseFont(Unshaped(savedFont_)); }

TDC::~TDC() { painter_.setFont(savedFont_); }

FontPtr TDC::CreateFont(const LOGFONT& request) {
    // The request's fields as bytes, the face up to its end: equal requests make equal fonts.
    std::string key(reinterpret_cast<const char*>(&request), offsetof(LOGFONT, lfFaceName));
    key.append(request.lfFaceName, strnlen(request.lfFaceName, LF_FACESIZE));
    FontPtr& font = created_[key];
    if (!font) font = std::make_shared<const TFont>(request);
    return font;
}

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
    std::shared_ptr<FontState>& state = fontStates_[font];
    if (!state) state = std::make_shared<FontState>(font, painter_.device());
    font_ = state.get();
}

quint32 TDC::Glyph(unsigned char c) {
    quint32& glyph = font_->glyphs[c];
    if (glyph == kGlyphUnknown) {
        const QChar ch(Windows1252ToUnicode(c));
        int count = 1;
        if (!font_->raw.isValid() || !font_->raw.glyphIndexesForChars(&ch, 1, &glyph, &count) || count != 1) {
            glyph = 0;
        }
    }
    return glyph;
}

qreal TDC::Advance(unsigned char c) {
    qreal& advance = font_->advances[c];
    if (advance < 0) {
        // Whole pixels, as GDI measures: a text is exactly as wide as its characters.
        advance = std::round(font_->metricsF.horizontalAdvance(QChar(Windows1252ToUnicode(c))));
    }
    return advance;
}

qreal TDC::Width(std::string_view text) {
    qreal width = 0;
    const std::array<qreal, 256>& advances = font_->advances;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        width += advances[byte] >= 0 ? advances[byte] : Advance(byte);
    }
    return width;
}

std::uint32_t TDC::GetTextExtent(std::string_view text) {
    return PackExtent(Width(text), font_->height);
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
    // Each character's pen position: the measured advances, and on each blank its share of
    // the justification's extra pixels.
    const bool justify = justifyCount_ > 0;
    const int base = justify ? justifyExtra_ / justifyCount_ : 0;
    const int remainder = justify ? std::abs(justifyExtra_ % justifyCount_) : 0;
    const int step = justifyExtra_ < 0 ? -1 : 1;
    const qreal baseline = y + font_->ascent;
    runGlyphs_.clear();
    runPositions_.clear();
    bool allGlyphs = true;
    qreal pen = x;
    int blank = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            pen += Advance(c);
            if (blank < justifyCount_) pen += base + (blank < remainder ? step : 0);
            ++blank;
            continue;
        }
        const quint32 glyph = Glyph(c);
        allGlyphs = allGlyphs && glyph != 0;
        runGlyphs_.push_back(glyph);
        runPositions_.emplace_back(pen, baseline);
        pen += Advance(c);
    }

    if (bkMode_ == OPAQUE) {
        const QRectF background(x, y, std::max<qreal>(0, pen - x), font_->height);
        painter_.fillRect(background, ToQColor(bkColor_));
        if (recorded_) recorded_->push_back({true, background, ToQColor(bkColor_), {}});
    }
    painter_.setPen(ToQColor(textColor_));
    if (runGlyphs_.empty()) {
        return;
    }
    if (allGlyphs) {
        QGlyphRun run;
        run.setRawFont(font_->raw);
        run.setGlyphIndexes(runGlyphs_);
        run.setPositions(runPositions_);
        run.setUnderline(painter_.font().underline());
        run.setStrikeOut(painter_.font().strikeOut());
        painter_.drawGlyphRun(QPointF(0, 0), run);
        if (recorded_) recorded_->push_back({false, {}, ToQColor(textColor_), run});
        return;
    }
    // A character the font lacks: let Qt find it in another font, word by word.
    std::size_t glyphIndex = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        painter_.drawText(runPositions_[glyphIndex], FromWindows1252(text.substr(start, i - start)));
        glyphIndex += i - start;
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
