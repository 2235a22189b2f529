/*
 * Each font request passed to CreateFont is logged in created and wrapped in a Font. SelectObject
 * makes that request current, which sets the height GetTextExtent reports and the font recorded
 * with later text. TextOut snapshots the current colours, background mode, font request and
 * justification into drawn, so tests can check how each piece was painted.
 */
#pragma once
// A device context with fixed metrics for layout tests: every character is 10 pixels wide and
// as high as the selected font's height. It records every call that painting makes.
#include "platform/DeviceContext.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace lampstep::testing {

inline constexpr int kCharWidth = 10;
inline constexpr int kDefaultFontHeight = 16;
inline constexpr const char* kDefaultFace = "(default)";

struct DrawnText {
    int x = 0;
    int y = 0;
    std::string text;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    LOGFONT font;          // the request of the font in use
    int justifyExtra = 0;  // justification in force
    int justifyCount = 0;
};

class FakeDeviceContext : public DeviceContext {
public:
    FakeDeviceContext() {
        current_.lfHeight = kDefaultFontHeight;
        SetFaceName(current_, kDefaultFace);
    }

    FontPtr CreateFont(const LOGFONT& request) override {
        created.push_back(request);
        return std::make_shared<const Font>(request);
    }
    void SelectObject(FontPtr font) override {
        // The request becomes the current metrics, and selected_ holds the font while it is in
        // use.
        current_ = font->Request();
        selected_ = std::move(font);
    }
    std::uint32_t GetTextExtent(std::string_view text) override {
        const auto width = static_cast<std::uint32_t>(text.size() * kCharWidth);
        // Width goes in the low 16 bits, capped at 0xFFFF, and the absolute font height goes in
        // the high 16: "abc" under the default font gives 30 | (16 << 16).
        return (width > 0xFFFF ? 0xFFFF : width) |
               (static_cast<std::uint32_t>(std::abs(current_.lfHeight)) << 16);
    }
    void SetTextJustification(int extra, int count) override {
        extra_ = extra;
        count_ = count;
    }
    void TextOut(int x, int y, std::string_view text) override {
        drawn.push_back({x, y, std::string(text), textColor_, bkColor_, bkMode_, current_,
                         extra_, count_});
    }
    // Each setter returns the value it replaces, so callers can restore it.
    COLORREF SetTextColor(COLORREF c) override { return std::exchange(textColor_, c); }
    COLORREF SetBkColor(COLORREF c) override { return std::exchange(bkColor_, c); }
    int SetBkMode(int mode) override { return std::exchange(bkMode_, mode); }

    std::vector<DrawnText> drawn;
    std::vector<LOGFONT> created;

private:
    LOGFONT current_;
    FontPtr selected_;
    int extra_ = 0;
    int count_ = 1;
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
};

}  // namespace lampstep::testing
