/*
 * The reading window is the frame's client. It paints the loaded day, keeps the scroll range,
 * answers the menu commands, and owns the modeless calendar and references dialogs and the DDE
 * conversation slot. All state lives in the shared ReadingState. Each load or free of the day
 * increases collectionGeneration, which Paint passes to PaintDay so that the cached layout is
 * rebuilt. Relayouts and reloads are posted as WM_SIZE and WM_COMMAND New rather than called
 * directly. Timers refresh the date caption and poll a first-start PassageQuestion until it is
 * settled.
 */
#include "window/TVerseWindow.h"

#include <cstring>
#include <optional>
#include <vector>

#include "concordance/ScriptureLinks.h"
#include "concordance/TDDESettingsDialog.h"
#include "dialogs/TAboutLampstepDialog.h"
#include "dialogs/TAboutPackagesDialog.h"
#include "dialogs/TCalendar.h"
#include "dialogs/TPackageSettingsDialog.h"
#include "dialogs/TProgramSettingsDialog.h"
#include "dialogs/TReferencesDialog.h"
#include "dialogs/TSetStartDateDialog.h"
#include "engine/Codepage.h"
#include "engine/DayCollectionLoader.h"
#include "engine/DaySelection.h"
#include "engine/SettingsStore.h"
#include "platform/Accessibility.h"
#include "platform/Dialog.h"
#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "platform/Scroller.h"
#include "platform/Services.h"
#include "platform/profile/Profile.h"
#include "resources/ids/DdeSettings.h"
#include "resources/ids/Menu.h"
#include "window/CommandEnablers.h"
#include "window/CopyText.h"
#include "window/DayPainter.h"
#include "window/FirstStart.h"
#include "window/KeyScrolling.h"
#include "window/ReadingText.h"
#include "window/ModelessPlacement.h"
#include "window/SettingsAftermath.h"
#include "window/TLSApp.h"

