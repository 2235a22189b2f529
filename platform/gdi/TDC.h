#pragma once
// The device context over a QPainter, with Windows text semantics: fonts made from LOGFONT
// requests, extents packed into 32 bits, justification over the blanks of a line, TextOut at
// the top of the character cell and an opaque background when asked.
#include "platform/DeviceContext.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

class QPainter;

namespace lampstep {

// A font from a request. A face that is not installed (such as "System") gives the desktop's
// default font; a positive height is the pixel height of the character cell.
class TFont : public Font {
public:
    explicit TFont(const LOGFONT& request);
    const QFont& QtFont() const { return font_; }

private:
    QFont font_;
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

    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;

private:
    void UseFont(const QFont& font);

    QPainter& painter_;
    QFont savedFont_;
    FontPtr selected_;  // kept alive while the painter draws with it
    QFontMetrics metrics_;
    QFontMetricsF metricsF_;
    qreal blankAdvance_ = 0;
    int justifyExtra_ = 0;
    int justifyCount_ = 0;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
};

}  // namespace lampstep
