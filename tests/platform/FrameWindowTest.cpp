// TFrameWindow and TApplication: the client, the menu, its enablers, the accelerators and
// the end of the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIcon>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/FrameWindow.h"
#include "platform/testing/Harness.h"
#include "resources/ids/Menu.h"

namespace lampstep {
namespace {

using namespace ids;

// Builds the log entry for a command, so the client's handler and the tests' expected lists match
// exactly.
std::string Logged(int command) { return "command " + std::to_string(command); }

// A stand-in for the reading window: logs its commands and answers enablers from flags.
class Client : public TWindow {
public:
    // One handler serves all eight commands, and only Exit also closes the window, which the tests
    // below show takes the frame down too.
    explicit Client(std::vector<std::string>& log) : log_(log) {
        Responses().Commands({Menu::New, Menu::Exit, Menu::Packages, Menu::DayBackward, Menu::DayForward,
                              Menu::DayReset, Menu::HideMenus, Menu::DateCaption},
                             [this](int id) {
                                 log_.push_back(Logged(id));
                                 if (id == Menu::Exit) CloseWindow(0);
                             });
        // For Day Reset, the second Enable call decides. So with the defaults (days on, reset
        // off), Day Reset is grayed, as the menu and accelerator tests expect.
        Responses().Enablers({Menu::DayBackward, Menu::DayForward, Menu::DayReset}, [this](TCommandEnabler& ce) {
            ce.Enable(daysEnabled);
            if (ce.GetId() == Menu::DayForward)
                ce.SetCheck(forwardChecked ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
            if (ce.GetId() == Menu::DayReset) ce.Enable(resetEnabled);
        });
        // The last size is kept so a test can prove the client was told when the menu bar went
        // away.
        Responses().Size([this](UINT, TSize size) { lastSize = size; });
    }
    void SetupWindow() override { log_.push_back("client setup"); }
    // Whether the parent still exists at this point is logged, because both closing paths must
    // clean up the client before the frame disappears.
    void CleanupWindow() override {
        log_.push_back("client cleanup");
        if (TWindow* frame = GetParent()) log_.push_back(frame->IsWindow() ? "frame still there" : "frame gone");
    }
    bool daysEnabled = true;
    bool forwardChecked = false;
    bool resetEnabled = false;
    TSize lastSize;

private:
    // Only a reference is held, so the vector must outlive the client; the fixture and the App
    // tests declare their log before anything that owns a client.
    std::vector<std::string>& log_;
};

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before ownership moves into the frame, which then owns and
        // destroys the client.
        auto c = std::make_unique<Client>(log);
        client = c.get();
        frame = std::make_unique<TFrameWindow>(nullptr, "Lampstep", std::move(c), false);
        frame->Attr.X = 10;
        frame->Attr.Y = 20;
        frame->Attr.W = 300;
        frame->Attr.H = 200;
        frame->Attr.AccelTable = 1;
        ASSERT_TRUE(frame->AssignMenu(ids::Menu::MenuName));
        ASSERT_TRUE(frame->Create());
        frame->Show(SW_SHOW);
        harness.RunPending();
    }
    // Declared first, so it is destroyed last, after the frame and its client.
    Harness harness;
    std::vector<std::string> log;
    Client* client = nullptr;
    std::unique_ptr<TFrameWindow> frame;
};

TEST_F(Frame, ClientFillsTheAreaBelowTheMenuBar) {
    EXPECT_EQ(frame->GetTitle(), "Lampstep");
    const TRect outer = frame->GetWindowRect();
    // Attr gives the outer rect directly: left 10, top 20, right 10 + 300 = 310, bottom 20 + 200 =
    // 220.
    EXPECT_EQ(outer, (TRect{10, 20, 310, 220}));
    // Inside the window manager's frame, the client takes the whole width, and the height
    // below the menu bar.
    const QSize inside = frame->Widget()->size();
    const TRect withMenu = client->GetClientRect();
    EXPECT_EQ(withMenu.Width(), inside.width());
    EXPECT_LT(withMenu.Height(), inside.height());
    // An empty name removes the menu bar, so the client should then fill the whole inside height.
    ASSERT_TRUE(frame->AssignMenu(""));
    harness.RunPending();
    EXPECT_EQ(frame->GetMenu(), nullptr);
    EXPECT_EQ(client->GetClientRect(), (TRect{0, 0, inside.width(), inside.height()}));
    EXPECT_EQ(client->lastSize, (TSize{inside.width(), inside.height()}));  // the client heard of it
}

TEST_F(Frame, PopupEnablersRunBeforeItOpens) {
    client->daysEnabled = true;
    client->forwardChecked = true;
    client->resetEnabled = true;
    // Popup 1 holds eight items, with a separator at index 4; its states are read after the
    // client's enablers have run.
    std::vector<MenuItemState> settings = harness.OpenPopup(*frame, 1);
    ASSERT_EQ(settings.size(), 8u);
    EXPECT_EQ(settings[6], (MenuItemState{Menu::DayForward, "Day &Forward\tCtrl+Right", false, true, false, false}));
    EXPECT_EQ(settings[7], (MenuItemState{Menu::DayReset, "Day &Reset\tCtrl+Home", false, false, false, false}));
    EXPECT_TRUE(settings[4].separator);
    EXPECT_EQ(settings[0].id, Menu::Packages);
    EXPECT_FALSE(settings[0].grayed);  // no enabler: enabled

    client->daysEnabled = false;
    client->forwardChecked = false;
    client->resetEnabled = false;
    // Opening it again reflects the changed flags, so the enablers run on every opening and their
    // results are not cached.
    settings = harness.OpenPopup(*frame, 1);
    EXPECT_TRUE(settings[6].grayed);
    EXPECT_FALSE(settings[6].checked);
    EXPECT_TRUE(settings[7].grayed);
}

TEST_F(Frame, MenuCommandsReachTheClientAndGrayedOnesDoNot) {
    EXPECT_TRUE(harness.ChooseMenuItem(*frame, Menu::New));
    EXPECT_FALSE(harness.ChooseMenuItem(*frame, Menu::DayReset));  // grayed by its enabler
    EXPECT_TRUE(harness.ChooseMenuItem(*frame, Menu::DateCaption));  // the top-level item
    // The grayed Day Reset choice leaves no entry in the log.
    EXPECT_EQ(log, (std::vector<std::string>{"client setup", Logged(Menu::New), Logged(Menu::DateCaption)}));
}

TEST_F(Frame, AcceleratorsWorkWithTheMenuBarHidden) {
    struct Case {
        const char* keys;
        std::optional<int> command;  // none: nothing is sent
    };
    const Case cases[] = {
        {"Ctrl+N", Menu::New},
        {"F4", Menu::New},
        {"Ctrl+K", Menu::Packages},
        {"F7", Menu::Packages},
        {"Ctrl+Left", Menu::DayBackward},
        {"Ctrl+Right", Menu::DayForward},
        {"Ctrl+Home", std::nullopt},  // Day Reset is grayed by its enabler
        {"Left", std::nullopt},
        {"Shift+Ctrl+Left", std::nullopt},
        {"N", std::nullopt},
    };
    // Each key runs once with the menu bar and once without, so accelerators must not depend on
    // the bar being present.
    for (bool hidden : {false, true}) {
        ASSERT_TRUE(frame->AssignMenu(hidden ? "" : ids::Menu::MenuName));
        for (const auto& c : cases) {
            // The log is cleared per key, so each key is judged only by what it sent.
            log.clear();
            harness.PressKey(*frame, c.keys);
            const std::vector<std::string> expected =
                c.command ? std::vector<std::string>{Logged(*c.command)} : std::vector<std::string>{};
            EXPECT_EQ(log, expected) << c.keys << " hidden " << hidden;
        }
    }
    // Once the enabler allows it, Ctrl+Home does reach the client, which shows the earlier silence
    // came from graying and not from a missing binding.
    client->resetEnabled = true;
    log.clear();
    harness.PressKey(*frame, "Ctrl+Home");
    EXPECT_EQ(log, std::vector<std::string>{Logged(Menu::DayReset)});
}

TEST_F(Frame, ModifyMenuChangesTheItemInPlace) {
    HMENU menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    // The resource's caption is three spaces until something replaces it.
    EXPECT_EQ(menu->GetMenuString(Menu::DateCaption, MF_BYCOMMAND), "   ");
    EXPECT_TRUE(ModifyMenu(menu, Menu::DateCaption, MF_BYCOMMAND | MF_STRING, Menu::DateCaption, "Sun Jan 5, 1997"));
    frame->DrawMenuBar();
    EXPECT_EQ(harness.MenuBar(*frame).back(),
              (MenuItemState{Menu::DateCaption, "Sun Jan 5, 1997", false, false, false, false}));
    // An id that is not in the menu cannot be modified.
    EXPECT_FALSE(ModifyMenu(menu, 9999, MF_BYCOMMAND | MF_STRING, 9999, "x"));
    EXPECT_EQ(GetMenuState(menu, Menu::DayReset, MF_BYCOMMAND), MF_GRAYED);  // as the resource has it
    // A fresh menu is the resource's again.
    ASSERT_TRUE(frame->AssignMenu(""));
    ASSERT_TRUE(frame->AssignMenu(ids::Menu::MenuName));
    EXPECT_EQ(frame->GetMenu()->GetMenuString(Menu::DateCaption, MF_BYCOMMAND), "   ");
    // A failed assignment leaves the frame with no menu at all, not with the previous one.
    EXPECT_FALSE(frame->AssignMenu("NOSUCHMENU"));
    EXPECT_EQ(frame->GetMenu(), nullptr);
}

TEST_F(Frame, ClosesItselfWhenItsClientIsDestroyed) {
    // The Exit handler closes only the client; the frame follows on its own, and the log shows the
    // client's cleanup ran while the frame still existed.
    harness.PostCommand(*client, Menu::Exit);
    EXPECT_FALSE(client->IsWindow());
    EXPECT_FALSE(frame->IsWindow());
    EXPECT_EQ(log,
              (std::vector<std::string>{"client setup", Logged(Menu::Exit), "client cleanup", "frame still there"}));
}

TEST_F(Frame, ClosingTheFrameCleansUpTheClientWhileTheFrameStillExists) {
    // No command is logged, because the close comes from the window itself and not from the menu.
    frame->Widget()->close();  // the window manager's close button
    harness.RunPending();
    EXPECT_FALSE(frame->IsWindow());
    EXPECT_EQ(log, (std::vector<std::string>{"client setup", "client cleanup", "frame still there"}));
}

TEST_F(Frame, IconsComeFromTheResources) {
    // Icon resources 1 and 2 load, while 3 fails.
    EXPECT_TRUE(frame->SetIcon(1));
    EXPECT_FALSE(frame->Widget()->windowIcon().isNull());
    EXPECT_TRUE(frame->SetIcon(2));
    EXPECT_FALSE(frame->SetIcon(3));
}

TEST_F(Frame, TopmostIsTheStaysOnTopHint) {
    EXPECT_FALSE(frame->IsTopmost());
    // With SWP_NOMOVE and SWP_NOSIZE, the zero position and size are ignored, as the rect check
    // below confirms.
    EXPECT_TRUE(frame->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(frame->IsTopmost());
    EXPECT_TRUE(frame->Widget()->isVisible());
    EXPECT_EQ(frame->GetWindowRect(), (TRect{10, 20, 310, 220}));  // neither moved nor sized
    // The client asks on behalf of its frame's window.
    EXPECT_TRUE(client->SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_FALSE(frame->IsTopmost());

    TFrameWindow topmost(nullptr, "t");
    // Setting the extended style before Create makes the window topmost from the start.
    topmost.Attr.ExStyle |= WS_EX_TOPMOST;
    ASSERT_TRUE(topmost.Create());
    EXPECT_TRUE(topmost.IsTopmost());
}

// The program's life cycle: the loop ends with the main window.
class App : public TApplication {
public:
    explicit App(std::vector<std::string>& log) : log_(log) {}
    void InitMainWindow() override {
        log_.push_back("init main window");
        auto c = std::make_unique<Client>(log_);
        client = c.get();
        SetMainWindow(std::make_unique<TFrameWindow>(nullptr, "Lampstep", std::move(c), false));
        // Exit as soon as the loop runs.
        Post = true;
    }
    // Adding 7 makes the test's expected value show that Run returns what TermInstance returns:
    // status 0 gives 7.
    int TermInstance(int status) override {
        log_.push_back("term instance " + std::to_string(status));
        return status + 7;
    }
    Client* client = nullptr;
    bool Post = false;

private:
    std::vector<std::string>& log_;
};

TEST(Application, RunEndsWhenTheMainWindowIsDestroyed) {
    Harness harness;
    std::vector<std::string> log;
    class ExitingApp : public App {
    public:
        using App::App;
        void InitInstance() override {
            App::InitInstance();
            // Being posted, the Exit command waits for the loop; it closes the client, then the
            // frame, which ends the loop.
            PostMessage(client, WM_COMMAND, Menu::Exit, 0);  // once running
        }
    } app(log);
    // 7 is TermInstance's answer to status 0.
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"init main window", "client setup", Logged(Menu::Exit), "client cleanup",
                                             "frame still there", "term instance 0"}));
}

TEST(Application, TerminationSignalClosesTheMainWindowTheNormalWay) {
    Harness harness;
    std::vector<std::string> log;
    class SignalledApp : public App {
    public:
        using App::App;
        void InitInstance() override {
            App::InitInstance();
            // The handler is installed before the signal is raised; the log then shows the usual
            // cleanup order with no command, as if the window had been closed by hand.
            CloseMainWindowOnSignals();
            std::raise(SIGTERM);
        }
    } app(log);
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"init main window", "client setup", "client cleanup",
                                             "frame still there", "term instance 0"}));
}

// With no main window to close, SIGTERM must still end the process. It ends it by the signal, so
// exit(0) is never reached; the event loop gives any deferred handling a chance first.
TEST(ApplicationDeathTest, ASignalBeforeAnyMainWindowTakesItsOrdinaryCourse) {
    // A box shown before the window exists must not make the program unstoppable.
    EXPECT_EXIT(
        {
            TApplication app;
            app.CloseMainWindowOnSignals();
            std::raise(SIGTERM);
            for (int i = 0; i < 1000; ++i) QCoreApplication::processEvents();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace lampstep
