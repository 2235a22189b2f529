#pragma once
// The device context over a QPainter, with Windows text semantics: fonts made from LOGFONT
// requests, extents packed into 32 bits, justification over the blanks of a line, TextOut at
// the top of the character cell and an opaque background when asked.
#include "platform/DeviceContext.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QRectF>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace lampstep {

// A font as a context measures and draws it at one device resolution (TDC.cpp).
struct FontFace;

// A font from a request. "System", and a face that is not installed, give the desktop's general
// font; a positive height is the pixel height of the character cell, and 0 the desktop font's
// own size. Like GDI it
// neither kerns nor forms ligatures, so a text is as wide as the sum of its characters.
class TFont : public Font {
public:
    explicit TFont(const LOGFONT& request);
    const QFont& QtFont() const { return font_; }

private:
    friend class TDC;
    QFont font_;
    // The face it was last selected with: a paint selects each package's font again.
    mutable std::shared_ptr<FontFace> face_;
};

// What a context drew, in order: the background of an opaque text, and each text as a run of
// glyphs with its pen. Kept only when asked for, to time drawing apart from laying out.
struct DrawnRun {
    bool background = false;  // a filled rectangle rather than glyphs
    QRectF rect;
    QColor color;
    QGlyphRun run;
};

class TDC : public DeviceContext {
public:
    // The painter's font at this point is the context's default font, and is selected again
    // when the context is destroyed.
    explicit TDC(QPainter& painter);
    ~TDC() override;
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    FontPtr CreateFont(const LOGFONT& request) override;
    void SelectObject(FontPtr font) override;

    std::uint32_t GetTextExtent(std::string_view text) override;
    // Keeps in force until reset: blank i of a TextOut (counting from 0, up to `count`) gets
    // extra / count pixels, and the first |extra % count| blanks one more in the sign of extra.
    void SetTextJustification(int extra, int count) override;
    void TextOut(int x, int y, std::string_view text) override;
    KeptTextPtr TextOutKept(int x, int y, std::string_view text) override;
    bool DrawKept(const KeptText& kept) override;

    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;

    // Appends what is drawn from now on to `runs` (nullptr stops).
    void RecordTo(std::vector<DrawnRun>* runs) { recorded_ = runs; }

    // Changes whenever the fonts kept from one paint to the next are forgotten.
    std::uint64_t FontGeneration() const override;
    // Forgets every font kept from one paint to the next (they are also forgotten when the
    // desktop's font changes and when the application ends).
    static void ForgetFonts();

private:
    std::shared_ptr<FontFace> FaceFor(const QFont& font);
    KeptTextPtr Draw(int x, int y, std::string_view text, bool keep);
    void FillBackground(const QRectF& rect);
    void DrawRun(const QGlyphRun& run);
    void UseFace(std::shared_ptr<FontFace> face);
    qreal Advance(unsigned char c);
    qreal Width(std::string_view text);
    quint32 Glyph(unsigned char c);

    QPainter& painter_;
    QFont savedFont_;
    int dpiX_;
    int dpiY_;
    FontPtr selected_;  // kept alive while the painter draws with it
    std::shared_ptr<FontFace> font_;  // the selected font's
    std::vector<DrawnRun>* recorded_ = nullptr;
    QList<quint32> runGlyphs_;
    QList<QPointF> runPositions_;
    int justifyExtra_ = 0;
    int justifyCount_ = 0;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
};

}  // namespace lampstep
