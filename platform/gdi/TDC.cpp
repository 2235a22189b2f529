#include "platform/gdi/TDC.h"

#include "platform/text/Windows1252.h"

#include <QColor>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>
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

struct FontFace {
    FontFace(const QFont& f, QPaintDevice* device, int dpiX, int dpiY)
        : font(f),
          metrics(f, device),
          metricsF(f, device),
          height(metrics.height()),
          ascent(metrics.ascent()),
          // Glyphs at the device's resolution, the one the metrics above were taken at.
          raw(device ? QRawFont::fromFont(QFont(f, device)) : QRawFont::fromFont(f)),
          dpiX(dpiX),
          dpiY(dpiY) {
        advances.fill(-1);
        glyphs.fill(kGlyphUnknown);
    }
    QFont font;
    QFontMetrics metrics;
    QFontMetricsF metricsF;
    int height;  // of the character cell, asked of Qt once: every extent gives it
    int ascent;
    // Advances by Windows-1252 byte, filled as characters turn up; negative until measured.
    std::array<qreal, 256> advances;
    // Glyphs by byte, so that a line is drawn as one glyph run at the positions measured
    // above; 0 is a glyph the font lacks.
    QRawFont raw;
    std::array<quint32, 256> glyphs;
    int dpiX;
    int dpiY;
};

namespace {

// A request's fields as bytes, the face up to its end: equal requests make equal fonts.
using RequestKey = std::array<char, sizeof(LOGFONT)>;

RequestKey KeyOf(const LOGFONT& request) {
    LOGFONT clean = request;
    const std::size_t face = strnlen(request.lfFaceName, LF_FACESIZE);
    std::fill(clean.lfFaceName + face, clean.lfFaceName + LF_FACESIZE, '\0');
    RequestKey key;
    std::memcpy(key.data(), &clean, sizeof clean);
    return key;
}

struct RequestKeyHash {
    std::size_t operator()(const RequestKey& key) const {
        return std::hash<std::string_view>()(std::string_view(key.data(), key.size()));
    }
};

struct FaceKey {
    QFont font;
    int dpiX;
    int dpiY;
    bool operator==(const FaceKey&) const = default;
};

size_t qHash(const FaceKey& key, size_t seed = 0) { return qHashMulti(seed, key.font, key.dpiX, key.dpiY); }

// Fonts and what measuring them learnt, kept from one paint to the next: making them again cost
// more than drawing a package. Painting happens on the GUI thread alone.
struct FontCache {
    // So many fonts are more than a day asks for: a day of changing fonts starts afresh.
    static constexpr qsizetype kMaxFonts = 256;

    void Forget() {
        fonts.clear();
        faces.clear();
        ++generation;
    }
    // The fonts made for the desktop's old font, "System" and size 0, no longer hold.
    void Follow(const QFont& desktopFont) {
        if (desktopFont == desktop) return;
        Forget();
        desktop = desktopFont;
    }
    void Keep() {
        if (cleanupRegistered) return;
        // The fonts go before the application that made them.
        qAddPostRoutine([] {
            FontCache& cache = Cache();
            cache.Forget();
            cache.cleanupRegistered = false;
        });
        cleanupRegistered = true;
    }
    static FontCache& Cache() {
        static FontCache cache;
        return cache;
    }

    QFont desktop;
    std::uint64_t generation = 1;
    bool cleanupRegistered = false;
    std::unordered_map<RequestKey, FontPtr, RequestKeyHash> fonts;
    QHash<FaceKey, std::shared_ptr<FontFace>> faces;
};

}  // namespace

TDC::TDC(QPainter& painter)
    : painter_(painter),
      savedFont_(painter.font()),
      dpiX_(painter.device() ? painter.device()->logicalDpiX() : 0),
      dpiY_(painter.device() ? painter.device()->logicalDpiY() : 0) {
    FontCache::Cache().Follow(QGuiApplication::font());
    const QFont initial = Unshaped(savedFont_);
    painter_.setFont(initial);
    UseFace(FaceFor(initial));
}

TDC::~TDC() { painter_.setFont(savedFont_); }

std::uint64_t TDC::FontGeneration() const { return FontCache::Cache().generation; }

