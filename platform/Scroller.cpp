/*
 * Keeps a window's scroll position in units, always within 0..range, and turns WM_VSCROLL codes
 * into moves. Every change of position invalidates the owning window so it repaints at the new
 * offset, and every change of range, units, page or position ends in Changed, which asks the
 * window's WindowWidget to bring its scroll bar in line. Page sizes come from the window's client
 * rect, so SetPageSize must run again once the window exists and whenever it is resized.
 */
#include "platform/Scroller.h"

#include <algorithm>

#include "platform/WindowWidgetInternal.h"
#include "platform/Window.h"

namespace lampstep {

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : window_(window), xUnit_(xUnit), yUnit_(yUnit) {
    // A negative range becomes 0 and one above kMaxRange becomes kMaxRange: 40000 gives 32767.
    xRange_ = Clamp(xRange, 0, kMaxRange);
    yRange_ = Clamp(yRange, 0, kMaxRange);
    SetPageSize();
}

long TScroller::Clamp(long value, long low, long high) { return std::clamp(value, low, high); }

void TScroller::SetRange(long xRange, long yRange) {
    xRange_ = Clamp(xRange, 0, kMaxRange);
    yRange_ = Clamp(yRange, 0, kMaxRange);
    // Pulls the position back into the new range: at yPos_ 50, a yRange of 30 gives 30.
    const long newX = Clamp(xPos_, 0, xRange_);
    const long newY = Clamp(yPos_, 0, yRange_);
    // A position pulled back into a smaller range moves the view as ScrollTo does; the caller
    // (often a paint) has drawn at the old one.
    if (newX != xPos_ || newY != yPos_) {
        xPos_ = newX;
        yPos_ = newY;
        if (window_) window_->InvalidateRect(true);
    }
    Changed(true);
}

void TScroller::SetUnits(int xUnit, int yUnit) {
    xUnit_ = xUnit;
    yUnit_ = yUnit;
    SetPageSize();
}

void TScroller::SetPageSize() {
    const TRect client = window_ ? window_->GetClientRect() : TRect{};
    // A unit of 0 means no scrolling that way; its page is then 1.
    xPage_ = xUnit_ > 0 ? std::max(1, (client.Width() + 1) / xUnit_ - 1) : 1;
    yPage_ = yUnit_ > 0 ? std::max(1, (client.Height() + 1) / yUnit_ - 1) : 1;
    Changed(false);
}

void TScroller::ScrollTo(long x, long y) {
    const long newX = Clamp(x, 0, xRange_);
    const long newY = Clamp(y, 0, yRange_);
    // An unchanged position causes no repaint and no scroll bar sync.
    if (newX == xPos_ && newY == yPos_) return;
    xPos_ = newX;
    yPos_ = newY;
    if (window_) window_->InvalidateRect(true);
    Changed(false);
}

void TScroller::ScrollBy(long dx, long dy) { ScrollTo(xPos_ + dx, yPos_ + dy); }

void TScroller::VScroll(int code, int thumbPos) {
    switch (code) {
    case SB_LINEUP: ScrollBy(0, -1); break;
    case SB_LINEDOWN: ScrollBy(0, 1); break;
    case SB_PAGEUP: ScrollBy(0, -yPage_); break;
    case SB_PAGEDOWN: ScrollBy(0, yPage_); break;
    case SB_TOP: ScrollTo(xPos_, 0); break;
    case SB_BOTTOM: ScrollTo(xPos_, yRange_); break;
    case SB_THUMBTRACK:
        // With TrackMode off, dragging moves nothing until the thumb is released
        // (SB_THUMBPOSITION).
        if (TrackMode) ScrollTo(xPos_, thumbPos);
        break;
    case SB_THUMBPOSITION: ScrollTo(xPos_, thumbPos); break;
    default: break;
    }
}

void TScroller::Changed(bool /*rangeChanged*/) {
    if (!window_) return;
    // Only the framework's WindowWidget kind has a scroll bar synced; any other widget is left as
    // it is.
    if (auto* w = qobject_cast<WindowWidget*>(window_->Widget())) w->SyncScrollBar();
}

}  // namespace lampstep
