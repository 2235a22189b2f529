// TScroller: the ranges, positions and page sizes the reading window relies on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

#include "platform/Scroller.h"
#include "platform/Window.h"
#include "platform/testing/Harness.h"

namespace lampstep {
namespace {

// The fixture makes a shown 200 by 100 window with a vertical scroll bar and gives it a TScroller.
// A vertical unit is 4 pixels, as the page formula below shows.
class ScrolledWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.Attr.Style |= WS_VSCROLL;
        window.Attr.W = 200;
        window.Attr.H = 100;
        // If creation fails in SetUp, the ASSERT ends the test before any scrolling.
        ASSERT_TRUE(window.Create());
        window.Show(SW_SHOW);
        window.SetScroller(std::make_unique<TScroller>(&window, 0, 4, 0, 0));
        // SetScroller takes ownership of the unique_ptr. The fixture keeps only a raw pointer,
        // which is valid as long as window lives.
        scroller = window.GetScroller();
    }
    // The client height becomes exactly `height`.
    void ResizeClient(int height) {
        // RunPending delivers whatever the resize left pending, so the scroller sees the new
        // client height before the test reads it.
        window.Widget()->resize(200, height);
        harness.RunPending();
    }
    Harness harness;
    TWindow window;
    TScroller* scroller = nullptr;
};

// A range below 0 becomes 0, and one above 32767 becomes 32767. SetRange, ScrollBy and ScrollTo
// each keep the position between 0 and the range.
TEST_F(ScrolledWindow, RangesAreClampedAndThePositionStaysInside) {
    struct Case {
        long range;
        long expected;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{100, 100}, Case{32767, 32767}, Case{40000, 32767}}) {
        scroller->SetRange(0, c.range);
        EXPECT_EQ(scroller->YRange(), c.expected) << c.range;
    }
    scroller->SetRange(0, 100);
    scroller->ScrollTo(0, 80);
    EXPECT_EQ(scroller->YPos(), 80);
    scroller->SetRange(0, 50);  // shrinking the range pulls the position in
    EXPECT_EQ(scroller->YPos(), 50);
    scroller->ScrollBy(0, -500);
    EXPECT_EQ(scroller->YPos(), 0);
    scroller->ScrollTo(0, 999);
    EXPECT_EQ(scroller->YPos(), 50);
}

TEST_F(ScrolledWindow, PageIsClientHeightPlusOneOverUnitLessOne) {
    struct Case {
        int height;
        int page;
    };
    // (h + 1) / 4 - 1, at least 1.
    for (const Case c : {Case{100, 24}, Case{99, 24}, Case{98, 23}, Case{8, 1}, Case{3, 1}, Case{0, 1}}) {
        ResizeClient(c.height);
        EXPECT_EQ(scroller->YPage(), c.page) << c.height;
    }
}

TEST_F(ScrolledWindow, ScrollMessagesMoveByLinesPagesAndTheThumb) {
    ResizeClient(100);  // page 24
    scroller->SetRange(0, 100);
    struct Case {
        int code;
        int thumb;
        long expected;
    };
    // Each case starts where the last one ended. A line is 1 and a page is 24, so line down then
    // page down reaches 25. Page up from 24 stops at 0. The thumb codes take the low word of
    // lParam. At 100, line down stays put, and SB_ENDSCROLL leaves the position alone.
    const Case cases[] = {
        {SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 25}, {SB_LINEUP, 0, 24},  {SB_PAGEUP, 0, 0},
        {SB_PAGEUP, 0, 0},   {SB_THUMBTRACK, 60, 60}, {SB_BOTTOM, 0, 100}, {SB_LINEDOWN, 0, 100},
        {SB_TOP, 0, 0},      {SB_THUMBPOSITION, 30, 30}, {SB_ENDSCROLL, 0, 30},
    };
    for (const auto& c : cases) {
        window.SendMessage(WM_VSCROLL, static_cast<WPARAM>(c.code), MAKELPARAM(c.thumb, 0));
        EXPECT_EQ(scroller->YPos(), c.expected) << "code " << c.code;
    }
}

TEST_F(ScrolledWindow, TheScrollBarFollowsTheRange) {
    ResizeClient(100);
    scroller->SetRange(0, 0);
    // This width is measured while a zero range keeps the bar hidden.
    const int fullWidth = window.GetClientRect().Width();
    scroller->SetRange(0, 10);
    // The range change shows the bar; RunPending lets the window's layout update before its width
    // is read.
    harness.RunPending();
    // A shown bar narrows the client area; a zero range hides it again.
    EXPECT_LT(window.GetClientRect().Width(), fullWidth);
    scroller->SetRange(0, 0);
    harness.RunPending();
    EXPECT_EQ(window.GetClientRect().Width(), fullWidth);
}

}  // namespace
}  // namespace lampstep

namespace lampstep {
namespace {

TEST_F(ScrolledWindow, TheMouseWheelScrollsByLinesAndStopsAtTheEnds) {
    ResizeClient(100);
    scroller->SetRange(0, 100);
    harness.RunPending();
    // Sends a Qt wheel event at client point (10, 10) whose angle delta is in y only. 120 is one
    // standard notch, and a negative delta scrolls down.
    const auto wheel = [&](int delta) {
        const QPointF at(10, 10);
        QWheelEvent event(at, window.Widget()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.Widget(), &event);
    };
    wheel(-120);  // one notch towards the user: down
    // The distance of one notch is read back from the scroller rather than assumed.
    const long oneNotch = scroller->YPos();
    EXPECT_GT(oneNotch, 0);
    wheel(-60);  // half a notch waits for the other half
    EXPECT_EQ(scroller->YPos(), oneNotch);
    wheel(-60);
    // The two half notches add up to a second notch, and the result is clamped to the range of
    // 100.
    EXPECT_EQ(scroller->YPos(), std::min(2 * oneNotch, 100L));
    // Fifty notches each way overshoot the ends, so the position stops at 100 and then at 0.
    for (int i = 0; i < 50; ++i) wheel(-120);
    EXPECT_EQ(scroller->YPos(), 100);
    for (int i = 0; i < 50; ++i) wheel(120);
    EXPECT_EQ(scroller->YPos(), 0);
}

}  // namespace
}  // namespace lampstep
