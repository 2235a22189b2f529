#pragma once
// The drawing operations that painting relies on, as an interface: the Qt device context
// (TDC) implements it, and tests lay out text against fixed fake metrics through it.
// Texts are Windows-1252 bytes.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/WinTypes.h"  // LOWORD and HIWORD take GetTextExtent apart

namespace lampstep {

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr std::size_t LF_FACESIZE = 32;  // face name with its terminator

// The face that stands for the desktop's general font, whatever fonts are installed.
inline constexpr std::string_view kSystemFaceName = "System";

// A font request.
struct LOGFONT {
    std::int16_t lfHeight = 0;
    std::int16_t lfWidth = 0;
    std::int16_t lfEscapement = 0;
    std::int16_t lfOrientation = 0;
    std::int16_t lfWeight = 400;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 1;
    std::uint8_t lfOutPrecision = 4;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 1;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

// Copies a face name into the request, cut to what the field holds.
inline void SetFaceName(LOGFONT& font, std::string_view face) {
    const std::size_t n = face.size() < LF_FACESIZE - 1 ? face.size() : LF_FACESIZE - 1;
    face.copy(font.lfFaceName, n);
    font.lfFaceName[n] = '\0';
}

// A font made from a request. The device context that created it knows how to use it.
class Font {
public:
    explicit Font(const LOGFONT& request) : request_(request) {}
    virtual ~Font() = default;
    const LOGFONT& Request() const { return request_; }

private:
    LOGFONT request_;
};

using FontPtr = std::shared_ptr<const Font>;

// What a context needs to draw a text again as it drew it, without measuring or shaping it.
class KeptText {
public:
    virtual ~KeptText() = default;
};

using KeptTextPtr = std::shared_ptr<const KeptText>;

class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    virtual FontPtr CreateFont(const LOGFONT& request) = 0;
    // The context keeps the selected font alive until the next selection.
    virtual void SelectObject(FontPtr font) = 0;

    // Width in the low 16 bits, height in the high 16 bits, in the selected font.
    virtual std::uint32_t GetTextExtent(std::string_view text) = 0;
    // Spreads `extra` pixels over the `count` blanks of the next TextOut; (0, 1) resets.
    virtual void SetTextJustification(int extra, int count) = 0;
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // TextOut, returning what draws the same text at the same place again; nullptr when the
    // context keeps nothing.
    virtual KeptTextPtr TextOutKept(int x, int y, std::string_view text) {
        TextOut(x, y, text);
        return nullptr;
    }
    // Draws a kept text again in the present colours and background mode. False, having drawn
    // nothing, when the context would now draw it otherwise (another font selected, the fonts
    // forgotten): the caller draws it anew.
    virtual bool DrawKept(const KeptText& /*kept*/) { return false; }

    // Changes whenever the fonts that requests make may have changed, the desktop's font for one:
    // what was measured before no longer holds.
    virtual std::uint64_t FontGeneration() const { return 0; }

    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual int SetBkMode(int mode) = 0;
};

}  // namespace lampstep
