/*
 * Holds the DDE instance, builds the frame and keeps the first-start passage question.
 * InitInstance starts DDEML and then the base class; InitMainWindow builds the frame with the
 * verse window as its client; TermInstance ends DDE. The static CallBack finds the window only
 * through g_callbackWindow, which the verse window sets in its set-up and clears in its clean-up
 * and destructor.
 */
#include "window/TLSApp.h"

#include <memory>

#include "concordance/DdeConversationSlot.h"
#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "platform/Scroller.h"
#include "platform/Services.h"
#include "resources/ids/Menu.h"
#include "window/DayPainter.h"
#include "window/FirstStart.h"
#include "window/FramePlacement.h"
#include "window/TVerseWindow.h"

namespace lampstep {

namespace {

constexpr const char* kFrameCaption = "Lampstep";
constexpr int kAcceleratorTable = 1;
constexpr int kAppIcon = 1;

// This pointer is at file scope because the DDE callback is static and receives no object.
TVerseWindow* g_callbackWindow = nullptr;

}  // namespace

TLSApp::TLSApp(ReadingState& state, int argc, char** argv)
    : TApplication({}, argc, argv), state_(state), callbackInstance_(MakeProcInstance(PFNCALLBACK(&TLSApp::CallBack))) {
    DdeInstance = 0;
}

TLSApp::~TLSApp() { FreeProcInstance(callbackInstance_); }

void TLSApp::AskPassage(std::unique_ptr<PassageQuestion> question) { passage_ = std::move(question); }

void TLSApp::PassageSettled() { passage_.reset(); }

void TLSApp::InitInstance() {
    DdeInstance = 0;
    // On failure DdeInstance returns to 0, which the rest of the program reads as DDE being
    // unavailable. The message is shown and the start continues.
    if (DdeInitialize(&DdeInstance, callbackInstance_, kConcordanceDdeFlags, 0) != 0) {
        DdeInstance = 0;
        MessageBox(nullptr, "DDE Initialization failed.", "Error", MB_OK | MB_ICONSTOP);
    }
    // The base class runs only after DDE is set up, so the reading window finds DdeInstance
    // settled.
    TApplication::InitInstance();
}

void TLSApp::InitMainWindow() {
    // A raw pointer is kept before ownership passes to the frame, which then owns the window.
    auto verse = std::make_unique<TVerseWindow>(state_, *this);
    verseWindow_ = verse.get();
    auto frame = std::make_unique<TFrameWindow>(nullptr, kFrameCaption, std::move(verse), false);

    verseWindow_->Attr.Style |= WS_VSCROLL;
    verseWindow_->SetScroller(std::make_unique<TScroller>(verseWindow_, 0, kScrollUnit, 0, 0));

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The saved placement passes through PlaceFrame, so a bad or missing rectangle falls back to
    // the whole screen.
    const FrameRect saved = ReadFramePlacement(state_, screenWidth, screenHeight);
    const FrameRect placed = PlaceFrame(saved, screenWidth, screenHeight);
    frame->Attr.X = placed.x;
    frame->Attr.Y = placed.y;
    frame->Attr.W = placed.cx;
    frame->Attr.H = placed.cy;

    if (state_.settings.Topmost) frame->Attr.ExStyle |= WS_EX_TOPMOST;
    // An empty menu name leaves the frame without a menu bar.
    frame->AssignMenu(state_.settings.HideMenu ? "" : ids::Menu::MenuName);
    frame->SetIcon(kAppIcon);
    frame->Attr.AccelTable = kAcceleratorTable;
    SetMainWindow(std::move(frame));
}

int TLSApp::TermInstance(int status) {
    // The guard skips uninitialising when DdeInitialize failed and left the instance at 0.
    if (DdeInstance != 0) {
        DdeUninitialize(DdeInstance);
        DdeInstance = 0;
    }
    return TApplication::TermInstance(status);
}

void TLSApp::SetCallbackWindow(TVerseWindow* window) { g_callbackWindow = window; }

HDDEDATA TLSApp::CallBack(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2,
                          HDDEDATA data, DWORD data1, DWORD data2) {
    // Before the window is set up, or after it is gone, there is nobody to tell.
    if (g_callbackWindow == nullptr) return 0;
    // The window lends the owner for message boxes and its current conversation, so answers from
    // DDE reach it.
    return DdeCallBack(type, format, conversation, string1, string2, data, data1, data2,
                       MessageBoxOwnedBy(g_callbackWindow), g_callbackWindow->Conversation());
}

}  // namespace lampstep