namespace lampstep {

using namespace ids;

namespace {
constexpr const char* kHelpFile = "Lampstep.hlp";
}  // namespace

TVerseWindow::TVerseWindow(ReadingState& state, TLSApp& app)
    : TWindow(nullptr, {}), state_(state), app_(app) {
    // Every id listed here needs a case in CmCommand; an id without one falls to default and does
    // nothing.
    Responses().Commands({Menu::HelpIndex, Menu::AboutPackages, Menu::AboutLampstep, Menu::DateCaption, Menu::New,
                          Menu::Packages, Menu::Program, Menu::Dde, Menu::References, Menu::CopyText,
                          Menu::StartDate, Menu::ShowAnswers, Menu::HideMenus, Menu::Exit},
                         [this](int id) { CmCommand(id); });
    Responses().Commands({Menu::DayForward, Menu::DayBackward, Menu::DayReset},
                         [this](int id) { CmDayStep(id); });
    // CeCommand asks QueryCommandStatus for each of these ids. An id it has no status for keeps
    // its current state.
    Responses().Enablers({Menu::StartDate, Menu::DayForward, Menu::DayBackward, Menu::DayReset,
                          Menu::ShowAnswers, Menu::References, Menu::CopyText, Menu::DateCaption},
                         [this](TCommandEnabler& ce) { CeCommand(ce); });
    Responses().Commands({Menu::LinkMorning, Menu::LinkEvening, Menu::LinkQuiz, Menu::LinkVerse},
                         [this](int id) { CmLink(id); });
    Responses().Enablers({Menu::LinkMorning, Menu::LinkEvening, Menu::LinkQuiz, Menu::LinkVerse},
                         [this](TCommandEnabler& ce) { CeCommand(ce); });
    Responses().Size([this](UINT type, TSize size) { EvSize(type, size); });
    Responses().Timer([this](UINT id) { EvTimer(id); });
    Responses().LButtonDblClk([this](UINT keys, TPoint point) { EvLButtonDblClk(keys, point); });
    Responses().KeyDown([this](UINT key) { EvKeyDown(key); });

    // The day exists before any window does.
    LoadDay();
}

// The callback pointer is cleared here as well as in CleanupWindow, so CallBack finds no window
// once this one is gone.
TVerseWindow::~TVerseWindow() {
    TLSApp::SetCallbackWindow(nullptr);
}

// This returns null until the window has a TFrameWindow parent; each caller checks for that.
TFrameWindow* TVerseWindow::Frame() const { return dynamic_cast<TFrameWindow*>(GetParent()); }

void TVerseWindow::LoadDay() {
    LoadDayCollection(state_, MessageBoxOwnedBy(this));
    // Increasing the generation after the load makes the next Paint lay out the new day instead of
    // reusing the cached layout.
    ++state_.collectionGeneration;
    PublishDayText();
}

// Screen readers get the day as text, since the window paints it.
void TVerseWindow::PublishDayText() {
    // ShowAnswers is an int flag, so a hidden answer is read as the hidden-answer words.
    SetAccessibleText(*this, BuildReadingText(state_.collection, state_.ShowAnswers != 0));
}

void TVerseWindow::SetupWindow() {
    TWindow::SetupWindow();
    // The constructor's LoadDay published the text before the window existed, so it is set again
    // now that it does.
    PublishDayText();
    ShowDateOnMenu();
    // SetTimer returns 0 on failure. The window still works without it; only the daily date update
    // is lost.
    if (SetTimer(kDayTimerId, kDayTimerMs) == 0) {
        MessageBox("Lampstep will not be able to update automatically each day.",
                   "No Windows Timers Available", MB_OK | MB_ICONEXCLAMATION);
    }
    // From here on, DDE callbacks reach this window.
    TLSApp::SetCallbackWindow(this);
    // Without a timer of its own the question is looked at with the day's.
    if (app_.Passage() != nullptr) SetTimer(kPassageTimerId, kPassageTimerMs);
}

void TVerseWindow::CleanupWindow() {
    // The placement stays empty when the frame's window is already gone, so no rectangle is read
    // from a destroyed window.
    std::optional<FrameRect> placement;
    if (const TFrameWindow* frame = Frame(); frame != nullptr && frame->IsWindow()) {
        const TRect r = frame->GetWindowRect();
        placement = FrameRect{r.left, r.top, r.Width(), r.Height()};
    }
    SaveWindowState(state_, placement);

    FreeDayCollection(state_.collection);
    // Increasing the generation after freeing keeps any later Paint from reusing a layout built
    // from the freed collection.
    ++state_.collectionGeneration;
    KillTimer(kDayTimerId);
    KillTimer(kPassageTimerId);
    // The modeless dialogs have no parent, so they are destroyed explicitly along with this
    // window.
    if (state_.CalendarOpen && calendar != nullptr) calendar->Destroy(IDCANCEL);
    if (state_.ReferencesOpen && references != nullptr) references->Destroy(IDCANCEL);
    // Only the conversation ends here. The DDE instance itself is released later, in
    // TLSApp::TermInstance.
    DisconnectServer();
    TLSApp::SetCallbackWindow(nullptr);
    TWindow::CleanupWindow();
}

void TVerseWindow::Paint(DeviceContext& dc, bool /*erase*/, TRect& rect) {
    // The rectangle given is what needs painting; the layout takes the whole client area.
    const PaintClip clip{rect.top, rect.bottom};
    rect = GetClientRect();
    const PaintOptions options{state_.settings.JustifyText != 0, state_.settings.BlankLines != 0,
                               state_.ShowAnswers != 0,
                               ReadableColours(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT))};
    // A changed day or width lays the day out whole again; other paints, such as scrolling's or
    // a window grown taller, draw from the layout kept.
    layoutBottom_ =
        PaintDay(dc, state_.collection, options, rect.right, clip, &layoutCache_, state_.collectionGeneration);
    // The range is recomputed only after EvSize has marked it stale, and on the paint that
    // follows, once the layout's height is known.
    if (scrollRangeStale_) {
        scrollRangeStale_ = false;
        if (TScroller* scroller = GetScroller()) {
            const VerticalScroll scroll = VerticalScrollRange(layoutBottom_, windowHeight_);
            if (scroll.unit != scroller->YUnit()) {
                // The view stays on the same text when the unit changes under it.
                const long pixels = scroller->YPos() * scroller->YUnit();
                scroller->SetUnits(0, scroll.unit);
                scroller->SetRange(0, scroll.range);
                scroller->ScrollTo(0, pixels / scroll.unit);
            } else {
                scroller->SetRange(0, scroll.range);
            }
        }
    }
}