void TDC::ForgetFonts() { FontCache::Cache().Forget(); }

FontPtr TDC::CreateFont(const LOGFONT& request) {
    FontCache& cache = FontCache::Cache();
    if (static_cast<qsizetype>(cache.fonts.size()) >= FontCache::kMaxFonts) cache.fonts.clear();
    FontPtr& font = cache.fonts[KeyOf(request)];
    if (!font) {
        font = std::make_shared<const TFont>(request);
        cache.Keep();
    }
    return font;
}

void TDC::SelectObject(FontPtr font) {
    if (!font) {
        return;
    }
    const auto* ours = dynamic_cast<const TFont*>(font.get());
    if (ours == nullptr) {
        auto made = std::make_shared<const TFont>(font->Request());
        ours = made.get();
        font = std::move(made);
    }
    if (!ours->face_ || ours->face_->dpiX != dpiX_ || ours->face_->dpiY != dpiY_) ours->face_ = FaceFor(ours->font_);
    if (font_ != ours->face_) {
        painter_.setFont(ours->font_);
        UseFace(ours->face_);
    }
    selected_ = std::move(font);
}

std::shared_ptr<FontFace> TDC::FaceFor(const QFont& font) {
    FontCache& cache = FontCache::Cache();
    if (cache.faces.size() >= FontCache::kMaxFonts) cache.faces.clear();
    std::shared_ptr<FontFace>& face = cache.faces[FaceKey{font, dpiX_, dpiY_}];
    if (!face) {
        face = std::make_shared<FontFace>(font, painter_.device(), dpiX_, dpiY_);
        cache.Keep();
    }
    return face;
}

void TDC::UseFace(std::shared_ptr<FontFace> face) { font_ = std::move(face); }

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

namespace {

// A line as this context drew it: its glyphs at their places in the face they were made for.
struct TDCKeptText : KeptText {
    std::shared_ptr<FontFace> face;
    QRectF background;
    QGlyphRun run;  // empty for a line of blanks
};

}  // namespace

void TDC::TextOut(int x, int y, std::string_view text) { Draw(x, y, text, false); }

KeptTextPtr TDC::TextOutKept(int x, int y, std::string_view text) { return Draw(x, y, text, true); }

bool TDC::DrawKept(const KeptText& kept) {
    const auto* ours = dynamic_cast<const TDCKeptText*>(&kept);
    if (ours == nullptr || ours->face != font_) return false;
    if (bkMode_ == OPAQUE) FillBackground(ours->background);
    painter_.setPen(ToQColor(textColor_));
    if (!ours->run.glyphIndexes().isEmpty()) DrawRun(ours->run);
    return true;
}

void TDC::FillBackground(const QRectF& rect) {
    painter_.fillRect(rect, ToQColor(bkColor_));
    if (recorded_) recorded_->push_back({true, rect, ToQColor(bkColor_), {}});
}

void TDC::DrawRun(const QGlyphRun& run) {
    painter_.drawGlyphRun(QPointF(0, 0), run);
    if (recorded_) recorded_->push_back({false, {}, ToQColor(textColor_), run});
}

KeptTextPtr TDC::Draw(int x, int y, std::string_view text, bool keep) {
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

    const QRectF background(x, y, std::max<qreal>(0, pen - x), font_->height);
    if (bkMode_ == OPAQUE) FillBackground(background);
    painter_.setPen(ToQColor(textColor_));
    if (allGlyphs) {
        QGlyphRun run;
        if (!runGlyphs_.empty()) {
            run.setRawFont(font_->raw);
            run.setGlyphIndexes(runGlyphs_);
            run.setPositions(runPositions_);
            run.setUnderline(font_->font.underline());
            run.setStrikeOut(font_->font.strikeOut());
            DrawRun(run);
        }
        if (!keep) return nullptr;
        auto kept = std::make_shared<TDCKeptText>();
        kept->face = font_;
        kept->background = background;
        kept->run = std::move(run);
        return kept;
    }
    // A character the font lacks: let Qt find it in another font, word by word. Such a line is
    // drawn anew each time rather than kept.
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
    return nullptr;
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
