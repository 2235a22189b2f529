// TWindow: life, posted messages, timers, message boxes and painting.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/Hooks.h"
#include "platform/MessageBox.h"
#include "platform/Scroller.h"
#include "platform/Services.h"
#include "platform/Window.h"
#include "platform/testing/Harness.h"

namespace lampstep {
namespace {

// Records what reaches it.
class LogWindow : public TWindow {
public:
    // Commands 1 to 3, WM_SIZE and timer ticks each add a line to log. Command 1 also posts three
    // messages to its own window before returning.
    explicit LogWindow(TWindow* parent = nullptr) : TWindow(parent) {
        Responses().Commands({1, 2, 3}, [this](int id) {
            log.push_back("command " + std::to_string(id));
            if (id == 1) {
                PostMessage(this, WM_COMMAND, 2, 0);
                PostMessage(this, WM_SIZE, 99, MAKELPARAM(0, 0));
                PostMessage(this, WM_COMMAND, 3, 0);
                log.push_back("command 1 returns");
            }
        });
        Responses().Size([this](UINT type, TSize size) {
            log.push_back("size " + std::to_string(type) + " " + std::to_string(size.cx) + "x" +
                          std::to_string(size.cy));
        });
        Responses().Timer([this](UINT id) { log.push_back("timer " + std::to_string(id)); });
    }
    // These two lines mark the start and end of the window's life in the log.
    void SetupWindow() override { log.push_back("setup"); }
    void CleanupWindow() override { log.push_back("cleanup"); }
    std::vector<std::string> log;
};

// SendMessage runs the handler at once, but posted messages wait. They run in the order they were
// posted once the harness runs pending work.
TEST(Window, PostedMessagesRunAfterTheHandlerInTheOrderPosted) {
    Harness harness;
    LogWindow window;
    ASSERT_TRUE(window.Create());
    // Clearing drops the "setup" entry left by Create, so only the messages below remain.
    window.log.clear();
    window.SendMessage(WM_COMMAND, 1, 0);
    EXPECT_EQ(window.log, (std::vector<std::string>{"command 1", "command 1 returns"}));
    harness.RunPending();
    // The posted WM_SIZE arrives with type 99 from wParam and a size of 0x0 unpacked from the two
    // words of lParam.
    EXPECT_EQ(window.log, (std::vector<std::string>{"command 1", "command 1 returns", "command 2",
                                                    "size 99 0x0", "command 3"}));
}

TEST(Window, MessagesForAWindowThatEndedAreDropped) {
    Harness harness;
    LogWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_TRUE(PostMessage(&window, WM_COMMAND, 2, 0));
    // The window closes before RunPending, so the message already posted is dropped and command 2
    // never reaches the log.
    window.CloseWindow(0);
    harness.RunPending();
    EXPECT_EQ(window.log, (std::vector<std::string>{"setup", "cleanup"}));
    EXPECT_FALSE(window.IsWindow());
    // Posting to a window that has ended fails at once.
    EXPECT_FALSE(PostMessage(&window, WM_COMMAND, 2, 0));
    window.CloseWindow(0);  // a second close is nothing
    EXPECT_EQ(window.log.size(), 2u);
}

// Child is created along with its parent by parent.Create and ends along with it in
// parent.Destroy. By the end of the scope, the child's cleanup has been logged exactly once.
TEST(Window, CleanupRunsWhenTheObjectGoesWithItsWindowStillOpen) {
    Harness harness;
    std::vector<std::string> log;
    {
        class Child : public TWindow {
        public:
            Child(TWindow* parent, std::vector<std::string>& log) : TWindow(parent), log_(log) {}
            void CleanupWindow() override { log_.push_back("child cleanup"); }
            // This holds a reference to a vector declared outside the block, so the vector
            // outlives the child.
            std::vector<std::string>& log_;
        };
        LogWindow parent;
        Child child(&parent, log);
        ASSERT_TRUE(parent.Create());
        EXPECT_TRUE(child.IsWindow());  // made with its parent
        parent.Destroy();
        EXPECT_FALSE(child.IsWindow());
        EXPECT_EQ(parent.log, (std::vector<std::string>{"setup", "cleanup"}));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"child cleanup"}));
}

// A 10000 ms timer does not fire at 9999 ms and fires at 10000. The next 25000 ms add ticks at
// 20000 and 30000, three in all.
TEST(Window, TimersTickWithAdvancedTimeAndStopWhenKilled) {
    Harness harness;
    LogWindow window;
    ASSERT_TRUE(window.Create());
    window.log.clear();
    EXPECT_EQ(window.SetTimer(1, 10000), 1u);
    harness.AdvanceTime(9999);
    EXPECT_TRUE(window.log.empty());
    harness.AdvanceTime(1);
    harness.AdvanceTime(25000);
    EXPECT_EQ(window.log, (std::vector<std::string>{"timer 1", "timer 1", "timer 1"}));
    EXPECT_TRUE(window.KillTimer(1));
    // Killing the same timer a second time fails.
    EXPECT_FALSE(window.KillTimer(1));
    harness.AdvanceTime(60000);
    EXPECT_EQ(window.log.size(), 3u);
}