void TVerseWindow::ShowDateOnMenu() {
    if (state_.settings.HideMenu) return;
    // An empty caption is built on demand; an invalid one leaves the menu item's text as it was.
    if (state_.DateCaption.empty()) BuildDateCaption(state_);
    if (!state_.DateCaptionValid) return;
    TFrameWindow* frame = Frame();
    if (frame == nullptr || frame->GetMenu() == nullptr) return;
    // The item keeps its id, so clicking the date still opens the calendar.
    ModifyMenu(frame->GetMenu(), Menu::DateCaption, MF_BYCOMMAND | MF_STRING, Menu::DateCaption,
               state_.DateCaption);
    // The menu bar is redrawn explicitly, because it does not repaint on its own after ModifyMenu.
    frame->DrawMenuBar();
}

// Dialogs and links reach the server through these wrappers, which use the application's DDE
// instance and this window's single slot.
bool TVerseWindow::ConnectServer(const std::string& service, const std::string& topic) {
    return lampstep::ConnectServer(app_.DdeInstance, slot_, service, topic);
}

void TVerseWindow::DisconnectServer() { lampstep::DisconnectServer(app_.DdeInstance, slot_); }

// The reload is posted, so it runs from the queue after the current handler, often a dialog just
// closed, has returned.
void TVerseWindow::PostReload() { PostMessage(this, WM_COMMAND, Menu::New, 0); }

// This synthetic restore goes through EvSize, which invalidates the window, reads the window
// height again and marks the scroll range stale.
void TVerseWindow::PostRelayout() { PostMessage(this, WM_SIZE, SIZE_RESTORED, 0); }

void TVerseWindow::ReloadDay() {
    // A reload returns to today's readings and leaves day navigation.
    state_.DayOffset = 0;
    state_.Navigating = 0;
    LoadDay();
    InvalidateRect(true);
    PostRelayout();
}

void TVerseWindow::CmCommand(int id) {
    switch (id) {
        case Menu::New: ReloadDay(); break;
        case Menu::Exit: CloseWindow(0); break;
        case Menu::Packages: {
            // The day is reloaded only when the dialog has set SettingsChanged.
            TPackageSettingsDialog(this, state_).Execute();
            if (state_.SettingsChanged) PostReload();
            break;
        }
        case Menu::Program: {
            // A copy taken before the dialog is compared with the settings after it to choose the
            // refresh.
            const Settings before = state_.settings;
            TProgramSettingsDialog(this, state_).Execute();
            AfterProgramSettings(before);
            break;
        }
        case Menu::AboutPackages: TAboutPackagesDialog(this, state_).Execute(); break;
        case Menu::AboutLampstep: TAboutLampstepDialog(this).Execute(); break;
        case Menu::ShowAnswers:
            // Changing the answers also republishes the text, so a screen reader hears the answer
            // or the hidden-answer words to match the screen.
            state_.ShowAnswers = state_.ShowAnswers ? 0 : 1;
            InvalidateRect(false);
            PublishDayText();
            break;
        case Menu::HideMenus: HideMenus(); break;
        case Menu::CopyText: CopyText(); break;
        case Menu::HelpIndex: ShowHelp(); break;
        case Menu::References:
            // Each modeless dialog has at most one instance; a second request focuses the open
            // one.
            if (state_.ReferencesOpen && references != nullptr) references->SetFocus();
            else OpenModeless(references, std::make_unique<TReferencesDialog>(nullptr, state_));
            break;
        case Menu::DateCaption:
            if (state_.CalendarOpen && calendar != nullptr) calendar->SetFocus();
            else OpenModeless(calendar, std::make_unique<TCalendar>(nullptr, state_));
            break;
        case Menu::StartDate: {
            TSetStartDateDialog(this, state_).Execute();
            if (state_.SettingsChanged) PostReload();
            break;
        }
        case Menu::Dde:
            TDDESettingsDialog(this, DdeSettings::Template, state_, app_.DdeInstance, slot_).Execute();
            break;
        default: break;
    }
}

