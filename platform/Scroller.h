#pragma once
// TScroller: scrolls a window's contents in units of pixels. Ranges are clamped to
// 0..32767 and the position stays within the range, the view following it when a smaller
// range pulls it back. A line is one unit; a page is (client height + 1) / unit - 1 units,
// at least 1. Dragging the thumb scrolls as it moves.
#include "platform/WinTypes.h"

namespace lampstep {

class TWindow;

class TScroller {
public:
    static constexpr long kMaxRange = 32767;

    TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);

    void SetRange(long xRange, long yRange);
    void SetUnits(int xUnit, int yUnit);
    // Recomputes the page sizes from the window's client area.
    void SetPageSize();
    void ScrollTo(long x, long y);
    void ScrollBy(long dx, long dy);
    // WM_VSCROLL: SB_LINEUP ... SB_BOTTOM, SB_THUMBTRACK / SB_THUMBPOSITION with the thumb.
    void VScroll(int code, int thumbPos);

    long XPos() const { return xPos_; }
    long YPos() const { return yPos_; }
    long XRange() const { return xRange_; }
    long YRange() const { return yRange_; }
    int XUnit() const { return xUnit_; }
    int YUnit() const { return yUnit_; }
    int XPage() const { return xPage_; }
    int YPage() const { return yPage_; }
    int XLine() const { return 1; }
    int YLine() const { return 1; }
    bool TrackMode = true;

    TWindow* Window() const { return window_; }

private:
    static long Clamp(long value, long low, long high);
    void Changed(bool rangeChanged);

    TWindow* window_;
    int xUnit_;
    int yUnit_;
    long xRange_ = 0;
    long yRange_ = 0;
    long xPos_ = 0;
    long yPos_ = 0;
    int xPage_ = 1;
    int yPage_ = 1;
};

}  // namespace lampstep