TEST(Window, NoFreeTimerAnswersZeroAndAnEndedWindowKeepsNone) {
    Harness harness;
    LogWindow window;
    ASSERT_TRUE(window.Create());
    // With a capacity of zero, SetTimer answers 0 to mean that no timer was set.
    harness.SetTimerCapacity(0);
    EXPECT_EQ(window.SetTimer(1, 10000), 0u);
    harness.SetTimerCapacity(5);
    EXPECT_EQ(window.SetTimer(1, 10000), 1u);
    const int before = ActiveTimerCount();
    window.CloseWindow();
    // Closing the window releases its timer, so the active count drops by one.
    EXPECT_EQ(ActiveTimerCount(), before - 1);
    harness.AdvanceTime(20000);
    // Twenty seconds later nothing is logged after "cleanup", so the released timer never ticks.
    EXPECT_EQ(window.log.back(), "cleanup");
    TWindow never;
    EXPECT_EQ(SetTimer(&never, 1, 100), 0u);  // no window, no timer
}

// No box is shown. The harness records each request and answers with the box's default button
// unless AnswerNextMessageBox has queued an answer, which is used for one box only.
TEST(MessageBox, RecordsOwnerTextCaptionStyleAndAnswers) {
    Harness harness;
    LogWindow window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.MessageBox("Lampstep will not be able to update automatically each day.",
                                "No Windows Timers Available", MB_ICONEXCLAMATION),
              IDOK);
    harness.AnswerNextMessageBox(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Question?", "PackageSettings", MB_YESNO | MB_TASKMODAL), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "A critical DDE error has occured.", "", MB_TASKMODAL | MB_ICONINFORMATION),
              IDOK);
    const std::vector<MessageBoxRequest> expected = {
        {&window, "Lampstep will not be able to update automatically each day.", "No Windows Timers Available",
         MB_ICONEXCLAMATION},
        {nullptr, "Question?", "PackageSettings", MB_YESNO | MB_TASKMODAL},
        // No caption given: Windows captions it "Error".
        {nullptr, "A critical DDE error has occured.", "Error", MB_TASKMODAL | MB_ICONINFORMATION},
    };
    EXPECT_EQ(harness.MessageBoxes(), expected);
}

TEST(MessageBox, DefaultButtonOfEachKind) {
    struct Case {
        unsigned style;
        int result;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_OK | MB_DEFBUTTON3, IDOK},  // no such button: the first
    };
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 choose the second or third button of the kind. Without them
    // the answer is the first button.
    for (const auto& c : cases) EXPECT_EQ(DefaultButtonResult(c.style), c.result) << c.style;
}

// Paints a black block at logical y = 40.
class BlockWindow : public TWindow {
public:
    // Paint keeps the rectangle it was asked to fill. Black text on an opaque black background
    // turns the string into a solid block.
    void Paint(DeviceContext& dc, bool /*erase*/, TRect& rect) override {
        painted = rect;
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 0, 0));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(0, 40, "MMMMMMMM");
    }
    TRect painted;
};

TEST(Window, PaintGetsTheScrolledOrigin) {
    Harness harness;
    BlockWindow window;
    window.Attr.Style |= WS_VSCROLL;
    window.Attr.W = 200;
    window.Attr.H = 100;
    ASSERT_TRUE(window.Create());
    window.Show(SW_SHOW);
    window.SetScroller(std::make_unique<TScroller>(&window, 0, 4, 0, 100));
    harness.RunPending();
    // Ten units of 4 pixels bring logical y 40 to the top of the client. So the block covers pixel
    // (2, 2), and the paint rectangle's top is reported in logical coordinates as 40.
    window.GetScroller()->ScrollTo(0, 10);  // 40 pixels down
    const QImage image = window.Widget()->grab().toImage();
    EXPECT_EQ(window.painted.top, 40);
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::black));
    EXPECT_NE(QColor(image.pixel(2, 60)), QColor(Qt::black));  // the background below it
}

// The harness double-clicks at client points, and the handler receives each point unchanged and in
// order.
TEST(Window, DoubleClicksArriveWithTheirPoint) {
    Harness harness;
    class Clicked : public TWindow {
    public:
        Clicked() {
            Responses().LButtonDblClk([this](UINT, TPoint p) { points.push_back(p); });
        }
        std::vector<TPoint> points;
    } window;
    window.Attr.W = 100;
    window.Attr.H = 100;
    ASSERT_TRUE(window.Create());
    window.Show(SW_SHOW);
    harness.DoubleClick(window, 5, 7);
    harness.DoubleClick(window, 90, 60);
    EXPECT_EQ(window.points, (std::vector<TPoint>{{5, 7}, {90, 60}}));
}

}  // namespace
}  // namespace lampstep