void TVerseWindow::OpenModeless(std::unique_ptr<TDialog>& slot, std::unique_ptr<TDialog> dialog) {
    // The one before, if any, was closed by the user: its window is gone.
    slot = std::move(dialog);
    // If Create fails, the dialog stays in the slot but is never shown.
    if (!slot->Create()) return;
    // Beside the frame, clear of the other one, rather than over the day's text.
    if (const TFrameWindow* frame = Frame(); frame != nullptr && frame->IsWindow()) {
        std::vector<TRect> taken;
        // The other modeless dialog, when its window exists, counts as taken space, so the two do
        // not cover each other.
        for (const TDialog* other : {calendar.get(), references.get()}) {
            if (other != nullptr && other != slot.get() && other->IsWindow()) taken.push_back(other->GetWindowRect());
        }
        const TRect own = slot->GetWindowRect();
        const TSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // When no place is found, the dialog keeps the position Create gave it.
        if (const auto at = PlaceBesideFrame(frame->GetWindowRect(), {own.Width(), own.Height()}, taken, screen)) {
            // SWP_NOSIZE and SWP_NOZORDER make this a pure move, so HWND_TOP has no effect.
            slot->SetWindowPos(HWND_TOP, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    slot->Show(SW_SHOW);
}

void TVerseWindow::AfterProgramSettings(const Settings& before) {
    switch (DecideSettingsAftermath(before, state_.settings)) {
        case SettingsAftermath::Reload: PostReload(); break;
        case SettingsAftermath::Relayout: PostRelayout(); break;
        case SettingsAftermath::Repaint: InvalidateRect(true); break;
        case SettingsAftermath::Nothing: break;
    }
    ApplyTopmost();
}

void TVerseWindow::ApplyTopmost() {
    const ZOrder z = state_.settings.Topmost ? HWND_TOPMOST : HWND_NOTOPMOST;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    // The open dialogs follow the frame's topmost setting, so they are not left behind it or above
    // other programs.
    if (state_.CalendarOpen && calendar != nullptr) calendar->SetWindowPos(z, 0, 0, 0, 0, flags);
    if (state_.ReferencesOpen && references != nullptr) references->SetWindowPos(z, 0, 0, 0, 0, flags);
    if (TFrameWindow* frame = Frame()) frame->SetWindowPos(z, 0, 0, 0, 0, flags);
}

void TVerseWindow::CmDayStep(int id) {
    // DayOffset counts days from today; any id other than forward or backward resets it to today.
    if (id == Menu::DayBackward) --state_.DayOffset;
    else if (id == Menu::DayForward) ++state_.DayOffset;
    else state_.DayOffset = 0;
    state_.Navigating = 1;
    LoadDay();
    PostRelayout();
}

void TVerseWindow::CeCommand(TCommandEnabler& enabler) {
    // The enablers see a snapshot of the state. A non-empty ConcordanceServer is what makes the
    // Links commands available.
    const CommandState s{state_.settings.QuoteMethod, state_.DayOffset, state_.QuizPresent,
                         state_.ShowAnswers, !state_.collection.empty(),
                         !state_.settings.ConcordanceServer.empty()};
    const auto status = QueryCommandStatus(enabler.GetId(), s);
    if (!status) return;
    enabler.Enable(status->enabled);
    if (status->checked) enabler.SetCheck(TCommandEnabler::Checked);
    else enabler.SetCheck(TCommandEnabler::Unchecked);
}

void TVerseWindow::CmLink(int id) {
    // Any id other than the first three is treated as the verse link.
    const LinkKind kind = id == Menu::LinkMorning   ? LinkKind::Morning
                          : id == Menu::LinkEvening ? LinkKind::Evening
                          : id == Menu::LinkQuiz    ? LinkKind::Quiz
                                                    : LinkKind::Verse;
    SendScriptureLink(kind, state_.settings, state_.collection, app_.DdeInstance, slot_, MessageBoxOwnedBy(this));
}

void TVerseWindow::HideMenus() {
    TFrameWindow* frame = Frame();
    if (frame == nullptr) return;
    // Whether a menu is present decides which way the toggle goes. HideMenu is recorded in the
    // settings to match.
    if (frame->GetMenu() != nullptr) {
        state_.settings.HideMenu = 1;
        frame->AssignMenu("");
    } else {
        state_.settings.HideMenu = 0;
        frame->AssignMenu(Menu::MenuName);
        // The restored menu has the resource's default date item, so the caption is written again.
        ShowDateOnMenu();
    }
    InvalidateRect(true);
}

void TVerseWindow::CopyText() {
    const bool opened = OpenClipboard(this);
    // If the clipboard cannot be opened or emptied, the copy stops silently, closing the clipboard
    // only when it was opened.
    if (!opened || !EmptyClipboard()) {
        if (opened) CloseClipboard();
        return;
    }
    const std::size_t size = CopyTextBlockSize(state_.collection);
    // A size beyond 32 bits allocates nothing and takes the same memory-error path.
    const HGLOBAL block = size <= UINT32_MAX ? GlobalAlloc(GMEM_DDESHARE, static_cast<std::uint32_t>(size)) : 0;
    void* memory = block != 0 ? GlobalLock(block) : nullptr;
    if (memory == nullptr) {
        if (block != 0) GlobalFree(block);
        MessageBox("Couldn't allocate enough memory.", "Copy error", MB_OK);
        CloseClipboard();
        return;
    }
    const std::string text = BuildCopyText(state_.collection);
    // Zero-filling first leaves any bytes of the block past the text as NUL.
    std::memset(memory, 0, size);
    std::memcpy(memory, text.data(), text.size());
    GlobalUnlock(block);
    // Once it is given to SetClipboardData, the block belongs to the clipboard, so it is not freed
    // here.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

void TVerseWindow::EvSize(UINT sizeType, TSize /*size*/) {
    InvalidateRect(true);
    // Only a restored size updates windowHeight_; minimising or maximising keeps the last restored
    // height.
    if (sizeType == SIZE_RESTORED) {
        const TRect r = GetWindowRect();
        // This is the outer window's height, not the client area's.
        windowHeight_ = r.bottom - r.top;
    }
    scrollRangeStale_ = true;
}

void TVerseWindow::PollPassage() {
    PassageQuestion* passage = app_.Passage();
    // Poll returns false while the answer is pending. Once it returns true, the passage timer
    // stops and the application releases the question.
    if (passage == nullptr || !passage->Poll(state_)) return;
    KillTimer(kPassageTimerId);
    app_.PassageSettled();
}

void TVerseWindow::EvTimer(UINT timerId) {
    // Every tick polls, the day timer's too, so the question is still settled when the passage
    // timer could not be set.
    PollPassage();
    if (timerId == kPassageTimerId) return;
    const std::string previous = state_.DateCaption;
    BuildDateCaption(state_);
    // An unchanged caption means the date has not rolled over, so nothing needs refreshing.
    if (state_.DateCaption == previous) return;
    if (!state_.settings.HideMenu) ShowDateOnMenu();
    // The day is reloaded only when UpdateDaily is set; otherwise only the menu date changes.
    if (state_.settings.UpdateDaily) PostReload();
}

void TVerseWindow::EvKeyDown(UINT key) {
    // The mapped code goes through the same WM_VSCROLL handling as the scroll bar, so the
    // scroller's range and unit apply.
    if (const auto code = ScrollCodeForKey(key)) SendMessage(WM_VSCROLL, static_cast<WPARAM>(*code), 0);
}

// A desktop without a viewer for the document (no xdg-utils, no browser) would otherwise give
// no sign at all; the path lets the user open it by hand.
void TVerseWindow::ShowHelp() {
    // A nonzero result means the help opened, so no message is shown.
    if (WinHelp(this, kHelpFile, HELP_INDEX, 0)) return;
    const HelpDocument help = FindHelpDocument(kHelpFile);
    const std::string native = help.path.string();
    // The path is converted to Windows-1252 for the message box. If conversion fails, the native
    // string is shown as it is.
    const std::string path = Utf8ToCodepage(Codepage::kWindows1252, native).value_or(native);
    const std::string text = help.found ? "Lampstep could not open its help document,\n" + path +
                                              "\n\nOpen it with a web browser."
                                        : "Lampstep's help document is missing. It belongs at\n" + path;
    MessageBox(text, "Lampstep Help", MB_OK | MB_ICONEXCLAMATION);
}

void TVerseWindow::EvLButtonDblClk(UINT /*keys*/, TPoint /*point*/) {
    // A double-click only brings back hidden menus. It is posted so that it runs through the
    // HideMenus command after this handler returns.
    if (state_.settings.HideMenu) PostMessage(this, WM_COMMAND, Menu::HideMenus, 0);
}

}  // namespace lampstep
